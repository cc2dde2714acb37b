// Writing plain text to a file or a printer port when the system says no:
// the reason is given in Polish, a FIFO or device under a file's name is
// neither written nor held on, and a link to a file keeps working.

#include "printerport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using TestSupport::PathIn;
using TestSupport::ReadAll;

class TestPrinterPort : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }
  void cleanup() { SetPrinterDeviceRoot(QString()); }

  void textFileRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no/such/folder/x.txt"
                                    << "Nie ma takiego pliku ani folderu";
    QTest::newRow("folder") << "dir"
                            << "To jest folder, nie plik";
    QTest::newRow("fifo") << "fifo"
                          << "To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)";
    QTest::newRow("no name") << ""
                             << "Nie podano nazwy pliku";
  }
  void textFileRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir().mkpath(PathIn(QStringLiteral("dir")));
    TestSupport::MakeFifo(PathIn(QStringLiteral("fifo")));
    const WriteResult r = WriteToFile(name.isEmpty() ? QString() : PathIn(name), "x\r\n");
    QVERIFY(!r.ok);
    QCOMPARE(r.error, reason);
  }

  void textFileThroughLink() {
    TestSupport::WriteAll(PathIn(QStringLiteral("real.txt")), "old");
    QVERIFY(QFile::link(QStringLiteral("real.txt"), PathIn(QStringLiteral("link.txt"))));
    QVERIFY(WriteToFile(PathIn(QStringLiteral("link.txt")), "new").ok);
    QVERIFY(QFileInfo(PathIn(QStringLiteral("link.txt"))).isSymLink());
    QCOMPARE(ReadAll(PathIn(QStringLiteral("real.txt"))), QByteArray("new"));
  }

  // A port whose device takes no more bytes (the full device stands in for
  // a printer that refuses them).
  void portRefusesBytes() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    QDir().mkpath(PathIn(QStringLiteral("dev")));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), PathIn(QStringLiteral("dev/lp0"))));
    SetPrinterDeviceRoot(PathIn(QStringLiteral("dev")));
    const WriteResult r = WriteToDevice(PrinterPortDevice(0), QByteArray(100, 'x'));
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("Brak wolnego miejsca na urządzeniu"));
  }
};

QTEST_GUILESS_MAIN(TestPrinterPort)
#include "tst_printerport.moc"
