/*
 * Builds every frame sent to the exchange and checks the read replies. A read request carries a
 * unit as a low byte and a 6-bit high byte plus their 8-bit sum. Its reply is checked against an
 * 8-bit sum, then copied into the shared ConfigImage from a position that the caller keeps between
 * replies. Writes use an "RSE" header whose XOR check chains on through the data, or a short "RSI"
 * frame for one byte; modem strings and the lamp request build plain byte strings.
 */
#include "frames.h"

#include "globals.h"

namespace Wire {

namespace {
// Byte keeps only the low 8 bits, so Byte(0x1FF) gives 0xFF; U8 reads a char back as 0..255, so
// sums and XORs never pick up a sign.
char Byte(int v) { return static_cast<char>(static_cast<std::uint8_t>(v & 0xFF)); }
std::uint8_t U8(char c) { return static_cast<std::uint8_t>(c); }
constexpr int DialNumberLimit = 25;
}  // namespace

QByteArray ReadRequest(int unit, int firmwareVersion) {
  // Unit 300 (0x12C) gives lo 44 and hi 1, sent with the sum byte 45; the sum is cut to 8 bits by
  // Byte.
  const int lo = unit & 0xFF;
  const int hi = (unit >> 8) & 0x3F;
  QByteArray r;
  r.append(firmwareVersion == 0 ? 'Z' : 'V');
  r.append(Byte(lo));
  r.append(Byte(hi));
  r.append(Byte(lo + hi));
  return r;
}

int ReadDataSize(int firmwareVersion) { return firmwareVersion == 0 ? 16 : 64; }
int ReadReplySize(int firmwareVersion) { return ReadDataSize(firmwareVersion) + 2; }

ReplyCheck CheckReadReply(const QByteArray& reply, int dataSize) {
  // The size test comes before any indexing, so a short reply is never read past its end; bytes
  // after the sum byte are ignored.
  if (reply.isEmpty() || reply[0] != 'W' || reply.size() < dataSize + 2) return ReplyCheck::BadReply;
  std::uint8_t sum = 0;
  for (int i = 1; i <= dataSize; ++i) sum = static_cast<std::uint8_t>(sum + U8(reply[i]));
  return sum == U8(reply[dataSize + 1]) ? ReplyCheck::Good : ReplyCheck::BadSum;
}

void StoreReplyData(const QByteArray& reply, int dataSize, std::uint32_t& position) {
  for (int i = 1; i <= dataSize; ++i) {
    if (position < static_cast<std::uint32_t>(ConfigImageSize) && i < reply.size())
      ConfigImage[position] = static_cast<std::uint8_t>(reply[i]);
    // The position advances for every data byte, dropped or not, so it keeps counting whole
    // replies.
    ++position;
  }
}

QByteArray BlockWriteHeader(int address, int count) {
  QByteArray h("RSE");
  h.append(Byte(address));
  h.append(Byte(address >> 8));
  h.append(Byte(count));
  h.append(Byte(count >> 8));
  // Check X is the XOR of the two address bytes and the two count bytes: address 118 with count 5
  // gives 0x76 ^ 0x05 = 0x73.
  h.append(static_cast<char>(U8(h[3]) ^ U8(h[4]) ^ U8(h[5]) ^ U8(h[6])));
  return h;
}

std::uint8_t BlockWriteCheck(std::uint8_t headerCheck, const QByteArray& data) {
  std::uint8_t x = headerCheck;
  for (char c : data) x ^= U8(c);
  return x;
}

QByteArray BlockWriteFrame(int address, const QByteArray& data) {
  // The count includes the closing check byte, so four data bytes give a count of 5.
  QByteArray f = BlockWriteHeader(address, static_cast<int>(data.size()) + 1);
  const std::uint8_t check = BlockWriteCheck(U8(f[7]), data);
  f.append(data);
  f.append(static_cast<char>(check));
  return f;
}

QByteArray ProgrammingModeData() { return QByteArray("\x00\x00\x10\x00", 4); }
QByteArray ProgrammingTriggerData() { return QByteArray("WR\x10\x00", 4); }
QByteArray ProgrammingModeFrame() { return BlockWriteFrame(ProgrammingAddress, ProgrammingModeData()); }
QByteArray ProgrammingTriggerFrame() {
  return BlockWriteFrame(ProgrammingAddress, ProgrammingTriggerData().left(2));
}

QByteArray ByteWriteFrame(int index, std::uint8_t value) {
  QByteArray f("RSI");
  f.append(Byte(index));
  f.append(static_cast<char>(value));
  // Only the low byte of the index is sent and checked: index 5 with value 0x20 gives check 0x25.
  f.append(static_cast<char>(U8(Byte(index)) ^ value));
  return f;
}

QByteArray ReplyOk() { return QByteArrayLiteral("OK"); }
bool IsReplyOk(const QByteArray& reply) { return reply == ReplyOk(); }

QByteArray ModemDialString(const QString& initString, int dialMode, const QString& number) {
  QByteArray s = initString.toLatin1();
  // An empty number gives the init string alone, with no dial command and no CR.
  if (number.isEmpty()) return s;
  s.append('D');
  s.append(dialMode == 1 ? 'T' : 'P');
  const QByteArray digits = number.toLatin1();
  for (qsizetype i = 0; i < digits.size() && i < DialNumberLimit; ++i) {
    // A NUL ends the number as its end does; a longer number is cut at 25 characters and still
    // closed with CR NUL.
    if (digits[i] == '\0') break;
    if (digits[i] == 'p') return s;  // the rest is dialled later; the command stays open
    s.append(digits[i]);
  }
  s.append('\r');
  s.append('\0');
  return s;
}

QByteArray ModemEscape() { return QByteArrayLiteral("+++"); }
QByteArray ModemHangUp() { return QByteArrayLiteral("ATH0\r"); }

QByteArray LampRequest(int address) {
  QByteArray r;
  r.append('Z');
  // The shifts are not masked, and only the sum byte is cut to 8 bits: address 0x1230 gives 0x23,
  // 0x01 and 0x24.
  r.append(Byte(address >> 4));
  r.append(Byte(address >> 12));
  r.append(Byte((address >> 4) + (address >> 12)));
  return r;
}

}  // namespace Wire
