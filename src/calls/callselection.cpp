#include "callselection.h"

#include "cp1250.h"
#include "digits.h"
#include "typednumbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The dialog's fields are read as the bytes the user typed, at most `max`.
QByteArray FieldBytes(const QString& text, int max) { return ToCp1250(text.left(max)); }

// Byte i of a field, 0 past its end (the end of the text reads as a NUL).
int ByteAt(const QByteArray& bytes, qsizetype i) {
  return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

// A running decimal value is held within this bound, far beyond any value a
// field accepts, so that a long run of digits cannot overflow it.
constexpr std::int64_t kSaturation = 100'000'000;

std::int64_t Saturate(std::int64_t v) { return std::clamp(v, -kSaturation, kSaturation); }

// The leading whole number of a text (blanks, an optional sign, digits); 0
// when there is none.
std::int32_t LeadingInteger(const QByteArray& bytes) {
  qsizetype i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  bool negative = false;
  if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+')) negative = bytes[i++] == '-';
  std::int64_t v = 0;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) v = Saturate(v * 10 + (bytes[i] - '0'));
  return static_cast<std::int32_t>(negative ? -v : v);
}

// Two typed characters as one BCD byte: the first gives the high nibble as
// (c - '0'), the second its low four bits.
std::uint8_t TypedBcd(int high, int low) {
  return static_cast<std::uint8_t>((((high - '0') & 0x0F) << 4) | (low & 0x0F));
}

// Whole hundredths, kept within what 64 bits hold.
std::int64_t RoundHundredths(double v) {
  if (std::isnan(v)) return 0;
  return std::llround(std::clamp(v, -1e17, 1e17));
}

std::uint8_t* EntryBytes(int entry) { return NumbersList.data() + entry * NumbersListEntrySize; }

}  // namespace

// ---------------------------------------------------------------------------

void ParseSelectionList(const QString& text, int maxChars, int maxValue, std::array<std::int32_t, 20>& list) {
  std::fill(list.begin(), list.begin() + 19, 0);
  const QByteArray bytes = FieldBytes(text, maxChars);
  std::int64_t value = 0;
  int stored = 0;
  for (qsizetype i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    if (end || bytes[i] == ',') {
      list[static_cast<std::size_t>(stored++)] = value > maxValue ? 0 : static_cast<std::int32_t>(value);
      value = 0;
      if (stored == SelectionListEntries) break;
    } else {
      value = Saturate(value * 10 + (static_cast<std::uint8_t>(bytes[i]) - '0'));
    }
  }
}

void ParseSubscriberList(const QString& text, CallSelectionT& sel) {
  ParseSelectionList(text, SubscriberListCharsRead, MaxSubscriberValue, sel.subscribers);
}

void ParseTrunkList(const QString& text, CallSelectionT& sel) {
  ParseSelectionList(text, TrunkListCharsRead, MaxTrunkValue, sel.trunks);
}

void ParsePattern(const QString& text, CallSelectionT& sel) {
  const QByteArray bytes = FieldBytes(text, PatternTextMax);
  std::fill(sel.pattern.begin(), sel.pattern.end(), 0);
  // Only digits are stored: any other character would store a nibble the
  // field cannot show (a leading one made an active prefix of an empty-looking
  // field that no call matched), so what is stored is what the field shows.
  int n = 0;
  for (qsizetype i = 0; i < bytes.size() && n < PatternDigits; ++i) {
    const int c = static_cast<std::uint8_t>(bytes[i]);
    if (c < '0' || c > '9') continue;
    SetNibbleAt(sel.pattern.data(), n++, static_cast<std::uint8_t>(c == '0' ? 0xA : c & 0x0F));
  }
}

void ParseDate(const QString& text, std::uint8_t* date) {
  const QByteArray b = FieldBytes(text, DateTextMax);
  if (b.isEmpty()) {
    std::fill_n(date, 3, 0);
    return;
  }
  date[0] = TypedBcd(ByteAt(b, 2), ByteAt(b, 3));
  date[1] = TypedBcd(ByteAt(b, 5), ByteAt(b, 6));
  date[2] = TypedBcd(ByteAt(b, 8), ByteAt(b, 9));
}

std::int32_t ParseTime(const QString& text) {
  const QByteArray b = FieldBytes(text, TimeTextMax);
  if (b.isEmpty()) return NoTimeBound;
  // "hh:mm" becomes "hhmm": the minutes move over the separator.
  QByteArray hhmm = b.left(2);
  for (qsizetype i = 3; i < 5 && i < b.size(); ++i) hhmm.append(b[i]);
  return LeadingInteger(hhmm) & 0xFFF;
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

void SetNumbersListNumber(int entry, const QString& text) {
  std::uint8_t* b = EntryBytes(entry);
  std::fill_n(b, NumbersListDigits / 2, 0);
  const QByteArray bytes = FieldBytes(text, NumbersListDigits);
  for (int n = 0; n < bytes.size(); ++n) {
    const int c = static_cast<std::uint8_t>(bytes[n]);
    const int code = c == '0' ? 0xA : c == '.' ? 0 : (c - '0') & 0x0F;
    SetNibbleAt(b, n, static_cast<std::uint8_t>(code));
  }
  // Right-align: the list compares numbers as the exchange records them.
  for (int shift = 0; shift < NumbersListDigits && NibbleAt(b, NumbersListDigits - 1) == 0; ++shift) {
    for (int n = NumbersListDigits - 1; n > 0; --n) SetNibbleAt(b, n, NibbleAt(b, n - 1));
    SetNibbleAt(b, 0, 0);
  }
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
