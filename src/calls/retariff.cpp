/*
 * Recomputes the zone and the pulse count of every loaded call record in place in the
 * configuration image. For each record the dialled digits go through ZoneOfNumber against the
 * area-code table that the trunk's settings pick. TimeInRange gives the discount band of the start
 * time, the tariff table gives the pulse period for that band and zone, and PulsesFor turns the
 * duration into pulses. These are capped to the layout's maximum and written back as BCD digits.
 */
#include "retariff.h"

#include "callrecord.h"
#include "configimage.h"
#include "digits.h"
#include "globals.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kAreaCodeEntrySize = 5;
constexpr int kAreaCodeEntriesSearched = 255;
constexpr int kTariffRowSize = 0x30;
constexpr int kTariffZones = 24;  // periods in each tariff row
constexpr std::uint8_t kNoCodeZone = 0x17;

// Joins two BCD bytes into one hhmm value; BCD keeps numeric order, so comparing the results as
// plain integers orders the times.
std::uint16_t Bcd16(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>((high << 8) | low);
}

}  // namespace

std::uint8_t NormaliseBcdByte(std::uint8_t b) {
  if ((b & 0xF0) == 0) b = static_cast<std::uint8_t>(b | 0xA0);
  if ((b & 0x0F) == 0) b = static_cast<std::uint8_t>(b | 0x0A);
  return b;
}

bool TimeInRange(int bandOffset, std::uint16_t bcdTime) {
  const std::uint16_t from = Bcd16(ConfigImage[bandOffset], ConfigImage[bandOffset + 1]);
  const std::uint16_t to = Bcd16(ConfigImage[bandOffset + 2], ConfigImage[bandOffset + 3]);
  if (from == to) return false;
  if (from < to) return from <= bcdTime && bcdTime <= to;
  // For 22:00 to 06:00, 23:30 is not strictly between 0x0600 and 0x2200, so it lies in the band.
  return !(to < bcdTime && bcdTime < from);
}

std::uint8_t ZoneOfNumber(const std::uint8_t* nibbles, int count, int tableOffset, bool* matched) {
  // Skip the leading empty and non-digit nibbles.
  std::array<std::uint8_t, 16> d{};
  int first = 0;
  while (first < count && (nibbles[first] == 0 || nibbles[first] >= 11)) ++first;
  for (int i = 0; i + first < count && i < 16; ++i) d[static_cast<std::size_t>(i)] = nibbles[i + first];

  std::uint8_t zone = kNoCodeZone;
  bool any = false;
  // Every length from 1 to 8 digits is tried in turn and a later match overwrites the zone, so the
  // longest code wins; for the digits 2,2 at n = 2 the key is FF FF FF 22.
  for (int n = 1; n <= 8; ++n) {
    // d1..dn right-aligned in 8 nibbles, 0xF in front.
    std::array<std::uint8_t, 4> key{};
    for (int k = 0; k < 8; ++k) {
      const int digit = k - (8 - n);
      const std::uint8_t nib = digit < 0 ? 0xF : d[static_cast<std::size_t>(digit)];
      key[static_cast<std::size_t>(k / 2)] =
          static_cast<std::uint8_t>(k % 2 == 0 ? nib << 4 : key[static_cast<std::size_t>(k / 2)] | nib);
    }
    for (int e = 0; e < kAreaCodeEntriesSearched; ++e) {
      const int entry = tableOffset + kAreaCodeEntrySize * e;
      bool equal = true;
      for (int k = 0; k < 4 && equal; ++k)
        equal = NormaliseBcdByte(ConfigImage[entry + k]) == key[static_cast<std::size_t>(k)];
      if (equal) {
        zone = ConfigImage[entry + 4] & 0x3F;
        any = true;
      }
    }
  }
  if (matched) *matched = any;
  return zone;
}

// For 90 s under a period of 3000 (30 s): 9000 / 3000 + 1 = 4 pulses.
int PulsesFor(int seconds, int periodHundredths) {
  if (periodHundredths == 0) return 0;
  return seconds * 100 / periodHundredths + 1;
}

RetariffResult RetariffCalls() {
  RetariffResult result;
  const bool isLong = ExchangeVersionFlag == LongLayout;
  for (int i = 0; i < CallCount; ++i) {
    const int r = CallRecordOffset(i);
    std::uint8_t* b = &ConfigImage[r];
    const DecodedCall c = DecodeCall(r, isLong ? LongLayout : ShortLayout);

    // The short layout holds 12 digits starting at nibble 4, the long one 16 starting at nibble 0.
    const int firstNibble = isLong ? 0 : 4;
    const int digits = isLong ? 16 : 12;
    std::array<std::uint8_t, 16> nibbles{};
    for (int n = 0; n < digits; ++n) nibbles[static_cast<std::size_t>(n)] = NibbleAt(b, firstNibble + n);

    const bool table2 = (ConfigImage[Area::TrunkSettings + 1 + 2 * c.trunkIndex] & 0x40) != 0;
    bool matched = false;
    const std::uint8_t z =
        ZoneOfNumber(nibbles.data(), digits, table2 ? Area::AreaCodeTable2 : Area::AreaCodeTable1, &matched);
    // Only the low six bits of byte 13 take the zone, and only on a match; otherwise the record
    // keeps the zone it had.
    if (!isLong && matched) b[13] = static_cast<std::uint8_t>((b[13] & 0xC0) | z);

    // Two decimal digits from the zone byte: 0x23 gives 23.
    const int zone = ((z >> 4) & 3) * 10 + (z & 0x0F);
    // Zones 0, 1 and 45 are not charged here; 24 and up have no period in a
    // tariff row, and reading one would take the next row's.
    if (zone == 0 || zone == 1 || zone >= kTariffZones) continue;

    const std::uint16_t time = Bcd16(PlainToBcd(c.hour), PlainToBcd(c.minute));
    int band = 0;
    // A later matching band replaces an earlier one; when none matches, the band stays 0.
    for (int k = 1; k <= 4; ++k)
      if (TimeInRange(Area::DiscountHours + 4 * (k - 1), time)) band = k;

    const int offset = Area::TariffTable + band * kTariffRowSize + zone * 2;
    // Two bytes per zone, high byte first.
    const int period = (ConfigImage[offset] << 8) | ConfigImage[offset + 1];
    int pulses = PulsesFor(c.durationTotal, period);
    const int limit = isLong ? MaxLongPulses : MaxShortPulses;
    if (pulses > limit) {
      pulses = limit;
      ++result.capped;
    }
    ++result.rewritten;

    const int thousands = pulses / 1000;
    const int hundreds = pulses / 100 % 10;
    const int tens = pulses / 10 % 10;
    const int units = pulses % 10;
    // For 1234 pulses, the long layout puts 2 into the low nibble of byte 14, sets bit 0x40 of
    // byte 13 and writes 0x34 to byte 15; the short layout writes 0x12 to byte 14 and 0x34 to byte
    // 15.
    if (isLong) {
      b[14] = static_cast<std::uint8_t>((b[14] & 0xF0) | hundreds);
      b[13] = static_cast<std::uint8_t>((b[13] & 0xBF) | (thousands != 0 ? 0x40 : 0));
    } else {
      b[14] = static_cast<std::uint8_t>((thousands << 4) | hundreds);
    }
    b[15] = static_cast<std::uint8_t>((tens << 4) | units);
  }
  return result;
}
