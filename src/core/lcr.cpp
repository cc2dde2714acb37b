#include "lcr.h"

#include "configimage.h"
#include "globals.h"

#include <algorithm>

std::uint16_t LcrCrc16(const std::uint8_t* data, std::size_t length) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t byte = data[i];
    for (int bit = 0; bit < 8; ++bit) {
      const bool mix = ((byte ^ crc) & 1) != 0;
      crc = static_cast<std::uint16_t>(crc >> 1);
      if (mix) crc ^= 0x8408;
      byte = static_cast<std::uint8_t>(byte >> 1);
    }
  }
  return crc;
}

void LcrTableReset() {
  for (int n = 0; n < Area::LcrEntryCount; ++n) {
    auto entry = ConfigImage.begin() + Area::LcrTable + Area::LcrEntrySize * n;
    std::fill_n(entry, 19, std::uint8_t{0xFF});
    entry[19] = 0xF0;
    std::fill_n(entry + 20, Area::LcrEntrySize - 20, std::uint8_t{0x00});
  }
}

static std::uint16_t ComputedLcrCrc() {
  return LcrCrc16(ConfigImage.data() + Area::LcrTable, Area::LcrChecksumRangeLength);
}

void LcrStoreCrc() {
  const std::uint16_t crc = ComputedLcrCrc();
  ConfigImage[Area::LcrTableCrc] = static_cast<std::uint8_t>(crc >> 8);
  ConfigImage[Area::LcrTableCrc + 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

bool LcrCrcMatches() {
  const int stored = (ConfigImage[Area::LcrTableCrc] << 8) | ConfigImage[Area::LcrTableCrc + 1];
  return stored == ComputedLcrCrc();
}

void LcrFullReset() {
  LcrTableReset();
  std::fill_n(ConfigImage.begin() + Area::TrunkGroupMembership, 8, std::uint8_t{0});
  LcrStoreCrc();
}
