#pragma once
// What every configuration editor shares: reading what the user typed
// (leading numbers, digits, times), the digit codings of the exchange's
// areas, bit fields and fixed-width name fields of the image, choosing a
// terminal by its typed directory number, and sending a dialog's areas to the
// exchange. All of it works on ConfigImage in place and opens no window,
// except SendAreas, which runs the transfer dialog.

#include "digits.h"
#include "typedinput.h"
#include "typednumbers.h"

#include <QList>
#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

// ---------------------------------------------------------------------------
// Typed numbers

// The decimal integer the text starts with, the way a C string-to-integer
// conversion reads it: leading blanks (of every kind, IsTypedBlank), an
// optional sign, digits; anything
// after them is ignored. 0 when there are no digits; saturates at the int range.
int LeadingInt(const QString& text);

// Decimal amounts (prices, tariff periods): ReadTypedAmount of typednumbers.h.
// Telephone numbers, small whole numbers, times and dates: typedinput.h.

// Shows the message of a typed text a field refused (one of typedinput.h's).
void RefuseTyped(QWidget* parent, const QString& message);
// The same for a field stored as it is left: first the field shows again
// `kept`, what it holds, its signals blocked, so that the focus the message
// takes, leaving another field that stores this one too, does not read the
// refused text again and tell twice.
void RefuseField(QWidget* parent, QLineEdit* edit, const QString& kept, const QString& message);

// ---------------------------------------------------------------------------
// Bit fields: `count` bits from bit `first` (0 = lowest). A store changes only
// its own bits and keeps the value's bits that fit.

int BitField(std::uint8_t byte, int first, int count);
std::uint8_t WithBitField(std::uint8_t byte, int first, int count, int value);

int ImageBits(int offset, int first, int count);
void SetImageBits(int offset, int first, int count, int value);
bool ImageBit(int offset, int bit);
void SetImageBit(int offset, int bit, bool on);

// ---------------------------------------------------------------------------
// Fixed-width name fields (subscriber, trunk and group names): Windows-1250
// bytes, space-padded, no terminator.

// The text of the field, up to a zero byte if one is there.
QString NameField(int offset, int width);
// What the field holds while its edit is being typed in: the text's first
// `width` bytes and, after a shorter text, one zero byte; the bytes after the
// zero are left as they are. A character the code page lacks becomes '?'.
void StoreNameField(int offset, int width, const QString& text);
// The first zero byte of the field and every byte after it become spaces.
void PadNameField(int offset, int width);
// Both: the text, space-padded to the width.
void SetNameField(int offset, int width, const QString& text);

// ---------------------------------------------------------------------------
// Digit codings

// Typed digits in nibbles, high nibble first, as the subscribers' ACM numbers
// and the trunk prefixes keep them: the digit 0 is 0xA, 1..9 themselves;
// nibble 0 ends the number and fills the nibbles after it. The store takes
// the digits of the text in order, its separators left out (TypedDialString),
// and is false, storing nothing, for a text with another character or more
// digits than nibbles.
QString TypedDigitsText(const std::uint8_t* data, int nibbles);
bool StoreTypedDigits(std::uint8_t* data, int nibbles, const QString& text);

// A number in one of the table codings of digits.h: the digits up to the
// first code that ends the number or stands for no digit.
QString DigitsText(DigitCoding coding, const std::uint8_t* data, int nibbles);
// Stores the text's digits; a character the coding lacks ends the number.
// The nibbles after the number get `fill`, or the coding's own end code
// (0xF for AreaCode and Prefix, 0 for Key and Lcr) when `fill` is -1.
void StoreDigits(DigitCoding coding, std::uint8_t* data, int nibbles, const QString& text, int fill = -1);

// Packed BCD of `digits` decimal digits, high nibble first (prices: 6 digits).
// A nibble above 9 counts with its own value, as the exchange would add it.
std::int64_t BcdDigitsValue(const std::uint8_t* data, int digits);
// The low `digits` decimal digits of a value of 0 or more.
void StoreBcdDigits(std::uint8_t* data, int digits, std::int64_t value);

// "%02X:%02X" (or another separator) of two BCD bytes: a time as hour and
// minute, a date as month and day.
QString BcdPairText(std::uint8_t first, std::uint8_t second, QChar separator = QLatin1Char(':'));
// The same for the two image bytes at `offset`.
QString ImageBcdPairText(int offset, QChar separator = QLatin1Char(':'));
// A typed time of day (TypedTimeOfDay) stored as BCD hour and minute at
// `offset`; false, storing nothing, for a text that is no time of day.
bool StoreImageTime(int offset, const QString& text);
// The time typed into `edit`, stored at `offset` when its text differs from
// what the bytes show (a shown time stays as it is, even one whose bytes are
// not BCD). A text that is no time of day is refused with a message that
// names the field by its accessible name; the bytes are kept. False then.
bool CommitTimeField(QWidget* parent, QLineEdit* edit, int offset);

// ---------------------------------------------------------------------------
// Typed directory number -> terminal (port 0..31)

inline constexpr int TerminalCount = 32;

// What a typed number is compared with: NoTerminal (1022) for an empty text,
// otherwise the number its digits make, separators left out ("1 01" is 101),
// taken whole: a mistyped "1125" is 1125, which no terminal has, never 101.
// -1 for a text that is no number.
int TypedTerminalValue(const QString& text);

// Which of several terminals with the same number wins: the first (lowest
// port) or the highest port.
enum class NumberMatch { First, Highest };

// The terminal whose 10-bit directory number equals `value`, or -1; 0 (no
// number) and values outside the 10 bits match no terminal.
int TerminalWithNumber(int value, NumberMatch match);
// The terminal of a typed number: NoTerminal for an empty text, -1 when no
// terminal has the number.
int TerminalForText(const QString& text, NumberMatch match);

// ---------------------------------------------------------------------------
// Sending a dialog's areas

struct AreaSend {
  int operation;  // WriteBlock or WriteProgram
  int offset;     // image offset = exchange address
  int length;
  const char* what;  // what the area holds, named when it did not reach the exchange
};

// The message naming the areas from `firstNotSent` on. With `unconfirmed`,
// the first of them is named apart: the exchange holds its data, but its
// programming was not confirmed, so it is to be sent again; the areas after
// it did not go at all.
QString NotSentText(const QList<AreaSend>& areas, qsizetype firstNotSent, bool unconfirmed = false);

// Sends the areas in order, each through the transfer dialog, and stops at
// the first one that fails or that the user stops with "Przerwij": the rest
// would otherwise reach the exchange without the one before, and the user
// would not know. Then a message names every area that did not go. An area
// the exchange took before "Przerwij" stopped its transfer went: a plain
// write once its block was answered "OK", a programming write once its
// trigger was (the exchange then programs it). A programming write whose
// block the exchange took but whose trigger was not answered is named apart,
// as data the exchange holds unconfirmed: it has to be sent again to take
// effect, though it did reach the exchange.
// Returns the number of areas sent (areas.size() when all went).
qsizetype SendAreas(QWidget* parent, const QList<AreaSend>& areas);
