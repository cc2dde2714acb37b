#pragma once
// The call selection: reading the selection dialog's fields into
// CallSelection, showing CallSelection as those fields' texts, the entries of
// the user's numbers list, and the filter that decides which records a
// listing shows.

#include "callrecord.h"
#include "globals.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr std::int32_t NoTimeBound = 2400;
inline constexpr int NotGrouping = 800;      // GroupSubscriber / GroupTrunk outside a pass
inline constexpr int SelectionListUsed = 8;  // entries taking part in the filter and shown

// Field lengths of the dialog's edits, with room for the blanks people type.
inline constexpr int SelectionListTextMax = 64;
inline constexpr int PatternTextMax = 32;
inline constexpr int PatternDigits = 16;
inline constexpr int DateTextMax = 16;
inline constexpr int TimeTextMax = 8;
inline constexpr int AmountTextMax = 8;

// ---------------------------------------------------------------------------
// Field readers. Each stores its field in CallSelection and is false for a
// text it cannot read as the user meant it: then nothing is stored, and the
// dialog tells why with the matching text below.

// A typed list "101,102,7" (blanks and separators around the numbers
// skipped, "101, 102" is 101 and 102; empty items skipped): entries 0..18
// are cleared and the numbers stored in order. Refused: a subscriber number
// outside 1..1023 (the exchange keeps 10 bits of it), no trunk line 1..8,
// more than eight numbers, or another character. An empty text clears the
// list: no restriction.
bool ParseSubscriberList(const QString& text, CallSelectionT& sel);
bool ParseTrunkList(const QString& text, CallSelectionT& sel);
QString SubscriberListRefusalText(const QString& typed);
QString TrunkListRefusalText(const QString& typed);

// A dialled-number prefix: its digits in order, the separators between them
// left out, '0' as 0xA, zeros after them, byte 16 always 0. Refused: another
// character or more than 16 digits.
bool ParsePattern(const QString& text, CallSelectionT& sel);
QString PatternRefusalText(const QString& typed);

// A date typed as year/month/day or day.month.year (TypedDate) into three
// BCD bytes; an empty text clears all three (no date).
bool ParseDate(const QString& text, std::uint8_t* date);

// A time of day (TypedTimeOfDay) as hhmm; an empty text gives NoTimeBound.
// Nothing for a text that is no time of day.
std::optional<std::int32_t> ParseTime(const QString& text);

// The minimum cost typed in "zl", held in whole hundredths (read in exact
// decimals, a third decimal rounding half up). A text that is not one number
// ("1.234,5") gives 0 and *ok false; the field then keeps its old value.
double ParseMinCost(const QString& text, bool* ok = nullptr);
// The minimum duration typed in seconds (a fraction dropped), read the same way.
std::int32_t ParseMinDuration(const QString& text, bool* ok = nullptr);

// ---------------------------------------------------------------------------
// Field texts (empty where the value is not set)

QString SelectionListText(const std::array<std::int32_t, 20>& list);  // "101,102,7,"
QString SelectionPatternText(const CallSelectionT& sel);
QString SelectionDateText(const std::uint8_t* date);  // "2001/05/03"
QString SelectionTimeText(std::int32_t hhmm);         // "08:00"
QString MinCostText(double minCost);                  // "1.50"
QString MinDurationText(std::int32_t seconds);

// ---------------------------------------------------------------------------
// Numbers list entries (100 entries of 24 bytes in NumbersList)

inline constexpr int NumbersListDigits = 12;
inline constexpr int NumbersListDescriptionOffset = 8;
inline constexpr int NumbersListDescriptionMax = 16;

// The 12 number nibbles as ".1234567890*#CDE." shows them ("." for 0).
QString NumbersListNumberText(int entry);
QString NumbersListDescriptionText(int entry);
// A typed number: its digits, '*' and '#' in order, the blanks, dashes,
// dots and brackets between them left out ("022 123-45" is 02212345), '0' as
// 0xA, '*' as 0xB, '#' as 0xC, right-aligned with zero nibbles before it, as
// calls record them. Refused (false, the entry kept): another character or
// more than twelve digits.
bool SetNumbersListNumber(int entry, const QString& text);
QString NumbersListNumberRefusalText(const QString& typed);
// Up to 16 characters in Windows-1250; the rest of the field is cleared.
void SetNumbersListDescription(int entry, const QString& text);

// ---------------------------------------------------------------------------
// The filter

// A selection made ready for testing many records: built once from
// CallSelection and NumbersList before a listing walks its records. Passes()
// gives the same verdict as the steps of CallRecordPasses, in any grouping pass.
class CallFilter {
 public:
  CallFilter();  // from CallSelection and NumbersList
  CallFilter(const CallSelectionT& sel, const ByteBuffer<NumbersListSize>& list);

  // The grouping pass values are read from GroupSubscriber and GroupTrunk.
  bool Passes(const DecodedCall& c) const { return Passes(c, GroupSubscriber, GroupTrunk); }
  bool Passes(const DecodedCall& c, int groupSubscriber, int groupTrunk) const;

  bool IsListed(const DecodedCall& c) const;

 private:
  bool PassesCostTests(const DecodedCall& c) const;

  bool m_costBound = false;
  std::int64_t m_minValue = 0;
  std::int32_t m_minDuration = 0;
  bool m_pattern = false;
  std::uint64_t m_patternBits = 0;
  std::uint64_t m_patternMask = 0;
  bool m_skipListed = false;
  bool m_onlyListed = false;
  std::vector<std::uint64_t> m_listKeys;  // sorted
  bool m_trunks = false;
  std::uint16_t m_trunkLines = 0;  // bit n: line number n allowed
  bool m_subscribers = false;
  std::bitset<1024> m_subscriberSet;
  std::int32_t m_timeFrom = NoTimeBound;
  std::int32_t m_timeTo = NoTimeBound;
  bool m_dateFrom = false;
  bool m_dateTo = false;
  std::int32_t m_dateFromKey = 0;
  std::int32_t m_dateToKey = 0;
};

// The filter for one record at an image offset, in the layout of
// ListingLayoutFlag, with CallSelection, NumbersList, GroupSubscriber and
// GroupTrunk as they stand. A listing that tests many records builds one
// CallFilter and decodes each record once instead.
bool CallRecordPasses(int recordOffset);
