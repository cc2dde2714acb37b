/*
 * Reads and writes the two door phones' bytes in ConfigImage at Area::DoorPhones. Door 0 has six
 * answer slots from offset 0 and door 1 from offset 7. The terminal bytes are at offsets 14 and
 * 15: the low 7 bits hold the terminal, and a set bit 7 means the phone does not have 3 to 10
 * buttons. The free functions turn these bytes into field texts and back. TBrama stores a field
 * only when its text differs from what the stored bytes would show, and then redisplays
 * everything. Wyslij stores what is still being typed, then sends all 16 bytes.
 */
#include "b_rama.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

TBrama* Brama = nullptr;

using namespace EditorWidgets;

namespace {
// Matches the fields' maximum length; StoreDoorAnswers also cuts a longer text to it, so a
// caller's string is read the same way.
constexpr int kMaxListChars = 30;
// Beyond every directory number: a long item saturates here and matches no port.
constexpr int kSaturated = 100000;
}  // namespace

// door & 1 folds any value to 0 or 1: door 0's slots start at offset 0, door 1's at offset 7.
int DoorSlotsOffset(int door) { return Area::DoorPhones + 7 * (door & 1); }

// Door 0's terminal byte is at offset 14, door 1's at offset 15; bit 7 of the same byte is the
// buttons flag.
int DoorTerminalOffset(int door) { return Area::DoorPhones + 14 + (door & 1); }

QString DoorTerminalText(int door) {
  // Only the low 7 bits are read, so the buttons flag never changes the terminal shown; a value
  // from 32 to 126 loaded from a file is shown as it is.
  const int terminal = ImageBits(DoorTerminalOffset(door), 0, 7);
  if (terminal == NoDoorTerminal) return QString();
  // Three digits with leading zeros: terminal 5 shows as "005".
  return QStringLiteral("%1").arg(terminal, 3, 10, QLatin1Char('0'));
}

void StoreDoorTerminal(int door, const QString& text) {
  bool ok = false;
  // Blanks of any kind around the number (a pasted non-breaking space) are
  // not part of it, nor of the three characters read.
  int value = TrimTypedBlanks(TrimTypedBlanks(text).left(3)).toInt(&ok);
  // SetImageBits below writes only bits 0..6, so storing a terminal keeps the buttons flag.
  if (!ok || value < 0 || value > 31) value = NoDoorTerminal;
  SetImageBits(DoorTerminalOffset(door), 0, 7, value);
}

// The flag is inverted: a clear bit 7 means the box is ticked.
bool DoorHasButtons(int door) { return !ImageBit(DoorTerminalOffset(door), 7); }

void SetDoorHasButtons(int door, bool on) { SetImageBit(DoorTerminalOffset(door), 7, !on); }

QString DoorAnswerText(int door) {
  QString s;
  for (int slot = 0; slot < DoorAnswerSlots; ++slot) {
    // Empty slots (0xFF) are skipped without a placeholder, so the text lists only the filled
    // slots, and storing it back packs them from the first slot.
    const std::uint8_t port = ConfigImage[DoorSlotsOffset(door) + slot];
    if (port == 0xFF) continue;
    // Only the port's low 5 bits pick the subscriber, and the number is padded to three digits:
    // directory number 20 gives "020,".
    s += QStringLiteral("%1,").arg(SubscriberDirNumber(port & 31), 3, 10, QLatin1Char('0'));
  }
  return s;
}

void StoreDoorAnswers(int door, const QString& text) {
  const QString list = text.left(kMaxListChars);
  // i is the read position in the list and carries over from one slot to the next, so each slot
  // takes the next comma-separated item.
  qsizetype i = 0;
  for (int slot = 0; slot < DoorAnswerSlots; ++slot) {
    std::uint8_t port = 0xFF;
    if (i < list.size()) {
      int number = 0;
      bool digits = false;
      for (; i < list.size() && list[i] != QLatin1Char(','); ++i) {
        // Characters that are not digits are ignored inside an item: "2a3" reads as 23, and " 20"
        // as 20.
        if (list[i] < QLatin1Char('0') || list[i] > QLatin1Char('9')) continue;
        // Capping at kSaturated keeps a long run of digits from overflowing int while still
        // rejecting it below.
        number = std::min(number * 10 + (list[i].unicode() - u'0'), kSaturated);
        digits = true;
      }
      // Stepping past the comma makes the next slot start at the following item; a trailing comma
      // therefore leaves no extra empty item.
      if (i < list.size()) ++i;  // the comma
      // An empty item is no number, not the number 0.
      const int terminal = digits && number <= 0x3FF ? TerminalWithNumber(number, NumberMatch::First) : -1;
      if (terminal >= 0) port = static_cast<std::uint8_t>(terminal);
    }
    // Every one of the six slots is written, so a shorter list clears the slots it no longer
    // reaches.
    ConfigImage[DoorSlotsOffset(door) + slot] = port;
  }
}

TBrama::TBrama(QWidget* parent) : QDialog(parent) {
  Brama = this;
  SetUpDialog(this, QStringLiteral("Brama"), QStringLiteral("Bramofony"));
  auto* layout = new QVBoxLayout(this);

  auto* terminals = new QGroupBox(QStringLiteral("Zacisk"), this);
  auto* tgrid = new QGridLayout(terminals);
  // A width of 0 leaves the field's width to the layout.
  const auto edit = [](QWidget* box, const char* name, int width) {
    auto* e = new QLineEdit(box);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0) e->setFixedWidth(width);
    return e;
  };
  Nr1 = edit(terminals, "Nr1", 48);
  Nr2 = edit(terminals, "Nr2", 48);
  Przyciski31 = new QCheckBox(QString::fromUtf8("od 3 do 10 przycisków"), terminals);
  Przyciski31->setObjectName(QStringLiteral("Przyciski31"));
  Przyciski32 = new QCheckBox(QString::fromUtf8("od 3 do 10 przycisków"), terminals);
  Przyciski32->setObjectName(QStringLiteral("Przyciski32"));
  tgrid->addWidget(BuddyLabel(terminals, QStringLiteral("Bramofon 1"), Nr1), 0, 0);
  tgrid->addWidget(Nr1, 0, 1);
  tgrid->addWidget(Przyciski31, 0, 2);
  tgrid->addWidget(BuddyLabel(terminals, QStringLiteral("Bramofon 2"), Nr2), 1, 0);
  tgrid->addWidget(Nr2, 1, 1);
  tgrid->addWidget(Przyciski32, 1, 2);
  layout->addWidget(terminals);

  auto* answers = new QGroupBox(QString::fromUtf8("Dzwonek odbierają: np 20,23"), this);
  auto* agrid = new QGridLayout(answers);
  Abonent1 = edit(answers, "Abonent1", 0);
  Abonent2 = edit(answers, "Abonent2", 0);
  for (QLineEdit* e : {Abonent1, Abonent2}) {
    e->setMaxLength(kMaxListChars);
    e->setMinimumWidth(200);
  }
  agrid->addWidget(BuddyLabel(answers, QStringLiteral("Bramofon 1"), Abonent1), 0, 0);
  agrid->addWidget(Abonent1, 0, 1);
  agrid->addWidget(BuddyLabel(answers, QStringLiteral("Bramofon 2"), Abonent2), 1, 0);
  agrid->addWidget(Abonent2, 1, 1);
  layout->addWidget(answers);
  // Each row of both groups reads "Bramofon 1" or "Bramofon 2": a field is
  // told by its group and its row.
  const std::pair<QWidget*, QString> names[] = {
      {Nr1, QStringLiteral("Zacisk, Bramofon 1")},
      {Nr2, QStringLiteral("Zacisk, Bramofon 2")},
      {Przyciski31, QString::fromUtf8("od 3 do 10 przycisków, Bramofon 1")},
      {Przyciski32, QString::fromUtf8("od 3 do 10 przycisków, Bramofon 2")},
      {Abonent1, answers->title() + QStringLiteral(", Bramofon 1")},
      {Abonent2, answers->title() + QStringLiteral(", Bramofon 2")}};
  for (const auto& [field, name] : names) field->setAccessibleName(name);

  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = ButtonRow({KRT, FlatButton1});
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Nr1, &QLineEdit::editingFinished, this, &TBrama::NrOK);
  connect(Nr2, &QLineEdit::editingFinished, this, &TBrama::Nr2OK);
  // The boxes store on every change of state, not only on a click.
  OnStateChange(Przyciski31, this, [this] { Zmien31(); });
  OnStateChange(Przyciski32, this, [this] { Zmien32(); });
  connect(Abonent1, &QLineEdit::editingFinished, this, &TBrama::Zab1);
  connect(Abonent2, &QLineEdit::editingFinished, this, &TBrama::Abon2);
  connect(KRT, &TFlatButton::clicked, this, &TBrama::Wyslij);
}

TBrama::~TBrama() {
  if (Brama == this) Brama = nullptr;
}

void TBrama::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show requested by the program reloads the fields; restoring a minimized window keeps
  // what is typed.
  if (!event->spontaneous()) Startuj();
}

void TBrama::Startuj() {
  // Sending to the exchange needs access level 2 or higher; editing stays open at any level.
  KRT->setEnabled(AccessLevel >= 2);
  ShowDoorPhones();
}

void TBrama::ShowDoorPhones() {
  // Blocking keeps setChecked from running Zmien31 or Zmien32, and keeps the texts set here from
  // counting as edits.
  const QSignalBlocker b1(Przyciski31), b2(Przyciski32), b3(Nr1), b4(Nr2), b5(Abonent1), b6(Abonent2);
  Przyciski31->setChecked(DoorHasButtons(0));
  Przyciski32->setChecked(DoorHasButtons(1));
  Nr1->setText(DoorTerminalText(0));
  Nr2->setText(DoorTerminalText(1));
  Abonent1->setText(DoorAnswerText(0));
  Abonent2->setText(DoorAnswerText(1));
}

// Each field is stored when its text was changed: a terminal above 31 or a
// port that shares its number with another, as a file may bring them, would
// not read back as it shows.
void TBrama::TerminalLeft(int door) {
  QLineEdit* e = door == 0 ? Nr1 : Nr2;
  // Unchanged text is not parsed again, so a terminal above 31 loaded from a file survives
  // visiting the field; a changed one is redisplayed in normal form, with "5" becoming "005".
  if (e->text() != DoorTerminalText(door)) StoreDoorTerminal(door, e->text());
  ShowDoorPhones();
}

void TBrama::AnswersLeft(int door) {
  QLineEdit* e = door == 0 ? Abonent1 : Abonent2;
  // Untouched, a list whose ports share a directory number keeps its exact ports, since re-parsing
  // would pick the first port for each number.
  if (e->text() != DoorAnswerText(door)) StoreDoorAnswers(door, e->text());
  ShowDoorPhones();
}

void TBrama::NrOK() { TerminalLeft(0); }
void TBrama::Nr2OK() { TerminalLeft(1); }
// The tick maps exactly onto the bit, so it is stored at once without any comparison.
void TBrama::Zmien31() { SetDoorHasButtons(0, Przyciski31->isChecked()); }
void TBrama::Zmien32() { SetDoorHasButtons(1, Przyciski32->isChecked()); }
void TBrama::Zab1() { AnswersLeft(0); }
void TBrama::Abon2() { AnswersLeft(1); }

void TBrama::Wyslij() {
  // What is being typed goes with the send.
  const QString terminals[] = {Nr1->text(), Nr2->text()};
  const QString lists[] = {Abonent1->text(), Abonent2->text()};
  for (int door = 0; door < DoorPhoneCount; ++door) {
    if (terminals[door] != DoorTerminalText(door)) StoreDoorTerminal(door, terminals[door]);
    if (lists[door] != DoorAnswerText(door)) StoreDoorAnswers(door, lists[door]);
  }
  ShowDoorPhones();
  // Sixteen bytes from Area::DoorPhones cover both slot blocks and both terminal bytes (offsets
  // 0..15).
  RunTransfer(WriteProgram, Area::DoorPhones, 0, 16);
}
