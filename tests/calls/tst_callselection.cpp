// The selection's field readers and texts, the numbers list entries and the
// filter over call records.

#include "callfixture.h"
#include "callselection.h"
#include "globals.h"
#include "testsupport.h"

#include <QtTest>

using namespace CallFixture;

namespace {

// Copies the first count entries of a 20-entry list into a QList so QCOMPARE can print both sides.
// count must be at most 20.
QList<int> Entries(const std::array<std::int32_t, 20>& list, int count) {
  QList<int> out;
  for (int i = 0; i < count; ++i) out.append(list[static_cast<std::size_t>(i)]);
  return out;
}

// Whether a call passes the current CallSelection, in the given layout.
bool Passes(const Call& call, std::uint8_t layout = LongLayout) {
  // CallRecordPasses takes only the offset, so the layout is handed over through
  // ListingLayoutFlag.
  ListingLayoutFlag = layout;
  return CallRecordPasses(Put(0, ForLayout(layout, call)));
}

// Builds a call that sets only date and time fields. The year is two digits, so At(1, 5, ...) is
// May 2001.
Call At(int year, int month, int day, int hour, int minute) {
  Call c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return c;
}

// Hex of one NumbersList entry. The tests read the number from its first six bytes (12 hex digits)
// and the description from byte 8 (hex offset 16).
QByteArray EntryHex(int entry) {
  return QByteArray(reinterpret_cast<const char*>(NumbersList.data() + entry * NumbersListEntrySize),
                    NumbersListEntrySize)
      .toHex();
}

}  // namespace

class TestCallSelection : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before each test function and each data row, so CallSelection, the lists and the prices
  // start over for every case.
  void init() { TestSupport::ResetState(); }

  // --- field readers and texts -------------------------------------------

  void subscriberLists_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QString>("shown");
    // The test fills the list with 77 before parsing, so a refused input must leave these first
    // entries at 77.
    const QList<int> kept{77, 77, 77};
    // A taken list ends with a 0 entry, and its text puts a comma after every number.
    QTest::newRow("three numbers") << "101,102,7" << true << QList<int>{101, 102, 7, 0} << "101,102,7,";
    QTest::newRow("empty") << "" << true << QList<int>{0, 0} << "";
    QTest::newRow("as the field shows it") << "101,102," << true << QList<int>{101, 102, 0} << "101,102,";
    // A blank after the comma was added as a digit: 101 and -15898.
    QTest::newRow("blanks skipped") << "101, 102" << true << QList<int>{101, 102, 0} << "101,102,";
    // A non-breaking space is skipped like an ordinary blank.
    QTest::newRow("non-breaking space")
        << QString::fromUtf8("101,\u00A0102") << true << QList<int>{101, 102, 0} << "101,102,";
    QTest::newRow("empty items skipped") << ",101,,102" << true << QList<int>{101, 102, 0} << "101,102,";
    // Eight numbers is the most the test accepts; nine are refused below.
    QTest::newRow("eight numbers") << "1,2,3,4,5,6,7,8" << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}
                                   << "1,2,3,4,5,6,7,8,";
    // 1023 is the highest subscriber taken; 1024 is refused.
    QTest::newRow("1023") << "1023" << true << QList<int>{1023, 0} << "1023,";
    // Refused, the list stays: "2000" stored 0, which selected everyone, and
    // numbers past the eighth dropped out unseen.
    QTest::newRow("2000 refused") << "2000" << false << kept << "";
    QTest::newRow("1024 refused") << "1024" << false << kept << "";
    QTest::newRow("0 refused") << "0" << false << kept << "";
    // A run of digits too long for any int is refused as a whole, and the 5 after it is not kept
    // either.
    QTest::newRow("a long run of digits refused") << "99999999999999999999999999999,5" << false << kept << "";
    QTest::newRow("nine numbers refused") << "1,2,3,4,5,6,7,8,9" << false << kept << "";
    QTest::newRow("a letter refused") << "1a" << false << kept << "";
    QTest::newRow("a minus refused") << "-5" << false << kept << "";
  }
  // All 20 entries start at 77, so the comparisons show which entries the parse wrote and which it
  // left alone.
  void subscriberLists() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QList<int>, stored);
    QFETCH(QString, shown);
    CallSelection.subscribers.fill(77);
    QCOMPARE(ParseSubscriberList(typed, CallSelection), taken);
    QCOMPARE(Entries(CallSelection.subscribers, static_cast<int>(stored.size())), stored);
    QCOMPARE(CallSelection.subscribers[19], 77);  // only entries 0..18 are cleared
    if (taken) QCOMPARE(SelectionListText(CallSelection.subscribers), shown);
    // The refusal message quotes what was typed.
    if (!taken) QVERIFY(SubscriberListRefusalText(typed).contains(typed));
  }

  // Every number up to four digits selects that subscriber or line alone,
  // or is refused; none widens the selection to everyone.
  void everyListedNumber() {
    // Checks 10,000 values. A subscriber is taken only for 1..1023 and a line only for 1..8. A
    // taken value lands in entry 0, and a refused one leaves entry 0 at the 0 from the cleared
    // selection.
    for (int n = 0; n <= 9999; ++n) {
      const QString typed = QString::number(n);
      // Clearing the selection on each round makes a refusal show as a 0 left in entry 0.
      CallSelection = {};
      const bool subscriber = ParseSubscriberList(typed, CallSelection);
      if (subscriber != (n >= 1 && n <= 1023) || CallSelection.subscribers[0] != (subscriber ? n : 0))
        QFAIL(qPrintable(typed));
      const bool line = ParseTrunkList(typed, CallSelection);
      if (line != (n >= 1 && n <= 8) || CallSelection.trunks[0] != (line ? n : 0)) QFAIL(qPrintable(typed));
    }
  }

  // Lines are typed 1..8. A taken list ends with a 0 entry, and blanks around numbers and commas
  // are skipped.
  void trunkLists_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("1..8") << "1,2,3,4,5,6,7,8" << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 0};
    QTest::newRow("blanks") << " 3 , 5" << true << QList<int>{3, 5, 0};
    // Refused, the list stays: "64" stored 0, every line.
    QTest::newRow("64 refused") << "64" << false << QList<int>{4, 0};
    QTest::newRow("3,64,8 refused") << "3,64,8" << false << QList<int>{4, 0};
    QTest::newRow("0 refused") << "0" << false << QList<int>{4, 0};
    QTest::newRow("9 refused") << "9" << false << QList<int>{4, 0};
  }
  void trunkLists() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QList<int>, stored);
    QVERIFY(ParseTrunkList(QStringLiteral("4"), CallSelection));
    QCOMPARE(ParseTrunkList(typed, CallSelection), taken);
    QCOMPARE(Entries(CallSelection.trunks, static_cast<int>(stored.size())), stored);
  }

  // The date is held as three BCD bytes: two-digit year, month, day. 1999 is stored as 99 and
  // shown again as 1999, and 2000 as 00 shown as 2000. Day.month.year order and one-digit parts
  // are accepted.
  void dates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bcd");
    QTest::addColumn<QString>("shown");
    QTest::newRow("this century") << "2001/05/03" << QByteArray("010503") << "2001/05/03";
    QTest::newRow("last century") << "1999/12/31" << QByteArray("991231") << "1999/12/31";
    QTest::newRow("dashes") << "2000-01-02" << QByteArray("000102") << "2000/01/02";
    // Empty text is taken and stores 000000, which shows as no date.
    QTest::newRow("empty: no date") << "" << QByteArray("000000") << "";
    // By character position "2024/5/1" was 24 5F 00 and "01.05.2024" E0 E2 24.
    QTest::newRow("one-digit month and day") << "2024/5/1" << QByteArray("240501") << "2024/05/01";
    QTest::newRow("Polish day.month.year") << "01.05.2024" << QByteArray("240501") << "2024/05/01";
    QTest::newRow("short Polish") << "1.5.24" << QByteArray("240501") << "2024/05/01";
    QTest::newRow("two-digit year first") << "99/12/31" << QByteArray("991231") << "1999/12/31";
    QTest::newRow("29 February of a leap year") << "29.02.2024" << QByteArray("240229") << "2024/02/29";
    // Refused (no bytes given): the date stays.
    QTest::newRow("too short") << "2001/05" << QByteArray() << "";
    QTest::newRow("no month") << "2001" << QByteArray() << "";
    QTest::newRow("month 13") << "2001/13/01" << QByteArray() << "";
    QTest::newRow("day 32") << "32.01.2001" << QByteArray() << "";
    // February 29 is accepted in 2024 and refused in 2023.
    QTest::newRow("29 February of 2023") << "2023/2/29" << QByteArray() << "";
    QTest::newRow("year 2060") << "2060/1/1" << QByteArray() << "";
    QTest::newRow("separators mixed") << "2024/05-01" << QByteArray() << "";
  }
  void dates() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bcd);
    QFETCH(QString, shown);
    // The bytes are filled with 0x55 so a refused date shows as "555555" left untouched.
    CallSelection.dateFrom.fill(0x55);
    QCOMPARE(ParseDate(typed, CallSelection.dateFrom.data()), !bcd.isEmpty());
    const QByteArray held =
        QByteArray(reinterpret_cast<const char*>(CallSelection.dateFrom.data()), 3).toHex();
    QCOMPARE(held, bcd.isEmpty() ? QByteArray("555555") : bcd);
    if (!bcd.isEmpty()) QCOMPARE(SelectionDateText(CallSelection.dateFrom.data()), shown);
  }

  // A taken time is stored as hour × 100 + minute; empty text gives 2400, meaning no bound. Four
  // digits without a separator read as hhmm.
  void times_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");  // -1: refused
    QTest::addColumn<QString>("shown");
    QTest::newRow("08:00") << "08:00" << 800 << "08:00";
    QTest::newRow("17:30") << "17:30" << 1730 << "17:30";
    QTest::newRow("point") << "17.30" << 1730 << "17:30";
    QTest::newRow("empty: no bound") << "" << 2400 << "";
    // By character position "8:00" was 00:08 and "1730" 01:70.
    QTest::newRow("8:00") << "8:00" << 800 << "08:00";
    QTest::newRow("1730") << "1730" << 1730 << "17:30";
    QTest::newRow("2230") << "2230" << 2230 << "22:30";
    QTest::newRow("0745") << "0745" << 745 << "07:45";
    QTest::newRow("the hour alone") << "7" << 700 << "07:00";
    // "8:0" gives too few minute digits and is refused, as are hour 24 and minute 60.
    QTest::newRow("cut short refused") << "8:0" << -1 << "";
    QTest::newRow("24:00 refused") << "24:00" << -1 << "";
    QTest::newRow("minute 60 refused") << "1260" << -1 << "";
  }
  void times() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    // value_or(-1) turns a refusal into the row's −1.
    QCOMPARE(ParseTime(typed).value_or(-1), stored);
    if (stored >= 0) QCOMPARE(SelectionTimeText(stored), shown);
  }

  // Each digit is one nibble, with 0 stored as 0xA, so 0 nibbles fill out the unused rest. Sixteen
  // digits fill eight bytes. Blanks, dashes and brackets are dropped.
  void patterns_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("nibbles");  // empty: refused
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero is 0xA") << "0221" << QByteArray("a221000000000000") << "0221";
    QTest::newRow("empty") << "" << QByteArray("0000000000000000") << "";
    QTest::newRow("sixteen digits") << "1234567890123456" << QByteArray("123456789a123456")
                                    << "1234567890123456";
    QTest::newRow("separators") << "0-22 1" << QByteArray("a221000000000000") << "0221";
    QTest::newRow("brackets") << "(22) 1" << QByteArray("2210000000000000") << "221";
    // Refused: cut to sixteen, or with a letter skipped, it was a shorter
    // prefix that let more calls in.
    QTest::newRow("seventeen digits") << "12345678901234567" << QByteArray() << "";
    QTest::newRow("a letter") << "p12" << QByteArray() << "";
    QTest::newRow("star and hash") << "*#" << QByteArray() << "";
  }
  void patterns() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, nibbles);
    QFETCH(QString, shown);
    // The pattern is filled with 0x77 so a refusal shows as byte 0 left at 0x77.
    CallSelection.pattern.fill(0x77);
    QCOMPARE(ParsePattern(typed, CallSelection), !nibbles.isEmpty());
    if (nibbles.isEmpty()) {
      QCOMPARE(CallSelection.pattern[0], std::uint8_t{0x77});
      return;
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(CallSelection.pattern.data()), 8).toHex(), nibbles);
    // A taken pattern also leaves byte 16 at 0, although the test filled it with 0x77.
    QCOMPARE(int(CallSelection.pattern[16]), 0);
    QCOMPARE(SelectionPatternText(CallSelection), shown);
  }

  // ParseMinCost returns whole hundredths as a double, so "0.29" gives exactly 29. A point or a
  // comma marks the decimals, and blanks of either kind are dropped. "1,005" goes half up to 101.
  void amounts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("hundredths");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1.50") << "1.50" << 150.0 << "1.50";
    QTest::newRow("0.29 is exactly 29") << "0.29" << 29.0 << "0.29";
    QTest::newRow("comma") << "2,05" << 205.0 << "2.05";
    QTest::newRow("comma 0,29 is exactly 29") << "0,29" << 29.0 << "0.29";
    QTest::newRow("comma 12,5") << "12,5" << 1250.0 << "12.50";
    QTest::newRow("comma, eight characters") << "12345,678" << 1234567.0 << "12345.67";
    QTest::newRow("whole") << "12" << 1200.0 << "12.00";
    QTest::newRow("empty") << "" << 0.0 << "";
    QTest::newRow("third decimal half up") << "1,005" << 101.0 << "1.01";
    QTest::newRow("thousands parted by a space") << "1 234,5" << 123450.0 << "1234.50";
    QTest::newRow("blanks of every kind around")
        << QString::fromUtf8("\u00A0\u00A01 234,5\u00A0") << 123450.0 << "1234.50";
    QTest::newRow("eight characters") << "12345.678" << 1234567.0 << "12345.67";
  }
  void amounts() {
    QFETCH(QString, typed);
    QFETCH(double, hundredths);
    QFETCH(QString, shown);
    const double v = ParseMinCost(typed);
    QCOMPARE(v, hundredths);
    // The parsed bound must be a whole number of hundredths.
    QCOMPARE(v, std::round(v));
    QCOMPARE(MinCostText(v), shown);
    // The minimum duration is typed in seconds, and 0 shows as empty text.
    QCOMPARE(ParseMinDuration(QStringLiteral("90")), 90);
    QCOMPARE(MinDurationText(0), QString());
  }

  // --- numbers list -------------------------------------------------------

  void numbersListEntries_data() {
    // An entry holds twelve nibbles in six bytes, aligned to the right and padded with 0 nibbles.
    // 0 is stored as A, * as B and # as C. The text pads with dots to twelve characters.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");  // empty: refused
    QTest::addColumn<QString>("shown");
    // Blanks, dashes and dots between the digits are left out: a 0 nibble
    // inside a number ("22 1234567" showed "..22.1234567") matched no call.
    QTest::newRow("blank") << "22 1234567" << QByteArray("000221234567") << "...221234567";
    QTest::newRow("dashes") << "22-123-45-67" << QByteArray("000221234567") << "...221234567";
    QTest::newRow("dot") << "022.123" << QByteArray("000000a22123") << "......022123";
    QTest::newRow("shown text reads back the same")
        << "......022123" << QByteArray("000000a22123") << "......022123";
    QTest::newRow("star and hash") << "*31#" << QByteArray("00000000b31c") << "........*31#";
    QTest::newRow("twelve digits") << "123456789012" << QByteArray("123456789a12") << "123456789012";
    // Empty text stores six zero bytes and shows twelve dots.
    QTest::newRow("empty") << "" << QByteArray("000000000000") << "............";
    // Refused: the entry keeps its number.
    QTest::newRow("fifteen digits") << "123456789012345" << QByteArray() << "";
    QTest::newRow("a letter") << "22C123" << QByteArray() << "";
  }
  void numbersListEntries() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // With 24-byte entries as used here, entry 7 starts at byte 24 × 7.
    NumbersList[24 * 7 + 6] = 0x5A;  // the unused bytes stay as they are
    // The number bytes are filled with 0x12 so a refused number shows as "121212121212" left in
    // place.
    for (int i = 0; i < 6; ++i) NumbersList[24 * 7 + i] = 0x12;
    QCOMPARE(SetNumbersListNumber(7, typed), !bytes.isEmpty());
    QCOMPARE(EntryHex(7).left(12), bytes.isEmpty() ? QByteArray("121212121212") : bytes);
    QCOMPARE(EntryHex(7).mid(12, 2), QByteArray("5a"));
    if (!bytes.isEmpty()) QCOMPARE(NumbersListNumberText(7), shown);
  }

  // The description takes sixteen single-byte characters from byte 8 of the entry. A longer text
  // is cut to its first sixteen characters, "Zakład Łódź, dzi". A shorter one is followed by zero
  // bytes: "Biuro" is 5 bytes plus 11 zeros. The Polish letters read back as the same letters.
  void numbersListDescriptions() {
    SetNumbersListDescription(99, QStringLiteral("Zakład Łódź, dział techniczny"));
    QCOMPARE(EntryHex(99).mid(16), QByteArray("5a616bb3616420a3f3649f2c20647a69"));
    QCOMPARE(NumbersListDescriptionText(99), QStringLiteral("Zakład Łódź, dzi"));
    SetNumbersListDescription(99, QStringLiteral("Biuro"));
    QCOMPARE(EntryHex(99).mid(16), QByteArray("426975726f") + QByteArray(22, '0'));
    QCOMPARE(NumbersListDescriptionText(99), QStringLiteral("Biuro"));
  }

  // --- filter ---------------------------------------------------------------

  void noSelectionPassesEverything() {
    // After the reset the selection is empty, so a default call passes in both layouts.
    QVERIFY(Passes(Call{}));
    QVERIFY(Passes(Call{}, ShortLayout));
  }

  // Ports 0..31 get numbers 100 + port, except port 7, which gets 7. So port 1 is 101 and port 3
  // is 103. Port 32 is the virtual 700. A refused list keeps the earlier selection of 105.
  void subscriberSelection_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("passes");
    QTest::newRow("101 listed") << "101,102,7" << 1 << true;
    QTest::newRow("7 listed") << "101,102,7" << 7 << true;
    QTest::newRow("103 not listed") << "101,102,7" << 3 << false;
    // Refused, the selection of 105 stays: "2000" selected everyone.
    QTest::newRow("2000 does not widen it") << "2000" << 3 << false;
    QTest::newRow("2000, the kept 105") << "2000" << 5 << true;
    QTest::newRow("virtual subscriber 700") << "700" << 32 << true;
    QTest::newRow("nine numbers refused") << "1,2,3,4,5,6,8,9,7" << 7 << false;
  }
  void subscriberSelection() {
    QFETCH(QString, typed);
    QFETCH(int, port);
    QFETCH(bool, passes);
    for (int p = 0; p < 32; ++p) SetSubscriberDirNumber(p, 100 + p);
    SetSubscriberDirNumber(7, 7);
    // 105 is selected first, so a refused list shows as port 5 still passing and others failing.
    QVERIFY(ParseSubscriberList(QStringLiteral("105"), CallSelection));
    ParseSubscriberList(typed, CallSelection);
    Call call;
    call.port = port;
    QCOMPARE(Passes(call), passes);
  }

  void trunkAndGroupSelection() {
    ParseTrunkList(QStringLiteral("3,5"), CallSelection);
    Call call;
    call.trunk = 2;
    QVERIFY(Passes(call));
    call.trunk = 3;
    QVERIFY(!Passes(call));

    // The selection is cleared so that only the grouping globals decide the following checks.
    CallSelection = {};
    SetSubscriberDirNumber(4, 104);
    call.port = 4;
    GroupTrunk = 3;
    QVERIFY(Passes(call));
    GroupTrunk = 2;
    QVERIFY(!Passes(call));
    // Trunk grouping is switched off before the subscriber grouping is tried against port 4's
    // number 104.
    GroupTrunk = NotGrouping;
    GroupSubscriber = 104;
    QVERIFY(Passes(call));
    GroupSubscriber = 105;
    QVERIFY(!Passes(call));
  }

  // With price 1 at one hundredth, pulses equal hundredths. The bound is strict, so a cost equal
  // to it is left out. An empty bound passes a call of 0 pulses, so empty means no bound rather
  // than a bound of 0.
  void minimumCost_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<bool>("passes");
    // One pulse costs 0.01 "zl".
    QTest::newRow("exactly 1.50 is left out") << "1.50" << 150 << false;
    QTest::newRow("1.51 is kept") << "1.50" << 151 << true;
    QTest::newRow("exactly 0.29 is left out") << "0.29" << 29 << false;
    QTest::newRow("0.30 is kept") << "0.29" << 30 << true;
    QTest::newRow("exactly 0.57 is left out") << "0.57" << 57 << false;
    QTest::newRow("no bound") << "" << 0 << true;
  }
  void minimumCost() {
    QFETCH(QString, typed);
    QFETCH(int, pulses);
    QFETCH(bool, passes);
    PulsePrice = {1, 0};
    CallSelection.minCost = ParseMinCost(typed);
    Call call;
    call.pulses = pulses;
    QCOMPARE(Passes(call), passes);
  }

  // 0.29 × 100 in doubles falls just below 29, as the check below confirms. The call of 29
  // hundredths is still left out, so the filter treats the bound as 29.
  void roughMinimumCostIsRounded() {
    // A bound set as 0.29 x 100 without rounding still means 29 hundredths.
    PulsePrice = {1, 0};
    CallSelection.minCost = 0.29 * 100;
    QVERIFY(CallSelection.minCost < 29);
    Call call;
    call.pulses = 29;
    QVERIFY(!Passes(call));
  }

  // The bound is strict: 1 h 2 min 3 s = 3723 s fails and 3724 s passes. In the short layout the
  // same call gives 2 × 60 + 3 = 123 s.
  void minimumDuration() {
    CallSelection.minDuration = ParseMinDuration(QStringLiteral("3723"));
    Call call;
    call.hours = 1;
    call.minutes = 2;
    call.seconds = 3;
    QVERIFY(!Passes(call));               // 3723 s is not longer
    QVERIFY(!Passes(call, ShortLayout));  // no hours in the short layout: 123 s
    call.seconds = 4;
    QVERIFY(Passes(call));
  }

  // Without dates, the two times form a daily window that includes both ends: 08:00 and 17:30
  // pass, 07:59 and 17:31 fail. With a from-date, the from-time applies only on that day, so 4 May
  // at 07:59 passes. A to-time likewise binds only on the to-date.
  void timeAndDateWindows_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("fromTime");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("toTime");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hhmm");
    QTest::addColumn<bool>("passes");
    // Calls of May 2001.
    QTest::newRow("daily window: before") << ""
                                          << "08:00"
                                          << ""
                                          << "17:30" << 9 << 759 << false;
    QTest::newRow("daily window: from") << ""
                                        << "08:00"
                                        << ""
                                        << "17:30" << 9 << 800 << true;
    QTest::newRow("daily window: to") << ""
                                      << "08:00"
                                      << ""
                                      << "17:30" << 9 << 1730 << true;
    QTest::newRow("daily window: after") << ""
                                         << "08:00"
                                         << ""
                                         << "17:30" << 9 << 1731 << false;
    QTest::newRow("first day before the time") << "2001/05/03"
                                               << "08:00"
                                               << ""
                                               << "" << 3 << 759 << false;
    QTest::newRow("next day at the same time") << "2001/05/03"
                                               << "08:00"
                                               << ""
                                               << "" << 4 << 759 << true;
    QTest::newRow("day before the from-date") << "2001/05/03"
                                              << "08:00"
                                              << ""
                                              << "" << 2 << 1200 << false;
    QTest::newRow("last day after the time") << ""
                                             << ""
                                             << "2001/05/20"
                                             << "12:00" << 20 << 1201 << false;
    QTest::newRow("day before the last") << ""
                                         << ""
                                         << "2001/05/20"
                                         << "12:00" << 19 << 2300 << true;
    QTest::newRow("after the to-date") << ""
                                       << ""
                                       << "2001/05/20"
                                       << "" << 21 << 0 << false;
  }
  void timeAndDateWindows() {
    QFETCH(QString, from);
    QFETCH(QString, fromTime);
    QFETCH(QString, to);
    QFETCH(QString, toTime);
    QFETCH(int, day);
    QFETCH(int, hhmm);
    QFETCH(bool, passes);
    // Empty text parses as no date, and as 2400 for a time, so these checks hold for every row.
    QVERIFY(ParseDate(from, CallSelection.dateFrom.data()));
    QVERIFY(ParseDate(to, CallSelection.dateTo.data()));
    QVERIFY(ParseTime(fromTime));
    QVERIFY(ParseTime(toTime));
    CallSelection.timeFrom = *ParseTime(fromTime);
    CallSelection.timeTo = *ParseTime(toTime);
    // The row's hhmm is split into hour and minute (1730 gives 17:30), and the same call is
    // checked in both layouts.
    QCOMPARE(Passes(At(1, 5, day, hhmm / 100, hhmm % 100)), passes);
    QCOMPARE(Passes(At(1, 5, day, hhmm / 100, hhmm % 100), ShortLayout), passes);
  }

  // The range runs from 1999/12/31 to 2000/01/02, both included. Year 0 must count as after 99, so
  // the short layout's two-digit years are compared across the century turn.
  void rangeOverTheCenturyTurn_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("passes");
    QTest::newRow("1999/12/30") << 99 << 12 << 30 << false;
    QTest::newRow("1999/12/31") << 99 << 12 << 31 << true;
    QTest::newRow("2000/01/01") << 0 << 1 << 1 << true;
    QTest::newRow("2000/01/02") << 0 << 1 << 2 << true;
    QTest::newRow("2000/01/03") << 0 << 1 << 3 << false;
    QTest::newRow("1998/06/01") << 98 << 6 << 1 << false;
  }
  void rangeOverTheCenturyTurn() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, passes);
    ParseDate(QStringLiteral("1999/12/31"), CallSelection.dateFrom.data());
    ParseDate(QStringLiteral("2000/01/02"), CallSelection.dateTo.data());
    QCOMPARE(Passes(At(year, month, day, 12, 0), ShortLayout), passes);
  }

  // The pattern must match the start of the number. Long numbers run to sixteen digits. A pattern
  // longer than the number fails even when the bytes after the number match it, and an empty
  // number fails.
  void prefix_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("passes");
    QTest::newRow("long: prefix") << 1 << "022"
                                  << "0221234567" << true;
    QTest::newRow("long: other prefix") << 1 << "023"
                                        << "0221234567" << false;
    QTest::newRow("long: whole number") << 1 << "0221234567"
                                        << "0221234567" << true;
    QTest::newRow("long: more than 12 digits") << 1 << "0048"
                                               << "00481234567890" << true;
    QTest::newRow("long: 16 digits") << 1 << "12"
                                     << "1234567890123456" << true;
    QTest::newRow("short: prefix") << 0 << "022"
                                   << "0221234567" << true;
    // The date bytes after the short number read 19 11: they are not part of it.
    QTest::newRow("short: longer than the number") << 0 << "1219"
                                                   << "12" << false;
    QTest::newRow("long: longer than the number") << 1 << "1201"
                                                  << "12" << false;
    QTest::newRow("empty number") << 1 << "1"
                                  << "" << false;
  }
  void prefix() {
    QFETCH(int, layout);
    QFETCH(QString, pattern);
    QFETCH(QString, number);
    QFETCH(bool, passes);
    ParsePattern(pattern, CallSelection);
    // Date and time are fixed, so only the number and the layout vary between rows.
    Call call = At(25, 1, 1, 12, 0);
    call.number = number;
    QCOMPARE(Passes(call, static_cast<std::uint8_t>(layout)), passes);
  }

  // An entry holds 12 digits; a longer number of the long layout is matched
  // by its last 12, whatever its first ones are.
  void numbersList_data() {
    // Entry 40 holds 022123 with the blank dropped, and entry 41 holds twelve digits. A 13-digit
    // number whose first twelve are entry 41 fails, because the match is on the last twelve.
    // Eleven digits fail because an entry needs all twelve.
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("listed");
    QTest::newRow("short: listed") << 0 << "022123" << true;
    QTest::newRow("long: listed") << 1 << "022123" << true;
    QTest::newRow("short: not listed") << 0 << "022124" << false;
    QTest::newRow("long: same last 12 digits, longer number") << 1 << "1......022123" << true;
    QTest::newRow("empty number never matches") << 0 << "" << false;
    QTest::newRow("short: 12 digits listed") << 0 << "221234567890" << true;
    QTest::newRow("long: 12 digits listed") << 1 << "221234567890" << true;
    QTest::newRow("long: 13 digits, last 12 listed") << 1 << "0221234567890" << true;
    QTest::newRow("long: 14 digits, last 12 listed") << 1 << "00221234567890" << true;
    QTest::newRow("long: 15 digits, last 12 listed") << 1 << "100221234567890" << true;
    QTest::newRow("long: 16 digits, last 12 listed") << 1 << "0048221234567890" << true;
    QTest::newRow("long: 16 digits, last digit differs") << 1 << "0048221234567891" << false;
    QTest::newRow("long: 13 digits, 13th from the end listed") << 1 << "2212345678901" << false;
    QTest::newRow("long: 11 digits of an entry's 12") << 1 << "21234567890" << false;
  }
  void numbersList() {
    QFETCH(int, layout);
    QFETCH(QString, number);
    QFETCH(bool, listed);
    const auto flag = static_cast<std::uint8_t>(layout);
    SetNumbersListNumber(40, QStringLiteral("022 123"));
    SetNumbersListNumber(41, QStringLiteral("221234567890"));
    Call call;
    call.number = number;
    // skipListed leaves listed numbers out and onlyListed keeps only them. The same call is
    // checked under each setting, one at a time.
    CallSelection.skipListed = 1;
    QCOMPARE(Passes(call, flag), !listed);
    CallSelection.skipListed = 0;
    CallSelection.onlyListed = 1;
    QCOMPARE(Passes(call, flag), listed);
  }

  // The listed call passes under onlyListed even though its 10 pulses cost 0.10 zl against a 5.00
  // bound, its duration is under 600 s and its number does not start with 9. The line list and the
  // from-time still shut it out.
  void onlyListedOverridesCostButNotTheRest() {
    SetNumbersListNumber(0, QStringLiteral("0221234567"));
    CallSelection.onlyListed = 1;
    PulsePrice = {1, 0};
    CallSelection.minCost = ParseMinCost(QStringLiteral("5.00"));
    CallSelection.minDuration = 600;
    ParsePattern(QStringLiteral("9"), CallSelection);
    Call call;
    call.trunk = 2;
    call.pulses = 10;
    QVERIFY(Passes(call));
    ParseTrunkList(QStringLiteral("1"), CallSelection);
    QVERIFY(!Passes(call));
    CallSelection.trunks = {};
    CallSelection.timeFrom = 1300;
    QVERIFY(!Passes(call));  // 12:00
  }

  // Subscribers 101 and 103 are ports 1 and 3. Of the calls on ports 1, 2, 3, 3 and 40, three
  // match, and the total of 3 across all 732 group passes counts each of them once.
  void filterObjectMatchesThePasses() {
    // A listing builds one filter and walks every grouping pass with it.
    for (int p = 0; p < 32; ++p) SetSubscriberDirNumber(p, 100 + p);
    ParseSubscriberList(QStringLiteral("101,103"), CallSelection);
    ListingLayoutFlag = LongLayout;
    const CallFilter filter;
    int listed = 0;
    for (int port : {1, 2, 3, 3, 40}) {
      Call call;
      call.port = port;
      const DecodedCall c = DecodeCall(Put(0, Long(call)), LongLayout);
      // NotGrouping is passed as the third argument, so only the group index and the selection
      // vary.
      for (int group = 0; group < 732; ++group) listed += filter.Passes(c, group, NotGrouping) ? 1 : 0;
    }
    QCOMPARE(listed, 3);
  }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCallSelection)
#include "tst_callselection.moc"
