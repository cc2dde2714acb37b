#pragma once
// Reading what the user typed where a telephone number, a small whole number,
// a time of day or a date is expected, in the spellings people use: "022 123
// 45 67", "(22) 123-45-67", "8:00", "0800", "2024/5/1", "01.05.2024". Each
// reader gives nothing for a text it cannot read as the user meant it; the
// field then refuses the text with the matching message below and keeps what
// it held, rather than storing a shorter number or another time.

#include "typednumbers.h"  // IsTypedBlank

#include <QString>
#include <QStringView>

#include <optional>

// What people put between the digits of a telephone number: blanks, dashes,
// dots and brackets.
bool IsDigitSeparator(QChar c);

// The digits of a typed telephone number in order, its separators left out,
// and the characters of `symbols` ("*#,p" where the number's coding has them)
// kept where they stand. Nothing when another character is typed, a dash
// stands before the first digit (a minus sign), or more than `maxChars`
// digits and symbols are left. An empty text gives an empty string.
std::optional<QString> TypedDialString(const QString& text, int maxChars, QStringView symbols = {});

// A whole number typed on its own, blanks around it allowed: 1..`maxDigits`
// decimal digits and nothing else. Nothing for an empty text.
std::optional<int> TypedWholeNumber(const QString& text, int maxDigits);

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  bool operator==(const TimeOfDay&) const = default;
};

// A time of day: "H:MM", "HH:MM" (or with a point, "8.00"), "HHMM", "HMM",
// or the hour alone ("8" is 8:00); blanks around it allowed. Nothing for an
// empty text, another spelling, an hour above 23 or a minute above 59.
std::optional<TimeOfDay> TypedTimeOfDay(const QString& text);

struct CalendarDate {
  int year = 0;  // four digits; 0 for a date typed without a year
  int month = 0;
  int day = 0;
  bool operator==(const CalendarDate&) const = default;
};

enum class DateForm {
  // Year, month and day: "2024/5/1", "24-05-01" as year/month/day, or the
  // Polish "01.05.2024" and "1.5.24" as day.month.year. A four-digit year
  // says where the year stands; otherwise a point means day first. Years are
  // kept as two digits, so four-digit ones run from 1960 to 2059 and two
  // digits from 60 on are the last century's.
  WithYear,
  // Month and day of any year: "5/3" as month/day, or "3.05" as day.month.
  MonthDay,
};

// A date in the given form, each of month and day in one or two digits;
// blanks around it allowed. Nothing for an empty text, another spelling, or
// a day the month does not have (29 February only in a leap year, or in any
// year when typed without one).
std::optional<CalendarDate> TypedDate(const QString& text, DateForm form);

// The messages of a refused text (Polish, as the program's other messages).
// `what` names the field ("Numer alarmowy"); `typed` is the text refused.
// The first line they all begin with, and what to type follows it.
QString RefusalHead(const QString& what, const QString& typed);
QString DialStringRefusalText(const QString& what, const QString& typed, int maxChars,
                              QStringView symbols = {});
QString WholeNumberRefusalText(const QString& what, const QString& typed, int lowest, int highest);
QString TimeRefusalText(const QString& what, const QString& typed);
QString DateRefusalText(const QString& what, const QString& typed, DateForm form);
// The caption of those messages.
QString RefusalCaption();
