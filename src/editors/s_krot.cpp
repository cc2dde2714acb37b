/*
 * Lists the speed-dial table of the configuration image, one eight-byte entry per line, and hands
 * a chosen line to the TNowySys dialog for editing through TransferRequest. The list is rebuilt
 * from the image on each show, after each edit and after clearing, and Do KRT sends the whole
 * table.
 */
#include "s_krot.h"

#include "configimage.h"
#include "digits.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "nowy_sys.h"
#include "transfer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TSkrot* Skrot = nullptr;

using namespace EditorWidgets;

// Entries are KeyEntryBytes (8) apart, so index 3 lies 24 bytes past Area::SpeedDials.
int SpeedDialOffset(int index) { return Area::SpeedDials + KeyEntryBytes * index; }

QString SpeedDialLine(int index) {
  // Line labels count from 1: index 0 gives "9101" and index 11 gives "9112".
  const QString head = QStringLiteral("91%1\t\t").arg(index + 1, 2, 10, QLatin1Char('0'));
  const int at = SpeedDialOffset(index);
  // A first byte whose high nibble is 0 marks an empty entry, which is shown as underscores
  // instead of being decoded.
  if (ConfigImage[at] <= 0x0F) return head + QStringLiteral(" ________________");
  // Unlike DecodeKeyNumber, every nibble is shown, 0 as '_' and 15 as 'F', so the line width stays
  // fixed.
  static constexpr char Chars[] = "_1234567890*#,pF";
  QString text = head;
  for (int n = 0; n < KeyEntryNibbles; ++n) text += QLatin1Char(Chars[NibbleAt(ConfigImage.data() + at, n)]);
  return text;
}

void ClearSpeedDials() {
  // Zero bytes are what SpeedDialLine treats as empty, so after clearing every line reads as
  // underscores.
  std::fill(ConfigImage.begin() + Area::SpeedDials, ConfigImage.begin() + Area::SpeedDials + SpeedDialsLength,
            std::uint8_t{0});
}

TSkrot::TSkrot(QWidget* parent) : QDialog(parent) {
  Skrot = this;
  SetUpDialog(this, QStringLiteral("Skrot"), QString::fromUtf8("Numery skrócone"));
  auto* column = new QVBoxLayout(this);
  lista = new QListWidget(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setAccessibleName(QString::fromUtf8("Numery skrócone"));  // the window's caption heads it
  lista->setFont(QFont(QStringLiteral("Courier New"), 9));
  lista->setMinimumSize(380, 380);
  column->addWidget(lista);
  Button1 = new QPushButton(QStringLiteral("Kasuj"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  column->addLayout(buttons);

  connect(lista, &QListWidget::itemDoubleClicked, this, &TSkrot::Zmien);
  OnEnter(lista, [this] { Zmien(); });
  connect(Button1, &QPushButton::clicked, this, &TSkrot::KasujNr);
  connect(KRT, &TFlatButton::clicked, this, &TSkrot::Wyslij);
}

TSkrot::~TSkrot() {
  if (Skrot == this) Skrot = nullptr;
}

void TSkrot::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void TSkrot::Startuj() {
  KRT->setEnabled(AccessLevel >= 1);
  ShowSpeedDials();
}

void TSkrot::ShowSpeedDials() { RefillList(lista, SpeedDialCount, SpeedDialLine); }

void TSkrot::Zmien() {
  // Without a chosen line there is no speed dial to change: the offset of
  // line -1 would fall on the group numbers before the table.
  const int row = lista->currentRow();
  if (row < 0 || row >= SpeedDialCount) return;
  // TNowySys reads these two fields in Start when it is shown, so they must be set before exec.
  TransferRequest.operation = PhoneKeyEntry;
  TransferRequest.extra = SpeedDialOffset(row);
  if (NowySys) NowySys->exec();
  ShowSpeedDials();
}

void TSkrot::KasujNr() {
  ClearSpeedDials();
  ShowSpeedDials();
}

void TSkrot::Wyslij() { RunTransfer(WriteProgram, Area::SpeedDials, 0, SpeedDialsLength); }
