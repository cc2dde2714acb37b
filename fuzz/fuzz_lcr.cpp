// The routing table's checksum and reset over any table content: the stored
// checksum always matches what was stored, any change of a byte is seen, the
// checksum of the table followed by its own checksum (low byte first) is 0,
// and the reset writes the empty pattern without touching anything else.
//
// Input: the table bytes from 0x6000 on (up to 0x7FCF), then two bytes
// naming a byte to flip.

#include "configimage.h"
#include "fuzzinput.h"
#include "globals.h"
#include "lcr.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Input in(data, size);
  static const auto background = [] {
    auto image = ConfigImage;
    for (int i = 0; i < ConfigImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return image;
  }();
  ConfigImage = background;
  const QByteArray table = in.Bytes(Area::LcrChecksumRangeLength + 2);
  std::copy(table.begin(), table.end(), ConfigImage.begin() + Area::LcrTable);
  const int flip = in.Word() % Area::LcrChecksumRangeLength;

  LcrStoreCrc();
  FUZZ_CHECK(LcrCrcMatches());
  const std::uint16_t crc =
      static_cast<std::uint16_t>((ConfigImage[Area::LcrTableCrc] << 8) | ConfigImage[Area::LcrTableCrc + 1]);
  std::vector<std::uint8_t> withCrc(ConfigImage.begin() + Area::LcrTable,
                                    ConfigImage.begin() + Area::LcrTable + Area::LcrChecksumRangeLength);
  withCrc.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  withCrc.push_back(static_cast<std::uint8_t>(crc >> 8));
  FUZZ_CHECK(LcrCrc16(withCrc.data(), withCrc.size()) == 0);
  ConfigImage[Area::LcrTable + flip] ^= 0x01;
  FUZZ_CHECK(!LcrCrcMatches());  // a CRC sees every one-bit change

  const auto before = ConfigImage;
  LcrFullReset();
  FUZZ_CHECK(LcrCrcMatches());
  constexpr int tableEnd = Area::LcrTable + Area::LcrEntryCount * Area::LcrEntrySize;
  for (int i = Area::LcrTable; i < tableEnd; ++i) {
    const int b = (i - Area::LcrTable) % Area::LcrEntrySize;
    FUZZ_CHECK(ConfigImage[i] == (b < 19 ? 0xFF : b == 19 ? 0xF0 : 0x00));
  }
  for (int i = Area::TrunkGroupMembership; i < Area::TrunkGroupMembership + 8; ++i)
    FUZZ_CHECK(ConfigImage[i] == 0);
  // Nothing else moved: before the table, between membership and checksum, after the checksum.
  const auto same = [&before](int from, int to) {
    return std::equal(before.begin() + from, before.begin() + to, ConfigImage.begin() + from);
  };
  FUZZ_CHECK(same(0, Area::LcrTable));
  FUZZ_CHECK(same(tableEnd, Area::TrunkGroupMembership));
  FUZZ_CHECK(same(Area::TrunkGroupMembership + 8, Area::LcrTableCrc));
  FUZZ_CHECK(same(Area::LcrTableCrc + 2, ConfigImageSize));
  return 0;
}
