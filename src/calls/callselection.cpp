#include "callselection.h"

#include "cp1250.h"
#include "digits.h"
#include "typedinput.h"
#include "typednumbers.h"

#include <algorithm>
#include <cmath>

namespace {

// A running decimal value is held within this bound, far beyond any value a
// field accepts, so that a long run of digits cannot overflow it.
constexpr std::int64_t kSaturation = 100'000'000;

std::int64_t Saturate(std::int64_t v) { return std::clamp(v, -kSaturation, kSaturation); }

// The numbers of a typed list, in order; nothing when an item is no number
// that `valid` takes or there are more than SelectionListUsed of them.
template <typename Valid>
std::optional<std::array<std::int32_t, SelectionListUsed>> TypedList(const QString& text, Valid valid,
                                                                     int* count) {
  std::array<std::int32_t, SelectionListUsed> numbers{};
  *count = 0;
  for (const QString& item : text.split(u',')) {
    const std::optional<QString> digits = TypedDialString(item, 9);
    if (!digits) return std::nullopt;
    if (digits->isEmpty()) continue;  // "101,,102" and the comma the field ends with
    const int n = digits->toInt();
    if (!valid(n) || *count == SelectionListUsed) return std::nullopt;
    numbers[static_cast<std::size_t>((*count)++)] = n;
  }
  return numbers;
}

template <typename Valid>
bool StoreTypedList(const QString& text, Valid valid, std::array<std::int32_t, 20>& list) {
  int count = 0;
  const auto numbers = TypedList(text, valid, &count);
  if (!numbers) return false;
  std::fill(list.begin(), list.begin() + 19, 0);
  std::copy_n(numbers->begin(), count, list.begin());
  return true;
}

// Whole hundredths, kept within what 64 bits hold.
std::int64_t RoundHundredths(double v) {
  if (std::isnan(v)) return 0;
  return std::llround(std::clamp(v, -1e17, 1e17));
}

std::uint8_t* EntryBytes(int entry) { return NumbersList.data() + entry * NumbersListEntrySize; }

}  // namespace

// ---------------------------------------------------------------------------

bool ParseSubscriberList(const QString& text, CallSelectionT& sel) {
  // Never a number beyond the 10 bits of the exchange's numbers: cut to fit,
  // it was another subscriber or no restriction at all.
  return StoreTypedList(
      text, [](int n) { return n >= 1 && n <= 1023; }, sel.subscribers);
}

bool ParseTrunkList(const QString& text, CallSelectionT& sel) {
  return StoreTypedList(
      text, [](int n) { return n >= 1 && n <= 8; }, sel.trunks);
}

QString SubscriberListRefusalText(const QString& typed) {
  return RefusalHead(QStringLiteral("Abonenci"), typed) +
         QString::fromUtf8("Wpisz najwyżej 8 numerów abonentów (1-1023) oddzielonych przecinkami.");
}

QString TrunkListRefusalText(const QString& typed) {
  return RefusalHead(QStringLiteral("Linie miejskie"), typed) +
         QString::fromUtf8("Wpisz numery linii miejskich (1-8) oddzielone przecinkami.");
}

bool ParsePattern(const QString& text, CallSelectionT& sel) {
  // Only digits: a call records "*" and "#" as codes the field does not
  // show, and a letter is no digit of any call.
  const std::optional<QString> digits = TypedDialString(text, PatternDigits);
  if (!digits) return false;
  std::fill(sel.pattern.begin(), sel.pattern.end(), 0);
  for (int n = 0; n < digits->size(); ++n) {
    const int d = digits->at(n).unicode() - u'0';
    SetNibbleAt(sel.pattern.data(), n, static_cast<std::uint8_t>(d == 0 ? 0xA : d));
  }
  return true;
}

QString PatternRefusalText(const QString& typed) {
  return DialStringRefusalText(QStringLiteral("Numer wybrany"), typed, PatternDigits);
}

bool ParseDate(const QString& text, std::uint8_t* date) {
  if (text.trimmed().isEmpty()) {
    std::fill_n(date, 3, 0);
    return true;
  }
  const std::optional<CalendarDate> d = TypedDate(text, DateForm::WithYear);
  if (!d) return false;
  date[0] = ToBcd(d->year % 100);
  date[1] = ToBcd(d->month);
  date[2] = ToBcd(d->day);
  return true;
}

std::optional<std::int32_t> ParseTime(const QString& text) {
  if (text.trimmed().isEmpty()) return NoTimeBound;
  const std::optional<TimeOfDay> t = TypedTimeOfDay(text);
  if (!t) return std::nullopt;
  return t->hour * 100 + t->minute;
}

namespace {
// A typed amount of the selection: blanks around it do not count towards the
// field's length.
TypedAmount SelectionAmount(const QString& text, int decimals, AmountRounding rounding, bool* ok) {
  const TypedAmount a = ReadTypedAmount(TrimTypedBlanks(text).left(AmountTextMax), decimals, rounding);
  if (ok) *ok = a.Readable();
  return a;
}
}  // namespace

double ParseMinCost(const QString& text, bool* ok) {
  // Held in whole hundredths, read as decimal digits: the bound is exactly
  // the amount typed.
  return static_cast<double>(SelectionAmount(text, 2, AmountRounding::HalfUp, ok).units);
}

std::int32_t ParseMinDuration(const QString& text, bool* ok) {
  return static_cast<std::int32_t>(Saturate(SelectionAmount(text, 0, AmountRounding::Truncate, ok).units));
}

// ---------------------------------------------------------------------------

QString SelectionListText(const std::array<std::int32_t, 20>& list) {
  QString s;
  for (int i = 0; i < SelectionListUsed && list[static_cast<std::size_t>(i)] != 0; ++i)
    s += QString::number(list[static_cast<std::size_t>(i)] & 0x3FF) + u',';
  return s;
}

QString SelectionPatternText(const CallSelectionT& sel) {
  QString s;
  if (sel.pattern[0] == 0) return s;
  constexpr char table[] = "1234567890ABCDEF";  // nibble n shows table[n - 1]; 0 ends
  for (int n = 0; n < PatternDigits; ++n) {
    const std::uint8_t nib = NibbleAt(sel.pattern.data(), n);
    if (nib == 0) break;
    s.append(QLatin1Char(table[nib - 1]));
  }
  return s;
}

QString SelectionDateText(const std::uint8_t* date) {
  if (date[1] == 0) return QString();
  // BCD years from 0x60 on are the last century's.
  const int century = date[0] < 0x60 ? 0x20 : 0x19;
  return QString::asprintf("%02X%02X/%02X/%02X", century, date[0], date[1], date[2]);
}

QString SelectionTimeText(std::int32_t hhmm) {
  if (hhmm == NoTimeBound) return QString();
  QString s = QString::asprintf("%04d", hhmm);
  s.insert(2, u':');
  return s;
}

QString MinCostText(double minCost) {
  if (minCost == 0) return QString();
  return QString::asprintf("%4.2f", minCost * 0.01);
}

QString MinDurationText(std::int32_t seconds) { return seconds == 0 ? QString() : QString::number(seconds); }

// ---------------------------------------------------------------------------

QString NumbersListNumberText(int entry) {
  constexpr char table[] = ".1234567890*#CDE.";
  const std::uint8_t* b = EntryBytes(entry);
  QString s;
  s.reserve(NumbersListDigits);
  for (int n = 0; n < NumbersListDigits; ++n) s.append(QLatin1Char(table[NibbleAt(b, n)]));
  return s;
}

QString NumbersListDescriptionText(int entry) {
  const std::uint8_t* d = EntryBytes(entry) + NumbersListDescriptionOffset;
  qsizetype length = 0;
  while (length < NumbersListDescriptionMax && d[length] != 0) ++length;
  return FromCp1250(d, length);
}

bool SetNumbersListNumber(int entry, const QString& text) {
  const std::optional<QString> digits = TypedDialString(text, NumbersListDigits, u"*#");
  if (!digits) return false;
  std::uint8_t* b = EntryBytes(entry);
  std::fill_n(b, NumbersListDigits / 2, 0);
  // Right-aligned: the list compares numbers as the exchange records them.
  const int first = NumbersListDigits - static_cast<int>(digits->size());
  for (int n = 0; n < digits->size(); ++n) {
    const QChar c = digits->at(n);
    const int code = c == u'*' ? 0xB : c == u'#' ? 0xC : c == u'0' ? 0xA : c.unicode() - u'0';
    SetNibbleAt(b, first + n, static_cast<std::uint8_t>(code));
  }
  return true;
}

QString NumbersListNumberRefusalText(const QString& typed) {
  return DialStringRefusalText(QStringLiteral("Numer"), typed, NumbersListDigits, u"*#");
}

void SetNumbersListDescription(int entry, const QString& text) {
  std::uint8_t* d = EntryBytes(entry) + NumbersListDescriptionOffset;
  const QByteArray bytes = ToCp1250(text).left(NumbersListDescriptionMax);
  std::fill_n(d, NumbersListDescriptionMax, 0);
  std::copy(bytes.begin(), bytes.end(), d);
}

// ---------------------------------------------------------------------------

CallFilter::CallFilter() : CallFilter(CallSelection, NumbersList) {}

CallFilter::CallFilter(const CallSelectionT& sel, const ByteBuffer<NumbersListSize>& list) {
  m_costBound = sel.minCost != 0;
  m_minValue = RoundHundredths(sel.minCost);
  m_minDuration = sel.minDuration;

  m_pattern = sel.pattern[0] != 0;
  // The first nibble always counts, the next ones up to the eighth until a 0.
  for (int n = 0; n < 8; ++n) {
    const std::uint8_t nib = NibbleAt(sel.pattern.data(), n);
    if (n > 0 && nib == 0) break;
    const int shift = 60 - 4 * n;
    m_patternBits |= std::uint64_t{nib} << shift;
    m_patternMask |= std::uint64_t{0xF} << shift;
  }

  m_skipListed = sel.skipListed != 0;
  m_onlyListed = sel.onlyListed != 0;
  if (m_skipListed || m_onlyListed) {
    m_listKeys.reserve(NumbersListEntries);
    for (int e = 0; e < NumbersListEntries; ++e) {
      std::uint64_t key = 0;
      for (int i = 0; i < NumbersListDigits / 2; ++i) key = (key << 8) | list[e * NumbersListEntrySize + i];
      m_listKeys.push_back(key);
    }
    std::sort(m_listKeys.begin(), m_listKeys.end());
    m_listKeys.erase(std::unique(m_listKeys.begin(), m_listKeys.end()), m_listKeys.end());
  }

  m_trunks = sel.trunks[0] != 0;
  m_subscribers = sel.subscribers[0] != 0;
  for (int i = 0; i < SelectionListUsed; ++i) {
    const std::int32_t line = sel.trunks[static_cast<std::size_t>(i)];
    if (line >= 1 && line <= 8) m_trunkLines = static_cast<std::uint16_t>(m_trunkLines | (1u << line));
    const std::int32_t number = sel.subscribers[static_cast<std::size_t>(i)];
    if (number >= 0 && number < 1024) m_subscriberSet.set(static_cast<std::size_t>(number));
  }

  m_timeFrom = sel.timeFrom;
  m_timeTo = sel.timeTo;
  m_dateFrom = sel.dateFrom[1] != 0;
  m_dateTo = sel.dateTo[1] != 0;
  m_dateFromKey = DateKey(sel.dateFrom[0], sel.dateFrom[1], sel.dateFrom[2]);
  m_dateToKey = DateKey(sel.dateTo[0], sel.dateTo[1], sel.dateTo[2]);
}

bool CallFilter::IsListed(const DecodedCall& c) const {
  return c.listKey != NoListKey && std::binary_search(m_listKeys.begin(), m_listKeys.end(), c.listKey);
}

bool CallFilter::PassesCostTests(const DecodedCall& c) const {
  // A call passes only when it costs more, and lasts longer, than the bound.
  if (m_costBound && c.value <= m_minValue) return false;
  if (m_minDuration != 0 && c.durationTotal <= m_minDuration) return false;
  if (m_pattern && (c.numberLeft & m_patternMask) != m_patternBits) return false;
  if (m_skipListed && IsListed(c)) return false;
  return true;
}

bool CallFilter::Passes(const DecodedCall& c, int groupSubscriber, int groupTrunk) const {
  // Every test can only turn a call away, so their order does not change the
  // verdict; the grouping pass comes first because in a grouped listing it
  // turns away nearly every record.
  if (groupTrunk != NotGrouping && groupTrunk != c.trunkIndex) return false;
  if (groupSubscriber != NotGrouping && groupSubscriber != c.subscriber) return false;

  // With "only listed" the numbers list alone decides over cost, duration and
  // prefix.
  if (!(m_onlyListed ? IsListed(c) : PassesCostTests(c))) return false;

  if (m_trunks && !(m_trunkLines & (1u << (c.trunkIndex + 1)))) return false;
  if (m_subscribers && !(c.subscriber >= 0 && c.subscriber < 1024 &&
                         m_subscriberSet.test(static_cast<std::size_t>(c.subscriber))))
    return false;

  // Without dates the times make a daily window; with dates they cut the first
  // and the last day only.
  if (m_timeFrom != NoTimeBound && (!m_dateFrom || c.dateKey == m_dateFromKey) && c.timeOfDay < m_timeFrom)
    return false;
  if (m_timeTo != NoTimeBound && (!m_dateTo || c.dateKey == m_dateToKey) && m_timeTo < c.timeOfDay)
    return false;

  if (m_dateFrom && c.dateKey < m_dateFromKey) return false;
  if (m_dateTo && c.dateKey > m_dateToKey) return false;
  return true;
}

bool CallRecordPasses(int recordOffset) {
  return CallFilter().Passes(DecodeCall(recordOffset, ListingLayoutFlag));
}
