// What the user types where a telephone number, a small number, a time or a
// date is expected: the spellings people use are read as meant, anything
// else is refused rather than read as another value.

#include "typedinput.h"

#include <QDate>
#include <QtTest>

namespace {
// A non-breaking space, which the rows expect to be skipped like an ordinary blank in numbers,
// times and dates.
const QString kNbsp = QString(QChar(0x00A0));
// An en dash, which the dial-string rows expect to be dropped between digits like a hyphen.
const QString kEnDash = QString(QChar(0x2013));
}  // namespace

// QtTest runs each slot once per row of its matching _data slot, reading that row's columns by
// name with QFETCH. The every… slots have no rows and loop over whole ranges instead.
class TestTypedInput : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The limit counts what is kept, not what is typed: "1234 5678" is nine characters but eight
  // digits, so it passes a limit of 8. "1234 56789" keeps nine digits and is refused.
  void dialStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("digits");  // null: refused
    QTest::newRow("plain") << "0221234567" << 14 << ""
                           << "0221234567";
    QTest::newRow("blanks") << "022 123 45 67" << 14 << ""
                            << "0221234567";
    QTest::newRow("dashes") << "22-123-45-67" << 14 << ""
                            << "221234567";
    QTest::newRow("brackets") << "(22)1234" << 14 << ""
                              << "221234";
    QTest::newRow("dots") << "022.123.45" << 14 << ""
                          << "02212345";
    QTest::newRow("non-breaking space") << "022" + kNbsp + "123" << 14 << ""
                                        << "022123";
    QTest::newRow("en dash") << "22" + kEnDash + "123" << 14 << ""
                             << "22123";
    QTest::newRow("tab and blanks around") << "\t 12 " << 14 << ""
                                           << "12";
    // An empty text is accepted as an empty number. The expected value is "" and not null, so the
    // test demands a value rather than a refusal. The same holds when only separators are typed.
    QTest::newRow("empty") << "" << 14 << ""
                           << "";
    QTest::newRow("separators only") << " () " << 14 << ""
                                     << "";
    // With "*#,p" allowed, the blanks go and "*" and "#" stay in place, giving "0*7#": four
    // characters against a limit of 8.
    QTest::newRow("symbols kept where they stand") << "0 * 7#" << 8 << "*#,p"
                                                   << "0*7#";
    QTest::newRow("exactly the limit") << "1234 5678" << 8 << ""
                                       << "12345678";
    QTest::newRow("a letter") << "12x34" << 14 << "" << QString();
    // With no symbols allowed, "*" is refused like a letter rather than dropped as a separator.
    QTest::newRow("a symbol the field lacks") << "12*3" << 14 << "" << QString();
    // The comma is refused because it is absent from "*#p", though the other symbols are allowed.
    QTest::newRow("comma without flash") << "1,2" << 14 << "*#p" << QString();
    QTest::newRow("one over the limit") << "1234 56789" << 8 << "" << QString();
    // A dash is dropped between digits ("22-123-45-67"), but a leading one is refused.
    QTest::newRow("a minus sign") << "-12" << 14 << "" << QString();
    // A digit from another script is refused rather than read as a digit.
    QTest::newRow("an Arabic-Indic digit") << QString::fromUtf8("1\u0663") << 14 << "" << QString();
  }
  void dialStrings() {
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, symbols);
    QFETCH(QString, digits);
    const std::optional<QString> read = TypedDialString(text, maxChars, symbols);
    // A value must come back exactly when the expected string is non-null, which is why "" and
    // QString() mean different things in the rows above.
    QCOMPARE(read.has_value(), !digits.isNull());
    if (read) QCOMPARE(*read, digits);
  }

  // TypedWholeNumber is called with 2 below. These rows read up to two digits, allowing a leading
  // zero ("05" is 5). They refuse three digits, a blank between digits or a sign.
  void wholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");  // -1: refused
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("05") << "05" << 5;
    QTest::newRow("39") << "39" << 39;
    QTest::newRow("blanks around") << " 7 " << 7;
    QTest::newRow("non-breaking space") << kNbsp + "7" << 7;
    QTest::newRow("three digits") << "123" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blank only") << " " << -1;
    QTest::newRow("letter") << "5a" << -1;
    QTest::newRow("blank inside") << "1 2" << -1;
    QTest::newRow("sign") << "-1" << -1;
  }
  void wholeNumbers() {
    QFETCH(QString, text);
    QFETCH(int, value);
    // value_or(-1) folds a refusal into -1, a value no accepted row can give since signs are
    // refused.
    QCOMPARE(TypedWholeNumber(text, 2).value_or(-1), value);
  }

  // An accepted time is encoded as hour × 100 + minute, so "6.30" is 6 × 100 + 30 = 630 and
  // midnight is 0.
  void times_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hhmm");  // -1: refused
    QTest::newRow("H:MM") << "8:00" << 800;
    QTest::newRow("HH:MM") << "08:00" << 800;
    QTest::newRow("HHMM") << "2230" << 2230;
    QTest::newRow("HHMM with a leading 0") << "0745" << 745;
    // Three digits read as a one-digit hour and a two-digit minute: "745" gives 7:45.
    QTest::newRow("HMM") << "745" << 745;
    QTest::newRow("H.MM") << "6.30" << 630;
    // An hour typed alone gets minute 0: "8" is 800 and "17" is 1700.
    QTest::newRow("the hour alone") << "8" << 800;
    QTest::newRow("two-digit hour alone") << "17" << 1700;
    QTest::newRow("blanks around") << " 8:00" + kNbsp << 800;
    QTest::newRow("blanks at the colon") << "8 : 00" << 800;
    QTest::newRow("midnight") << "0:00" << 0;
    QTest::newRow("last minute") << "23:59" << 2359;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("hour 24") << "24:00" << -1;
    QTest::newRow("minute 60") << "8:60" << -1;
    // "1770" is refused for its minute 70 rather than split another way.
    QTest::newRow("HHMM minute 70") << "1770" << -1;
    // After a separator the minute must have exactly two digits, while the hour may have one or
    // two.
    QTest::newRow("one-digit minute") << "8:5" << -1;
    QTest::newRow("three-digit minute") << "8:000" << -1;
    QTest::newRow("hex digit as shown after a slip") << "8A:00" << -1;
    QTest::newRow("seconds") << "8:00:00" << -1;
    // Five digits fit no spelling and are refused, unlike the four of "0745".
    QTest::newRow("five digits") << "08000" << -1;
    QTest::newRow("colon alone") << ":" << -1;
    QTest::newRow("no hour") << ":30" << -1;
    QTest::newRow("both separators") << "8:00.5" << -1;
  }
  void times() {
    QFETCH(QString, text);
    QFETCH(int, hhmm);
    const std::optional<TimeOfDay> t = TypedTimeOfDay(text);
    // -1 marks a refusal because 0 is taken by midnight.
    QCOMPARE(t ? t->hour * 100 + t->minute : -1, hhmm);
  }

  // Every time of the day in each spelling reads as itself; every hour and
  // minute out of range in two digits is refused.
  void everyTimeOfDay() {
    // Hours and minutes both run 0 to 99. Of the 10,000 pairs, the 24 × 60 = 1,440 with h < 24 and
    // m < 60 must be read and all others refused.
    for (int h = 0; h < 100; ++h) {
      for (int m = 0; m < 100; ++m) {
        const bool valid = h < 24 && m < 60;
        const QString hh = QString::asprintf("%02d", h);
        const QString mm = QString::asprintf("%02d", m);
        const TimeOfDay expected{h, m};
        // Each pair is spelled zero-padded with a colon, with no separator and with a dot: h = 7,
        // m = 5 gives "07:05", "0705" and "07.05".
        for (const QString& spelled : {hh + u':' + mm, hh + mm, hh + u'.' + mm}) {
          const std::optional<TimeOfDay> t = TypedTimeOfDay(spelled);
          // Fails on a valid time refused, an invalid one accepted, or an accepted one read as
          // another time.
          if (t.has_value() != valid || (t && *t != expected)) QFAIL(qPrintable(spelled));
        }
        // Hours below 10 are also tried with a one-digit hour, as in "7:05".
        if (h < 10) {
          const std::optional<TimeOfDay> t = TypedTimeOfDay(QString::number(h) + u':' + mm);
          if (t.has_value() != valid || (t && *t != expected)) QFAIL(qPrintable(QString::number(h) + mm));
        }
      }
    }
  }

  // Accepted years run from 1960 to 2059, the first and last rows. 1959 and 2060 are refused.
  void datesWithYear_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");  // null: refused
    QTest::newRow("Y/M/D, one digit") << "2024/5/1" << QDate(2024, 5, 1);
    QTest::newRow("Y/MM/DD") << "2024/05/01" << QDate(2024, 5, 1);
    QTest::newRow("Y-M-D") << "2024-05-01" << QDate(2024, 5, 1);
    QTest::newRow("Y.M.D") << "2024.05.01" << QDate(2024, 5, 1);
    // With dots and the year last, the order is day, month, year. The same year-last order is read
    // with slashes in "01/05/2024".
    QTest::newRow("Polish D.M.Y") << "01.05.2024" << QDate(2024, 5, 1);
    QTest::newRow("Polish, one digit") << "1.5.2024" << QDate(2024, 5, 1);
    // A two-digit year ends a dotted date ("1.5.24") but starts a slashed one ("24/5/1"). Both
    // read as 2024.
    QTest::newRow("Polish, two-digit year") << "1.5.24" << QDate(2024, 5, 1);
    QTest::newRow("D/M/Y with the year last") << "01/05/2024" << QDate(2024, 5, 1);
    QTest::newRow("YY/M/D") << "24/5/1" << QDate(2024, 5, 1);
    // Two-digit years map into the 1960–2059 window: 99 becomes 1999 while 24 becomes 2024.
    QTest::newRow("last century, two digits") << "99/12/31" << QDate(1999, 12, 31);
    QTest::newRow("first year") << "1960/1/1" << QDate(1960, 1, 1);
    QTest::newRow("last year") << "31.12.2059" << QDate(2059, 12, 31);
    QTest::newRow("blanks around") << " 2024/5/1" + kNbsp << QDate(2024, 5, 1);
    QTest::newRow("leap day") << "29.2.2024" << QDate(2024, 2, 29);
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("no day") << "2024/5" << QDate();
    QTest::newRow("four parts") << "2024/5/1/1" << QDate();
    QTest::newRow("month 13") << "2024/13/1" << QDate();
    QTest::newRow("month 0") << "2024/0/1" << QDate();
    QTest::newRow("day 0") << "0.5.2024" << QDate();
    QTest::newRow("31 April") << "31.4.2024" << QDate();
    QTest::newRow("29 February 2023") << "2023/2/29" << QDate();
    QTest::newRow("year 2060") << "2060/1/1" << QDate();
    QTest::newRow("year 1959") << "1959/12/31" << QDate();
    QTest::newRow("three-digit year") << "1.5.202" << QDate();
    QTest::newRow("three-digit day") << "2024/5/001" << QDate();
    // All separators in one date must be the same.
    QTest::newRow("mixed separators") << "2024/5-1" << QDate();
    QTest::newRow("letters") << "2024/maj/1" << QDate();
    // Unlike a time, a date typed as digits alone is refused.
    QTest::newRow("digits only") << "20240501" << QDate();
  }
  void datesWithYear() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<CalendarDate> d = TypedDate(text, DateForm::WithYear);
    QCOMPARE(d.has_value(), date.isValid());
    if (d) QCOMPARE(QDate(d->year, d->month, d->day), date);
  }

  // Every day the field can hold, in both spellings and with one-digit
  // month and day, reads as itself.
  void everyDateOfTheFieldsYears() {
    // Walks every day from 1960-01-01 to 2059-12-31: 100 × 365 + 25 leap days = 36,525 days, each
    // parsed in four spellings.
    for (QDate day(1960, 1, 1); day.year() < 2060; day = day.addDays(1)) {
      const CalendarDate expected{day.year(), day.month(), day.day()};
      for (const QString& spelled :
           {day.toString(QStringLiteral("yyyy/MM/dd")), day.toString(QStringLiteral("yyyy/M/d")),
            day.toString(QStringLiteral("dd.MM.yyyy")), day.toString(QStringLiteral("d.M.yy"))}) {
        const std::optional<CalendarDate> d = TypedDate(spelled, DateForm::WithYear);
        if (!d || *d != expected) QFAIL(qPrintable(spelled));
      }
    }
  }

  // Without a year, slashes put the month first and a dot puts the day first. 29 February is
  // accepted with no year to test it against, while 30 February is refused.
  void monthDays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month");  // 0: refused
    QTest::addColumn<int>("day");
    QTest::newRow("M/D") << "5/3" << 5 << 3;
    QTest::newRow("MM/DD") << "05/03" << 5 << 3;
    QTest::newRow("Polish D.M") << "3.05" << 5 << 3;
    QTest::newRow("29 February") << "2/29" << 2 << 29;
    QTest::newRow("30 February") << "2/30" << 0 << 0;
    QTest::newRow("month 13") << "13/1" << 0 << 0;
    // Text with a year is refused in this form.
    QTest::newRow("with a year") << "5/3/2024" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
  }
  void monthDays() {
    QFETCH(QString, text);
    QFETCH(int, month);
    QFETCH(int, day);
    const std::optional<CalendarDate> d = TypedDate(text, DateForm::MonthDay);
    QCOMPARE(d.has_value(), month != 0);
    // A month-day reading is expected to leave the year at 0.
    if (d) QCOMPARE((CalendarDate{0, month, day}), *d);
  }

  // Each row builds a message with the functions under test and compares it with the full Polish
  // text, or with its second line only.
  void refusalTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The message has three lines: the field's name with the refused text in Polish quotes, the
    // limit, and the separators that are dropped.
    QTest::newRow("four digits") << DialStringRefusalText(QStringLiteral("Kod"), QStringLiteral("12345"), 4)
                                 << QString::fromUtf8(
                                        "Kod: nie można zapisać „12345”.\nNumer może mieć "
                                        "najwyżej 4 cyfry.\nOdstępy, kreski, kropki i nawiasy "
                                        "między cyframi są pomijane.");
    // section(u'\n', 1, 1) keeps only the second line, the limit. The noun after the number takes
    // a different form for 14 than for 4.
    QTest::newRow("fourteen digits")
        << DialStringRefusalText(QStringLiteral("N"), QStringLiteral("x"), 14).section(u'\n', 1, 1)
        << QString::fromUtf8("Numer może mieć najwyżej 14 cyfr.");
    // When symbols are allowed, the limit counts characters rather than digits and lists the
    // allowed symbols.
    QTest::newRow("symbols")
        << DialStringRefusalText(QStringLiteral("N"), QStringLiteral("x"), 16, u"*#,p").section(u'\n', 1, 1)
        << QString::fromUtf8("Numer może mieć najwyżej 16 znaków (cyfry oraz * # , p).");
    // The whole-number message gives the allowed range, here 0 to 39.
    QTest::newRow("zone") << WholeNumberRefusalText(QStringLiteral("Taryfa"), QStringLiteral("45"), 0, 39)
                          << QString::fromUtf8("Taryfa: nie można zapisać „45”.\nWpisz liczbę od 0 do 39.");
  }
  void refusalTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
    // The caption does not depend on the row and is checked with each one.
    QCOMPARE(RefusalCaption(), QString::fromUtf8("..BŁĄD.."));
  }
};

QTEST_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
