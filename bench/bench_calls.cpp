// How long a listing spends deciding which of 6,000 call records it shows:
// decoding every record once and filtering it, for one pass and for the 732
// passes of a listing grouped by subscriber.
//
//   build/bench/bench_calls [rounds]

#include "benchcommon.h"
#include "callrecord.h"
#include "callselection.h"
#include "globals.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Records of every kind: random bytes with the date and time kept plausible so
// that the date and time tests see both outcomes.
void FillRecords(std::uint32_t seed) {
  bench::FillCallRecords(seed, 1, [](int r, auto& next) {
    for (int k = 0; k < Area::CallRecordSize; ++k) ConfigImage[r + k] = static_cast<std::uint8_t>(next());
    ConfigImage[r + 8] = static_cast<std::uint8_t>((ConfigImage[r + 8] & 7) | ((next() % 3) << 3));
    ConfigImage[r + 9] = static_cast<std::uint8_t>((1 + next() % 12) | ((next() % 16) << 4));
  });
}

// A selection that makes every test of the filter run.
void SelectMuch() {
  ParseSubscriberList(QStringLiteral("101,102,103,104,105,106,107,730"), CallSelection);
  ParseTrunkList(QStringLiteral("1,2,3,4,5,6,7"), CallSelection);
  ParseDate(QStringLiteral("2000/01/01"), CallSelection.dateFrom.data());
  ParseDate(QStringLiteral("2002/12/31"), CallSelection.dateTo.data());
  CallSelection.timeFrom = ParseTime(QStringLiteral("06:00")).value_or(NoTimeBound);
  CallSelection.timeTo = ParseTime(QStringLiteral("22:00")).value_or(NoTimeBound);
  CallSelection.minCost = ParseMinCost(QStringLiteral("0.10"));
  CallSelection.minDuration = 5;
  ParsePattern(QStringLiteral("1"), CallSelection);
  CallSelection.skipListed = 1;
  for (int e = 0; e < NumbersListEntries; ++e) SetNumbersListNumber(e, QString::number(2200000 + 37 * e));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
  FillRecords(12345);
  SelectMuch();
  DecodePulsePrices();
  ListingLayoutFlag = ExchangeVersionFlag;

  volatile int sink = 0;
  std::vector<DecodedCall> calls(static_cast<std::size_t>(CallCount));

  const double onePass = bench::BestMs(rounds, [&] {
    const CallFilter filter;
    int listed = 0;
    for (int i = 0; i < CallCount; ++i) {
      calls[static_cast<std::size_t>(i)] = DecodeCall(CallRecordOffset(i), ListingLayoutFlag);
      listed += filter.Passes(calls[static_cast<std::size_t>(i)]) ? 1 : 0;
    }
    sink = listed;
  });
  const int listedOnce = sink;

  const double grouped = bench::BestMs(std::max(1, rounds / 5), [&] {
    const CallFilter filter;
    for (int i = 0; i < CallCount; ++i)
      calls[static_cast<std::size_t>(i)] = DecodeCall(CallRecordOffset(i), ListingLayoutFlag);
    int listed = 0;
    for (int group = 0; group < 732; ++group) {
      GroupSubscriber = group;
      for (const DecodedCall& c : calls) listed += filter.Passes(c) ? 1 : 0;
    }
    GroupSubscriber = NotGrouping;
    sink = listed;
  });
  const int listedGrouped = sink;

  const double perRecord = bench::BestMs(std::max(1, rounds / 5), [&] {
    int listed = 0;
    for (int i = 0; i < CallCount; ++i) listed += CallRecordPasses(CallRecordOffset(i)) ? 1 : 0;
    sink = listed;
  });

  std::printf("records: %d, listed: %d (grouped by subscriber: %d)\n", CallCount, listedOnce, listedGrouped);
  std::printf("decode and filter, one pass:              %8.3f ms\n", onePass);
  std::printf("decode once, filter 732 subscriber passes: %8.3f ms\n", grouped);
  std::printf("CallRecordPasses per record, one pass:    %8.3f ms\n", perRecord);
  return 0;
}
