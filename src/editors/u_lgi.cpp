/*
 * Edits the discount hours in the configuration image: a combo picks the kind of day, and eight
 * line edits show and take the from and to times of the four bands on that day. Finishing any edit
 * runs CommitTimes, which writes all eight fields of the shown day and then redisplays them from
 * the image. Switching the day only redisplays. Wyslij commits the fields first and sends the area
 * only when no field was refused.
 */
#include "u_lgi.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

TUlgi* Ulgi = nullptr;

using namespace EditorWidgets;

int DiscountTimeOffset(int dayKind, int band, bool to) {
  // Each time takes two bytes, a band four and a day kind sixteen: day 1, band 2, the to time
  // gives base + 16 + 8 + 2 = base + 26; four day kinds fill the 64 bytes that Wyslij sends.
  return Area::DiscountHours + 16 * dayKind + 4 * band + (to ? 2 : 0);
}

QString DiscountTimeText(int dayKind, int band, bool to) {
  const int at = DiscountTimeOffset(dayKind, band, to);
  return ImageBcdPairText(at);
}

bool StoreDiscountTime(int dayKind, int band, bool to, const QString& text) {
  return StoreImageTime(DiscountTimeOffset(dayKind, band, to), text);
}

TUlgi::TUlgi(QWidget* parent) : QDialog(parent) {
  Ulgi = this;
  SetUpDialog(this, QStringLiteral("Ulgi"), QStringLiteral("Godziny ulg"));
  auto* grid = new QGridLayout(this);
  Lista = new QComboBox(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  SpokenName(Lista, QStringLiteral("Godziny ulg"));  // the window's caption heads it
  // The empty fifth item maps to the weekdays through the mask in DayKind.
  Lista->addItems({QStringLiteral("w dni powszednie"), QStringLiteral("w soboty"),
                   QStringLiteral("w niedziele"), QString::fromUtf8("w dni świąteczne"), QString()});
  grid->addWidget(Lista, 0, 0, 1, 4);
  for (int k = 0; k < DiscountBands; ++k) {
    for (int side = 0; side < 2; ++side) {
      auto* e = new QLineEdit(this);
      e->setObjectName(
          QStringLiteral("Ulga%1%2").arg(k + 1).arg(side == 0 ? QLatin1Char('a') : QLatin1Char('b')));
      e->setMaxLength(8);  // "HH:MM" with the blanks a paste brings
      e->setFixedWidth(52);
      // The "to" field is told with its band, as the row reads.
      e->setAccessibleName(side == 0 ? QStringLiteral("Taryfa ulgowa %1 od godz").arg(k + 1)
                                     : QStringLiteral("Taryfa ulgowa %1 do godz").arg(k + 1));
      // Pairs are stored side by side, 2k the from time and 2k+1 the to time, which
      // ShowDiscountHours and CommitTimes decode as i / 2 and i % 2.
      Ulga[static_cast<std::size_t>(2 * k + side)] = e;
      connect(e, &QLineEdit::editingFinished, this, &TUlgi::ustawU);
    }
    grid->addWidget(new QLabel(QStringLiteral("Taryfa ulgowa %1 od godz").arg(k + 1), this), k + 1, 0);
    grid->addWidget(Ulga[static_cast<std::size_t>(2 * k)], k + 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("do godz"), this), k + 1, 2);
    grid->addWidget(Ulga[static_cast<std::size_t>(2 * k + 1)], k + 1, 3);
  }
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  auto* buttons = ButtonRow({KRT, FlatButton1});
  grid->addLayout(buttons, DiscountBands + 1, 0, 1, 4);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(Lista, &QComboBox::activated, this, &TUlgi::ustawX);
  connect(KRT, &TFlatButton::clicked, this, &TUlgi::Wyslij);
}

TUlgi::~TUlgi() {
  if (Ulgi == this) Ulgi = nullptr;
}

void TUlgi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

// A missing selection (-1) becomes 0 through max, and the mask turns the empty fifth item (index
// 4) into 0, the weekdays.
int TUlgi::DayKind() const { return std::max(0, Lista->currentIndex()) & 3; }

void TUlgi::Startuj() {
  KRT->setEnabled(AccessLevel >= 3);
  {
    const QSignalBlocker b(Lista);
    Lista->setCurrentIndex(0);
  }
  ShowDiscountHours();
}

void TUlgi::ShowDiscountHours() {
  const int d = DayKind();
  for (std::size_t i = 0; i < Ulga.size(); ++i) {
    const QSignalBlocker b(Ulga[i]);
    Ulga[i]->setText(DiscountTimeText(d, static_cast<int>(i / 2), i % 2 == 1));
  }
}

void TUlgi::ustawX() {
  {
    const QSignalBlocker b(Lista);
    // After this the combo never rests on index 4.
    Lista->setCurrentIndex(DayKind());  // the empty fifth item shows the weekdays
  }
  ShowDiscountHours();
}

bool TUlgi::CommitTimes() {
  const int d = DayKind();
  bool stored = true;
  for (std::size_t i = 0; i < Ulga.size(); ++i) {
    const int at = DiscountTimeOffset(d, static_cast<int>(i / 2), i % 2 == 1);
    // The call comes before && so every field is still committed after one is refused; written the
    // other way round, the first refusal would skip the rest.
    stored = CommitTimeField(this, Ulga[i], at) && stored;
  }
  // A refused field shows again what it holds; the others as they are kept.
  ShowDiscountHours();
  return stored;
}

void TUlgi::ustawU() { CommitTimes(); }

void TUlgi::Wyslij() {
  // A time the user is told was refused is not sent as if it had gone.
  if (!CommitTimes()) return;
  // 64 bytes: four day kinds of sixteen bytes each.
  RunTransfer(WriteProgram, Area::DiscountHours, 0, 64);
}
