#pragma once
// Numbers as the user types them into the program's fields.

#include <QString>

#include <cstdint>

// A blank around a typed number: the space and the tab, and every other
// Unicode space (the non-breaking space and its narrow kin, which text copied
// from a web page or a spreadsheet brings along), and the invisible format
// characters that such text carries (zero-width space, byte-order mark).
bool IsTypedBlank(QChar c);
// The text without blanks at either end.
QString TrimTypedBlanks(const QString& text);

// The decimal number the text starts with: blanks, an optional sign, digits,
// and an optional decimal separator with a fraction ("1.8", "-.5", "12abc"
// -> 12). The separator may be typed as a point or as a comma, as the Polish
// keyboard and habit give it ("1,23" is 1.23). 0 when there is no digit. The
// digits are read as one decimal literal, so "0.29" is the double nearest
// 0.29. An amount to be stored is read with ReadTypedAmount instead: no
// double holds 0.29 itself, and hundredths taken from one can come out short.
double LeadingNumber(const QString& text);

// An amount typed by the user (a price, a period, a bound), read exactly as
// a whole number of units of 10^-decimals: the digits are taken as decimal
// digits, never through binary fractions, so "0,53" in hundredths is 53.
//
// What is read: blanks, an optional sign, the whole digits, then a point or a
// comma and the fraction digits; either part may be missing (",5", "7.").
// The whole digits may be grouped by thousands as a Polish user writes them,
// with a space or a non-breaking space between groups of three ("1 234,5").
// Anything after the number that holds no digit is ignored ("0,29 zl").
//
// A text with a digit the reading did not take is Unreadable rather than
// read as some other number: "1.234,5" and "1,234.5" (two separators), "1 23"
// (not a group of three), "1;23", "-0,29" typed with a minus sign of another
// kind. A text without any digit is NoNumber, with the value 0, as an empty
// field has always counted.
enum class TypedAmountStatus { Ok, NoNumber, Unreadable };
enum class AmountRounding {
  Truncate,  // digits beyond the last unit are dropped
  HalfUp     // ... or round the last unit, half away from zero
};
struct TypedAmount {
  TypedAmountStatus status = TypedAmountStatus::NoNumber;
  std::int64_t units = 0;  // held within +-TypedAmountLimit
  bool Readable() const { return status != TypedAmountStatus::Unreadable; }
};
// Far beyond any amount a field accepts: a longer run of digits is held here.
inline constexpr std::int64_t TypedAmountLimit = 1'000'000'000'000'000;
TypedAmount ReadTypedAmount(const QString& text, int decimals, AmountRounding rounding);

// The message for a text ReadTypedAmount found Unreadable; the field keeps
// its old value.
QString UnreadableAmountText(const QString& text);
