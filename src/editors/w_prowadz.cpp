/*
 * Reads and writes three kinds of list entries in the image, chosen by EntryKind: school bells,
 * holidays and number prefixes. The one-field dialog here edits entry EntryIndex. Bells and
 * holidays take two BCD bytes each. Prefix entries are nibble strings whose area and entry size
 * follow ExchangeVersionFlag. On each show by the program, ustaw sets the caption and the text and
 * remembers the text shown. Nowa stores only a changed text and refuses, with a reason, what
 * StoreEntry rejects; otherwise it accepts the dialog.
 */
#include "w_prowadz.h"

#include "configimage.h"
#include "digits.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TWprowadz* Wprowadz = nullptr;

using namespace EditorWidgets;

// Each entry takes two bytes, so bell 3 starts at SchoolBells + 6.
int BellOffset(int bell) { return Area::SchoolBells + 2 * bell; }

int HolidayOffset(int holiday) { return Area::HolidayTable + 2 * holiday; }

QString BellText(int bell) {
  const int at = BellOffset(bell);
  // Bit 6 of a bell's first byte marks the bell as set. StoreEntry sets it with 0x40, and clearing
  // a bell zeroes both bytes.
  if (!ImageBit(at, 6)) return QStringLiteral("--:--");
  // The mask drops the flag bits before the hour is read as BCD: a first byte of 0x48 gives hour
  // 0x08, and a second byte of 0x30 gives minute 30.
  return BcdPairText(ConfigImage[at] & 0x3F, ConfigImage[at + 1]);
}

int PrefixAreaOffset() {
  return ExchangeVersionFlag == 0 ? Area::RestrictionTablesV0 : Area::RestrictionTablesV1;
}

int PrefixAreaLength() { return ExchangeVersionFlag == 0 ? 256 : 512; }

int PrefixEntrySize() { return ExchangeVersionFlag == 0 ? 4 : 8; }

QString PrefixNibblesText(const std::uint8_t* data, int bytes) {
  QString s;
  for (int n = 0; n < 2 * bytes; ++n) {
    const QChar c = DigitChar(DigitCoding::Prefix, NibbleAt(data, n));
    // A nibble with no character in the prefix coding shows as '.', so an entry always shows
    // 2*bytes characters, for example 8 for a 4-byte entry.
    s.append(c.isNull() ? QLatin1Char('.') : c);
  }
  return s;
}

QString EntryCaption(int kind) {
  switch (kind) {
    case EntryBell: return QStringLiteral("Godz/min:");
    case EntryHoliday: return QString::fromUtf8("miesiąc/dzień:");
    default: return QStringLiteral("numer:");
  }
}

QString EntryText(int kind, int index) {
  switch (kind) {
    // The masks wrap any index into 0..31 for bells and 0..15 for holidays before the offset is
    // computed.
    case EntryBell: return BellText(index & 31);
    case EntryHoliday: {
      const int at = HolidayOffset(index & 15);
      return ImageBcdPairText(at, QLatin1Char('/'));
    }
    default: {
      // Here index is a byte offset into the prefix area, clamped so a whole entry fits. With a
      // 256-byte area and 4-byte entries, 300 becomes 252.
      const int at = PrefixAreaOffset() + std::clamp(index, 0, PrefixAreaLength() - PrefixEntrySize());
      return PrefixNibblesText(ConfigImage.data() + at, PrefixEntrySize());
    }
  }
}

namespace {
constexpr char16_t kPrefixSymbols[] = u"*#,p";
}  // namespace

bool StoreEntry(int kind, int index, const QString& text) {
  if (kind == EntryPrefix) {
    // The text may hold at most 2*entry size characters (8 or 16), with '*', '#', ',' and 'p'
    // allowed. Any other character, or a longer text, yields no value and nothing is stored.
    const std::optional<QString> digits = TypedDialString(text, 2 * PrefixEntrySize(), kPrefixSymbols);
    if (!digits) return false;
    const int at = PrefixAreaOffset() + std::clamp(index, 0, PrefixAreaLength() - PrefixEntrySize());
    StoreDigits(DigitCoding::Prefix, ConfigImage.data() + at, 2 * PrefixEntrySize(), *digits);
    return true;
  }
  const bool bell = kind == EntryBell;
  const int at = bell ? BellOffset(index & 31) : HolidayOffset(index & 15);
  const QString typed = text.trimmed();
  // A blank text or a leading '-' zeroes both bytes. For a bell this also drops the set flag, so
  // it reads back as "--:--".
  if (typed.isEmpty() || typed.startsWith(QLatin1Char('-'))) {
    ConfigImage[at] = 0;
    ConfigImage[at + 1] = 0;
    return true;
  }
  if (bell) {
    const std::optional<TimeOfDay> t = TypedTimeOfDay(typed);
    if (!t) return false;
    // 0x40 is the set flag that BellText tests: 8:05 stores 0x48, 0x05.
    ConfigImage[at] = static_cast<std::uint8_t>(0x40 | ToBcd(t->hour));
    ConfigImage[at + 1] = ToBcd(t->minute);
    return true;
  }
  const std::optional<CalendarDate> date = TypedDate(typed, DateForm::MonthDay);
  if (!date) return false;
  // Holidays carry no flag: month 5, day 3 stores 0x05, 0x03.
  ConfigImage[at] = ToBcd(date->month);
  ConfigImage[at + 1] = ToBcd(date->day);
  return true;
}

QString EntryRefusalText(int kind, const QString& text) {
  switch (kind) {
    case EntryBell: return TimeRefusalText(QStringLiteral("Dzwonek"), text);
    case EntryHoliday: return DateRefusalText(QString::fromUtf8("Święto"), text, DateForm::MonthDay);
    default:
      return DialStringRefusalText(QStringLiteral("Numer"), text, 2 * PrefixEntrySize(), kPrefixSymbols);
  }
}

TWprowadz::TWprowadz(QWidget* parent) : QDialog(parent) {
  Wprowadz = this;
  SetUpDialog(this, QStringLiteral("Wprowadz"), QString::fromUtf8("Wprowadź dane:"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  napis = new QLabel(this);
  napis->setObjectName(QStringLiteral("napis"));
  napis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  napis->setMinimumWidth(90);
  Edytuj = new QLineEdit(this);
  Edytuj->setObjectName(QStringLiteral("Edytuj"));
  Edytuj->setMinimumWidth(140);
  row->addWidget(napis);
  row->addWidget(Edytuj);
  // The field is named by the caption beside it, whatever entry it edits.
  napis->setBuddy(Edytuj);
  napis->setText(EntryCaption(EntryKind));
  layout->addLayout(row);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(BitBtn1, &QPushButton::clicked, this, &TWprowadz::Nowa);
}

TWprowadz::~TWprowadz() {
  if (Wprowadz == this) Wprowadz = nullptr;
}

void TWprowadz::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) ustaw();
}

void TWprowadz::ustaw() {
  napis->setText(EntryCaption(EntryKind));
  // Nowa compares the field against m_shown to tell whether the user touched it.
  m_shown = EntryText(EntryKind, EntryIndex);
  Edytuj->setText(m_shown);
  // With all the text selected, typing replaces the whole entry.
  Edytuj->selectAll();
  Edytuj->setFocus();
}

void TWprowadz::Nowa() {
  // OK on the text as it was shown keeps the entry's bytes as they are, even
  // those that do not read back the way they show.
  if (Edytuj->text() != m_shown && !StoreEntry(EntryKind, EntryIndex, Edytuj->text())) {
    // Refused: the entry keeps what it held and the text stays to be mended.
    RefuseTyped(this, EntryRefusalText(EntryKind, Edytuj->text()));
    Edytuj->setFocus();
    return;
  }
  accept();
}
