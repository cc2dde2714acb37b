#include "typednumbers.h"

#include <algorithm>

namespace {
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

// Whether three digits follow a blank at i, and then no further digit: the
// next group of a number written with thousands separators.
bool GroupAt(const QString& t, qsizetype i) {
  if (!IsTypedBlank(t[i])) return false;
  for (qsizetype k = 1; k <= 3; ++k)
    if (i + k >= t.size() || !IsDigit(t[i + k])) return false;
  return i + 4 >= t.size() || !IsDigit(t[i + 4]);
}

// Skips the blanks before a number and reads its sign; returns the position
// after them.
qsizetype SkipBlanksAndSign(const QString& t, bool* negative) {
  qsizetype i = 0;
  while (i < t.size() && IsTypedBlank(t[i])) ++i;
  *negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    *negative = t[i] == QLatin1Char('-');
    ++i;
  }
  return i;
}
}  // namespace

bool IsTypedBlank(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }

QString TrimTypedBlanks(const QString& text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && IsTypedBlank(text[from])) ++from;
  while (to > from && IsTypedBlank(text[to - 1])) --to;
  return text.mid(from, to - from);
}

double LeadingNumber(const QString& text) {
  bool negative = false;
  qsizetype i = SkipBlanksAndSign(text, &negative);
  QString literal = QStringLiteral("0");
  bool digits = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    literal += text[i];
    digits = true;
  }
  if (i < text.size() && IsSeparator(text[i])) {
    literal += QLatin1Char('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      literal += text[i];
      digits = true;
    }
  }
  if (!digits) return 0;
  // QString reads numbers in the C locale whatever the program's locale is.
  const double value = literal.toDouble();
  return negative ? -value : value;
}

TypedAmount ReadTypedAmount(const QString& t, int decimals, AmountRounding rounding) {
  TypedAmount result;
  bool negative = false;
  qsizetype i = SkipBlanksAndSign(t, &negative);

  // The digits in order, whole then fraction, and how many are whole.
  QString digits;
  for (; i < t.size() && IsDigit(t[i]); ++i) digits += t[i];
  // Groups of three after a blank belong to the number only after a first
  // group of one to three digits.
  const qsizetype firstGroup = digits.size();
  if (firstGroup >= 1 && firstGroup <= 3) {
    while (i < t.size() && GroupAt(t, i)) {
      digits += t.mid(i + 1, 3);
      i += 4;
    }
  }
  const qsizetype whole = digits.size();
  if (i < t.size() && IsSeparator(t[i])) {
    for (++i; i < t.size() && IsDigit(t[i]); ++i) digits += t[i];
  }

  // A digit left over means the text is not one number this reading knows;
  // taking the part before it would store another value than the one meant.
  for (qsizetype k = i; k < t.size(); ++k) {
    if (t[k].isDigit()) {
      result.status = TypedAmountStatus::Unreadable;
      return result;
    }
  }
  if (digits.isEmpty()) return result;  // NoNumber, 0

  // units = the whole digits and the first `decimals` fraction digits.
  std::int64_t units = 0;
  const qsizetype kept = whole + decimals;
  for (qsizetype k = 0; k < kept; ++k) {
    const int d = k < digits.size() ? digits[k].unicode() - u'0' : 0;
    units = std::min(units * 10 + d, TypedAmountLimit);
  }
  if (rounding == AmountRounding::HalfUp && kept < digits.size() && digits[kept] >= QLatin1Char('5'))
    units = std::min(units + 1, TypedAmountLimit);
  result.status = TypedAmountStatus::Ok;
  result.units = negative ? -units : units;
  return result;
}

QString UnreadableAmountText(const QString& text) {
  return QStringLiteral(
             "Nie można odczytać liczby „%1”.\n"
             "Wpisz ją cyframi, z przecinkiem lub kropką przed częścią ułamkową, np. 1234,50; "
             "tysiące można oddzielić spacją: 1 234,50.\n"
             "Pozostawiono poprzednią wartość.")
      .arg(TrimTypedBlanks(text));
}
