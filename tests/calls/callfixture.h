/*
 * Fills the fixed-size byte image of one call record in either the long or the short layout from a
 * Call of plain values, and can place it in the shared ConfigImage. Long and Short share the date,
 * time, duration and tens-and-units pulse bytes through PutCommon. They differ in where the line,
 * port, number, year and high pulse digits go, and the short layout adds a zone byte. Put writes
 * into the global image and raises CallCount, so the code under test sees the record as one of the
 * stored calls.
 */
#pragma once
// Builds call records in either layout from readable fields, for the tests of
// the filter and the listing.

#include "callrecord.h"
#include "configimage.h"
#include "globals.h"

#include <QString>

#include <array>
#include <cstdint>

namespace CallFixture {

using Bytes = std::array<std::uint8_t, Area::CallRecordSize>;

// Readable fields of one call. Each is cut to its bit field when packed, so values too large for
// the layout are cut short without warning.
struct Call {
  int trunk = 0;  // line index 0..7
  int port = 0;
  int year = 1;  // plain value
  int month = 1;
  int day = 1;
  int hour = 12;
  int minute = 0;
  int hours = 0;  // duration, long layout only
  int minutes = 1;
  int seconds = 0;
  int pulses = 1;
  int zone = NoTariffZone;                        // short layout only
  QString number = QStringLiteral("0221234567");  // typed digits, right-aligned
};

// Digits typed as the records code them: '0' is 0xA, '*' 0xB, '#' 0xC, '.' 0.
inline void PutNumber(Bytes& b, int firstByte, int digits, const QString& number) {
  // Right-aligns the number in a field of `digits` nibbles that starts at byte firstByte. Long:
  // 0*2 + 16 - 10 = nibble 6, so "0221234567" fills bytes 3..7. The number must have no more than
  // `digits` characters.
  int n = firstByte * 2 + digits - static_cast<int>(number.size());
  for (const QChar ch : number) {
    const char16_t c = ch.unicode();
    const int code = c == u'0' ? 0xA : c == u'*' ? 0xB : c == u'#' ? 0xC : c == u'.' ? 0 : (c - u'0') & 0x0F;
    std::uint8_t& byte = b[static_cast<std::size_t>(n / 2)];
    // An even nibble index is the high half of its byte. The other half of the byte is kept, so
    // digits can share a byte with earlier data.
    byte = static_cast<std::uint8_t>(n % 2 == 0 ? (byte & 0x0F) | (code << 4) : (byte & 0xF0) | code);
    ++n;
  }
}

inline void PutCommon(Bytes& b, const Call& c) {
  // Only the low four bits of month, day, hour and minute go here. The bits above them go to byte
  // 11 (hour, minute) and to byte 8 or 13 (day), depending on the layout.
  b[9] = static_cast<std::uint8_t>((c.month & 15) | ((c.day & 15) << 4));
  b[10] = static_cast<std::uint8_t>(((c.hour & 15) << 4) | (c.minute & 15));
  // Two high bits each of hour, minute, duration minutes and seconds. Hour 23 puts its low 7 in
  // byte 10 and its high bit 1 in bits 6..7 here.
  b[11] = static_cast<std::uint8_t>(((c.hour >> 4) << 6) | ((c.minute >> 4) << 4) | ((c.minutes >> 4) << 2) |
                                    (c.seconds >> 4));
  b[12] = static_cast<std::uint8_t>(((c.minutes & 15) << 4) | (c.seconds & 15));
  // The tens and units of the pulses as two decimal digits: 47 pulses give 0x47, and 7 gives 0x07.
  b[15] = static_cast<std::uint8_t>(((c.pulses / 10 % 10) << 4) | (c.pulses % 10));
}

inline Bytes Long(const Call& c) {
  Bytes b{};
  PutNumber(b, 0, 16, c.number);
  // The line takes bits 0..2, and the year is shifted above them without a mask.
  b[8] = static_cast<std::uint8_t>((c.trunk & 7) | (c.year << 3));
  PutCommon(b, c);
  // One bit for the thousands, which caps the long layout at 1999 pulses. Bit 7 holds day bit 4
  // for days 16..31.
  b[13] = static_cast<std::uint8_t>((c.port & 0x3F) | ((c.pulses / 1000 & 1) << 6) | ((c.day >> 4) << 7));
  // The duration hours share this byte with the hundreds digit of the pulses.
  b[14] = static_cast<std::uint8_t>((c.hours << 4) | (c.pulses / 100 % 10));
  return b;
}

inline Bytes Short(const Call& c) {
  Bytes b{};
  b[0] = static_cast<std::uint8_t>(c.trunk & 7);
  b[1] = static_cast<std::uint8_t>(c.port & 0x3F);
  PutNumber(b, 2, 12, c.number);
  // Seven bits of year, with day bit 4 on top.
  b[8] = static_cast<std::uint8_t>((c.year & 0x7F) | ((c.day >> 4) << 7));
  PutCommon(b, c);
  b[13] = static_cast<std::uint8_t>(c.zone & 0x3F);
  // The thousands and hundreds digits, so the short layout holds up to 9999 pulses.
  b[14] = static_cast<std::uint8_t>(((c.pulses / 1000 % 10) << 4) | (c.pulses / 100 % 10));
  return b;
}

inline Bytes ForLayout(std::uint8_t layout, const Call& c) {
  // Any value other than LongLayout builds a short record.
  return layout == LongLayout ? Long(c) : Short(c);
}

// Puts a record at position i of the buffer and returns its image offset.
inline int Put(int i, const Bytes& b) {
  const int offset = CallRecordOffset(i);
  for (int k = 0; k < Area::CallRecordSize; ++k) ConfigImage[offset + k] = b[static_cast<std::size_t>(k)];
  // The count only grows, so placing record 5 before record 2 leaves CallCount at 6.
  if (CallCount <= i) CallCount = i + 1;
  return offset;
}

// Hex shorter than a record leaves the remaining bytes zero, and hex that is longer is cut off at
// the record size.
inline Bytes FromHex(const char* hex) {
  Bytes b{};
  const QByteArray raw = QByteArray::fromHex(QByteArray(hex));
  for (int k = 0; k < Area::CallRecordSize && k < raw.size(); ++k)
    b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(raw[k]);
  return b;
}

}  // namespace CallFixture
