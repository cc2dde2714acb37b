/*
 * Edits the member lists of two group numbers in the configuration image and sends them to the
 * exchange. GroupText renders a group's port slots as a comma list of three-digit directory
 * numbers, and StoreGroup parses such a list back into slots. The dialog fills its edits when
 * shown, stores a group only when its text differs from GroupText, then redisplays. Sending
 * commits the pending edits first.
 */
#include "grupy.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TG_rupy* G_rupy = nullptr;

using namespace EditorWidgets;

namespace {
constexpr int GroupTextMax = 30;
constexpr int GroupMembersLength = 16;
}  // namespace

// Each group owns eight bytes, of which the loops use GroupSlots; group 1, slot 2 is GroupMembers
// + 10.
int GroupSlotOffset(int group, int slot) { return Area::GroupMembers + 8 * group + slot; }

QString GroupText(int group) {
  QString text;
  for (int s = 0; s < GroupSlots; ++s) {
    // A port whose number is 23 gives "023,", so two members read "023,045,".
    const std::uint8_t port = ConfigImage[GroupSlotOffset(group, s)];
    // A slot holding no port number (from a file) has no subscriber to show.
    if (port < TerminalCount)
      text += QStringLiteral("%1,").arg(SubscriberDirNumber(port), 3, 10, QLatin1Char('0'));
  }
  return text;
}

void StoreGroup(int group, const QString& text) {
  const QString typed = text.left(GroupTextMax);
  qsizetype pos = 0;
  for (int s = 0; s < GroupSlots; ++s) {
    std::uint8_t slot = 0xFF;
    if (pos < typed.size()) {
      int number = 0;
      // Non-digits are skipped, so "2a3" reads 23; the 99999 cap keeps a long digit run from
      // overflowing, and anything above 0x3FF leaves the slot empty.
      for (; pos < typed.size() && typed[pos] != u','; ++pos)
        if (typed[pos] >= u'0' && typed[pos] <= u'9')
          number = std::min(number * 10 + (typed[pos].unicode() - u'0'), 99999);
      if (pos < typed.size()) ++pos;  // the comma
      // Only a number a terminal has picks it: 0 (",," or letters alone)
      // would otherwise pick the first terminal without a number.
      const int port = number <= 0x3FF ? TerminalWithNumber(number, NumberMatch::First) : -1;
      if (port >= 0) slot = static_cast<std::uint8_t>(port);
    }
    // Slots past the text's end are still written: "23,45" fills slots 0 and 1 and sets slots 2 to
    // 5 to 0xFF.
    ConfigImage[GroupSlotOffset(group, s)] = slot;
  }
}

TG_rupy::TG_rupy(QWidget* parent) : QDialog(parent) {
  G_rupy = this;
  SetUpDialog(this, QStringLiteral("G_rupy"), QStringLiteral("Numery grupowe"));
  auto* column = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("Numery w grupie np. 23,45 (max 6)     "), this);
  auto* grid = new QGridLayout(box);
  Label1 = new QLabel(QStringLiteral("Numer \"85\""), box);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("Numer \"86\""), box);
  Label2->setObjectName(QStringLiteral("Label2"));
  Grupa1 = new TFlatEdit(box);
  Grupa1->setObjectName(QStringLiteral("Grupa1"));
  Grupa2 = new TFlatEdit(box);
  Grupa2->setObjectName(QStringLiteral("Grupa2"));
  for (TFlatEdit* e : {Grupa1, Grupa2}) {
    e->setMaxLength(GroupTextMax);
    e->setMinimumWidth(220);
  }
  Label1->setBuddy(Grupa1);
  Label2->setBuddy(Grupa2);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Grupa1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Grupa2, 1, 1);
  column->addWidget(box);
  Wyslij = Button(this, QStringLiteral("Wyslij"), QStringLiteral("Do KRT"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = ButtonRow({Wyslij, FlatButton1});
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);
  connect(Grupa1, &QLineEdit::editingFinished, this, &TG_rupy::Zab1);
  connect(Grupa2, &QLineEdit::editingFinished, this, &TG_rupy::Zab2);
  connect(Wyslij, &TFlatButton::clicked, this, &TG_rupy::WyslijClick);
}

TG_rupy::~TG_rupy() {
  if (G_rupy == this) G_rupy = nullptr;
}

void TG_rupy::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring a minimised window;
  // only a show requested by the program reloads the fields, so typed text survives a restore.
  if (!event->spontaneous()) Startuj();
}

void TG_rupy::Startuj() {
  Wyslij->setEnabled(AccessLevel >= 2);
  ShowGroupNumbers();
}

void TG_rupy::ShowGroupNumbers() {
  const QSignalBlocker a(Grupa1), b(Grupa2);
  Grupa1->setText(GroupText(0));
  Grupa2->setText(GroupText(1));
}

// A group stores only when its text was changed: shown unchanged, a member
// that shares its number with a lower terminal keeps its own terminal.
void TG_rupy::CommitGroups() {
  if (Grupa1->text() != GroupText(0)) StoreGroup(0, Grupa1->text());
  if (Grupa2->text() != GroupText(1)) StoreGroup(1, Grupa2->text());
}

void TG_rupy::Zab1() {
  // Either edit commits both groups and redisplays them, so "23, 45" comes back as "023,045," and
  // a number that no terminal has disappears.
  CommitGroups();
  ShowGroupNumbers();
}

void TG_rupy::Zab2() {
  CommitGroups();
  ShowGroupNumbers();
}

void TG_rupy::WyslijClick() {
  CommitGroups();  // what is being typed goes with the send
  ShowGroupNumbers();
  // Writes both groups' sixteen bytes starting at GroupMembers.
  RunTransfer(WriteProgram, Area::GroupMembers, 0, GroupMembersLength);
}
