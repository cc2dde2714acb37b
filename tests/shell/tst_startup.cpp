// Start-up and shutdown of the main window, and its file commands.

#include "configimage.h"
#include "dode50v.h"
#include "files.h"
#include "globals.h"
#include "lcr.h"
#include "program.h"
#include "testsupport.h"
#include "userprompt.h"
#include "wzholidays.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {
// An image file whose bytes are all `value` in the image, LCR table included,
// with `count` as the exchange's record count.
QByteArray ImageFile(int size, std::uint8_t value, int count) {
  // The count goes in as two bytes, low byte first: 7000 is 0x1B58, so 0x58 lands at 0x5FF0 and
  // 0x1B at 0x5FF1. `size` must therefore be at least 0x5FF2, which every caller's 0x8010 or more
  // meets.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size), value);
  image[0x5FF0] = static_cast<std::uint8_t>(count & 0xFF);
  image[0x5FF1] = static_cast<std::uint8_t>(count >> 8);
  // The file holds the image as OffsetXor leaves it, not the plain bytes, so `value` is what the
  // program should find after loading.
  OffsetXor(image.data(), size);
  return QByteArray(reinterpret_cast<const char*>(image.data()), size);
}
// The first program argument; the tests add the start-up arguments after it.
const QString kProg = QStringLiteral("ve40");
}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this before every test function, so each starts with default globals, an empty
  // prompt script and its own temporary folder as the working directory.
  void init() { TestSupport::ResetState(); }

  // The standard Cancel button's text shows which Qt translation is installed at the moment of the
  // call.
  static QString CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
  }

  // Inside the scope, start-up installs exactly one translator and Qt's own texts turn Polish.
  // After the StartupUndo destructor runs they are English again, which keeps later tests from
  // inheriting the translation.
  void qtSpeaksPolish() {
    {
      const TestSupport::StartupUndo undo;
      SetupApplication(*qApp);  // as the program starts
      QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
      QCOMPARE(CancelText(), QStringLiteral("Anuluj"));
    }
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));
  }

  // The month and the weekdays the holiday picker shows over May 2027.
  static QStringList PickerNames() {
    THolidaysCal picker;
    auto* calendar = picker.findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
    // Selecting 3 May 2027 makes the calendar show May 2027. Row 0 of the table's model is then
    // read as the weekday header, seven columns from Monday.
    calendar->setSelectedDate(QDate(2027, 5, 3));
    QStringList names{calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text()};
    const QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
    for (int column = 0; column < 7; ++column) names << days->index(0, column).data().toString();
    return names;
  }

  // On a system speaking C the picker speaks English until the program's
  // start-up makes it Polish.
  void datesInPolishOnAnySystem() {
    const TestSupport::StartupUndo undo;
    // The C locale is set before any picker exists, so the first reading shows what the program
    // gets before its own start-up.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(PickerNames(), (QStringList{"May", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    SetupApplication(*qApp);  // as the program starts
    QCOMPARE(PickerNames(),
             (QStringList{"maj", "pon.", "wt.", QString::fromUtf8("śr."), "czw.", "pt.", "sob.", "niedz."}));
  }

  void missingQtTranslationsAreSilent() {
    // The test folder holds no Qt translation files, so nothing is installed, null comes back and
    // no message is shown.
    QCOMPARE(InstallQtTranslations(*qApp, TestSupport::Dir()), nullptr);
    QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  void freshStart() {
    // Filling the image first shows that construction zeroes it instead of keeping what is there.
    ConfigImage.fill(0x99);  // whatever an earlier run left
    auto w = std::make_unique<DODE50V>(QStringList{kProg});
    QCOMPARE(w->windowTitle(), QStringLiteral("VE40w"));
    QCOMPARE(w->NapisekText(), QStringLiteral("Brak rozmów"));
    QCOMPARE(AccessLevel, 0);
    QCOMPARE(FirmwareVersion, 3);
    QCOMPARE(VatPercent, 22);
    QCOMPARE(int(ExchangeVersionFlag), 1);
    QCOMPARE(ModemInitString, QStringLiteral("ATL3S30=30&C1&K0"));
    QCOMPARE(CallSelection.timeFrom, 2400);
    QCOMPARE(int(ConfigImage[0]), 0);  // zeroed, not left over
    // After zeroing, start-up fills some areas with 0xFF. The DDI table, for example, is 0xFF up
    // to entry 79 and untouched from 80 on.
    QCOMPARE(int(ConfigImage[Area::DoorPhones]), 0xFF);
    QCOMPARE(int(ConfigImage[Area::GroupMembers + 13]), 0xFF);
    QCOMPARE(int(ConfigImage[Area::DdiTable + 79]), 0xFF);
    QCOMPARE(int(ConfigImage[Area::DdiTable + 80]), 0);
    // The routing table starts with a checksum that matches its contents.
    QVERIFY(LcrCrcMatches());
    QCOMPARE(int(ConfigImage[Area::LcrTable + 19]), 0xF0);
    QVERIFY(w->findChild<QObject*>(QStringLiteral("Napisek")));
    QVERIFY(!w->ClockShown());
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // `count` is written into the file's count bytes, `callCount` is what CallCount must become, and
  // `status` takes the path through %1.
  void startupFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("callCount");
    QTest::addColumn<QString>("status");
    QTest::newRow("k") << "k" << 40000 << 25 << 0 << "Brak rozmów       Plik: ( %1 )";
    // The file carries 6001 whole 16-byte records and the count says 7000, yet only 6000 calls are
    // taken, so 6000 caps the count.
    QTest::newRow("r 7000") << "r" << 0x8010 + 16 * 6001 << 7000 << 6000
                            << "Ilosc rozmów : 6000      Plik: ( %1 )";
    // The upper-case kind is accepted as well, and zero calls give the status without a number.
    QTest::newRow("r 0") << "R" << 0x8010 << 0 << 0 << "Brak rozmów       Plik: ( %1 )";
    // The count bytes never count records the file does not carry.
    QTest::newRow("r 100 over none") << "r" << 0x8010 << 100 << 0 << "Brak rozmów       Plik: ( %1 )";
    QTest::newRow("r 100 over 10") << "r" << 0x8010 + 16 * 10 << 100 << 10
                                   << "Ilosc rozmów : 0010      Plik: ( %1 )";
    // Nine spare bytes make no eleventh record, so only the 10 whole records count.
    QTest::newRow("r 7000 over 10 and a part")
        << "r" << 0x8010 + 16 * 10 + 9 << 7000 << 10 << "Ilosc rozmów : 0010      Plik: ( %1 )";
    // When the count is lower than the records present, the count wins.
    QTest::newRow("r 5 over 10") << "r" << 0x8010 + 16 * 10 << 5 << 5
                                 << "Ilosc rozmów : 0005      Plik: ( %1 )";
  }
  void startupFiles() {
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(int, count);
    QFETCH(int, callCount);
    QFETCH(QString, status);
    // A name with a blank in it is used whole.
    const QString path = PathIn(QStringLiteral("stan z dnia.x40"));
    WriteAll(path, ImageFile(size, 0x42, count));
    // The window loads the file named in its arguments while it is being constructed.
    DODE50V w(QStringList{kProg, kind, path});
    QCOMPARE(CallCount, callCount);
    QCOMPARE(w.NapisekText(), status.arg(path));
    QCOMPARE(int(ConfigImage[0x1234]), 0x42);
    // A "k" load leaves the image at 0x8000 as start-up zeroed it, while an "r" load fills that
    // part from the file as well.
    QCOMPARE(int(ConfigImage[0x8000]), kind == QStringLiteral("k") ? 0 : 0x42);
    // the routing table never comes from the file
    QCOMPARE(int(ConfigImage[Area::LcrTable]), 0xFF);
    // These areas keep their start-up values, not the file's 0x42, and the checksum still matches.
    QCOMPARE(int(ConfigImage[Area::LcrTable + 20]), 0);
    QCOMPARE(int(ConfigImage[Area::TrunkGroupMembership]), 0);
    QVERIFY(LcrCrcMatches());
  }

  void missingStartupFileIsReported() {
    // The file is missing, so the status stays the plain one without a file part and exactly one
    // message names the file.
    DODE50V w(QStringList{kProg, QStringLiteral("k"), PathIn(QStringLiteral("nie ma.k40"))});
    QCOMPARE(w.NapisekText(), QStringLiteral("Brak rozmów"));
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QVERIFY(UserPrompt::ShownMessages()[0].text.contains(QStringLiteral("nie ma.k40")));
  }

  void accessCodeArgument() {
    // This argument is given as an access code; the window must show level 8 on its key button and
    // enable the "odb" button.
    DODE50V w(QStringList{kProg, QStringLiteral("5korvit5")});
    QCOMPARE(AccessLevel, 8);
    QCOMPARE(w.findChild<QAbstractButton*>(QStringLiteral("kluczyk"))->text(), QStringLiteral("Poziom 8"));
    QVERIFY(w.findChild<QAbstractButton*>(QStringLiteral("odb"))->isEnabled());
  }

  // The window is created and destroyed inside braces, so whatever it saves on destruction is on
  // disk before the file checks below.
  void settingsAndNumbersListSurviveARun() {
    {
      QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
      s.setValue(QStringLiteral("VAT"), 7);
      s.setValue(QStringLiteral("ZEGAR"), 1);
      // With SPEED 0, start-up gives FirmwareVersion 0 and ExchangeVersionFlag 0 where a fresh
      // start gives 3 and 1.
      s.setValue(QStringLiteral("SPEED"), 0);
    }
    QByteArray list(4096, '\0');
    list[0] = '\x12';
    list[4095] = '\x34';
    WriteAll(PathIn(QStringLiteral("wykaz.num")), list);
    {
      DODE50V w(QStringList{kProg});
      QCOMPARE(VatPercent, 7);
      QCOMPARE(FirmwareVersion, 0);
      QVERIFY(w.ClockShown());
      QCOMPARE(int(ExchangeVersionFlag), 0);
      QCOMPARE(int(NumbersList[0]), 0x12);
      NumbersList[1] = 0x56;
      VatPercent = 23;
    }
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    // On destruction the window writes a full set of 11 keys, including the default modem string
    // that was never set here.
    QCOMPARE(s.childKeys().size(), 11);
    QCOMPARE(s.value(QStringLiteral("VAT")).toInt(), 23);
    QCOMPARE(s.value(QStringLiteral("ZEGAR")).toInt(), 1);
    QCOMPARE(s.value(QStringLiteral("ModemString")).toString(), QStringLiteral("ATL3S30=30&C1&K0"));
    const QByteArray saved = ReadAll(PathIn(QStringLiteral("wykaz.num")));
    // The numbers list is written back whole: the changed byte 1 holds the new value and the last
    // byte keeps the old one.
    QCOMPARE(saved.size(), 4096);
    QCOMPARE(saved[1], '\x56');
    QCOMPARE(saved[4095], '\x34');
  }

  void failedMenuLoadChangesNothing() {
    DODE50V w(QStringList{kProg});
    WriteAll(PathIn(QStringLiteral("a.r40")), ImageFile(0x8010 + 16 * 3, 0x21, 3));
    UserPrompt::QueueFileName(PathIn(QStringLiteral("a.r40")));
    w.ladujR();
    // The file holds 3 records and says 3, so the status reads 0003.
    QCOMPARE(CallCount, 3);
    const QString status =
        QStringLiteral("Ilosc rozmów : 0003       Plik: ( %1 )").arg(PathIn(QStringLiteral("a.r40")));
    QCOMPARE(w.NapisekText(), status);
    const auto image = ConfigImage;
    // Clearing also empties the shown messages, so only the four prompts below are counted.
    UserPrompt::ClearScript();

    UserPrompt::QueueFileName(PathIn(QStringLiteral("missing.k40")));
    w.FileOpenItemClick();
    UserPrompt::QueueFileName(PathIn(QStringLiteral("missing.r40")));
    w.ladujR();
    QCOMPARE(CallCount, 3);
    QCOMPARE(w.NapisekText(), status);
    // Neither failed load touches the image, the count or the status.
    QVERIFY(ConfigImage == image);
    QCOMPARE(UserPrompt::ShownMessages().size(), 4);  // two choosers, two errors
  }

  void menuSaveAndLoad() {
    DODE50V w(QStringList{kProg});
    ConfigImage[10] = 0xAA;
    CallCount = 2;
    UserPrompt::QueueFileName(PathIn(QStringLiteral("z.r40")));
    w.zapiszR();
    // With CallCount 2, the "r" save is the 0x8010-byte head plus 2 × 16 bytes of records.
    QCOMPARE(ReadAll(PathIn(QStringLiteral("z.r40"))).size(), 0x8010 + 32);
    UserPrompt::QueueFileName(PathIn(QStringLiteral("z.k40")));
    w.FileSaveItemClick();
    QCOMPARE(ReadAll(PathIn(QStringLiteral("z.k40"))).size(), 32768);
    ConfigImage[10] = 0;
    UserPrompt::QueueFileName(PathIn(QStringLiteral("z.k40")));
    w.FileOpenItemClick();
    QCOMPARE(int(ConfigImage[10]), 0xAA);
    // Loading a "k" file brings back the saved byte 10 and resets the call count to 0.
    QCOMPARE(CallCount, 0);
    // a cancelled chooser does nothing
    w.FileOpenItemClick();
    QCOMPARE(w.NapisekText(),
             QStringLiteral("Brak rozmów       Plik: ( %1 )").arg(PathIn(QStringLiteral("z.k40"))));
    // The main window's choosers have no title of their own.
    QCOMPARE(UserPrompt::ShownMessages().size(), 4);
    // Two save choosers and two open choosers are counted, and none of them carries a caption.
    for (const UserPrompt::Shown& shown : UserPrompt::ShownMessages()) QVERIFY(shown.caption.isEmpty());
  }

  void firmwareBuildFromMenu() {
    DODE50V w(QStringList{kProg});
    CallCount = 1;
    ConfigImage[0x8010] = 0x5C;
    // The firmware file is written to the working folder, and the image byte at 0x8010 is the same
    // afterwards.
    w.WykEprom();
    QCOMPARE(ReadAll(PathIn(QStringLiteral("krt41.com"))).size(), 65000);
    QCOMPARE(int(ConfigImage[0x8010]), 0x5C);
  }
};

// Creates the application the tests need and runs each private slot as a test, the *_data slot
// feeding its test.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
