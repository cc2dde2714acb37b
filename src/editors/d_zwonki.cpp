/*
 * Edits the school bells. BellModeByte's bits 0..1 hold the mode that the four radio buttons stand
 * for, and its bits 4..7 hold the bell length minus one. The list has BellCount lines, filled by
 * BellText through RefillList; double-clicking a line opens the shared entry editor for that bell.
 * Any radio change, or leaving the length field, stores both settings and redisplays them. Wyslij
 * stores them and then sends 80 bytes from Area::SchoolBells.
 */
#include "d_zwonki.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "transfer.h"
#include "w_prowadz.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

TDzwonki* Dzwonki = nullptr;

using namespace EditorWidgets;

// Two bits, 0..3, equal to the radio button ids 0..3.
int BellMode() { return ImageBits(BellModeByte, 0, 2); }

// Four bits plus one: stored 0..15 means a length of 1..16.
int BellLength() { return ImageBits(BellModeByte, 4, 4) + 1; }

void StoreBellSettings(int mode, const QString& lengthText) {
  SetImageBits(BellModeByte, 0, 2, mode & 3);
  // A negative result is cast to UINT_MAX so that the one std::min also caps it: -3 stores length
  // 16, as does 20; a length of 5 is stored as 4.
  const int typed = LeadingInt(lengthText);
  const unsigned n = typed < 0 ? UINT_MAX : static_cast<unsigned>(typed);
  const int length = static_cast<int>(std::min(n, 16u));
  // Only bits 4..7 are written, so the mode bits set above stay as they are.
  SetImageBits(BellModeByte, 4, 4, (length - 1) & 0xF);
}

TDzwonki::TDzwonki(QWidget* parent) : QDialog(parent) {
  Dzwonki = this;
  SetUpDialog(this, QStringLiteral("Dzwonki"), QStringLiteral("Dzwonki szkolne"));
  auto* grid = new QGridLayout(this);
  Lista = new QListWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setAccessibleName(QStringLiteral("Dzwonki szkolne"));  // the window's caption heads it
  Lista->setFixedSize(110, 16 * 17 + 6);
  grid->addWidget(Lista, 0, 0, 3, 1);

  Kiedy = new QGroupBox(this);
  Kiedy->setObjectName(QStringLiteral("Kiedy"));
  auto* items = new QVBoxLayout(Kiedy);
  m_kiedy = new QButtonGroup(this);
  const char* captions[] = {"wylaczone", "włączone Pon-Pt", "włączone Pon-Sob", "włączone cały tydzień"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new GroupRadioButton(QString::fromUtf8(captions[i]), Kiedy);
    b->setObjectName(QStringLiteral("Kiedy%1").arg(i));
    // Each button's id is the mode value it stores, so checkedId feeds StoreBellSettings directly.
    m_kiedy->addButton(b, i);
    items->addWidget(b);
  }
  grid->addWidget(Kiedy, 0, 1);

  auto* length = new QHBoxLayout;
  length->addWidget(new QLabel(QStringLiteral("Czas dzwonka:"), this));
  Czas = new QLineEdit(this);
  Czas->setObjectName(QStringLiteral("Czas"));
  Czas->setAccessibleName(QStringLiteral("Czas dzwonka: GG:MM"));
  Czas->setFixedWidth(40);
  length->addWidget(Czas);
  length->addStretch(1);
  grid->addLayout(length, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("GG:MM"), this), 2, 1, Qt::AlignTop);

  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  auto* buttons = ButtonRow({KRT, FlatButton1});
  grid->addLayout(buttons, 3, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(Lista, &QListWidget::itemDoubleClicked, this, &TDzwonki::Czytaj2);
  // OnChecked reports every change of the checked button, including one made by arrow keys.
  OnChecked(m_kiedy, this, [this](int) { Odczyt(); });  // on every change, not only on a click
  connect(Czas, &QLineEdit::editingFinished, this, &TDzwonki::Odczyt);
  connect(KRT, &TFlatButton::clicked, this, &TDzwonki::Wyslij);
}

TDzwonki::~TDzwonki() {
  if (Dzwonki == this) Dzwonki = nullptr;
}

void TDzwonki::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void TDzwonki::Startuj() {
  KRT->setEnabled(AccessLevel >= 2);
  {
    const QSignalBlocker block(Lista);
    Lista->clear();
    // Blank lines come first so there are BellCount rows; ShowBells then fills their texts, and
    // row 0 is selected so a row is current.
    for (int i = 0; i < BellCount; ++i) Lista->addItem(QString());
    Lista->setCurrentRow(0);
  }
  ShowBells();
}

void TDzwonki::ShowBells() {
  RefillList(Lista, BellCount, BellText);
  {
    const QSignalBlocker block(Czas);
    // Two digits: length 5 shows "05".
    Czas->setText(QStringLiteral("%1").arg(BellLength(), 2, 10, QLatin1Char('0')));
  }
  const QSignalBlocker block(m_kiedy);
  // BellMode is always 0..3, so a button always exists to check; blocking keeps this from storing
  // again through Odczyt.
  m_kiedy->button(BellMode())->setChecked(true);
}

void TDzwonki::Odczyt() {
  // Both read back as they show, so leaving them unchanged keeps the byte.
  StoreBellSettings(std::max(0, m_kiedy->checkedId()), Czas->text());
  ShowBells();
}

void TDzwonki::Czytaj2() {
  // Without a chosen line there is no bell to edit.
  const int selected = Lista->currentRow();
  if (selected < 0 || !Wprowadz) return;
  EntryKind = EntryBell;
  // & 31 keeps the bell index within 0..31 for the entry editor.
  EntryIndex = selected & 31;
  Wprowadz->exec();
  // The editor may have changed the bell, so the list is refreshed after it closes.
  ShowBells();
}

void TDzwonki::Wyslij() {
  // Stores the length text still being typed, which has not yet emitted editingFinished, before
  // the send.
  Odczyt();
  // Sends 80 bytes starting at Area::SchoolBells.
  RunTransfer(WriteProgram, Area::SchoolBells, 0, 80);
}
