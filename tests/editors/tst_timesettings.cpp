// Night mode, holidays, school bells, the entry dialog, the allowed and
// forbidden prefixes in both placements, and the exchange clock's digits.

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "czas.h"
#include "d_zwonki.h"
#include "editorcommon.h"
#include "editortest.h"
#include "o_granicz.h"
#include "s_wieta.h"
#include "testsupport.h"
#include "userprompt.h"
#include "ustawnoc.h"
#include "w_prowadz.h"
#include "wzholidays.h"

using namespace EditorTest;

namespace {

// Runs `action` on the entry dialog or date picker once it shows.
void WhenShown(QDialog* d, const std::function<void()>& action) {
  // The zero-delay timer runs on the next event-loop pass, which is the modal loop the editor
  // enters after this is scheduled. The second visibility check closes the dialog when the action
  // left it open, so that loop returns instead of waiting for input. Passing d as the timer's
  // context drops the call if d is destroyed first.
  QTimer::singleShot(0, d, [d, action] {
    if (d->isVisible()) action();
    if (d->isVisible()) d->reject();
  });
}

// The row is made current before the signal goes out, so a slot that reads the list's current row
// rather than the item it is given edits the same line.
void DoubleClickLine(QWidget* d, int row) {
  auto* list = Child<QListWidget>(d, QStringLiteral("Lista"));
  list->setCurrentRow(row);
  Q_EMIT list->itemDoubleClicked(list->item(row));
}

QString Line(QWidget* d, int row) {
  return Child<QListWidget>(d, QStringLiteral("Lista"))->item(row)->text();
}

}  // namespace

// Every slot is a Qt Test case, and init and cleanup run around each one, so the shared state, the
// access level and both sub-dialogs start fresh for every case.
class TestTimeSettings : public QObject {
  Q_OBJECT

  std::unique_ptr<TWprowadz> wprowadz;
  // These are the entry dialog and date picker that the tests wait on with WhenShown. The tests
  // expect the editors to open these very instances, so both are built before any editor and
  // rebuilt for each case.
  std::unique_ptr<THolidaysCal> calendar;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    // Level 3 is the highest level levelGates checks, and every gated control there is enabled at
    // it, so no case is held back by a gate unless it sets a lower level itself.
    AccessLevel = 3;
    wprowadz = std::make_unique<TWprowadz>();
    calendar = std::make_unique<THolidaysCal>();
  }
  void cleanup() {
    wprowadz.reset();
    calendar.reset();
  }

  // Each row names the line edit, the text typed, the offset of its two-byte field and the bytes
  // expected there. A time is two BCD bytes, hour then minute, so "22:00" in noc1a becomes 0x22
  // 0x00 at 0x1AF0. The six fields sit two bytes apart from 0x1AF0 to 0x1AFA, and an empty stored
  // column marks a refused entry.
  void nightTimes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("weekdays from 22:00") << "noc1a"
                                         << "22:00" << 0x1AF0 << QByteArray("\x22\x00", 2);
    QTest::newRow("weekdays to 06:30") << "noc1b"
                                       << "06:30" << 0x1AF2 << QByteArray("\x06\x30", 2);
    QTest::newRow("Saturday to, any separator") << "Noc2b"
                                                << "23.15" << 0x1AF6 << QByteArray("\x23\x15", 2);
    // The spellings people use, read as the time meant (by character
    // position "8:00" was 8A 00 and "2230" 22 00).
    QTest::newRow("8:00") << "noc3a"
                          << "8:00" << 0x1AF8 << QByteArray("\x08\x00", 2);
    QTest::newRow("6:30") << "noc1b"
                          << "6:30" << 0x1AF2 << QByteArray("\x06\x30", 2);
    QTest::newRow("08:00") << "noc2a"
                           << "08:00" << 0x1AF4 << QByteArray("\x08\x00", 2);
    QTest::newRow("2230") << "noc1a"
                          << "2230" << 0x1AF0 << QByteArray("\x22\x30", 2);
    QTest::newRow("0745") << "noc3b"
                          << "0745" << 0x1AFA << QByteArray("\x07\x45", 2);
    QTest::newRow("the hour alone") << "noc3a"
                                    << "7" << 0x1AF8 << QByteArray("\x07\x00", 2);
    // Refused (no bytes given): the time stays as it was.
    QTest::newRow("empty") << "noc3b"
                           << "" << 0x1AFA << QByteArray();
    QTest::newRow("hour 24") << "noc3b"
                             << "24:00" << 0x1AFA << QByteArray();
    QTest::newRow("minute 60") << "noc3b"
                               << "7:60" << 0x1AFA << QByteArray();
    QTest::newRow("as shown after a slip") << "noc3b"
                                           << "8A:00" << 0x1AFA << QByteArray();
  }
  void nightTimes() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    // The pattern gives each byte a known value, so the whole-image comparison below catches a
    // write anywhere outside the two expected bytes.
    FillImagePattern();
    auto expected = ConfigImage;
    const bool refused = stored.isEmpty();
    // On refusal the expected image is the untouched pattern; otherwise only the field's two bytes
    // differ.
    if (!refused) {
      expected[offset] = static_cast<std::uint8_t>(stored[0]);
      expected[offset + 1] = static_cast<std::uint8_t>(stored[1]);
    }
    TNoc d;
    QString shown;
    ExecWith(&d, [&] {
      Type(&d, edit, typed);
      shown = Child<QLineEdit>(&d, edit)->text();
    });
    QVERIFY(ConfigImage == expected);
    // The field shows what it holds: the time as stored, or the one kept.
    QCOMPARE(shown, BcdPairText(expected[offset], expected[offset + 1]));
    // Exactly one message is shown for a refusal and none when the time is taken.
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  void nightWindowAndWeekend() {
    ConfigImage[0x1AFC] = 0xF8;  // bits 3-7 belong to no check box
    TNoc d;
    ExecWith(&d, [&] {
      Type(&d, QStringLiteral("noc1a"), QStringLiteral("22:00"));
      Type(&d, QStringLiteral("noc1b"), QStringLiteral("06:30"));
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("noc1b"))->text(), QStringLiteral("06:30"));
      Click(&d, QStringLiteral("W2"));
      Click(&d, QStringLiteral("W3"));
    });
    // Both weekday fields land together, the from-time at 0x1AF0 and the to-time at 0x1AF2.
    QCOMPARE(Image(0x1AF0, 4), QByteArray("\x22\x00\x06\x30", 4));
    // Starting from 0xF8, the clicks on W2 and W3 set bits 1 and 2, so 0xF8 | 0x02 | 0x04 = 0xFE.
    // Bit 0 stays clear for the untouched W1, and the five upper bits must survive the dialog's
    // write.
    QCOMPARE(int(ConfigImage[0x1AFC]), 0xFE);
    d.show();  // shown again: the boxes come from the byte
    QVERIFY(!Child<QCheckBox>(&d, QStringLiteral("W1"))->isChecked());
    QVERIFY(Child<QCheckBox>(&d, QStringLiteral("W2"))->isChecked());
    d.hide();
  }

  void holidayPicked() {
    TSwieta d;
    // The picker's date is set before the holiday dialog runs, so the first opening shows and
    // accepts 3 May.
    calendar->findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"))
        ->setSelectedDate(QDate(2025, 5, 3));
    ExecWith(&d, [&] {
      // A holiday line shows month/day, and 00/00 marks an empty slot.
      QCOMPARE(Line(&d, 6), QStringLiteral("    00/00"));
      WhenShown(calendar.get(), [&] { Click(calendar.get(), QStringLiteral("Button1")); });
      DoubleClickLine(&d, 6);
      QCOMPARE(Line(&d, 6), QStringLiteral("    05/03"));
      QCOMPARE(Child<QListWidget>(&d, QStringLiteral("Lista"))->currentRow(), 6);
      // Cancel stores nothing; "+" and "-" step the day.
      WhenShown(calendar.get(), [&] {
        auto* cal = Child<QCalendarWidget>(calendar.get(), QStringLiteral("MonthCalendar1"));
        QWidget* table = cal->findChild<QAbstractItemView*>();
        // Two steps up and one down move the selection from 3 to 5 and then to 4 May.
        QTest::keyClick(table, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Minus);
        QCOMPARE(cal->selectedDate(), QDate(2025, 5, 4));
        Click(calendar.get(), QStringLiteral("Button2"));
      });
      DoubleClickLine(&d, 7);
      QCOMPARE(Line(&d, 7), QStringLiteral("    00/00"));
      // Enter on the list opens the picker too; it keeps the date it showed.
      WhenShown(calendar.get(), [&] { Click(calendar.get(), QStringLiteral("Button1")); });
      auto* list = Child<QListWidget>(&d, QStringLiteral("Lista"));
      list->setCurrentRow(15);
      QTest::keyClick(list, Qt::Key_Return);
    });
    QCOMPARE(Image(0x1C40 + 12, 4), QByteArray("\x05\x03\x00\x00", 4));
    QCOMPARE(Image(0x1C40 + 30, 2), QByteArray("\x05\x04", 2));
  }

  // Bell n is two bytes at 0x1C60 + 2n. The minute byte is BCD and the hour byte is 0x40 above the
  // BCD hour, so 07:45 is 0x47 0x45 and 22:30 is 0x62 0x30. A dash or empty text clears both
  // bytes, and the list then shows --:--.
  void bellTimes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("07:45") << "07:45" << QByteArray("\x47\x45", 2) << "07:45";
    // Read by character position, "7:45" was 7A 50 and "8:00" 4A 00.
    QTest::newRow("one-digit hour") << "7:45" << QByteArray("\x47\x45", 2) << "07:45";
    QTest::newRow("8:00") << "8:00" << QByteArray("\x48\x00", 2) << "08:00";
    QTest::newRow("08:00") << "08:00" << QByteArray("\x48\x00", 2) << "08:00";
    QTest::newRow("0745") << "0745" << QByteArray("\x47\x45", 2) << "07:45";
    QTest::newRow("2230") << "2230" << QByteArray("\x62\x30", 2) << "22:30";
    QTest::newRow("the hour alone") << "7" << QByteArray("\x47\x00", 2) << "07:00";
    QTest::newRow("-") << "-" << QByteArray("\x00\x00", 2) << "--:--";
    QTest::newRow("empty") << "" << QByteArray("\x00\x00", 2) << "--:--";
    // Refused: the bell keeps its 12:30.
    QTest::newRow("hour 25") << "25:00" << QByteArray("\x52\x30", 2) << "12:30";
    QTest::newRow("letters") << "7:4a" << QByteArray("\x52\x30", 2) << "12:30";
  }
  void bellTimes() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    ConfigImage[0x1C60 + 8] = 0x52;  // bell 4 at 12:30
    ConfigImage[0x1C60 + 9] = 0x30;
    TDzwonki d;
    ExecWith(&d, [&] {
      QCOMPARE(Line(&d, 4), QStringLiteral("12:30"));
      QCOMPARE(Line(&d, 3), QStringLiteral("--:--"));
      // The entry dialog opens with the bell's current time in its edit line, and BitBtn1 accepts
      // the typed text.
      WhenShown(wprowadz.get(), [&] {
        QCOMPARE(Child<QLabel>(wprowadz.get(), QStringLiteral("napis"))->text(), QStringLiteral("Godz/min:"));
        QCOMPARE(Child<QLineEdit>(wprowadz.get(), QStringLiteral("Edytuj"))->text(), QStringLiteral("12:30"));
        Type(wprowadz.get(), QStringLiteral("Edytuj"), typed, false);
        Click(wprowadz.get(), QStringLiteral("BitBtn1"));
      });
      DoubleClickLine(&d, 4);
      QCOMPARE(Line(&d, 4), shown);
      // Closed another way, the entry stores nothing.
      WhenShown(wprowadz.get(),
                [&] { Type(wprowadz.get(), QStringLiteral("Edytuj"), QStringLiteral("08:00")); });
      // This second opening ends through WhenShown's reject, so the 08:00 typed for bell 5 is
      // dropped.
      DoubleClickLine(&d, 5);
    });
    // Bell 4 at +8 must hold the expected bytes, and bell 5 at +10 must still be 00 00 after the
    // rejected entry.
    QCOMPARE(Image(0x1C60 + 8, 4), stored + QByteArray("\x00\x00", 2));
  }

  // A holiday typed into the entry line: month/day or the Polish day.month.
  void holidayTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");  // empty: refused
    // Month and day become two BCD bytes, month first, so "12/24" is 0x12 0x24, and "3.05" gives
    // the same 05 03 as "5/3".
    QTest::newRow("M/D") << "5/3" << QByteArray("\x05\x03", 2);
    QTest::newRow("MM/DD") << "12/24" << QByteArray("\x12\x24", 2);
    QTest::newRow("Polish D.M") << "3.05" << QByteArray("\x05\x03", 2);
    QTest::newRow("29 February") << "02/29" << QByteArray("\x02\x29", 2);
    QTest::newRow("- clears") << "-" << QByteArray("\x00\x00", 2);
    QTest::newRow("30 February") << "2/30" << QByteArray();
    QTest::newRow("month 13") << "13/01" << QByteArray();
  }
  void holidayTyped() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    // Presetting 0x11 0x11 in entry 5, at 0x1C40 + 10, makes a refusal visible. StoreEntry must
    // return true exactly when it stores.
    ConfigImage[0x1C40 + 10] = 0x11;
    ConfigImage[0x1C40 + 11] = 0x11;
    QCOMPARE(StoreEntry(EntryHoliday, 5, typed), !stored.isEmpty());
    QCOMPARE(Image(0x1C40 + 10, 2), stored.isEmpty() ? QByteArray("\x11\x11", 2) : stored);
  }

  // The length is kept in the byte's upper nibble as the length minus one, so 5 stores 4 and 16
  // stores 15. Zero, numbers above 16, negatives and text all end at the top value, 16.
  void bellLength_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("shown");
    QTest::newRow("5") << "5" << 4 << "05";
    QTest::newRow("16") << "16" << 15 << "16";
    QTest::newRow("0 rings 16") << "0" << 15 << "16";
    QTest::newRow("20 is limited") << "20" << 15 << "16";
    QTest::newRow("negative") << "-3" << 15 << "16";
    QTest::newRow("no number") << "x" << 15 << "16";
  }
  void bellLength() {
    QFETCH(QString, typed);
    QFETCH(int, bits);
    QFETCH(QString, shown);
    ConfigImage[0x1CA0] = 0x2E;  // length 3, bits 2-3 set, mode 2
    TDzwonki d;
    ExecWith(&d, [&] {
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Czas"))->text(), QStringLiteral("03"));
      QVERIFY(Child<QAbstractButton>(&d, QStringLiteral("Kiedy2"))->isChecked());
      Type(&d, QStringLiteral("Czas"), typed);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Czas"))->text(), shown);
      Click(&d, QStringLiteral("Kiedy3"));
    });
    // The lower nibble keeps the mode in bits 0-1 beside bits 2-3: 0x2E leaves 0xE, mode 2, and
    // clicking Kiedy3 makes it 0xF. Typing 5 therefore ends as 4 << 4 | 0x0F = 0x4F.
    QCOMPARE(int(ConfigImage[0x1CA0]), bits << 4 | 0x0F);
  }

  // Without a chosen line a double click or Enter edits nothing: the index
  // would otherwise fall on the last entry or on the hidden 32nd bell.
  void noSelectionEditsNothing() {
    FillImagePattern();
    const auto before = ConfigImage;
    bool opened = false;
    // The watcher rejects the sub-dialog on the next loop pass whether or not it appeared. An
    // editor that opened one cannot stall the test, and opened records that it did.
    const auto watch = [&opened](QDialog* sub) {
      QTimer::singleShot(0, sub, [sub, &opened] {
        opened = opened || sub->isVisible();
        sub->reject();
      });
    };
    TDzwonki bells;
    ExecWith(&bells, [&] {
      Child<QListWidget>(&bells, QStringLiteral("Lista"))->setCurrentRow(-1);
      watch(wprowadz.get());
      bells.Czytaj2();
    });
    TSwieta holidays;
    ExecWith(&holidays, [&] {
      watch(calendar.get());
      QTest::keyClick(Child<QListWidget>(&holidays, QStringLiteral("Lista")), Qt::Key_Return);
    });
    TOgranicz prefixes;
    ExecWith(&prefixes, [&] {
      watch(wprowadz.get());
      prefixes.ZmienOgr();
    });
    QVERIFY(!opened);
    // Besides no sub-dialog appearing, none of the three editors may write to the image.
    QVERIFY(ConfigImage == before);
  }

  // flag picks the exchange version. Below 2.0 a prefix is 4 bytes in the 256 bytes from 0x1B00,
  // and from 2.0 it is 8 bytes in the 512 bytes from 0x1D00. Table 2, entry 3 is entry 19 overall,
  // so its offset is 19 × 4 = 76 or 19 × 8 = 152. Each character takes one nibble: digits as
  // themselves, * as A, # as B, , as C and p as D, with F filling the rest and shown as dots.
  void prefixEntry_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("line");
    // entry 3 of "Tablica nr 2"
    QTest::newRow("0*7, below 2.0") << 0 << "0*7" << 0x1B00 + 76 << QByteArray("\x0A\x7F\xFF\xFF", 4)
                                    << "  0*7.....";
    QTest::newRow("0*7, from 2.0") << 1 << "0*7" << 0x1D00 + 152
                                   << QByteArray("\x0A\x7F\xFF\xFF\xFF\xFF\xFF\xFF", 8) << "  0*7...........";
    QTest::newRow("all the codes") << 1 << "9#,p12" << 0x1D00 + 152
                                   << QByteArray("\x9B\xCD\x12\xFF\xFF\xFF\xFF\xFF", 8) << "  9#,p12........";
    QTest::newRow("16 digits: the list shows 14")
        << 1 << "1234567890123456" << 0x1D00 + 152 << QByteArray("\x12\x34\x56\x78\x90\x12\x34\x56", 8)
        << "  12345678901234";
    // Blanks, dashes and brackets are left out: cut at the first one, an
    // allowed "0" allowed every number starting with 0.
    QTest::newRow("blanks, from 2.0")
        << 1 << "0 22 1234" << 0x1D00 + 152 << QByteArray("\x02\x21\x23\x4F\xFF\xFF\xFF\xFF", 8)
        << "  0221234.......";
    QTest::newRow("brackets, from 2.0")
        << 1 << "(22)1234" << 0x1D00 + 152 << QByteArray("\x22\x12\x34\xFF\xFF\xFF\xFF\xFF", 8)
        << "  221234........";
    QTest::newRow("dashes, below 2.0")
        << 0 << "0-22-1234" << 0x1B00 + 76 << QByteArray("\x02\x21\x23\x4F", 4) << "  0221234.";
    // Refused (no bytes given): the entry stays as it was.
    QTest::newRow("too long for 4 bytes") << 0 << "123456789" << 0x1B00 + 76 << QByteArray() << QString();
    QTest::newRow("an unknown character") << 0 << "1x2" << 0x1B00 + 76 << QByteArray() << QString();
    QTest::newRow("17 digits") << 1 << "12345678901234567" << 0x1D00 + 152 << QByteArray() << QString();
  }
  void prefixEntry() {
    QFETCH(int, flag);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QString, line);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    FillImagePattern();
    auto expected = ConfigImage;
    // An empty stored leaves expected equal to the pattern, which is what a refusal must leave.
    std::copy(stored.begin(), stored.end(), expected.begin() + offset);
    TOgranicz d;
    const bool refused = stored.isEmpty();
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("Tablica"), 1);
      const QString shown = Line(&d, 3);
      WhenShown(wprowadz.get(), [&] {
        // EntryIndex is counted from the start of the area, so it is 76 below 2.0 and 152 from
        // 2.0.
        QCOMPARE(EntryIndex, offset - (flag ? 0x1D00 : 0x1B00));
        QCOMPARE(Child<QLabel>(wprowadz.get(), QStringLiteral("napis"))->text(), QStringLiteral("numer:"));
        Type(wprowadz.get(), QStringLiteral("Edytuj"), typed, false);
        Click(wprowadz.get(), QStringLiteral("BitBtn1"));
        // Refused, the dialog stays open with the text to be mended.
        QCOMPARE(wprowadz->isVisible(), refused);
      });
      DoubleClickLine(&d, 3);
      // A refused entry leaves the list line as it was before the dialog opened.
      QCOMPARE(Line(&d, 3), refused ? shown : line);
      QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
      // The entry dialog shows every nibble.
      WhenShown(wprowadz.get(), [&] {
        QCOMPARE(Child<QLineEdit>(wprowadz.get(), QStringLiteral("Edytuj"))->text().size(), flag ? 16 : 8);
      });
      DoubleClickLine(&d, 3);
    });
    QVERIFY(ConfigImage == expected);
  }

  void clearAllTouchesOnlyTheCurrentArea_data() {
    QTest::addColumn<int>("flag");
    QTest::newRow("below 2.0") << 0;
    QTest::newRow("from 2.0") << 1;
  }
  // Clearing fills only the current version's area with 0xFF, 256 bytes from 0x1B00 or 512 from
  // 0x1D00. The other area and the rest of the image keep the pattern.
  void clearAllTouchesOnlyTheCurrentArea() {
    QFETCH(int, flag);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    FillImagePattern();
    auto expected = ConfigImage;
    const int first = flag ? 0x1D00 : 0x1B00;
    std::fill_n(expected.begin() + first, flag ? 512 : 256, std::uint8_t{0xFF});
    TOgranicz d;
    ExecWith(&d, [&] {
      Click(&d, QStringLiteral("FlatButton2"));
      // An all-0xFF entry shows as dots only: 8 nibbles a line below 2.0, and 14 of the 16 from
      // 2.0.
      QCOMPARE(Line(&d, 0), flag ? QStringLiteral("  ..............") : QStringLiteral("  ........"));
    });
    QVERIFY(ConfigImage == expected);
  }

  // The clock is thirteen digits, one per byte, each pair units first. For Monday 2005-03-07
  // 09:05:02 they are seconds 2 0, minutes 5 0, hours 9 0, weekday 1, day 7 0, month 3 0 and year
  // 5 0, and the Sunday row gives weekday 0. Only the year within its century is kept, and the
  // date text puts years from 80 up in 19xx, so 2085 reads 1985 and 2105 reads 2005.
  void clockDigits_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("Monday 2005-03-07 09:05:02")
        << QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2)) << QByteArray("\2\0\5\0\x9\0\1\7\0\3\0\5\0", 13)
        << "2005/03/07"
        << "09:05.02";
    QTest::newRow("Sunday 2024-12-29 23:59:58")
        << QDateTime(QDate(2024, 12, 29), QTime(23, 59, 58))
        << QByteArray("\x8\5\x9\5\3\2\0\x9\2\2\1\4\2", 13) << "2024/12/29"
        << "23:59.58";
    QTest::newRow("a year from 80 shows the century 19")
        << QDateTime(QDate(2085, 1, 1), QTime(0, 0, 0)) << QByteArray("\0\0\0\0\0\0\1\1\0\1\0\5\x8", 13)
        << "1985/01/01"
        << "00:00.00";
    QTest::newRow("the next century: the year within it")
        << QDateTime(QDate(2105, 6, 15), QTime(12, 0, 0)) << QByteArray("\0\0\0\0\2\1\1\5\1\6\0\5\0", 13)
        << "2005/06/15"
        << "12:00.00";
  }
  void clockDigits() {
    QFETCH(QDateTime, when);
    QFETCH(QByteArray, digits);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const auto d = ClockDigitsFor(when);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(d.data()), 13), digits);
    QCOMPARE(ClockDateText(when), date);
    QCOMPARE(ClockTimeText(when), time);
  }

  // The digits are current from the dialog's creation on, shown or not.
  void clockRunsFromCreation() {
    // Creating the dialog sets ClockDigits before now is read, so the digits may hold this second
    // or, if a second boundary fell in between, the one before.
    TData d;
    const QDateTime now = QDateTime::currentDateTime();
    const auto at = ClockDigitsFor(now);
    const auto later = ClockDigitsFor(now.addSecs(1));
    QVERIFY(ClockDigits == at || ClockDigits == ClockDigitsFor(now.addSecs(-1)));
    // Zeroing the digits proves that the next value comes from the running clock and is not left
    // over from construction.
    ClockDigits.fill(0);
    // The next tick must rewrite the digits within 3 s, as now + 1 or now + 2 depending on where
    // the wait falls against the tick.
    QTRY_VERIFY_WITH_TIMEOUT(ClockDigits == later || ClockDigits == ClockDigitsFor(now.addSecs(2)), 3000);
    // The dialog is never shown, so the clock runs while the dialog is hidden.
    QVERIFY(!d.isVisible());
  }

  void levelGates_data() {
    QTest::addColumn<int>("level");
    for (int level : {1, 2, 3}) QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
  }
  void levelGates() {
    QFETCH(int, level);
    AccessLevel = level;
    TNoc noc;
    TDzwonki dzwonki;
    TOgranicz ogranicz;
    TData data;
    TSwieta swieta;
    for (QDialog* d : std::initializer_list<QDialog*>{&noc, &dzwonki, &ogranicz, &data})
      ExecWith(d, [&] { QCOMPARE(Child(d, QStringLiteral("KRT"))->isEnabled(), level >= 2); });
    ExecWith(&swieta, [&] { QCOMPARE(Child(&swieta, QStringLiteral("KRT"))->isEnabled(), level >= 3); });
  }
};

QTEST_MAIN(TestTimeSettings)
#include "tst_timesettings.moc"
