/*
 * Resets and checksums the least-cost-routing table inside an image of the exchange's memory.
 * ComputedLcrCrc runs LcrCrc16 over the table range, LcrStoreCrc writes that result high byte
 * first, and LcrCrcMatches recomputes it and compares. LcrFullReset writes the empty table, clears
 * trunk group membership and stores the checksum last. The overloads with no argument do the same
 * on ConfigImage.
 */
#include "lcr.h"

#include "configimage.h"
#include "globals.h"

#include <algorithm>

std::uint16_t LcrCrc16(const std::uint8_t* data, std::size_t length) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t byte = data[i];
    for (int bit = 0; bit < 8; ++bit) {
      // Bits are taken lowest first: when the byte's low bit differs from the CRC's, the
      // polynomial is XORed in after the shift.
      const bool mix = ((byte ^ crc) & 1) != 0;
      crc = static_cast<std::uint16_t>(crc >> 1);
      if (mix) crc ^= 0x8408;
      byte = static_cast<std::uint8_t>(byte >> 1);
    }
  }
  return crc;
}

void LcrTableReset(std::uint8_t* memory) {
  for (int n = 0; n < Area::LcrEntryCount; ++n) {
    std::uint8_t* entry = memory + Area::LcrTable + Area::LcrEntrySize * n;
    std::fill_n(entry, 19, std::uint8_t{0xFF});
    entry[19] = 0xF0;
    std::fill_n(entry + 20, Area::LcrEntrySize - 20, std::uint8_t{0x00});
  }
}

static std::uint16_t ComputedLcrCrc(const std::uint8_t* memory) {
  return LcrCrc16(memory + Area::LcrTable, Area::LcrChecksumRangeLength);
}

void LcrStoreCrc(std::uint8_t* memory) {
  const std::uint16_t crc = ComputedLcrCrc(memory);
  memory[Area::LcrTableCrc] = static_cast<std::uint8_t>(crc >> 8);
  memory[Area::LcrTableCrc + 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

bool LcrCrcMatches(const std::uint8_t* memory) {
  // Rebuilt high byte first, as LcrStoreCrc writes it; both sides are promoted to int, so they
  // compare as plain 16-bit values.
  const int stored = (memory[Area::LcrTableCrc] << 8) | memory[Area::LcrTableCrc + 1];
  return stored == ComputedLcrCrc(memory);
}

void LcrFullReset(std::uint8_t* memory) {
  LcrTableReset(memory);
  std::fill_n(memory + Area::TrunkGroupMembership, 8, std::uint8_t{0});
  // Stored after both writes, so the checksum covers whatever they put into the checksummed range.
  LcrStoreCrc(memory);
}

void LcrTableReset() { LcrTableReset(ConfigImage.data()); }
void LcrStoreCrc() { LcrStoreCrc(ConfigImage.data()); }
bool LcrCrcMatches() { return LcrCrcMatches(ConfigImage.data()); }
void LcrFullReset() { LcrFullReset(ConfigImage.data()); }
