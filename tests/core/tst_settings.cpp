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
    QList<SerialPortEntry> ports;
    for (int i = 0; i < n; ++i) ports.append({QStringLiteral("ttyS%1").arg(i), QStringLiteral("ttyS%1").arg(i)});
    SetSerialPorts(ports);
  }

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    const QString prog = QStringLiteral("/usr/bin/ve40");
    QTest::newRow("nothing") << QStringList{prog} << -1 << "" << "";
    QTest::newRow("k file") << QStringList{prog, "k", "a.k40"} << -1 << "k" << "a.k40";
    QTest::newRow("K same as k") << QStringList{prog, "K", "a.k40"} << -1 << "k" << "a.k40";
    QTest::newRow("r file") << QStringList{prog, "R", "b.r40"} << -1 << "r" << "b.r40";
    QTest::newRow("k last: no file") << QStringList{prog, "k"} << -1 << "" << "";
    QTest::newRow("level 8") << QStringList{prog, "5KORVIT5"} << 8 << "" << "";
    QTest::newRow("level 4") << QStringList{prog, "4871"} << 4 << "" << "";
    QTest::newRow("later code wins") << QStringList{prog, "5korvit5", "4871"} << 4 << "" << "";
    QTest::newRow("later code wins 2") << QStringList{prog, "4871", "5korvit5"} << 8 << "" << "";
    QTest::newRow("after the file nothing counts")
        << QStringList{prog, "k", "a.k40", "5korvit5"} << -1 << "k" << "a.k40";
    QTest::newRow("name with blanks used whole")
        << QStringList{prog, "r", "my calls/januar 2026 with a long name.r40"} << -1 << "r"
        << "my calls/januar 2026 with a long name.r40";
    QTest::newRow("only A-Z fold") << QStringList{prog, "5KORVİT5"} << -1 << "" << "";
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, level);
    QFETCH(QString, kind);
    QFETCH(QString, file);
    const StartupArgs a = ParseCommandLine(args);
    QCOMPARE(a.accessLevel, level);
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
      QCOMPARE(s.childKeys().size(), 11);
    }
    ResetGlobals();
    SetPorts(4);
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    QVERIFY(SettingsExist(s));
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
    ExchangeVersionFlag = 7;
    QCOMPARE(ReadSettings(s) & 1, clock);
    QCOMPARE(int(ExchangeVersionFlag), flag);
  }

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

  void longStringsAreCut() {
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("NUMERIP"), QStringLiteral("1234567890.123456789"));
    s.setValue(QStringLiteral("NUMER"), QString(40, QLatin1Char('9')));
    ReadSettings(s);
    QCOMPARE(TcpAddress, QStringLiteral("1234567890.1234"));
    QCOMPARE(DialNumber, QString(25, QLatin1Char('9')));
  }

  void emptyStoreKeepsDefaults() {
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    QVERIFY(!SettingsExist(s));
  }

  void portListAgrees() {
    SetSerialPorts({{QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
                    {QStringLiteral("ttyUSB0"), QStringLiteral("USB")}});
    QCOMPARE(PortCount, 2);
    QCOMPARE(SerialPortList, (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(SerialPortLabels, (QStringList{"ttyS0", "USB"}));
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
