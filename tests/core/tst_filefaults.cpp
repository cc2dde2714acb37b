// Files under faults: a save that fails at any byte, by the test seam or by
// the system refusing the write, leaves the earlier file exactly as it was; a
// path that cannot be read is refused and changes nothing; a load changes
// exactly the bytes the file holds.

#include "configimage.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

// What each kind of save writes, and where.
struct SaveKind {
  QString fileName;
  qsizetype length;
  std::function<bool(QString*)> save;
};

SaveKind Kind(const QString& name) {
  if (name == QStringLiteral("k40"))
    return {QStringLiteral("a.k40"), ConfigFileLimit,
            [](QString* e) { return SaveImageFile(PathIn(QStringLiteral("a.k40")), ConfigFileLimit, e); }};
  if (name == QStringLiteral("r40"))
    return {QStringLiteral("a.r40"), CallFileLength(),
            [](QString* e) { return SaveImageFile(PathIn(QStringLiteral("a.r40")), CallFileLength(), e); }};
  if (name == QStringLiteral("wykaz"))
    return {NumbersListFileName, NumbersListFileSize,
            [](QString* e) { return SaveNumbersList(PathIn(NumbersListFileName), e); }};
  return {FirmwareOutputName, Area::EpromSize,
          [](QString* e) { return BuildFirmware(TestSupport::Dir(), e); }};
}

QByteArray Pattern(qsizetype size, int seed) {
  QByteArray b(size, '\0');
  for (qsizetype i = 0; i < size; ++i) b[i] = static_cast<char>((i * seed + (i >> 8)) & 0xFF);
  return b;
}

// The files of the test's folder, hidden ones too (a temporary left behind).
QStringList FolderFiles() {
  return QDir(TestSupport::Dir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Lets the kernel refuse writes beyond `bytes` for the rest of the scope, as a
// full disk would (EFBIG instead of ENOSPC).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = m_old;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

}  // namespace

class TestFileFaults : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    FileTestHooks::failWriteAfter = -1;
    for (int i = 0; i < ConfigImageSize; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 3);
    for (int i = 0; i < NumbersListSize; ++i) NumbersList[i] = static_cast<std::uint8_t>(i * 5);
    CallCount = MaxCallCount;
  }
  void cleanup() { FileTestHooks::failWriteAfter = -1; }

  // The seam cuts the save after every chunk boundary and at a spread of
  // bytes in between; the earlier file never changes and no temporary stays.
  void saveFailingAtAnyByte_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"k40", "r40", "wykaz", "eprom"}) QTest::newRow(k) << QString::fromLatin1(k);
  }
  void saveFailingAtAnyByte() {
    QFETCH(QString, kind);
    const SaveKind s = Kind(kind);
    const QString path = PathIn(s.fileName);
    const QByteArray old = Pattern(s.length, 7);
    WriteAll(path, old);
    const QStringList files = FolderFiles();
    const auto image = ConfigImage;
    const auto list = NumbersList;

    QList<qsizetype> cuts{0, 1, 16383, 16384, 16385, 32767, 32768, s.length - 1};
    for (qsizetype at = 4099; at < s.length; at += 4099) cuts.append(at);
    for (const qsizetype at : cuts) {
      if (at >= s.length) continue;
      FileTestHooks::failWriteAfter = at;
      QString error;
      QVERIFY2(!s.save(&error), qPrintable(QStringLiteral("cut at %1").arg(at)));
      QVERIFY(!error.isEmpty());
      QVERIFY2(ReadAll(path) == old, qPrintable(QStringLiteral("cut at %1").arg(at)));
      QCOMPARE(FolderFiles(), files);
    }
    QVERIFY(ConfigImage == image);
    QVERIFY(NumbersList == list);

    // and without the cut, the same save goes through
    FileTestHooks::failWriteAfter = -1;
    QVERIFY(s.save(nullptr));
    QCOMPARE(ReadAll(path).size(), s.length);
  }

  // The same with the system refusing the write, without the seam.
  void saveRefusedBySystem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("limit");
    QTest::newRow("k40, nothing may be written") << "k40" << 0;
    QTest::newRow("k40, 1 byte") << "k40" << 1;
    QTest::newRow("k40, 16384 bytes") << "k40" << 16384;
    QTest::newRow("k40, one short") << "k40" << 32767;
    QTest::newRow("r40, 100000 bytes") << "r40" << 100000;
    QTest::newRow("wykaz, 4095 bytes") << "wykaz" << 4095;
    QTest::newRow("eprom, 64999 bytes") << "eprom" << 64999;
  }
  void saveRefusedBySystem() {
    QFETCH(QString, kind);
    QFETCH(int, limit);
    const SaveKind s = Kind(kind);
    const QString path = PathIn(s.fileName);
    const QByteArray old = Pattern(s.length + 10, 11);  // longer than the save: nothing may be cut off
    WriteAll(path, old);
    const QStringList files = FolderFiles();
    QString error;
    bool saved = true;
    {
      const FileSizeLimit full(static_cast<rlim_t>(limit));
      saved = s.save(&error);
    }
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(FolderFiles(), files);
  }

  // A target that is a folder is not replaced by the save.
  void saveOntoFolder_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"k40", "wykaz", "eprom"}) QTest::newRow(k) << QString::fromLatin1(k);
  }
  void saveOntoFolder() {
    QFETCH(QString, kind);
    const SaveKind s = Kind(kind);
    QVERIFY(QDir(TestSupport::Dir()).mkpath(s.fileName));
    WriteAll(PathIn(s.fileName + QStringLiteral("/inside")), "kept");
    QString error;
    QVERIFY(!s.save(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(PathIn(s.fileName)).isDir());
    QCOMPARE(ReadAll(PathIn(s.fileName + QStringLiteral("/inside"))), QByteArray("kept"));
  }

  // A file the user may write, in a folder the user may not change, is saved
  // in place and nothing is made in its folder; where its old bytes can be
  // kept nowhere while it is written (the user's own folder cannot be made
  // either) the save is refused and the file left as it was.
  void saveIntoReadOnlyFolder_data() {
    QTest::addColumn<bool>("userFolder");
    QTest::newRow("user's folder takes the copy") << true;
    QTest::newRow("no place for the copy") << false;
  }
  void saveIntoReadOnlyFolder() {
    QFETCH(bool, userFolder);
    if (::geteuid() == 0) QSKIP("the superuser writes into read-only folders");
    const QString dir = PathIn(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/a.k40");
    WriteAll(path, "old");
    // The user's own folder: in the test's folder, or below a file.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    WriteAll(PathIn(QStringLiteral("plain")), "x");
    qputenv("XDG_DATA_HOME",
            QFile::encodeName(PathIn(userFolder ? QStringLiteral("data") : QStringLiteral("plain/data"))));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool saved = SaveImageFile(path, ConfigFileLimit, &error);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (hadDataHome)
      qputenv("XDG_DATA_HOME", dataHome);
    else
      qunsetenv("XDG_DATA_HOME");
    QCOMPARE(saved, userFolder);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.k40")});
    if (userFolder) {
      QVERIFY2(error.isEmpty(), qPrintable(error));
      QCOMPARE(ReadAll(path).size(), ConfigFileLimit);
      QVERIFY(QDir(PathIn(QStringLiteral("data/ZENKAR/VE40/kopie"))).isEmpty());
    } else {
      QVERIFY2(error.startsWith(QStringLiteral("Plik trzeba zapisać w miejscu")), qPrintable(error));
      QCOMPARE(ReadAll(path), QByteArray("old"));
    }
  }

  // A path that cannot be read is refused with a reason, and neither the
  // image nor the numbers list changes.
  void unreadablePathChangesNothing_data() {
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("path");
    for (const char* load : {"k40", "r40", "wykaz"}) {
      const QString l = QString::fromLatin1(load);
      if (l != QStringLiteral("wykaz")) QTest::addRow("%s missing", load) << l << "missing";
      QTest::addRow("%s folder", load) << l << "folder";
      QTest::addRow("%s unreadable", load) << l << "unreadable";
      // (a numbers list below a file is just a missing list: it starts empty)
      if (l != QStringLiteral("wykaz")) QTest::addRow("%s below a file", load) << l << "below a file";
    }
  }
  void unreadablePathChangesNothing() {
    QFETCH(QString, load);
    QFETCH(QString, path);
    QString target;
    if (path == QStringLiteral("missing")) {
      target = PathIn(QStringLiteral("nothing.here"));
    } else if (path == QStringLiteral("folder")) {
      target = PathIn(QStringLiteral("folder"));
      QVERIFY(QDir().mkpath(target));
    } else if (path == QStringLiteral("unreadable")) {
      if (::geteuid() == 0) QSKIP("the superuser reads every file");
      target = PathIn(QStringLiteral("locked"));
      WriteAll(target, Pattern(5000, 3));
      QFile::setPermissions(target, QFile::WriteOwner);
    } else {
      WriteAll(PathIn(QStringLiteral("plain")), "x");
      target = PathIn(QStringLiteral("plain/inside"));
    }
    const auto image = ConfigImage;
    const auto list = NumbersList;
    QString error;
    bool loaded = true;
    if (load == QStringLiteral("wykaz"))
      loaded = LoadNumbersList(target, &error);
    else
      loaded =
          LoadImageFile(target, load == QStringLiteral("k40") ? ConfigFileLimit : CallFileLoadLimit, &error);
    QVERIFY(!loaded);
    QVERIFY(!error.isEmpty());
    QVERIFY(ConfigImage == image);
    QVERIFY(NumbersList == list);
  }

  // Short and long files: exactly the bytes the file holds are stored (up to
  // the limit of its kind), decoded; every other byte stays. The numbers list
  // also clears what the file does not reach of its 4,096 bytes.
  void loadChangesExactlyTheBytesRead_data() {
    QTest::addColumn<QString>("load");
    QTest::addColumn<int>("size");
    for (int size : {0, 1, 255, 256, 32767, 32768, 32769, 70000})
      QTest::addRow("k40 %d", size) << "k40" << size;
    for (int size : {0, 100, 0x5FF1, 0x8010, 129999, 130000, 130001, 150001})
      QTest::addRow("r40 %d", size) << "r40" << size;
    for (int size : {0, 1, 2400, 4095, 4096, 4097, 6000}) QTest::addRow("wykaz %d", size) << "wykaz" << size;
  }
  void loadChangesExactlyTheBytesRead() {
    QFETCH(QString, load);
    QFETCH(int, size);
    const QString path = PathIn(QStringLiteral("f"));
    const QByteArray file = Pattern(size, 13);
    WriteAll(path, file);
    auto wantImage = ConfigImage;
    auto wantList = NumbersList;
    if (load == QStringLiteral("wykaz")) {
      QVERIFY(LoadNumbersList(path, nullptr));
      for (int i = 0; i < NumbersListFileSize; ++i)
        wantList[i] = i < size ? static_cast<std::uint8_t>(file[i]) : 0;
    } else {
      const qsizetype limit = load == QStringLiteral("k40") ? ConfigFileLimit : CallFileLoadLimit;
      QVERIFY(LoadImageFile(path, limit, nullptr));
      for (qsizetype i = 0; i < std::min<qsizetype>(size, limit); ++i)
        wantImage[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(file[i]) ^ (i & 0xFF));
    }
    for (int i = 0; i < ConfigImageSize; ++i) {
      if (ConfigImage[i] != wantImage[i]) QFAIL(qPrintable(QStringLiteral("image byte %1").arg(i)));
    }
    for (int i = 0; i < NumbersListSize; ++i) {
      if (NumbersList[i] != wantList[i]) QFAIL(qPrintable(QStringLiteral("list byte %1").arg(i)));
    }
  }
};

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
