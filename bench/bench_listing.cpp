// How long a listing of 6,000 calls takes to open, in each grouping, as the
// plain content and as the whole window with its grid, and to write its text
// export.
//
//   build/bench/bench_listing [rounds]

#include "callrecord.h"
#include "globals.h"
#include "listing.h"
#include "okno.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Plausible records: every field in range, on all lines and 32 subscribers.
void FillRecords(std::uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  CallCount = MaxCallCount;
  for (int i = 0; i < CallCount; ++i) {
    const int r = CallRecordOffset(i);
    for (int k = 0; k < Area::CallRecordSize; ++k) ConfigImage[r + k] = static_cast<std::uint8_t>(next() % 10 * 17);
    ConfigImage[r + 8] = static_cast<std::uint8_t>((next() & 7) | ((next() % 3) << 3));
    ConfigImage[r + 9] = static_cast<std::uint8_t>((1 + next() % 12) | ((next() % 16) << 4));
    ConfigImage[r + 13] = static_cast<std::uint8_t>(next() % 40);
  }
  for (int p = 0; p < 32; ++p) SetSubscriberDirNumber(p, 100 + 3 * p);
  ConfigImage[Area::UnitPricesV1 + 2] = 0x29;
  ConfigImage[Area::UnitPricesV1 + 5] = 0x35;
  ConfigImage[Area::TrunkSettings + 5] = 0x80;
}

template <typename F>
double BestMs(int rounds, F&& run) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  FillRecords(12345);
  const char* names[] = {"not grouped", "by subscriber", "by trunk line"};
  for (int grouping = 0; grouping < 3; ++grouping) {
    CallSelection.grouping = grouping;
    int rows = 0;
    const double build = BestMs(rounds, [&rows] { rows = BuildListing().GridRows(); });
    const double window = BestMs(rounds, [] { TMDIChild w; });
    const Listing l = BuildListing();
    qsizetype bytes = 0;
    const double text = BestMs(rounds, [&l, &bytes] {
      bytes = TextExportBytes(TextExportRows(l, QDateTime::currentDateTime()), false).size();
    });
    std::printf("%-14s %5d rows  listing %6.2f ms  window %6.2f ms  text export %6.2f ms (%lld bytes)\n",
                names[grouping], rows, build, window, text, static_cast<long long>(bytes));
  }
  return 0;
}
