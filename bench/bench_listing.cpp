// How long a listing of 6,000 calls takes to open, in each grouping, as the
// plain content and as the whole window with its grid, and to write its text
// export.
//
//   build/bench/bench_listing [rounds]

#include "benchcommon.h"
#include "callrecord.h"
#include "globals.h"
#include "listing.h"
#include "okno.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  bench::FillListingRecords(12345);
  const char* names[] = {"not grouped", "by subscriber", "by trunk line"};
  for (int grouping = 0; grouping < 3; ++grouping) {
    CallSelection.grouping = grouping;
    int rows = 0;
    const double build = bench::BestMs(rounds, [&rows] { rows = BuildListing().GridRows(); });
    const double window = bench::BestMs(rounds, [] { TMDIChild w; });
    const Listing l = BuildListing();
    qsizetype bytes = 0;
    const double text = bench::BestMs(rounds, [&l, &bytes] {
      bytes = TextExportBytes(TextExportRows(l, QDateTime::currentDateTime()), false).size();
    });
    std::printf("%-14s %5d rows  listing %6.2f ms  window %6.2f ms  text export %6.2f ms (%lld bytes)\n",
                names[grouping], rows, build, window, text, static_cast<long long>(bytes));
  }
  return 0;
}
