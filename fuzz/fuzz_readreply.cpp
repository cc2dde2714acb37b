// The read reply of a block read: the check on what came back and the storing
// of its data bytes into the image, over any bytes and any image position.
//
// Input: byte 0 bit 0 picks the request form (16 or 64 data bytes), bytes 1-3
// the image position (reaching past the image's end), the rest is the reply.

#include "frames.h"
#include "fuzzinput.h"
#include "globals.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Input in(data, size);
  const int firmware = (in.Byte() & 1) ? 3 : 0;
  const int dataSize = Wire::ReadDataSize(firmware);
  const std::uint32_t start =
      (static_cast<std::uint32_t>(in.Byte()) | (static_cast<std::uint32_t>(in.Word()) << 8)) % 0x30000;
  const QByteArray reply = in.Rest();

  const Wire::ReplyCheck check = Wire::CheckReadReply(reply, dataSize);
  if (check == Wire::ReplyCheck::BadReply) {
    FUZZ_CHECK(reply.isEmpty() || reply[0] != 'W' || reply.size() < Wire::ReadReplySize(firmware));
    return 0;
  }
  std::uint8_t sum = 0;
  for (int i = 1; i <= dataSize; ++i)
    sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(reply[i]));
  FUZZ_CHECK((check == Wire::ReplyCheck::Good) == (sum == static_cast<std::uint8_t>(reply[dataSize + 1])));
  if (check != Wire::ReplyCheck::Good) return 0;

  // Only the reply's data bytes land, and only inside the image.
  ConfigImage.fill(0x5A);
  std::uint32_t position = start;
  Wire::StoreReplyData(reply, dataSize, position);
  FUZZ_CHECK(position == start + static_cast<std::uint32_t>(dataSize));
  for (std::uint32_t p = std::max<std::uint32_t>(start, 1) - 1; p < start + 80 && p < ConfigImageSize; ++p) {
    const bool inside = p >= start && p < position;
    const std::uint8_t want =
        inside ? static_cast<std::uint8_t>(reply[static_cast<qsizetype>(p - start) + 1]) : 0x5A;
    FUZZ_CHECK(ConfigImage[p] == want);
  }
  return 0;
}
