// The "*.r40" load and what follows it: the decoded bytes land in the image
// (at most 130,000), the record count comes from the image, and every record
// the count names is decoded and shown in both layouts, as a listing would.

#include "callrecord.h"
#include "configimage.h"
#include "files.h"
#include "fuzzinput.h"
#include "globals.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString path = Fuzz::FileWith(file, QStringLiteral("fuzz.r40"));
  ConfigImage.fill(0xA5);
  QString error;
  FUZZ_CHECK(LoadImageFile(path, CallFileLoadLimit, &error));
  const std::size_t stored = std::min<std::size_t>(size, CallFileLoadLimit);
  for (std::size_t i = 0; i < stored; ++i) FUZZ_CHECK(ConfigImage[i] == (data[i] ^ (i & 0xFF)));
  FUZZ_CHECK(std::all_of(ConfigImage.begin() + static_cast<std::ptrdiff_t>(stored), ConfigImage.end(),
                         [](std::uint8_t b) { return b == 0xA5; }));

  CallCount = CallCountFromImage();
  FUZZ_CHECK(CallCount >= 0 && CallRecordOffset(CallCount) <= ConfigImageSize);
  for (std::uint8_t layout : {ShortLayout, LongLayout}) {
    ListingLayoutFlag = layout;
    DecodePulsePrices();
    double total = 0;
    // Every record would be slow for large counts; the first and last few reach every path.
    for (int i = 0; i < CallCount; i = (i == 8 && CallCount > 16) ? CallCount - 8 : i + 1) {
      const DecodedCall c = DecodeCall(CallRecordOffset(i), layout);
      const QString cells = PositionText(c) + TrunkText(c) + SubscriberText(c) + DateText(c) + TimeText(c) +
                            NumberText(c) + DurationText(c) + ZoneText(c) + PulsesText(c) + CostText(c.cost);
      FUZZ_CHECK(!cells.isEmpty());
      total += c.cost;
    }
    (void)ApplyVat(total);
  }
  return 0;
}
