// The typed fields of the call selection and of the numbers list: any text in
// every field, read into the selection, shown back, and the filter built from
// the result tested on a record of any bytes.
//
// Input: the subscriber list, trunk list, pattern, two dates, two times, the
// minimum cost and duration, a numbers-list entry's number and description
// (each a length byte and its bytes), flags, then 16 record bytes.

#include "callrecord.h"
#include "callselection.h"
#include "digits.h"
#include "fuzzinput.h"
#include "globals.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Input in(data, size);
  ResetGlobals();
  CallSelectionT& sel = CallSelection;
  ParseSubscriberList(in.Text(), sel);
  ParseTrunkList(in.Text(), sel);
  ParsePattern(in.Text(), sel);
  ParseDate(in.Text(), sel.dateFrom.data());
  ParseDate(in.Text(), sel.dateTo.data());
  sel.timeFrom = ParseTime(in.Text());
  sel.timeTo = ParseTime(in.Text());
  sel.minCost = ParseMinCost(in.Text());
  sel.minDuration = ParseMinDuration(in.Text());
  const int entry = in.Byte() % NumbersListEntries;
  SetNumbersListNumber(entry, in.Text());
  SetNumbersListDescription(entry, in.Text());

  const std::uint8_t flags = in.Byte();
  sel.skipListed = flags & 1;
  sel.onlyListed = (flags >> 1) & 1;

  // What the fields show again, and what reading that back gives.
  for (std::size_t i = SelectionListEntries; i < 19; ++i)
    FUZZ_CHECK(sel.subscribers[i] == 0 && sel.trunks[i] == 0);
  FUZZ_CHECK(sel.timeFrom == NoTimeBound || (sel.timeFrom >= 0 && sel.timeFrom <= 0xFFF));
  const QString shown = SelectionListText(sel.subscribers) + SelectionListText(sel.trunks) +
                        SelectionPatternText(sel) + SelectionDateText(sel.dateFrom.data()) +
                        SelectionDateText(sel.dateTo.data()) + SelectionTimeText(sel.timeFrom) +
                        SelectionTimeText(sel.timeTo) + MinCostText(sel.minCost) +
                        MinDurationText(sel.minDuration);
  (void)shown;
  FUZZ_CHECK(NumbersListNumberText(entry).size() == NumbersListDigits);
  FUZZ_CHECK(NumbersListDescriptionText(entry).size() <= NumbersListDescriptionMax);
  // A pattern of digits reads back as it shows (other nibbles show as letters
  // that read back as other digits, and the text ends at the first 0 nibble).
  const QString patternText = SelectionPatternText(sel);
  if (std::all_of(patternText.begin(), patternText.end(), [](QChar ch) { return ch.isDigit(); })) {
    CallSelectionT again = sel;
    ParsePattern(patternText, again);
    const int digits = static_cast<int>(patternText.size());
    for (int n = 0; n < std::min(digits + 1, PatternDigits); ++n)
      FUZZ_CHECK(NibbleAt(again.pattern.data(), n) == NibbleAt(sel.pattern.data(), n));
  }

  const int offset = CallRecordOffset(0);
  for (int i = 0; i < Area::CallRecordSize; ++i) ConfigImage[offset + i] = in.Byte();
  ListingLayoutFlag = flags >> 7;
  const DecodedCall c = DecodeCall(offset, ListingLayoutFlag);
  const CallFilter filter;
  const bool passes = filter.Passes(c);
  FUZZ_CHECK(passes == CallRecordPasses(offset));
  // Grouping only ever turns records away.
  if (!passes) FUZZ_CHECK(!filter.Passes(c, c.subscriber, c.trunkIndex));
  return 0;
}
