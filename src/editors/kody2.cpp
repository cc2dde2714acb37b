/*
 * Lists the phone-blocking code and blocked flag of each of the 64 entries in ConfigImage, and
 * sends that area. BlockingCodeOffset and BlockedFlagOffset locate the bytes, and BlockingCodeLine
 * builds each list line. TKody_2 rebuilds the list when the program shows it and again after the
 * doste_p dialog has run for the double-clicked entry.
 */
#include "kody2.h"

#include "configimage.h"
#include "dostep.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

TKody_2* Kody_2 = nullptr;

using namespace EditorWidgets;

int BlockingCodeOffset(int entry) { return Area::BlockingCodes + 2 * entry; }
// The 64 two-byte codes take 0x80 bytes, so the one-byte flags start at +0x80. 128 + 64 = 192
// matches BlockingCodesLength.
int BlockedFlagOffset(int entry) { return Area::BlockingCodes + 0x80 + entry; }

int BlockingCodeSubscriber(int entry) {
  // Entries from TerminalCount on are numbered from 700: entry TerminalCount is 700, the next one
  // 701.
  return entry < TerminalCount ? SubscriberDirNumber(entry) : 700 + (entry - TerminalCount);
}

bool IsPhoneBlocked(int entry) { return ImageBit(BlockedFlagOffset(entry), 7); }

QString BlockingCodeText(int entry) {
  const int at = BlockingCodeOffset(entry);
  // The bytes 0x12 and 0x34 give "1234". The upper-casing matters only for nibbles above 9.
  return QStringLiteral("%1%2")
      .arg(ConfigImage[at], 2, 16, QLatin1Char('0'))
      .arg(ConfigImage[at + 1], 2, 16, QLatin1Char('0'))
      .toUpper();
}

// Example: subscriber 21 with code 1234 and the flag set gives "Ab 021   -> 1234 .. zablokowany".
QString BlockingCodeLine(int entry) {
  return QStringLiteral("Ab %1   -> %2")
             .arg(BlockingCodeSubscriber(entry), 3, 10, QLatin1Char('0'))
             .arg(BlockingCodeText(entry)) +
         (IsPhoneBlocked(entry) ? QStringLiteral(" .. zablokowany") : QString());
}

TKody_2::TKody_2(QWidget* parent) : QDialog(parent) {
  Kody_2 = this;
  SetUpDialog(this, QStringLiteral("Kody_2"), QString::fromUtf8("Kody blokowania telefonów"));
  auto* column = new QVBoxLayout(this);
  lista = new QListWidget(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setAccessibleName(QString::fromUtf8("Kody blokowania telefonów"));  // the window's caption heads it
  lista->setFont(QFont(QStringLiteral("Courier New"), 9));
  lista->setMinimumSize(280, 380);
  column->addWidget(lista);
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Do KRT"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = ButtonRow({FlatButton2, FlatButton1});
  column->addLayout(buttons);
  connect(lista, &QListWidget::itemDoubleClicked, this, &TKody_2::Zmine);
  connect(FlatButton2, &TFlatButton::clicked, this, &TKody_2::DoKRT);
}

TKody_2::~TKody_2() {
  if (Kody_2 == this) Kody_2 = nullptr;
}

void TKody_2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Start();
}

void TKody_2::Start() {
  FillBlockingCodeList();
  lista->setCurrentRow(0);
}

void TKody_2::FillBlockingCodeList() {
  const QSignalBlocker b(lista);
  lista->clear();
  for (int i = 0; i < BlockingCodeCount; ++i) lista->addItem(BlockingCodeLine(i));
}

void TKody_2::Zmine() {
  // Without a chosen line there is no entry: line -1 would name bytes before
  // the codes.
  const int row = lista->currentRow();
  if (row < 0 || row >= BlockingCodeCount) return;
  // The chosen entry number is put in TransferRequest.operation before doste_p runs modally.
  TransferRequest.operation = row;
  if (doste_p) doste_p->exec();
  // The rebuild clears the list, so the row is set again afterwards.
  FillBlockingCodeList();
  lista->setCurrentRow(row);
}

// The 192 bytes cover both the codes and the blocked flags.
void TKody_2::DoKRT() { RunTransfer(WriteProgram, Area::BlockingCodes, 0, BlockingCodesLength); }
