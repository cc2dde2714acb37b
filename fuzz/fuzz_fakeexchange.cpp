// The stand-in exchange's frame reassembly: any bytes, in pieces of any size,
// with any of its read faults on. Nothing it receives may crash it, and every
// byte ends up in a frame, is skipped, or waits for the rest of a frame.
//
// Input: byte 0 picks the read faults; then pieces, each a length byte
// (0..63) and that many bytes, so frames split at every place.

#include "fakeexchange.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::EnsureApplication();
  Fuzz::Input in(data, size);
  FakeExchange exchange;
  const std::uint8_t faults = in.Byte();
  FakeExchange::Behaviour& b = exchange.Behave();
  b.noReply = (faults & 1) != 0;
  b.noW = (faults & 2) != 0;
  b.badSum = (faults & 4) != 0;
  b.shortReply = (faults & 8) != 0;
  b.splitPieces = (faults >> 4) & 3;
  b.dropAfterFrames = (faults & 0x40) ? 3 : -1;
  if (faults & 0x80) b.noOk = {FakeExchange::Ack::Block, FakeExchange::Ack::Byte};
  for (int i = 0; i < 4; ++i)
    exchange.Memory()[FakeExchange::MemorySize - 1 - i] = static_cast<char>(0xC0 + i);

  qsizetype fed = 0;
  while (!in.Empty()) {
    const QByteArray piece = in.Bytes(in.Byte() & 0x3F);
    exchange.Feed(piece);
    fed += piece.size();
  }
  FUZZ_CHECK(exchange.Received().size() == fed);
  qsizetype framed = 0;
  for (const FakeExchange::Frame& f : exchange.Frames()) framed += f.bytes.size();
  FUZZ_CHECK(framed <= fed);
  // The dropped connections' channels go on the next turn of the event loop.
  QCoreApplication::processEvents();
  return 0;
}
