/*
 * Converts between typed characters and the 4-bit digit codes of the exchange's number tables, per
 * coding. It also reads and writes single nibbles of packed data and BCD bytes. The Key and Lcr
 * codings share one character table indexed by code.
 */
#include "digits.h"

namespace {
// Codes 1..14 shared by the Key and Lcr codings.
constexpr char kKeyChars[] =
    "\0"
    "123456789"
    "0*#,p";
}  // namespace

int DigitCode(DigitCoding coding, QChar c) {
  const char16_t u = c.unicode();
  switch (coding) {
    case DigitCoding::AreaCode: return (u >= '0' && u <= '9') ? u - '0' : -1;
    case DigitCoding::Prefix:
      if (u >= '0' && u <= '9') return u - '0';
      switch (u) {
        case '*': return 0xA;
        case '#': return 0xB;
        case ',': return 0xC;
        case 'p': return 0xD;
        default: return -1;
      }
    case DigitCoding::Key:
    case DigitCoding::Lcr:
      // Starting at 1 keeps the NUL at index 0 from matching a null character.
      for (int code = 1; code <= 14; ++code) {
        if (u == static_cast<char16_t>(kKeyChars[code])) return code;
      }
      return -1;
  }
  return -1;
}

QChar DigitChar(DigitCoding coding, std::uint8_t code) {
  // Only the low 4 bits are used, so a whole byte may be passed.
  code &= 0x0F;
  switch (coding) {
    case DigitCoding::AreaCode: return code <= 9 ? QChar(u'0' + code) : QChar();
    case DigitCoding::Prefix: {
      constexpr char chars[] = "0123456789*#,p";
      return code <= 13 ? QChar(chars[code]) : QChar();
    }
    case DigitCoding::Key:
    case DigitCoding::Lcr: return (code >= 1 && code <= 14) ? QChar(kKeyChars[code]) : QChar();
  }
  return QChar();
}

bool IsNumberEnd(DigitCoding coding, std::uint8_t code) {
  code &= 0x0F;
  switch (coding) {
    case DigitCoding::AreaCode:
    case DigitCoding::Prefix: return code == 0xF;
    case DigitCoding::Key: return code == 0;
    case DigitCoding::Lcr: return code == 0 || code == 0xF;
  }
  return true;
}

QChar CallDigitChar(std::uint8_t nibble) {
  // Codes 1..9 are '1'..'9', 10 is '0', and both 0 and 15 show as '.'.
  constexpr char table[] = ".1234567890*#p!.";
  return QChar(table[nibble & 0x0F]);
}

std::uint8_t NibbleAt(const std::uint8_t* data, int index) {
  // Even indexes take the high nibble: index 3 is the low nibble of data[1].
  const std::uint8_t b = data[index / 2];
  return static_cast<std::uint8_t>((index % 2 == 0) ? (b >> 4) : (b & 0x0F));
}

void SetNibbleAt(std::uint8_t* data, int index, std::uint8_t value) {
  std::uint8_t& b = data[index / 2];
  value &= 0x0F;
  b = (index % 2 == 0) ? static_cast<std::uint8_t>((b & 0x0F) | (value << 4))
                       : static_cast<std::uint8_t>((b & 0xF0) | value);
}

// Only the last two decimal digits are kept: 123 becomes 0x23.
std::uint8_t ToBcd(int value) { return static_cast<std::uint8_t>(((value / 10 % 10) << 4) | (value % 10)); }

// Each nibble is taken as it stands, with no check that it is 0..9: 0x59 gives 59.
int FromBcd(std::uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }
