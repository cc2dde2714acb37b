/*
 * Turns typed text into telephone dial strings, small whole numbers, times of day and calendar
 * dates, and builds the Polish messages shown when a text is refused. Each reader first trims
 * typed blanks with the IsTypedBlank rule. It then either checks the text character by character
 * (dial strings, whole numbers) or cuts it at one kind of separator with SplitParts and checks
 * each part's digit count. A reader gives nothing rather than a partial value. Every refusal text
 * starts with RefusalHead, and no state is kept between calls.
 */
#include "typedinput.h"

#include <QDate>
#include <QStringList>

namespace {

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// False for an empty view, so every caller that demands digits also demands at least one.
bool AllDigits(QStringView s) {
  for (QChar c : s)
    if (!IsAsciiDigit(c)) return false;
  return !s.isEmpty();
}

// Returns a view into the caller's text, so the parts built from it must not outlive that text.
QStringView TrimBlanks(QStringView s) {
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && IsTypedBlank(s[first])) ++first;
  while (last > first && IsTypedBlank(s[last - 1])) --last;
  return s.mid(first, last - first);
}

// Expects ASCII digits only, which callers check with AllDigits first, along with the length; "45"
// gives 4*10+5 = 45.
int DigitsValue(QStringView s) {
  int v = 0;
  for (QChar c : s) v = v * 10 + (c.unicode() - u'0');
  return v;
}

// The parts of a text cut at each of `separators`, blanks around each part
// left out; `used` gets the separator found. Nothing when two different
// separators are used.
std::optional<QList<QStringView>> SplitParts(QStringView text, QStringView separators, QChar* used) {
  QList<QStringView> parts;
  *used = QChar();
  qsizetype start = 0;
  // The loop runs one past the end so the part after the last separator is appended too: "8:30"
  // appends "8" at i=1 and "30" at i=4.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size()) {
      const QChar c = text[i];
      if (!separators.contains(c)) continue;
      // Mixing kinds, as in "1/5.2024", is refused rather than guessed.
      if (!used->isNull() && *used != c) return std::nullopt;
      *used = c;
    }
    // Empty parts stay in the list: "1//2" gives three parts with an empty middle one, which the
    // field checks then refuse.
    parts.append(TrimBlanks(text.mid(start, i - start)));
    start = i + 1;
  }
  return parts;
}

// A one- or two-digit month or day.
std::optional<int> SmallField(QStringView s) {
  if (s.size() < 1 || s.size() > 2 || !AllDigits(s)) return std::nullopt;
  return DigitsValue(s);
}

// Polish counts: "1 cyfra", "2 cyfry", "5 cyfr".
QString Counted(int n, const char* one, const char* few, const char* many) {
  const char* word = many;
  if (n == 1)
    word = one;
  else if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
    word = few;
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

}  // namespace

bool IsDigitSeparator(QChar c) {
  return IsTypedBlank(c) || c.category() == QChar::Punctuation_Dash || c == QLatin1Char('.') ||
         c == QLatin1Char('(') || c == QLatin1Char(')');
}

std::optional<QString> TypedDialString(const QString& text, int maxChars, QStringView symbols) {
  QString kept;
  // "(22) 123-45-67" keeps "221234567": the brackets, space and dashes are dropped.
  for (QChar c : text) {
    if (IsAsciiDigit(c) || symbols.contains(c)) {
      kept.append(c);
    } else if (!IsDigitSeparator(c)) {
      return std::nullopt;
    } else if (kept.isEmpty() && c.category() == QChar::Punctuation_Dash) {
      return std::nullopt;  // before any digit a dash is a minus sign: "-1" is no number
    }
  }
  // Only kept digits and symbols count toward maxChars; separators do not.
  if (kept.size() > maxChars) return std::nullopt;
  return kept;
}

std::optional<int> TypedWholeNumber(const QString& text, int maxDigits) {
  // " 045 " with maxDigits 3 gives 45; "1 000" is refused because the inner blank is not a digit.
  const QStringView s = TrimBlanks(text);
  if (s.size() > maxDigits || !AllDigits(s)) return std::nullopt;
  return DigitsValue(s);
}

std::optional<TimeOfDay> TypedTimeOfDay(const QString& text) {
  const QStringView s = TrimBlanks(text);
  QChar separator;
  const auto parts = SplitParts(s, u":.", &separator);
  if (!parts) return std::nullopt;
  TimeOfDay t;
  if (parts->size() == 2) {
    const QStringView hour = parts->at(0);
    const QStringView minute = parts->at(1);
    // "8:5" could be 8:05 or 8:50: the minutes take two digits.
    if (hour.size() < 1 || hour.size() > 2 || !AllDigits(hour) || minute.size() != 2 || !AllDigits(minute))
      return std::nullopt;
    t = {DigitsValue(hour), DigitsValue(minute)};
  } else if (parts->size() == 1 && AllDigits(s) && s.size() <= 4) {
    // "8" and "08" are the full hour; "745" and "0745" hour and minutes.
    if (s.size() <= 2)
      t = {DigitsValue(s), 0};
    else
      t = {DigitsValue(s.first(s.size() - 2)), DigitsValue(s.last(2))};
  } else {
    // Three or more parts ("8:00:00"), or a lone run of more than four digits, is refused.
    return std::nullopt;
  }
  // Both spellings are checked here: "0745" gives 7:45, "2460" gives 24:60 and is refused.
  if (t.hour > 23 || t.minute > 59) return std::nullopt;
  return t;
}

std::optional<CalendarDate> TypedDate(const QString& text, DateForm form) {
  QChar separator;
  const auto parts = SplitParts(TrimBlanks(text), u"/-.", &separator);
  if (!parts) return std::nullopt;
  const bool dayFirst = separator == QLatin1Char('.');
  CalendarDate d;
  // The year stays 0 in the result for MonthDay; this value only lets QDate accept 29 February.
  int fullYear = 2000;  // a leap year, for a date typed without one
  if (form == DateForm::MonthDay) {
    if (parts->size() != 2) return std::nullopt;
    const auto first = SmallField(parts->at(0));
    const auto second = SmallField(parts->at(1));
    if (!first || !second) return std::nullopt;
    // "3.05" gives month 5, day 3, and so does "5/3".
    d.month = dayFirst ? *second : *first;
    d.day = dayFirst ? *first : *second;
  } else {
    if (parts->size() != 3) return std::nullopt;
    // "2024/5/1" has year first; "01.05.2024" and "1.5.24" have year last; "24-05-01" is year
    // first. A slash with a four-digit year last, as in "1/5/2024", is also read as day first.
    const bool yearFirst = parts->at(0).size() == 4 || (parts->at(2).size() != 4 && !dayFirst);
    const QStringView year = yearFirst ? parts->at(0) : parts->at(2);
    const auto month = SmallField(parts->at(1));
    const auto day = SmallField(yearFirst ? parts->at(2) : parts->at(0));
    if (!month || !day || !AllDigits(year)) return std::nullopt;
    if (year.size() == 4) {
      fullYear = DigitsValue(year);
      if (fullYear < 1960 || fullYear > 2059) return std::nullopt;
    } else if (year.size() == 2) {
      const int yy = DigitsValue(year);
      // "59" gives 2059 and "60" gives 1960, the same span the four-digit check allows.
      fullYear = yy < 60 ? 2000 + yy : 1900 + yy;
    } else {
      return std::nullopt;
    }
    d = {fullYear, *month, *day};
  }
  // Rejects month 13, day 0 and 31 April. "29.02.2023" is refused, while "29.02" in MonthDay
  // passes through the year 2000.
  if (!QDate(fullYear, d.month, d.day).isValid()) return std::nullopt;
  return d;
}

QString DialStringRefusalText(const QString& what, const QString& typed, int maxChars, QStringView symbols) {
  QString allowed;
  if (symbols.isEmpty()) {
    allowed =
        QString::fromUtf8("Numer może mieć najwyżej %1.").arg(Counted(maxChars, "cyfrę", "cyfry", "cyfr"));
  } else {
    QStringList shown;
    for (QChar c : symbols) shown << QString(c);
    allowed = QString::fromUtf8("Numer może mieć najwyżej %1 (cyfry oraz %2).")
                  .arg(Counted(maxChars, "znak", "znaki", "znaków"), shown.join(QLatin1Char(' ')));
  }
  return RefusalHead(what, typed) + allowed +
         QString::fromUtf8("\nOdstępy, kreski, kropki i nawiasy między cyframi są pomijane.");
}

QString WholeNumberRefusalText(const QString& what, const QString& typed, int lowest, int highest) {
  return RefusalHead(what, typed) + QString::fromUtf8("Wpisz liczbę od %1 do %2.").arg(lowest).arg(highest);
}

QString TimeRefusalText(const QString& what, const QString& typed) {
  return RefusalHead(what, typed) + QString::fromUtf8(
                                        "Wpisz godzinę jako G:MM, GG:MM lub GGMM, np. 8:00, 08:00 albo 0800 "
                                        "(godziny 0-23, minuty 00-59).");
}

QString DateRefusalText(const QString& what, const QString& typed, DateForm form) {
  if (form == DateForm::MonthDay)
    return RefusalHead(what, typed) +
           QString::fromUtf8("Wpisz datę jako miesiąc/dzień, np. 5/3, albo dzień.miesiąc, np. 3.05.");
  return RefusalHead(what, typed) +
         QString::fromUtf8(
             "Wpisz datę jako rok/miesiąc/dzień, np. 2024/5/1, albo dzień.miesiąc.rok, "
             "np. 01.05.2024 (lata 1960-2059).");
}

// Both values are filled in one arg call, so a "%2" inside the field name is not replaced by the
// typed text; the trailing newline puts the hint on its own line.
QString RefusalHead(const QString& what, const QString& typed) {
  return QString::fromUtf8("%1: nie można zapisać „%2”.\n").arg(what, typed);
}

QString RefusalCaption() { return QString::fromUtf8("..BŁĄD.."); }
