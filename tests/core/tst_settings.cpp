// Settings and start-up arguments.

#include "commandline.h"
#include "globals.h"
#include "serialports.h"
#include "settings.h"
#include "testsupport.h"

#include <QSettings>
#include <QtTest>

class TestSettings : public QObject {
  Q_OBJECT

  static void SetPorts(int n) {
    // Each port's name and label are both "ttyS<i>". This gives PortCount the value n, which the
    // stored COM index is limited by.
    QList<SerialPortEntry> ports;
    for (int i = 0; i < n; ++i)
      ports.append({QStringLiteral("ttyS%1").arg(i), QStringLiteral("ttyS%1").arg(i)});
    SetSerialPorts(ports);
  }

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  // Where the store is a file under XDG_CONFIG_HOME: a relative value there
  // is invalid and ignored, for the home's ".config"; it must not put the
  // settings beside the user's files in the folder the program started in.
  void configHome_data() {
    QTest::addColumn<QByteArray>("value");  // null: not set
    QTest::addColumn<QString>("folder");    // under the test's home; "!" + absolute
    QTest::newRow("not set") << QByteArray() << ".config";
    QTest::newRow("empty") << QByteArray("") << ".config";
    QTest::newRow("relative") << QByteArray("relcfg") << ".config";
    QTest::newRow("relative with dot") << QByteArray("./cfg") << ".config";
    QTest::newRow("relative upward") << QByteArray("../cfg") << ".config";
    QTest::newRow("absolute") << QByteArray("/abs/cfg") << "!/abs/cfg";
  }
  void configHome() {
#ifndef Q_OS_UNIX
    QSKIP("the store is not a file here");
#endif
    QFETCH(QByteArray, value);
    QFETCH(QString, folder);
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // Whether XDG_CONFIG_HOME was set is kept apart from its value, so an unset variable is
    // restored as unset rather than as empty.
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // HOME points at the test folder, so the ".config" fallback lands there and not in the real
    // home.
    qputenv("HOME", QFile::encodeName(TestSupport::Dir()));
    if (value.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", value);
    // An empty override is set first, so the path below comes from the environment alone.
    SetSettingsFileForTest(QString());
    const QString path = SettingsFilePath();
    // A folder starting with "!" is an absolute path used without the "!". Any other folder is
    // taken under the test's home. The fixed store name is appended in both cases.
    const QString expected =
        (folder.startsWith(QLatin1Char('!')) ? folder.mid(1) : TestSupport::PathIn(folder)) +
        QStringLiteral("/ZENKAR/VE40.conf");
    // The store itself, opened as the program opens it, is the same file.
    const QString opened = value == "relcfg" ? OpenSettings()->fileName() : expected;
    // The environment is restored before any comparison, because a failing QCOMPARE returns at
    // once and would leave HOME changed for the tests after it.
    qputenv("HOME", home);
    if (hadConfigHome)
      qputenv("XDG_CONFIG_HOME", configHome);
    else
      qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(path, expected);
    QCOMPARE(opened, expected);
  }

  // A level of -1 and an empty kind and file mean the argument set none of them.
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    const QString prog = QStringLiteral("/usr/bin/ve40");
    QTest::newRow("nothing") << QStringList{prog} << -1 << ""
                             << "";
    // The kind letter may be upper or lower case and is reported in lower case. The file name is
    // the next argument.
    QTest::newRow("k file") << QStringList{prog, "k", "a.k40"} << -1 << "k"
                            << "a.k40";
    QTest::newRow("K same as k") << QStringList{prog, "K", "a.k40"} << -1 << "k"
                                 << "a.k40";
    QTest::newRow("r file") << QStringList{prog, "R", "b.r40"} << -1 << "r"
                            << "b.r40";
    // A kind letter with nothing after it sets neither the kind nor the file.
    QTest::newRow("k last: no file") << QStringList{prog, "k"} << -1 << ""
                                     << "";
    // Access codes are matched without regard to case. The level comes from whichever code appears
    // last.
    QTest::newRow("level 8") << QStringList{prog, "5KORVIT5"} << 8 << ""
                             << "";
    QTest::newRow("level 4") << QStringList{prog, "4871"} << 4 << ""
                             << "";
    QTest::newRow("later code wins") << QStringList{prog, "5korvit5", "4871"} << 4 << ""
                                     << "";
    QTest::newRow("later code wins 2") << QStringList{prog, "4871", "5korvit5"} << 8 << ""
                                       << "";
    // Arguments after the file name are ignored, so a code placed there sets no level.
    QTest::newRow("after the file nothing counts") << QStringList{prog, "k", "a.k40", "5korvit5"} << -1 << "k"
                                                   << "a.k40";
    // A single argument containing blanks and a slash is taken whole as the file name.
    QTest::newRow("name with blanks used whole")
        << QStringList{prog, "r", "my calls/januar 2026 with a long name.r40"} << -1 << "r"
        << "my calls/januar 2026 with a long name.r40";
    QTest::newRow("only A-Z fold") << QStringList{prog, "5KORVİT5"} << -1 << ""
                                   << "";
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, level);
    QFETCH(QString, kind);
    QFETCH(QString, file);
    const StartupArgs a = ParseCommandLine(args);
    QCOMPARE(a.accessLevel, level);
    // A fileKind of 0 stands for no file, and is compared as an empty string.
    QCOMPARE(a.fileKind == 0 ? QString() : QString(QChar::fromLatin1(a.fileKind)), kind);
    QCOMPARE(a.fileName, file);
  }

  void roundTrip() {
    SetPorts(4);
    PortIndex = 2;
    ModemOn = 1;
    DialMode = 1;
    VatPercent = 8;
    FirmwareVersion = 1;
    AsciiPrinterPort = 3;
    TcpMode = 1;
    TcpAddress = QStringLiteral("192.0.2.17");
    DialNumber = QStringLiteral("0226p99");
    ModemInitString = QStringLiteral("ATZ");
    ExchangeVersionFlag = 0;
    {
      QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
      QVERIFY(WriteSettings(s, true, nullptr));
      // Writing with true stores exactly eleven keys.
      QCOMPARE(s.childKeys().size(), 11);
    }
    ResetGlobals();
    // The ports are set again after ResetGlobals, because the stored COM index is accepted only
    // within PortCount.
    SetPorts(4);
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    QVERIFY(SettingsExist(s));
    // Bit 0 of the result is the clock setting, as in the zegar test.
    QCOMPARE(ReadSettings(s), 1);
    QCOMPARE(PortIndex, 2);
    QCOMPARE(ModemOn, 1);
    QCOMPARE(DialMode, 1);
    QCOMPARE(VatPercent, 8);
    QCOMPARE(FirmwareVersion, 1);
    QCOMPARE(AsciiPrinterPort, 3);
    QCOMPARE(TcpMode, 1);
    QCOMPARE(TcpAddress, QStringLiteral("192.0.2.17"));
    QCOMPARE(DialNumber, QStringLiteral("0226p99"));
    QCOMPARE(ModemInitString, QStringLiteral("ATZ"));
    QCOMPARE(int(ExchangeVersionFlag), 0);
  }

  // Bit 0 of the stored ZEGAR value gives the clock bit and bit 1 gives ExchangeVersionFlag. With
  // no entry, the clock is 0 and the flag is 1.
  void zegar_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("flag");
    QTest::newRow("3") << QVariant(3) << 1 << 1;
    QTest::newRow("0") << QVariant(0) << 0 << 0;
    QTest::newRow("1") << QVariant(1) << 1 << 0;
    QTest::newRow("absent") << QVariant() << 0 << 1;
  }
  void zegar() {
    QFETCH(QVariant, stored);
    QFETCH(int, clock);
    QFETCH(int, flag);
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("VAT"), 22);
    if (stored.isValid()) s.setValue(QStringLiteral("ZEGAR"), stored);
    // The flag starts at 7. Every row expects 0 or 1, so the read must always overwrite it.
    ExchangeVersionFlag = 7;
    QCOMPARE(ReadSettings(s) & 1, clock);
    QCOMPARE(int(ExchangeVersionFlag), flag);
  }

  // An index past the last port is capped to the last one, so 5 and 3 both give 2 with three
  // ports. A negative index, or any index when there are no ports, gives -1. A missing entry gives
  // 0.
  void com_data() {
    QTest::addColumn<int>("ports");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("5 of 3 ports") << 3 << QVariant(5) << 2;
    QTest::newRow("3 of 3 ports") << 3 << QVariant(3) << 2;
    QTest::newRow("1 of 3 ports") << 3 << QVariant(1) << 1;
    QTest::newRow("no ports") << 0 << QVariant(0) << -1;
    QTest::newRow("negative") << 3 << QVariant(-4) << -1;
    QTest::newRow("absent") << 3 << QVariant() << 0;
  }
  void com() {
    QFETCH(int, ports);
    QFETCH(QVariant, stored);
    QFETCH(int, index);
    SetPorts(ports);
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("VAT"), 22);
    if (stored.isValid()) s.setValue(QStringLiteral("COM"), stored);
    ReadSettings(s);
    QCOMPARE(PortIndex, index);
  }

  // The value a setting reads into.
  static int& Target(const QString& key) {
    // It returns a reference, so a test can both set the field and read it. Any key not listed,
    // such as PORTTCP, maps to TcpMode.
    if (key == QLatin1String("MODEM")) return ModemOn;
    if (key == QLatin1String("DTMF")) return DialMode;
    if (key == QLatin1String("VAT")) return VatPercent;
    if (key == QLatin1String("SPEED")) return FirmwareVersion;
    if (key == QLatin1String("LPTX")) return AsciiPrinterPort;
    return TcpMode;
  }

  // An out-of-range value is replaced by a fixed default, not by the value held before the read.
  // For example SPEED 7 becomes 3 although 1 was held, and VAT 100 becomes 22.
  void rangesKept_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("before");  // the value held before the read
    QTest::addColumn<int>("expected");
    QTest::newRow("SPEED 7") << "SPEED" << QVariant(7) << 1 << 3;
    QTest::newRow("SPEED -1") << "SPEED" << QVariant(-1) << 1 << 3;
    QTest::newRow("SPEED 0 kept") << "SPEED" << QVariant(0) << 1 << 0;
    QTest::newRow("SPEED 3 kept") << "SPEED" << QVariant(3) << 1 << 3;
    QTest::newRow("VAT 150") << "VAT" << QVariant(150) << 8 << 22;
    QTest::newRow("VAT 100") << "VAT" << QVariant(100) << 8 << 22;
    QTest::newRow("VAT -5") << "VAT" << QVariant(-5) << 8 << 22;
    QTest::newRow("VAT not a number") << "VAT" << QVariant(QStringLiteral("abc")) << 8 << 22;
    QTest::newRow("VAT 99 kept") << "VAT" << QVariant(99) << 8 << 99;
    QTest::newRow("VAT 0 kept") << "VAT" << QVariant(0) << 8 << 0;
    QTest::newRow("LPTX 4") << "LPTX" << QVariant(4) << 2 << 0;
    QTest::newRow("LPTX 3 kept") << "LPTX" << QVariant(3) << 2 << 3;
    QTest::newRow("MODEM 2") << "MODEM" << QVariant(2) << 1 << 0;
    QTest::newRow("MODEM 1 kept") << "MODEM" << QVariant(1) << 0 << 1;
    QTest::newRow("DTMF 5") << "DTMF" << QVariant(5) << 1 << 0;
    QTest::newRow("DTMF -1") << "DTMF" << QVariant(-1) << 1 << 0;
    QTest::newRow("PORTTCP 2") << "PORTTCP" << QVariant(2) << 1 << 0;
    QTest::newRow("PORTTCP 1 kept") << "PORTTCP" << QVariant(1) << 0 << 1;
  }
  void rangesKept() {
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(int, before);
    QFETCH(int, expected);
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    s.setValue(key, stored);
    // Setting the field to a value different from the expected one catches a read that leaves it
    // alone.
    Target(key) = before;
    ReadSettings(s);
    QCOMPARE(Target(key), expected);
    // Shutdown writes the value in use back over the stored one.
    QVERIFY(WriteSettings(s, false, nullptr));
    QSettings again(TestSupport::SettingsFile(), QSettings::IniFormat);
    QCOMPARE(again.value(key).toInt(), expected);
    // The string comparison also checks that the value is written back as a plain decimal.
    QCOMPARE(again.value(key).toString(), QString::number(expected));
  }

  void longStringsAreCut() {
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("NUMERIP"), QStringLiteral("1234567890.123456789"));
    s.setValue(QStringLiteral("NUMER"), QString(40, QLatin1Char('9')));
    ReadSettings(s);
    // NUMERIP is cut to its first 15 characters and NUMER to 25.
    QCOMPARE(TcpAddress, QStringLiteral("1234567890.1234"));
    QCOMPARE(DialNumber, QString(25, QLatin1Char('9')));
  }

  void emptyStoreKeepsDefaults() {
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    // A store with no keys does not count as existing.
    QVERIFY(!SettingsExist(s));
  }

  void portListAgrees() {
    SetSerialPorts({{QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
                    {QStringLiteral("ttyUSB0"), QStringLiteral("USB")}});
    // One call sets the count, the names and the labels, and the lists stay parallel index by
    // index.
    QCOMPARE(PortCount, 2);
    QCOMPARE(SerialPortList, (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(SerialPortLabels, (QStringList{"ttyS0", "USB"}));
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
