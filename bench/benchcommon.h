#pragma once
// What the call benchmarks share: the best time of a number of rounds, and a
// full store of call records made from a fixed pseudo-random sequence, so
// that every run measures the same records.

#include "callrecord.h"
#include "globals.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>

namespace bench {

// The shortest of `rounds` runs of `run`, in milliseconds.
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

// Every record slot filled: `fill(r, next)` writes the record at offset r,
// drawing bytes from `next()`. Subscriber p gets directory number
// 100 + dirStep * p, and the unit prices and the trunk setting that price the
// calls are set.
template <typename F>
void FillCallRecords(std::uint32_t seed, int dirStep, F&& fill) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  CallCount = MaxCallCount;
  for (int i = 0; i < CallCount; ++i) fill(CallRecordOffset(i), next);
  for (int p = 0; p < 32; ++p) SetSubscriberDirNumber(p, 100 + dirStep * p);
  ConfigImage[Area::UnitPricesV1 + 2] = 0x29;
  ConfigImage[Area::UnitPricesV1 + 5] = 0x35;
  ConfigImage[Area::TrunkSettings + 5] = 0x80;
}

// Plausible records, as a listing shows them: every field in range, on all
// lines and 32 subscribers.
inline void FillListingRecords(std::uint32_t seed) {
  FillCallRecords(seed, 3, [](int r, auto& next) {
    for (int k = 0; k < Area::CallRecordSize; ++k)
      ConfigImage[r + k] = static_cast<std::uint8_t>(next() % 10 * 17);
    ConfigImage[r + 8] = static_cast<std::uint8_t>((next() & 7) | ((next() % 3) << 3));
    ConfigImage[r + 9] = static_cast<std::uint8_t>((1 + next() % 12) | ((next() % 16) << 4));
    ConfigImage[r + 13] = static_cast<std::uint8_t>(next() % 40);
  });
}

}  // namespace bench
