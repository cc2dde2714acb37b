/*
 * Edits the night-mode windows and the weekend days held in the image. Each of the six time fields
 * maps through NightTimeOffset to a two-byte slot, and the three weekend boxes map to three bits
 * of WeekendModeByte. A time is committed when its field finishes editing and all six are
 * committed again before sending. The weekend bits are rewritten on every change of box state.
 * After each commit ShowNightMode refills every field from the image, so the window shows what the
 * image holds.
 */
#include "ustawnoc.h"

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

TNoc* Noc = nullptr;

using namespace EditorWidgets;

// Window w starts at NightModeSettings + 4*w, with the from time at +0 and the to time at +2. For
// example, window 2 with to = true gives +10, and the six slots fill the first 12 bytes.
int NightTimeOffset(int window, bool to) { return Area::NightModeSettings + 4 * window + (to ? 2 : 0); }

QString NightTimeText(int window, bool to) {
  const int at = NightTimeOffset(window, to);
  return ImageBcdPairText(at);
}

bool StoreNightTime(int window, bool to, const QString& text) {
  return StoreImageTime(NightTimeOffset(window, to), text);
}

TNoc::TNoc(QWidget* parent) : QDialog(parent) {
  // The global points at this window from construction until the destructor clears it.
  Noc = this;
  SetUpDialog(this, QStringLiteral("Noc"), QStringLiteral("Praca nocna, weekend"));
  auto* layout = new QVBoxLayout(this);

  auto* night = new QGroupBox(QStringLiteral("Praca nocna"), this);
  auto* grid = new QGridLayout(night);
  const char* names[] = {"noc1a", "noc1b", "noc2a", "Noc2b", "noc3a", "noc3b"};
  const char* days[] = {"w dni powszednie:", "w soboty:", "w niedziele i swieta:"};
  for (int w = 0; w < 3; ++w) {
    const QString day = QString::fromLatin1(days[w]);
    auto* dayLabel = new QLabel(day, night);
    grid->addWidget(dayLabel, w, 0);
    for (int side = 0; side < 2; ++side) {
      auto* e = new QLineEdit(night);
      if (side == 0) dayLabel->setBuddy(e);
      // The same index 2*w + side names the field and places it in m_times. ShowNightMode and
      // CommitTimes decode it as window i/2, with i%2 == 1 meaning the to time.
      e->setObjectName(QString::fromLatin1(names[2 * w + side]));
      e->setMaxLength(8);  // "HH:MM" with the blanks a paste brings
      e->setFixedWidth(52);
      m_times[static_cast<std::size_t>(2 * w + side)] = e;
      connect(e, &QLineEdit::editingFinished, this, &TNoc::NowaNoc);
      const QString from = side == 0 ? QStringLiteral("od godz:") : QStringLiteral("do godz:");
      // Six fields under one caption: each is told by its row and its side.
      e->setAccessibleName(day + QLatin1Char(' ') + from);
      grid->addWidget(BuddyLabel(night, from, e), w, 1 + 2 * side);
      grid->addWidget(e, w, 2 + 2 * side);
    }
  }
  layout->addWidget(night);

  auto* weekend = new QGroupBox(QStringLiteral("Weekend"), this);
  auto* days2 = new QHBoxLayout(weekend);
  const auto box = [this, weekend, days2](const char* name, const char* caption) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), weekend);
    b->setObjectName(QString::fromLatin1(name));
    OnStateChange(b, this, [this] { ZmienW(); });  // on every change of state, not only on a click
    days2->addWidget(b);
    return b;
  };
  W1 = box("W1", "w soboty");
  W2 = box("W2", "w niedziele");
  W3 = box("W3", "w swieta");
  layout->addWidget(weekend);

  Napis = new QLabel(this);
  Napis->setObjectName(QStringLiteral("Napis"));
  Napis->hide();
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  auto* buttons = ButtonRow({KRT, FlatButton1});
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(KRT, &TFlatButton::clicked, this, &TNoc::Wyslij);
}

TNoc::~TNoc() {
  if (Noc == this) Noc = nullptr;
}

void TNoc::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) startuj();
}

void TNoc::startuj() {
  // Only the send button depends on the access level (2 or more). The fields and boxes stay
  // editable at any level.
  KRT->setEnabled(AccessLevel >= 2);
  ShowNightMode();
}

void TNoc::ShowNightMode() {
  QCheckBox* boxes[] = {W1, W2, W3};
  for (int bit = 0; bit < 3; ++bit) {
    QCheckBox* b = boxes[bit];
    // The blockers keep the refill from triggering the change handlers, which would write the
    // shown values back.
    const QSignalBlocker block(b);
    b->setChecked(ImageBit(WeekendModeByte, bit));
  }
  for (std::size_t i = 0; i < m_times.size(); ++i) {
    const QSignalBlocker block(m_times[i]);
    m_times[i]->setText(NightTimeText(static_cast<int>(i / 2), i % 2 == 1));
  }
}

bool TNoc::CommitTimes() {
  bool stored = true;
  for (std::size_t i = 0; i < m_times.size(); ++i) {
    const int at = NightTimeOffset(static_cast<int>(i / 2), i % 2 == 1);
    // CommitTimeField is called before the &&, so every field is tried even after an earlier one
    // is refused. With stored && first, the commits would stop at the first refusal.
    stored = CommitTimeField(this, m_times[i], at) && stored;
  }
  // Every field is refilled from the image, so a refused text gives way to the time still stored
  // there.
  ShowNightMode();
  return stored;
}

void TNoc::NowaNoc() { CommitTimes(); }

void TNoc::ZmienW() {
  // All three bits are rewritten from the boxes, whichever one changed: bit 0 Saturdays, bit 1
  // Sundays, bit 2 holidays.
  SetImageBit(WeekendModeByte, 0, W1->isChecked());
  SetImageBit(WeekendModeByte, 1, W2->isChecked());
  SetImageBit(WeekendModeByte, 2, W3->isChecked());
  ShowNightMode();
}

void TNoc::Wyslij() {
  // A time the user is told was refused is not sent as if it had gone.
  if (!CommitTimes()) return;
  RunTransfer(WriteProgram, Area::NightModeSettings, 0, 16);
}
