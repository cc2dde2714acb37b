// A save keeps the file what it was and writes no other file: a file the
// user may not write is refused and left alone on every save; a save through
// links writes the file a load of the same name reads; a file with another
// name, owner or group, or in a folder the user may not change, is written in
// place and keeps all of these; a save killed halfway leaves nothing behind.
// Where permissions matter the saves run as an ordinary user.

#include "configimage.h"
#include "files.h"
#include "globals.h"
#include "savedfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using TestSupport::AsOrdinaryUser;
using TestSupport::GiveToOrdinaryUser;
using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

const QString kReadOnly = QStringLiteral("Plik jest tylko do odczytu");
const QString kNoRights = QStringLiteral("Brak uprawnień");
const QString kDiskFull = QStringLiteral("Brak wolnego miejsca na urządzeniu");

// Each save of the program, into the file `name` of `dir`.
struct Save {
  QString name;
  std::function<bool(const QString& dir, QString* error)> run;
};

Save SaveOf(const QString& kind) {
  if (kind == QStringLiteral("configuration"))
    return {QStringLiteral("a.k40"), [](const QString& dir, QString* e) {
              return SaveImageFile(dir + QStringLiteral("/a.k40"), ConfigFileLimit, e);
            }};
  if (kind == QStringLiteral("calls"))
    return {QStringLiteral("a.r40"), [](const QString& dir, QString* e) {
              return SaveImageFile(dir + QStringLiteral("/a.r40"), CallFileLength(), e, CallCount);
            }};
  if (kind == QStringLiteral("numbers list"))
    return {NumbersListFileName, [](const QString& dir, QString* e) {
              return SaveNumbersList(dir + u'/' + NumbersListFileName, e);
            }};
  if (kind == QStringLiteral("firmware"))
    return {FirmwareOutputName, [](const QString& dir, QString* e) { return BuildFirmware(dir, e); }};
  if (kind == QStringLiteral("text"))
    return {QStringLiteral("a.txt"), [](const QString& dir, QString* e) {
              return WriteRegularFile(dir + QStringLiteral("/a.txt"), QByteArray(3000, 'T'), e);
            }};
  // The update of the saved configurations reports each file it passed over.
  return {QStringLiteral("b.k40"), [](const QString& dir, QString* e) {
            const UpdateOutcome outcome = UpdateConfigFiles(dir, {true, true, true, true});
            if (outcome.found != 1) {
              *e = QStringLiteral("found %1").arg(outcome.found);
              return false;
            }
            if (outcome.failed.isEmpty()) return true;
            *e = outcome.failed.value(0).section(QStringLiteral(": "), 1);
            return false;
          }};
}

const char* const kSaves[] = {"configuration", "calls", "numbers list", "firmware", "text", "update"};

QByteArray Pattern(qsizetype size, int seed) {
  QByteArray b(size, '\0');
  for (qsizetype i = 0; i < size; ++i) b[i] = static_cast<char>((i * seed + (i >> 7)) & 0xFF);
  return b;
}

struct stat Stat(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st;
}

QStringList Files(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name);
}

void SetMode(const QString& path, mode_t mode) {
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void Own(const QString& path, uid_t uid, gid_t gid) {
  QCOMPARE(::lchown(QFile::encodeName(path).constData(), uid, gid), 0);
}

}  // namespace

class TestFileSaves : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    for (int i = 0; i < ConfigImageSize; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 3 + 1);
    for (int i = 0; i < NumbersListSize; ++i) NumbersList[i] = static_cast<std::uint8_t>(i * 5 + 2);
    CallCount = 20;
    // The test's folder is the ordinary user's, as a user's own folder is.
    GiveToOrdinaryUser(TestSupport::Dir());
  }

  // An existing file the user may not write is refused with the reason and
  // left exactly as it was: bytes, mode and owner, and no other file made.
  void fileTheUserMayNotWriteIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    for (const char* kind : kSaves) {
      QTest::addRow("%s, own file marked read-only", kind) << kind << "own 0444" << kReadOnly;
      QTest::addRow("%s, another user's file", kind) << kind << "other 0644" << kNoRights;
      QTest::addRow("%s, read-only mark, administrator", kind) << kind << "admin 0444" << kReadOnly;
    }
  }
  void fileTheUserMayNotWriteIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const bool administrator = file.startsWith(QStringLiteral("admin"));
    const bool other = file.startsWith(QStringLiteral("other"));
    if (!TestSupport::RunAsSuperuser() && (administrator || other))
      QSKIP("only the superuser makes another user's file or saves as the administrator");
    const Save save = SaveOf(kind);
    const QString path = PathIn(save.name);
    const QByteArray old = Pattern(5000, 7);
    WriteAll(path, old);
    if (!other) GiveToOrdinaryUser(path);
    SetMode(path, file.endsWith(QStringLiteral("0444")) ? 0444 : 0644);
    const struct stat before = Stat(path);
    const QStringList files = Files(TestSupport::Dir());

    QString error;
    bool saved = true;
    {
      std::optional<AsOrdinaryUser> user;
      if (!administrator) user.emplace();
      saved = save.run(TestSupport::Dir(), &error);
    }
    QVERIFY(!saved);
    QCOMPARE(error, reason);
    QCOMPARE(ReadAll(path), old);
    const struct stat after = Stat(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(Files(TestSupport::Dir()), files);
  }

  // A save follows links as the system does, each link's text taken from the
  // real folder that holds it: it writes the file a load of the same name
  // reads, and an unrelated file of that name elsewhere stays as it was.
  void linksAreFollowedAsTheSystemFollowsThem_data() {
    QTest::addColumn<QString>("saved");    // the name the save is given
    QTest::addColumn<QString>("written");  // the file that must get the bytes
    QTest::newRow("link through a linked folder") << "a/l.k40"
                                                  << "real/x.k40";
    QTest::newRow("link to that link") << "chain.k40"
                                       << "real/x.k40";
    QTest::newRow("absolute link") << "abs.k40"
                                   << "real/x.k40";
    QTest::newRow("dangling link through a linked folder") << "a/n.k40"
                                                           << "real/new.k40";
    QTest::newRow("plain name in a linked folder") << "a/plain.k40"
                                                   << "real/sub/plain.k40";
  }
  void linksAreFollowedAsTheSystemFollowsThem() {
    QFETCH(QString, saved);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(PathIn(QStringLiteral("real/sub"))));
    WriteAll(PathIn(QStringLiteral("real/x.k40")), "old");
    WriteAll(PathIn(QStringLiteral("real/sub/plain.k40")), "old");
    WriteAll(PathIn(QStringLiteral("x.k40")), "unrelated");
    QVERIFY(QFile::link(QStringLiteral("../x.k40"), PathIn(QStringLiteral("real/sub/l.k40"))));
    QVERIFY(QFile::link(QStringLiteral("../new.k40"), PathIn(QStringLiteral("real/sub/n.k40"))));
    QVERIFY(QFile::link(QStringLiteral("real/sub"), PathIn(QStringLiteral("a"))));
    QVERIFY(QFile::link(QStringLiteral("a/l.k40"), PathIn(QStringLiteral("chain.k40"))));
    QVERIFY(QFile::link(PathIn(QStringLiteral("real/x.k40")), PathIn(QStringLiteral("abs.k40"))));

    QString error;
    QVERIFY2(WriteRegularFile(PathIn(saved), "new", &error), qPrintable(error));
    QCOMPARE(ReadAll(PathIn(written)), QByteArray("new"));
    QByteArray loaded;
    QVERIFY(ReadRegularFile(PathIn(saved), 100, &loaded, &error));
    QCOMPARE(loaded, QByteArray("new"));
    // Nothing else changed: the links are links, the other files as they were.
    QCOMPARE(ReadAll(PathIn(QStringLiteral("x.k40"))), QByteArray("unrelated"));
    QVERIFY(!QFileInfo::exists(PathIn(QStringLiteral("new.k40"))));
    for (const char* link : {"real/sub/l.k40", "real/sub/n.k40", "a", "chain.k40", "abs.k40"})
      QVERIFY(QFileInfo(PathIn(QString::fromLatin1(link))).isSymLink());
    for (const char* file : {"real/x.k40", "real/sub/plain.k40"}) {
      if (PathIn(QString::fromLatin1(file)) != PathIn(written))
        QCOMPARE(ReadAll(PathIn(QString::fromLatin1(file))), QByteArray("old"));
    }
  }

  // A save keeps the file what it was: where a new file would differ (another
  // name, owner or group, a folder the user may not change) it is written in
  // place, and every name, the owner, the group and the mode stay.
  void fileStaysWhatItWas_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    for (const char* kind : {"configuration", "numbers list", "firmware", "update"}) {
      QTest::addRow("%s, hard link", kind) << kind << "hard link";
      QTest::addRow("%s, writable file in a read-only folder", kind) << kind << "read-only folder";
      QTest::addRow("%s, another user's file in a shared folder", kind) << kind << "shared folder";
      QTest::addRow("%s, administrator saves a user's file", kind) << kind << "administrator";
      QTest::addRow("%s, file of another group", kind) << kind << "other group";
    }
  }
  void fileStaysWhatItWas() {
    QFETCH(QString, kind);
    QFETCH(QString, file);
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser makes files of other users and groups");
    const Save save = SaveOf(kind);
    const QString dir = PathIn(QStringLiteral("dir"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + u'/' + save.name;
    WriteAll(path, Pattern(40, 3));  // shorter than any save: it grows
    bool administrator = false;
    if (file == QStringLiteral("hard link")) {
      GiveToOrdinaryUser(dir);
      GiveToOrdinaryUser(path);
      QCOMPARE(::link(QFile::encodeName(path).constData(),
                      QFile::encodeName(PathIn(QStringLiteral("other"))).constData()),
               0);
      SetMode(path, 0640);
    } else if (file == QStringLiteral("read-only folder")) {
      GiveToOrdinaryUser(dir);
      GiveToOrdinaryUser(path);
      SetMode(path, 0600);
      SetMode(dir, 0555);
    } else if (file == QStringLiteral("shared folder")) {
      SetMode(dir, 01777);  // the superuser's, sticky
      SetMode(path, 0666);  // the superuser's, writable by all
    } else if (file == QStringLiteral("administrator")) {
      GiveToOrdinaryUser(dir);
      GiveToOrdinaryUser(path);
      SetMode(path, 0640);
      administrator = true;
    } else {
      GiveToOrdinaryUser(dir);
      Own(path, TestSupport::OrdinaryUid(), 0);
      SetMode(path, 0660);
    }
    const struct stat before = Stat(path);
    const QStringList files = Files(dir);

    QString error;
    bool saved = false;
    {
      std::optional<AsOrdinaryUser> user;
      if (!administrator) user.emplace();
      saved = save.run(dir, &error);
    }
    SetMode(dir, 0755);
    QVERIFY2(saved, qPrintable(error));
    const struct stat after = Stat(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(after.st_size > 40);
    QVERIFY(ReadAll(path) != Pattern(40, 3));
    if (file == QStringLiteral("hard link"))
      QCOMPARE(ReadAll(PathIn(QStringLiteral("other"))), ReadAll(path));
    QCOMPARE(Files(dir), files);
  }

  // Written in place, the file grows only when the growth fits on the disk;
  // a write that fails all the same puts the old bytes back.
  void inPlaceSaveThatCannotFinish_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qsizetype>("oldSize");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<qsizetype>("failAfter");
    QTest::newRow("no room to grow") << "configuration" << qsizetype(100) << qint64(0) << qsizetype(-1);
    QTest::newRow("room for less than the growth")
        << "firmware" << qsizetype(1000) << qint64(8192) << qsizetype(-1);
    QTest::newRow("write fails at the start")
        << "configuration" << qsizetype(40000) << qint64(-1) << qsizetype(0);
    QTest::newRow("write fails halfway")
        << "configuration" << qsizetype(40000) << qint64(-1) << qsizetype(20000);
    QTest::newRow("write fails beyond the old end")
        << "firmware" << qsizetype(30000) << qint64(-1) << qsizetype(40000);
  }
  void inPlaceSaveThatCannotFinish() {
    QFETCH(QString, kind);
    QFETCH(qsizetype, oldSize);
    QFETCH(qint64, freeBytes);
    QFETCH(qsizetype, failAfter);
    const Save save = SaveOf(kind);
    const QString path = PathIn(save.name);
    const QByteArray old = Pattern(oldSize, 11);
    WriteAll(path, old);
    // A second name: the file is written in place.
    QCOMPARE(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(PathIn(QStringLiteral("other"))).constData()),
             0);
    const QStringList files = Files(TestSupport::Dir());
    FileTestHooks::freeBytes = freeBytes;
    FileTestHooks::failWriteAfter = failAfter;
    QString error;
    QVERIFY(!save.run(TestSupport::Dir(), &error));
    if (freeBytes >= 0) QCOMPARE(error, kDiskFull);
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(Stat(path).st_nlink, nlink_t{2});
    QCOMPARE(Files(TestSupport::Dir()), files);
  }

  // The temporary name fits wherever the file's own name fits: a name of
  // 250 bytes of Polish letters saves, new and over an earlier file.
  void longNameSaves() {
    const QString name = QString(123, QChar(0x0105)) + QStringLiteral(".k40");  // 250 bytes
    QCOMPARE(QFile::encodeName(name).size(), 250);
    const QString path = PathIn(name);
    for (int round = 0; round < 2; ++round) {
      ConfigImage[0] = static_cast<std::uint8_t>(round);
      QString error;
      QVERIFY2(SaveImageFile(path, ConfigFileLimit, &error), qPrintable(error));
      QCOMPARE(static_cast<std::uint8_t>(ReadAll(path).at(0)), static_cast<std::uint8_t>(round));
    }
    QCOMPARE(Files(TestSupport::Dir()), QStringList{name});
  }

  void temporaryNameIsCutByBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "a.k40";
    QTest::newRow("ASCII, 255 bytes") << QString(255, QLatin1Char('a'));
    QTest::newRow("two-byte letters") << QString(127, QChar(0x0142));
    QTest::newRow("three-byte letters") << QString(85, QChar(0x20AC));
    QTest::newRow("one byte, then two-byte letters") << QStringLiteral("x") + QString(127, QChar(0x017C));
  }
  void temporaryNameIsCutByBytes() {
    QFETCH(QString, name);
    const QByteArray bytes = QFile::encodeName(name);
    const QByteArray temp = TemporaryFileName(bytes, 0x1234abcd);
    QVERIFY(temp.size() <= 255);
    QVERIFY(temp.startsWith('.'));
    QVERIFY(temp.endsWith(".1234abcd"));
    const QByteArray kept = temp.mid(1, temp.size() - 10);
    QVERIFY(bytes.startsWith(kept));
    QVERIFY(kept.size() >= std::min<qsizetype>(bytes.size(), TemporaryNameKeeps - 3));
    // Whole characters only.
    QCOMPARE(QFile::encodeName(QFile::decodeName(kept)), kept);
    QVERIFY(!QFile::decodeName(kept).contains(QChar::ReplacementCharacter));
  }

  // A save killed halfway leaves no file behind, and any earlier file as it
  // was.
  void killedSaveLeavesNothing_data() {
    QTest::addColumn<bool>("earlier");
    QTest::newRow("over an earlier file") << true;
    QTest::newRow("new file") << false;
  }
  void killedSaveLeavesNothing() {
    QFETCH(bool, earlier);
    const QString path = PathIn(QStringLiteral("a.k40"));
    const QByteArray old = Pattern(ConfigFileLimit, 5);
    if (earlier) WriteAll(path, old);
    const QStringList files = Files(TestSupport::Dir());
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      FileTestHooks::afterWrite = [](qsizetype written) {
        if (written >= 16384) ::raise(SIGKILL);
      };
      SaveImageFile(path, ConfigFileLimit, nullptr);
      ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
    QCOMPARE(Files(TestSupport::Dir()), files);
    if (earlier) QCOMPARE(ReadAll(path), old);
  }
};

QTEST_GUILESS_MAIN(TestFileSaves)
#include "tst_filesaves.moc"
