#include "typednumbers.h"

namespace {
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }
}  // namespace

double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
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
