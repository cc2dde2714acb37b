// The call-record decoder over any 16 bytes, with any prices, trunk settings
// and subscriber numbers in the image: decoding, pricing, every cell's text,
// and the filter of an empty selection (which lets every record through).
//
// Input: record index (2 bytes), layout byte, the record's 16 bytes, then
// bytes for the prices (6 at each price area), the trunk settings (16) and
// the subscriber numbers (64).

#include "callrecord.h"
#include "callselection.h"
#include "configimage.h"
#include "fuzzinput.h"
#include "globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Input in(data, size);
  ResetGlobals();
  const int index = in.Word() % MaxCallCount;
  const std::uint8_t layoutByte = in.Byte();
  const int offset = CallRecordOffset(index);
  for (int i = 0; i < Area::CallRecordSize; ++i) ConfigImage[offset + i] = in.Byte();
  for (int i = 0; i < 6; ++i) ConfigImage[Area::UnitPricesV1 + i] = in.Byte();
  for (int i = 0; i < 3; ++i) ConfigImage[Area::UnitPricesV0 + i] = in.Byte();
  for (int i = 0; i < 16; ++i) ConfigImage[Area::TrunkSettings + i] = in.Byte();
  for (int i = 0; i < 64; ++i) ConfigImage[Area::SubscriberNumbers + i] = in.Byte();

  ExchangeVersionFlag = layoutByte & 1;
  ListingLayoutFlag = (layoutByte >> 1) & 1;
  DecodePulsePrices();
  // Any layout value other than the long one decodes as the short one.
  const DecodedCall c = DecodeCall(offset, static_cast<std::uint8_t>(layoutByte >> 1));
  FUZZ_CHECK(c.index == index);
  FUZZ_CHECK(c.trunkIndex < 8 && c.port < 64);
  FUZZ_CHECK(c.pulses >= 0 && c.pulses <= 9999 + 6 * 1111);  // four nibbles of up to 15
  FUZZ_CHECK(c.value == CallValue(c.pulses, c.trunkIndex, c.layout));
  FUZZ_CHECK(c.durationTotal >= 0);
  FUZZ_CHECK(PositionText(c) == QString::asprintf("%04d", index + 1));
  FUZZ_CHECK(NumberText(c).size() >= 12);
  const QString cells = TrunkText(c) + SubscriberText(c) + DateText(c) + TimeText(c) + DurationText(c) +
                        ZoneText(c) + PulsesText(c) + CostText(c.cost);
  FUZZ_CHECK(!cells.isEmpty());
  FUZZ_CHECK(CallCost(offset) == DecodeCall(offset).cost);
  const VatAmounts vat = ApplyVat(c.cost);
  (void)vat;

  // The empty selection passes everything, grouped or not.
  const CallFilter open;
  FUZZ_CHECK(open.Passes(c));
  FUZZ_CHECK(open.Passes(c, c.subscriber, c.trunkIndex));
  FUZZ_CHECK(CallRecordPasses(offset) == open.Passes(DecodeCall(offset, ListingLayoutFlag)));
  return 0;
}
