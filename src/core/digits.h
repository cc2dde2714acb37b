#pragma once
// The digit codings of the exchange's number tables. Numbers are stored as
// 4-bit codes, high nibble first; each table uses one of these codings.

#include <QChar>
#include <QString>

#include <cstdint>

enum class DigitCoding {
  AreaCode,  // area-code tables: '0'..'9' as 0..9, 0xF unused
  Prefix,    // allowed/forbidden prefixes: '0'..'9' as 0..9, '*' A, '#' B, ',' C, 'p' D; 0xF ends
  Key,       // speed dials, system-phone keys: '1'..'9', '0' A, '*' B, '#' C, ',' D, 'p' E; 0 ends
  Lcr,       // least-cost routing: as Key, and 0 or 0xF ends
};

// The code of one typed character, or -1 when the coding has none for it.
int DigitCode(DigitCoding coding, QChar c);

// The character of one code, or a null QChar for a code that ends the number
// or stands for no digit.
QChar DigitChar(DigitCoding coding, std::uint8_t code);

// Whether a code ends a number in that coding.
bool IsNumberEnd(DigitCoding coding, std::uint8_t code);

// Call records: nibble n is shown as the n-th character of ".1234567890*#p!.".
QChar CallDigitChar(std::uint8_t nibble);

// Nibble i (0 = high nibble of data[0]) of a packed digit string.
std::uint8_t NibbleAt(const std::uint8_t* data, int index);
void SetNibbleAt(std::uint8_t* data, int index, std::uint8_t value);

// Two decimal digits per byte, tens in the high nibble.
std::uint8_t ToBcd(int value);
int FromBcd(std::uint8_t bcd);
