// Settings from a damaged or hand-edited store: every one of the eleven values
// with garbage in it leaves the program's default standing, and the program
// starts with the others as stored.

#include "globals.h"
#include "serialports.h"
#include "settings.h"
#include "testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The store's file as an editor or a damaged disk would leave it.
void WriteStore(const QByteArray& lines) {
  TestSupport::WriteAll(TestSupport::SettingsFile(), "[General]\n" + lines);
}

// The eleven values as the program holds them, for comparing.
QStringList Values() {
  return {QString::number(PortIndex),
          QString::number(ModemOn),
          QString::number(DialMode),
          QString::number(VatPercent),
          QString::number(FirmwareVersion),
          QString::number(AsciiPrinterPort),
          QString::number(TcpMode),
          TcpAddress,
          QString::number(ExchangeVersionFlag),
          DialNumber,
          ModemInitString};
}

void SetThreePorts() {
  QList<SerialPortEntry> ports;
  for (int i = 0; i < 3; ++i)
    ports.append({QStringLiteral("ttyS%1").arg(i), QStringLiteral("ttyS%1").arg(i)});
  SetSerialPorts(ports);
}

}  // namespace

class TestSettingsFaults : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;

 private Q_SLOTS:
  void initTestCase() {
    // The user's own folder, where the copies of files whose folder takes
    // none are kept: one the ordinary user may write.
    QVERIFY(m_home.isValid());
    QCOMPARE(::chmod(QFile::encodeName(m_home.path()).constData(), 0777), 0);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
  }

  void init() {
    TestSupport::ResetState();
    SetThreePorts();
  }

  void garbageKeepsTheDefault_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    const QList<QByteArray> numbers{"COM", "MODEM", "DTMF", "VAT", "SPEED", "LPTX", "PORTTCP", "ZEGAR"};
    const QList<QByteArray> notNumbers{"abc",
                                       "",
                                       "99999999999999999999",
                                       "-99999999999999999999",
                                       "12abc",
                                       "0x10",
                                       "1.5",
                                       "1, 2",
                                       "@Rect(1 2 3 4)",
                                       "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3zz)"};
    for (const QByteArray& key : numbers) {
      for (const QByteArray& value : notNumbers)
        QTest::addRow("%s=%s", key.constData(), value.constData()) << key << value;
    }
    // Numbers read whole: beyond 32 bits they are out of range, whatever
    // their low bits say.
    for (const QByteArray& key : numbers) {
      for (const QByteArray value :
           {"4294967296", "4294967297", "4294967301", "99999999999999", "-4294967295"})
        QTest::addRow("%s=%s", key.constData(), value.constData()) << key << value;
    }
    // Text values: a list, a rectangle, an entry that no longer decodes.
    for (const QByteArray key : {"NUMERIP", "NUMER", "ModemString"}) {
      for (const QByteArray value : {"1, 2", "@Rect(1 2 3 4)", "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3zz)"})
        QTest::addRow("%s=%s", key.constData(), value.constData()) << key << value;
    }
  }
  void garbageKeepsTheDefault() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const QStringList defaults = Values();
    WriteStore(key + '=' + value + '\n');
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    QVERIFY(SettingsExist(s));
    const int zegar = ReadSettings(s);
    QCOMPARE(Values(), defaults);
    QCOMPARE(zegar, 2);
  }

  // Garbage in one value does not spoil the others.
  void goodValuesBesideGarbage() {
    WriteStore(
        "COM=x\nMODEM=1\nDTMF=\nVAT=7\nSPEED=abc\nLPTX=2\nPORTTCP=1\nNUMERIP=192.0.2.5\n"
        "ZEGAR=@Rect(1 2 3 4)\nNUMER=\"0,226p9\"\nModemString=1, 2\n");
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    QCOMPARE(ReadSettings(s), 2);
    QCOMPARE(Values(), (QStringList{"0", "1", "0", "7", "3", "2", "1", "192.0.2.5", "1", "0,226p9",
                                    "ATL3S30=30&C1&K0"}));
  }

  // A damaged store (random bytes) is written anew without a word; a store
  // that cannot be written is reported.
  void saveOverDamagedStore_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("damaged") << true;
    QTest::newRow("folder is a file") << false;
  }
  void saveOverDamagedStore() {
    QFETCH(bool, writable);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(26);
    for (char& c : noise) c = static_cast<char>(gen.bounded(256));
    QString path = TestSupport::SettingsFile();
    if (!writable) {
      // The store's folder is taken by a file: nothing can be created there.
      TestSupport::WriteAll(TestSupport::PathIn(QStringLiteral("taken")), "x");
      path = TestSupport::PathIn(QStringLiteral("taken/VE40.conf"));
    } else {
      TestSupport::WriteAll(path, noise);
    }
    VatPercent = 8;
    QString error;
    {
      QSettings s(path, QSettings::IniFormat);
      QCOMPARE(WriteSettings(s, true, &error), writable);
    }
    if (!writable) {
      QCOMPARE(
          error,
          QStringLiteral("Nie można zapisać ustawień (%1)\n\nCzęść ścieżki nie jest folderem").arg(path));
      return;
    }
    QVERIFY(error.isEmpty());
    ResetGlobals();
    QSettings s(path, QSettings::IniFormat);
    QCOMPARE(ReadSettings(s), 3);
    QCOMPARE(VatPercent, 8);
  }

  // A store the user may not write is reported with the reason, as every
  // other save is, and left as it was. A folder the user may not change
  // does not stop a store the user may write: it is written in place.
  void unwritableStoreGivesTheReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder read-only") << "folder"
                                      << "";
    QTest::newRow("folder to be made in a read-only one") << "new folder"
                                                          << "Brak uprawnień";
    QTest::newRow("file read-only") << "file"
                                    << "Plik jest tylko do odczytu";
  }
  void unwritableStoreGivesTheReason() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = TestSupport::PathIn(QStringLiteral("ZENKAR"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = kind == QStringLiteral("new folder") ? folder + QStringLiteral("/VE40/VE40.conf")
                                                              : folder + QStringLiteral("/VE40.conf");
    const QByteArray stored = "[General]\nVAT=7\n";
    if (kind != QStringLiteral("new folder")) {
      TestSupport::WriteAll(path, stored);
      TestSupport::GiveToOrdinaryUser(path);
    }
    TestSupport::GiveToOrdinaryUser(TestSupport::Dir());
    TestSupport::GiveToOrdinaryUser(folder);
    if (kind == QStringLiteral("file"))
      QVERIFY(QFile::setPermissions(
          path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    else
      QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    VatPercent = 8;
    QString error;
    {
      TestSupport::AsOrdinaryUser user;
      QSettings s(path, QSettings::IniFormat);
      QCOMPARE(WriteSettings(s, false, &error), reason.isEmpty());
    }
    if (reason.isEmpty()) {
      QVERIFY2(error.isEmpty(), qPrintable(error));
      QSettings s(path, QSettings::IniFormat);
      QCOMPARE(s.value(QStringLiteral("VAT")).toInt(), 8);
      QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VE40.conf")});
      QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);  // for the clean-up
      return;
    }
    QCOMPARE(error, QStringLiteral("Nie można zapisać ustawień (%1)\n\n%2").arg(path, reason));
    if (kind == QStringLiteral("new folder"))
      QVERIFY(!QFileInfo::exists(path));
    else
      QCOMPARE(TestSupport::ReadAll(path), stored);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);  // for the clean-up
  }

  // The store's file is saved as every file is: its mode, owner, group, its
  // second name, the access list and the attributes stay, also where the
  // superuser writes the user's settings (as a start through sudo that
  // keeps the user's home does), and the user can read them after.
  void storeStaysWhatItWas_data() {
    QTest::addColumn<bool>("superuser");
    QTest::newRow("the user") << false;
    QTest::newRow("the superuser") << true;
  }
  void storeStaysWhatItWas() {
    QFETCH(bool, superuser);
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser writes another user's settings");
    const QString folder = TestSupport::PathIn(QStringLiteral("ZENKAR"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/VE40.conf");
    TestSupport::WriteAll(path, "[General]\nVAT=7\n");
    TestSupport::GiveToOrdinaryUser(TestSupport::Dir());
    TestSupport::GiveToOrdinaryUser(folder);
    TestSupport::GiveToOrdinaryUser(path);
    const QByteArray file = QFile::encodeName(path);
    QCOMPARE(::chmod(file.constData(), 0600), 0);
    QCOMPARE(::link(file.constData(),
                    QFile::encodeName(TestSupport::PathIn(QStringLiteral("second"))).constData()),
             0);
    // The owner, "daemon" may read, no group, nobody else.
    const QByteArray acl = QByteArray::fromHex(
        "02000000"
        "0100060"
        "0ffffffff"
        "02000400"
        "01000000"
        "04000000ffffffff"
        "10000400ffffffff"
        "20000000ffffffff");
    if (::setxattr(file.constData(), "system.posix_acl_access", acl.constData(),
                   static_cast<size_t>(acl.size()), 0) != 0 ||
        ::setxattr(file.constData(), "user.note", "biuro", 5, 0) != 0)
      QSKIP("the test folder's disk keeps no access lists or attributes");
    struct stat before {};
    QCOMPARE(::stat(file.constData(), &before), 0);
    VatPercent = 8;
    QString error;
    bool written = false;
    {
      std::optional<TestSupport::AsOrdinaryUser> user;
      if (!superuser) user.emplace();
      QSettings s(path, QSettings::IniFormat);
      written = WriteSettings(s, false, &error);
    }
    QVERIFY2(written, qPrintable(error));
    struct stat after {};
    QCOMPARE(::stat(file.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, nlink_t{2});
    char value[256];
    const ssize_t n = ::getxattr(file.constData(), "system.posix_acl_access", value, sizeof value);
    QCOMPARE(QByteArray(value, std::max<ssize_t>(n, 0)), acl);
    QCOMPARE(::getxattr(file.constData(), "user.note", value, sizeof value), ssize_t(5));
    // What was written, the user reads back.
    TestSupport::AsOrdinaryUser user;
    QString reason;
    QVERIFY2(SettingsReadable(&reason), qPrintable(reason));
    QSettings s(path, QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("VAT")).toInt(), 8);
    QCOMPARE(TestSupport::ReadAll(TestSupport::PathIn(QStringLiteral("second"))), TestSupport::ReadAll(path));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VE40.conf")});
  }

  // The program run by the superuser with a user's home (sudo keeping HOME)
  // and no settings yet: the store and the folders made for it are the
  // user's, who reads and writes them afterwards.
  void newStoreMadeBySuperuserIsTheUsers() {
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser makes files for another user");
    const QString home = TestSupport::PathIn(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    TestSupport::GiveToOrdinaryUser(TestSupport::Dir());
    TestSupport::GiveToOrdinaryUser(home);
    const QString path = home + QStringLiteral("/.config/ZENKAR/VE40.conf");
    VatPercent = 8;
    QString error;
    {
      QSettings s(path, QSettings::IniFormat);
      QVERIFY2(WriteSettings(s, false, &error), qPrintable(error));
    }
    for (const QString& made :
         {path, home + QStringLiteral("/.config/ZENKAR"), home + QStringLiteral("/.config")}) {
      struct stat st {};
      QCOMPARE(::stat(QFile::encodeName(made).constData(), &st), 0);
      QCOMPARE(unsigned(st.st_uid), TestSupport::OrdinaryUid());
      QCOMPARE(unsigned(st.st_gid), TestSupport::OrdinaryGid());
    }
    TestSupport::AsOrdinaryUser user;
    QString reason;
    QVERIFY2(SettingsReadable(&reason), qPrintable(reason));
    VatPercent = 9;
    QSettings s(path, QSettings::IniFormat);
    QVERIFY2(WriteSettings(s, false, &error), qPrintable(error));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("VAT")).toInt(), 9);
  }

  // A store that would pass the limit on file sizes is reported as too
  // large, and left as it was.
  void storeOverSizeLimit() {
    const QByteArray stored = "[General]\nVAT=7\n";
    TestSupport::WriteAll(TestSupport::SettingsFile(), stored);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      QString error;
      QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
      const bool written = WriteSettings(s, false, &error);
      ::_exit(!written && error.endsWith(QStringLiteral("\n\nPlik jest za duży")) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(TestSupport::ReadAll(TestSupport::SettingsFile()), stored);
  }

  // What the program writes itself reads back, commas in the dial number too.
  void ownValuesStillRead() {
    PortIndex = 2;
    DialNumber = QStringLiteral("0,226p9");
    ModemInitString = QStringLiteral("AT&F,E0");
    TcpAddress = QStringLiteral("10.0.0.1");
    VatPercent = 0;
    {
      QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
      QVERIFY(WriteSettings(s, false, nullptr));
    }
    const QStringList written = Values();
    ResetGlobals();
    SetThreePorts();
    QSettings s(TestSupport::SettingsFile(), QSettings::IniFormat);
    ReadSettings(s);
    QCOMPARE(Values(), written);
  }
};

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
