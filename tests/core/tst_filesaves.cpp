// A save keeps the file what it was and writes no other file: a file the
// user may not write is refused and left alone on every save; a save through
// links writes the file a load of the same name reads; a file with another
// name, owner or group, or in a folder the user may not change, is written in
// place and keeps all of these; a file replaced keeps its mode, access list
// and attributes; a save killed halfway, or cut short by a limit, leaves
// nothing behind, on sticks too. Where permissions matter the saves run as
// an ordinary user.

#include "configimage.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"
#include "savedfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using TestSupport::AsOrdinaryUser;
using TestSupport::GiveToOrdinaryUser;
using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::SaveKilledAt;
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

// An access list as the system stores it: the owner, one more user, the
// group, the mask and the others, each with its rights (0 to 7).
QByteArray AccessList(int owner, uid_t user, int userRights, int group, int mask, int others) {
  QByteArray list(4, '\0');
  qToLittleEndian<quint32>(2, list.data());
  const auto entry = [&list](quint16 tag, int rights, quint32 id) {
    char e[8];
    qToLittleEndian<quint16>(tag, e);
    qToLittleEndian<quint16>(static_cast<quint16>(rights), e + 2);
    qToLittleEndian<quint32>(id, e + 4);
    list.append(e, 8);
  };
  entry(0x01, owner, 0xFFFFFFFF);
  entry(0x02, userRights, user);
  entry(0x04, group, 0xFFFFFFFF);
  entry(0x10, mask, 0xFFFFFFFF);
  entry(0x20, others, 0xFFFFFFFF);
  return list;
}

// The extended attributes of a file with their values, name by name (empty
// when it has none).
QString Attributes(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  char names[4096];
  const ssize_t n = ::listxattr(file.constData(), names, sizeof names);
  if (n < 0) return QStringLiteral("(none)");
  QStringList out;
  for (const QByteArray& name : QByteArray(names, n).split('\0')) {
    if (name.isEmpty()) continue;
    char value[4096];
    const ssize_t size = ::getxattr(file.constData(), name.constData(), value, sizeof value);
    out << QString::fromLatin1(name) + u'=' +
               QString::fromLatin1(QByteArray(value, std::max<ssize_t>(size, 0)).toHex());
  }
  out.sort();
  return out.join(u' ');
}

// Runs a system tool; false when it could not run or failed.
bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
  if (out) *out = p.readAllStandardOutput().trimmed();
  return true;
}

bool SetAttribute(const QString& path, const char* name, const QByteArray& value) {
  return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                    static_cast<size_t>(value.size()), 0) == 0;
}

// A stick of 8 MiB made in an image in the test's folder and mounted
// through its driver, as an office mounts one; unmounted when it goes.
class Stick {
 public:
  Stick() = default;
  ~Stick() {
    if (m_mounted) Run(QStringLiteral("umount"), {m_folder});
    if (!m_device.isEmpty()) Run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
  }
  Stick(const Stick&) = delete;
  Stick& operator=(const Stick&) = delete;

  // Empty when mounted, else why the test is skipped.
  QString Mount(const QString& format, const QString& mount, const QString& options) {
    if (!TestSupport::RunAsSuperuser()) return QStringLiteral("only the superuser mounts a stick");
    if (QStandardPaths::findExecutable(format, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
            .isEmpty() &&
        QStandardPaths::findExecutable(format).isEmpty())
      return QStringLiteral("no tool to make the stick");
    const QString image = PathIn(QStringLiteral("stick.img"));
    m_folder = PathIn(QStringLiteral("stick"));
    if (!QDir().mkpath(m_folder)) return QStringLiteral("no folder to mount on");
    if (!QFile(image).open(QIODevice::WriteOnly) || !QFile::resize(image, 8 << 20))
      return QStringLiteral("no room for the stick's image");
    const QStringList formatArgs = format == QStringLiteral("mkfs.ntfs")
                                       ? QStringList{QStringLiteral("-F"), QStringLiteral("-q"), image}
                                       : QStringList{image};
    if (!Run(format, formatArgs)) return QStringLiteral("the stick could not be made");
    // The exFAT driver takes a device only.
    QString device = image;
    if (mount == QStringLiteral("mount.exfat-fuse")) {
      QByteArray loop;
      if (!Run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop))
        return QStringLiteral("no loop device");
      m_device = device = QString::fromLocal8Bit(loop);
    }
    if (!Run(mount, {QStringLiteral("-o"), options, device, m_folder}))
      return QStringLiteral("the stick could not be mounted");
    m_mounted = true;
    return {};
  }
  QString Folder() const { return m_folder; }

 private:
  QString m_folder;
  QString m_device;  // a loop device of its own
  bool m_mounted = false;
};

}  // namespace

class TestFileSaves : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;
  // Where the copies of files whose folder takes none are kept.
  QString UserCopies() const { return m_home.filePath(QStringLiteral("ZENKAR/VE40/kopie")); }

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
    for (int i = 0; i < ConfigImageSize; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 3 + 1);
    for (int i = 0; i < NumbersListSize; ++i) NumbersList[i] = static_cast<std::uint8_t>(i * 5 + 2);
    CallCount = 20;
    // The test's folder is the ordinary user's, as a user's own folder is.
    GiveToOrdinaryUser(TestSupport::Dir());
  }
  void cleanup() { SetInterruptedSaveQuestion(nullptr); }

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
    // The system follows at most 40 links on a path; so does the save.
    QTest::newRow("chain of 40 links") << "c1"
                                       << "real/x.k40";
    QTest::newRow("chain of 41 links refused") << "c0"
                                               << "";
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
    for (int i = 0; i < 40; ++i)
      QVERIFY(QFile::link(QStringLiteral("c%1").arg(i + 1), PathIn(QStringLiteral("c%1").arg(i))));
    QVERIFY(QFile::link(QStringLiteral("real/x.k40"), PathIn(QStringLiteral("c40"))));

    QString error;
    if (written.isEmpty()) {
      QVERIFY(!WriteRegularFile(PathIn(saved), "new", &error));
      QCOMPARE(error, QStringLiteral("Zapętlone dowiązania symboliczne"));
      QByteArray loaded;
      QVERIFY(!ReadRegularFile(PathIn(saved), 100, &loaded, &error));
      QCOMPARE(error, QStringLiteral("Zapętlone dowiązania symboliczne"));
      QCOMPARE(ReadAll(PathIn(QStringLiteral("real/x.k40"))), QByteArray("old"));
      return;
    }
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

  // A save keeps the file what it was: every name, the owner, the group, the
  // mode and what it is tagged with stay. Where a new file can be given all
  // of these (the superuser gives any owner and group) it replaces the old
  // one; where it cannot (another name, another user's or group's file, a
  // folder the user may not change, an attribute the user may not set) the
  // file is written in place, and nothing else is left in its folder.
  void fileStaysWhatItWas_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("longer");    // the old file is longer than the save
    QTest::addColumn<bool>("replaced");  // a new file takes its place
    for (const char* kind : {"configuration", "numbers list", "firmware", "update"}) {
      QTest::addRow("%s, hard link", kind) << kind << "hard link" << false << false;
      QTest::addRow("%s, writable file in a read-only folder", kind)
          << kind << "read-only folder" << false << false;
      QTest::addRow("%s, another user's file in a shared folder", kind)
          << kind << "shared folder" << false << false;
      QTest::addRow("%s, another user's file of the saver's group in a shared folder", kind)
          << kind << "shared folder, saver's group" << false << false;
      QTest::addRow("%s, administrator saves a user's file", kind)
          << kind << "administrator" << false << true;
      QTest::addRow("%s, administrator's own file of another group", kind)
          << kind << "administrator, other group" << false << true;
      QTest::addRow("%s, file of another group", kind) << kind << "other group" << false << false;
      QTest::addRow("%s, own file tagged by the system", kind)
          << kind << "security attribute" << false << false;
    }
    // The update writes its sections into the file and keeps the rest.
    for (const char* kind : {"configuration", "numbers list", "firmware"}) {
      QTest::addRow("%s, hard link longer than the save", kind) << kind << "hard link" << true << false;
      QTest::addRow("%s, administrator saves a longer file", kind) << kind << "administrator" << true << true;
    }
  }
  void fileStaysWhatItWas() {
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(bool, longer);
    QFETCH(bool, replaced);
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser makes files of other users and groups");
    const Save save = SaveOf(kind);
    const QString dir = PathIn(QStringLiteral("dir"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + u'/' + save.name;
    // What the same save writes as a new file (the update makes none).
    QString error;
    QByteArray expected;
    if (kind != QStringLiteral("update")) {
      const QString fresh = PathIn(QStringLiteral("fresh"));
      QVERIFY(QDir().mkpath(fresh));
      QVERIFY2(save.run(fresh, &error), qPrintable(error));
      expected = ReadAll(fresh + u'/' + save.name);
      QVERIFY(QDir(fresh).removeRecursively());
    }
    // Shorter than any save, so it grows; or longer, so its tail must go.
    const QByteArray old = longer ? Pattern(200000, 3) : Pattern(40, 3);
    WriteAll(path, old);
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
    } else if (file == QStringLiteral("shared folder, saver's group")) {
      SetMode(dir, 01777);
      Own(path, 0, TestSupport::OrdinaryGid());
      SetMode(path, 0664);  // the superuser's, writable by the saver's group
    } else if (file == QStringLiteral("administrator")) {
      GiveToOrdinaryUser(dir);
      GiveToOrdinaryUser(path);
      SetMode(path, 0640);
      administrator = true;
    } else if (file == QStringLiteral("administrator, other group")) {
      Own(path, 0, 1);  // the group "daemon"
      SetMode(path, 0660);
      administrator = true;
    } else if (file == QStringLiteral("security attribute")) {
      GiveToOrdinaryUser(dir);
      GiveToOrdinaryUser(path);
      SetMode(path, 0644);
      // The user may read it, only the superuser may set it.
      if (!SetAttribute(path, "security.ve40test", "biuro"))
        QSKIP("the test folder's disk keeps no such tags");
    } else {
      GiveToOrdinaryUser(dir);
      Own(path, TestSupport::OrdinaryUid(), 0);
      SetMode(path, 0660);
    }
    const struct stat before = Stat(path);
    const QString tags = Attributes(path);
    const QStringList files = Files(dir);

    bool saved = false;
    {
      std::optional<AsOrdinaryUser> user;
      if (!administrator) user.emplace();
      saved = save.run(dir, &error);
    }
    SetMode(dir, 0755);
    QVERIFY2(saved, qPrintable(error));
    const struct stat after = Stat(path);
    QCOMPARE(after.st_ino != before.st_ino, replaced);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(Attributes(path), tags);
    if (kind == QStringLiteral("update")) {
      QVERIFY(after.st_size > 40);
      QVERIFY(ReadAll(path) != old);
    } else {
      QCOMPARE(ReadAll(path), expected);
    }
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
    QTest::newRow("old file over 64 KiB, write fails halfway")
        << "firmware" << qsizetype(100000) << qint64(-1) << qsizetype(30000);
    QTest::newRow("old file over 64 KiB, write fails near the end")
        << "configuration" << qsizetype(70000) << qint64(-1) << qsizetype(32000);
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
  // Where files without a name cannot be made, the named one it leaves goes
  // with the next save of the same file.
  void killedSaveLeavesNothing_data() {
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<bool>("unnamed");
    QTest::newRow("over an earlier file") << true << true;
    QTest::newRow("new file") << false << true;
    QTest::newRow("named temporary, over an earlier file") << true << false;
    QTest::newRow("named temporary, new file") << false << false;
  }
  void killedSaveLeavesNothing() {
    QFETCH(bool, earlier);
    QFETCH(bool, unnamed);
    const QString path = PathIn(QStringLiteral("a.k40"));
    const QByteArray old = Pattern(ConfigFileLimit, 5);
    if (earlier) WriteAll(path, old);
    const QStringList files = Files(TestSupport::Dir());
    FileTestHooks::noUnnamedFiles = !unnamed;
    QVERIFY(SaveKilledAt(path, 16384, false));
    if (earlier) QCOMPARE(ReadAll(path), old);
    if (unnamed) {
      QCOMPARE(Files(TestSupport::Dir()), files);
    } else {
      QCOMPARE(Files(TestSupport::Dir()).size(), files.size() + 1);
      QString error;
      QVERIFY2(SaveImageFile(path, ConfigFileLimit, &error), qPrintable(error));
      QCOMPARE(Files(TestSupport::Dir()), QStringList{QStringLiteral("a.k40")});
    }
  }

  // A replacing save gives the new file what the old one carried: its mode
  // whatever the umask, the list of who else may use it (and no wider rights
  // for its group), its extended attributes; a list the folder hands every
  // new file is not added to a file that had none. A new file gets what the
  // umask leaves.
  void replacingSaveKeepsWhatTheFileCarries_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("own file 0664 under umask 022") << "0664";
    QTest::newRow("new file under umask 022") << "new";
    QTest::newRow("file shared by an access list") << "acl";
    QTest::newRow("file tagged with an attribute") << "attribute";
    QTest::newRow("file without a list in a folder that hands one out") << "folder list";
  }
  void replacingSaveKeepsWhatTheFileCarries() {
    QFETCH(QString, file);
    const QString path = PathIn(QStringLiteral("biuro.r40"));
    if (file != QStringLiteral("new")) {
      WriteAll(path, Pattern(500, 9));
      GiveToOrdinaryUser(path);
      SetMode(path, file == QStringLiteral("0664") ? 0664 : 0640);
    }
    if (file == QStringLiteral("acl") &&
        !SetAttribute(path, "system.posix_acl_access", AccessList(6, 1, 6, 4, 6, 0)))
      QSKIP("the test folder's disk keeps no access lists");
    if (file == QStringLiteral("attribute") && !SetAttribute(path, "user.comment", "biuro"))
      QSKIP("the test folder's disk keeps no attributes");
    if (file == QStringLiteral("folder list") &&
        !SetAttribute(TestSupport::Dir(), "system.posix_acl_default", AccessList(7, 1, 7, 5, 7, 5)))
      QSKIP("the test folder's disk keeps no access lists");
    const struct stat before = Stat(path);
    const QString carried = Attributes(path);
    const mode_t umask = ::umask(022);
    QString error;
    bool saved = false;
    {
      AsOrdinaryUser user;
      saved = SaveImageFile(path, CallFileLength(), &error, CallCount);
    }
    ::umask(umask);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(ReadAll(path).size(), CallFileLength());
    const struct stat after = Stat(path);
    QCOMPARE(after.st_mode & 07777, file == QStringLiteral("new") ? mode_t{0644} : before.st_mode & 07777);
    QCOMPARE(after.st_uid, TestSupport::OrdinaryUid());
    if (file != QStringLiteral("new")) QCOMPARE(Attributes(path), carried);
    QCOMPARE(Files(TestSupport::Dir()), QStringList{QStringLiteral("biuro.r40")});
  }

  // Where the file system will not change a file's mode (a stick mounted
  // through a driver in user space), the save goes on when the new file has
  // the mode already; otherwise it stops with the reason in Polish and
  // leaves the file as it was.
  void modeThatCannotBeSet_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");  // empty: saved
    QTest::newRow("not supported, mode as a new file gets it") << ENOSYS << 0644 << "";
    QTest::newRow("refused, mode as a new file gets it") << EPERM << 0644 << "";
    QTest::newRow("not supported, mode a new file does not get")
        << ENOSYS << 0664 << "System plików nie obsługuje tej operacji";
    QTest::newRow("not allowed, mode a new file does not get") << EPERM << 0666 << "Brak uprawnień";
  }
  void modeThatCannotBeSet() {
    QFETCH(int, refusal);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    const QString path = PathIn(QStringLiteral("A.K40"));
    const QByteArray old = Pattern(ConfigFileLimit, 13);
    WriteAll(path, old);
    SetMode(path, static_cast<mode_t>(mode));
    const mode_t umask = ::umask(022);
    FileTestHooks::chmodErrno = refusal;
    QString error;
    const bool saved = SaveImageFile(path, ConfigFileLimit, &error);
    ::umask(umask);
    QCOMPARE(saved, reason.isEmpty());
    QCOMPARE(error, reason);
    if (!saved) QCOMPARE(ReadAll(path), old);
    QCOMPARE(Stat(path).st_mode & 07777, static_cast<mode_t>(mode));
    QCOMPARE(Files(TestSupport::Dir()), QStringList{QStringLiteral("A.K40")});
  }

  // A replacing save that fails leaves the old file as it was and no other
  // file, with or without files that have no name; a refused rename is
  // reported, not taken for a save.
  void replacingSaveThatFails_data() {
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<QString>("fault");
    for (const bool unnamed : {true, false}) {
      const char* kind = unnamed ? "unnamed temporary" : "named temporary";
      QTest::addRow("%s, write fails halfway", kind) << unnamed << "write";
      QTest::addRow("%s, size limit", kind) << unnamed << "limit";
      QTest::addRow("%s, rename refused", kind) << unnamed << "rename";
    }
  }
  void replacingSaveThatFails() {
    QFETCH(bool, unnamed);
    QFETCH(QString, fault);
    const QString path = PathIn(QStringLiteral("a.k40"));
    const QByteArray old = Pattern(ConfigFileLimit, 17);
    WriteAll(path, old);
    const QStringList files = Files(TestSupport::Dir());
    FileTestHooks::noUnnamedFiles = !unnamed;
    QString error;
    bool saved = true;
    if (fault == QStringLiteral("write")) {
      FileTestHooks::failWriteAfter = 20000;
      saved = SaveImageFile(path, ConfigFileLimit, &error);
      QCOMPARE(error, QStringLiteral("Błąd odczytu lub zapisu na urządzeniu"));
    } else if (fault == QStringLiteral("limit")) {
      const TestSupport::FileSizeLimit limit(16384);
      saved = SaveImageFile(path, ConfigFileLimit, &error);
      QCOMPARE(error, QStringLiteral("Plik jest za duży"));
    } else {
      // Once the bytes are written, a folder stands under the name.
      FileTestHooks::afterWrite = [&path](qsizetype written) {
        if (written < ConfigFileLimit) return;
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/inside"));
      };
      saved = SaveImageFile(path, ConfigFileLimit, &error);
      QCOMPARE(error, QStringLiteral("To jest folder, nie plik"));
      QVERIFY(QFileInfo(path).isDir());
    }
    QVERIFY(!saved);
    if (fault != QStringLiteral("rename")) QCOMPARE(ReadAll(path), old);
    QCOMPARE(Files(TestSupport::Dir()), files);
  }

  // A save written in place and killed between its writes leaves the file
  // half new, half old, and a whole copy of the old bytes. The next load or
  // save of the file finds it and asks: "put back" gives the old file again,
  // "keep" leaves the file as it stands; either way the copy goes. A save
  // killed once the new bytes were all written leaves the new file, and its
  // copy goes without a question. Nothing else stays behind.
  void killedInPlaceSaveIsRecoverable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qsizetype>("killAt");
    QTest::addColumn<QString>("next");
    const QStringList files{"hard link", "other group", "security attribute", "read-only folder"};
    for (const QString& file : files) {
      const QByteArray f = file.toUtf8();
      QTest::addRow("%s, load puts back", f.constData()) << file << qsizetype(16384) << "load, put back";
      QTest::addRow("%s, load keeps", f.constData()) << file << qsizetype(16384) << "load, keep";
      QTest::addRow("%s, save puts back", f.constData()) << file << qsizetype(16384) << "save, put back";
      QTest::addRow("%s, save goes on", f.constData()) << file << qsizetype(16384) << "save, keep";
    }
    QTest::newRow("hard link, load without a question")
        << "hard link" << qsizetype(16384) << "load, no question";
    QTest::newRow("hard link, killed after the last write")
        << "hard link" << ConfigFileLimit << "load, put back";
  }
  void killedInPlaceSaveIsRecoverable() {
    QFETCH(QString, file);
    QFETCH(qsizetype, killAt);
    QFETCH(QString, next);
    if (file != QStringLiteral("hard link") && !TestSupport::RunAsSuperuser())
      QSKIP("only the superuser makes files of other groups and tags them");
    const QString dir = PathIn(QStringLiteral("dir"));
    QVERIFY(QDir().mkpath(dir));
    GiveToOrdinaryUser(dir);
    const QString path = dir + QStringLiteral("/f.k40");
    const QByteArray old = Pattern(ConfigFileLimit, 23);
    WriteAll(path, old);
    GiveToOrdinaryUser(path);
    SetMode(path, 0640);
    if (file == QStringLiteral("hard link")) {
      QCOMPARE(::link(QFile::encodeName(path).constData(),
                      QFile::encodeName(dir + QStringLiteral("/g.k40")).constData()),
               0);
    } else if (file == QStringLiteral("other group")) {
      Own(path, TestSupport::OrdinaryUid(), 0);
      SetMode(path, 0660);
    } else if (file == QStringLiteral("security attribute")) {
      if (!SetAttribute(path, "security.ve40test", "biuro"))
        QSKIP("the test folder's disk keeps no such tags");
    } else {
      SetMode(dir, 0555);
    }
    const auto restoreDir = qScopeGuard([&] { SetMode(dir, 0755); });
    const QStringList files = Files(dir);
    const struct stat before = Stat(path);
    std::fill_n(ConfigImage.begin(), ConfigFileLimit, std::uint8_t{0x5A});
    std::vector<std::uint8_t> coded(ConfigFileLimit, 0x5A);
    OffsetXor(coded.data(), ConfigFileLimit);
    const QByteArray fresh(reinterpret_cast<const char*>(coded.data()), ConfigFileLimit);

    QVERIFY(SaveKilledAt(path, killAt));
    const QByteArray left = ReadAll(path);
    if (killAt < ConfigFileLimit)
      QCOMPARE(left, fresh.left(killAt) + old.mid(killAt));
    else
      QCOMPARE(left, fresh);
    QCOMPARE(Stat(path).st_ino, before.st_ino);
    // The copy is kept beside the file, or in the user's folder where the
    // file's folder takes none.
    const bool beside = file != QStringLiteral("read-only folder");
    QCOMPARE(Files(dir).size(), files.size() + (beside ? 1 : 0));
    QCOMPARE(QDir(UserCopies()).entryList(QDir::Files | QDir::Hidden).size(), beside ? 0 : 1);

    QList<InterruptedSave> asked;
    const bool putBack = next.endsWith(QStringLiteral("put back"));
    if (!next.endsWith(QStringLiteral("no question")))
      SetInterruptedSaveQuestion([&asked, putBack](const InterruptedSave& found) {
        asked.append(found);
        return putBack;
      });
    const auto noQuestion = qScopeGuard([] { SetInterruptedSaveQuestion(nullptr); });
    QString error;
    bool done = false;
    std::fill_n(ConfigImage.begin(), ConfigFileLimit, std::uint8_t{0x33});
    {
      AsOrdinaryUser user;
      if (next.startsWith(QStringLiteral("load")))
        done = LoadImageFile(path, ConfigFileLimit, &error);
      else
        done = SaveImageFile(path, ConfigFileLimit, &error);
    }
    const bool saving = next.startsWith(QStringLiteral("save"));
    if (killAt >= ConfigFileLimit || next.endsWith(QStringLiteral("no question"))) {
      QVERIFY(asked.isEmpty());
    } else {
      QCOMPARE(asked.size(), 1);
      QCOMPARE(asked[0].file, path);
      QCOMPARE(asked[0].saving, saving);
      QVERIFY(asked[0].began > 0);
    }
    if (next == QStringLiteral("load, no question")) {
      QVERIFY2(done, qPrintable(error));
      QCOMPARE(ReadAll(path), left);
      QCOMPARE(Files(dir).size(), files.size() + 1);
      return;
    }
    QByteArray expected = left;
    if (killAt < ConfigFileLimit && putBack) expected = old;
    if (next == QStringLiteral("save, keep")) {
      std::vector<std::uint8_t> saved(ConfigFileLimit, 0x33);
      OffsetXor(saved.data(), ConfigFileLimit);
      expected = QByteArray(reinterpret_cast<const char*>(saved.data()), ConfigFileLimit);
    }
    if (next == QStringLiteral("save, put back")) {
      QVERIFY(!done);
      QCOMPARE(error,
               QStringLiteral("Przywrócono poprzednią treść pliku z kopii; nowych danych nie zapisano"));
    } else {
      QVERIFY2(done, qPrintable(error));
    }
    QCOMPARE(ReadAll(path), expected);
    if (next.startsWith(QStringLiteral("load"))) {
      std::vector<std::uint8_t> loaded(ConfigImage.begin(), ConfigImage.begin() + ConfigFileLimit);
      OffsetXor(loaded.data(), ConfigFileLimit);
      QCOMPARE(QByteArray(reinterpret_cast<const char*>(loaded.data()), ConfigFileLimit), expected);
    }
    const struct stat after = Stat(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(Files(dir), files);
    QVERIFY(QDir(UserCopies()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  // Two copies of the program save a file with a second name at the same
  // moment: they take turns through the file's lock, and the file ends
  // whole, the later save's. A copy that waits longer than it will gives up,
  // says why, and leaves the file to the other.
  void inPlaceSavesTakeTurns_data() {
    QTest::addColumn<bool>("givesUp");
    QTest::newRow("second waits its turn") << false;
    QTest::newRow("second gives up") << true;
  }
  void inPlaceSavesTakeTurns() {
    QFETCH(bool, givesUp);
    const QString path = PathIn(QStringLiteral("f.k40"));
    WriteAll(path, Pattern(ConfigFileLimit, 29));
    QCOMPARE(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(PathIn(QStringLiteral("g.k40"))).constData()),
             0);
    const auto bytesOf = [](std::uint8_t fill) {
      std::vector<std::uint8_t> b(ConfigFileLimit, fill);
      OffsetXor(b.data(), ConfigFileLimit);
      return QByteArray(reinterpret_cast<const char*>(b.data()), ConfigFileLimit);
    };
    int stopped[2];
    int go[2];
    QCOMPARE(::pipe(stopped), 0);
    QCOMPARE(::pipe(go), 0);
    // The first copy stops halfway, holding the file, until it is told to go on.
    const pid_t first = ::fork();
    QVERIFY(first >= 0);
    if (first == 0) {
      std::fill_n(ConfigImage.begin(), ConfigFileLimit, std::uint8_t{0xA1});
      FileTestHooks::afterWrite = [&](qsizetype written) {
        if (written != 16384) return;
        (void)!::write(stopped[1], "s", 1);
        char c;
        (void)!::read(go[0], &c, 1);
      };
      ::_exit(SaveImageFile(path, ConfigFileLimit, nullptr) ? 0 : 1);
    }
    pid_t second = -1;
    // Whatever fails, no copy is left waiting.
    const auto reap = qScopeGuard([&] {
      for (const pid_t child : {first, second}) {
        if (child > 0 && ::waitpid(child, nullptr, WNOHANG) == 0) {
          ::kill(child, SIGKILL);
          ::waitpid(child, nullptr, 0);
        }
      }
      for (int fd : {stopped[0], stopped[1], go[0], go[1]}) ::close(fd);
    });
    char c;
    QCOMPARE(::read(stopped[0], &c, 1), ssize_t(1));
    int result[2];
    QCOMPARE(::pipe(result), 0);
    second = ::fork();
    QVERIFY(second >= 0);
    if (second == 0) {
      std::fill_n(ConfigImage.begin(), ConfigFileLimit, std::uint8_t{0xB2});
      if (givesUp) FileTestHooks::lockWaitMs = 100;
      QString error;
      const bool saved = SaveImageFile(PathIn(QStringLiteral("g.k40")), ConfigFileLimit, &error);
      const QByteArray said = error.toUtf8();
      (void)!::write(result[1], said.constData(), static_cast<size_t>(said.size()));
      ::_exit(saved ? 0 : 1);
    }
    ::close(result[1]);
    int status = 0;
    if (givesUp) {
      QCOMPARE(::waitpid(second, &status, 0), second);
      QVERIFY(WIFEXITED(status));
      QCOMPARE(WEXITSTATUS(status), 1);
    } else {
      // However long it is given, the second cannot finish while the first
      // holds the file.
      ::usleep(200000);
      QCOMPARE(::waitpid(second, &status, WNOHANG), 0);
    }
    QCOMPARE(::write(go[1], "g", 1), ssize_t(1));
    QCOMPARE(::waitpid(first, &status, 0), first);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    if (!givesUp) {
      QCOMPARE(::waitpid(second, &status, 0), second);
      QVERIFY(WIFEXITED(status));
      QCOMPARE(WEXITSTATUS(status), 0);
    }
    char said[512] = {};
    const ssize_t n = ::read(result[0], said, sizeof said - 1);
    QCOMPARE(QString::fromUtf8(said, std::max<ssize_t>(n, 0)),
             givesUp ? QStringLiteral("Ten plik zapisuje w tej chwili inna kopia programu") : QString());
    ::close(result[0]);
    QCOMPARE(ReadAll(path), bytesOf(givesUp ? 0xA1 : 0xB2));
    QCOMPARE(Stat(path).st_nlink, nlink_t{2});
    QCOMPARE(Files(TestSupport::Dir()), (QStringList{"f.k40", "g.k40"}));
  }

  // A file whose old bytes cannot be read is never written over in place:
  // the save is refused with the reason and the file stays as it was, under
  // a limit on file sizes too.
  void unreadableFileIsNotWrittenInPlace_data() {
    QTest::addColumn<bool>("limited");
    QTest::newRow("no limit") << false;
    QTest::newRow("under a size limit") << true;
  }
  void unreadableFileIsNotWrittenInPlace() {
    QFETCH(bool, limited);
    if (!TestSupport::RunAsSuperuser())
      QSKIP("only the superuser makes a file others may write but not read");
    const QString dir = PathIn(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(dir));  // the superuser's: the user may not make files there
    const QString path = dir + QStringLiteral("/f.k40");
    const QByteArray old = Pattern(ConfigFileLimit, 31);
    WriteAll(path, old);
    SetMode(path, 0622);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      IgnoreFileSizeSignal();
      AsOrdinaryUser user;
      if (limited) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16384;
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      QString error;
      const bool saved = SaveImageFile(path, ConfigFileLimit, &error);
      ::_exit(!saved && error == QStringLiteral("Pliku nie można odczytać, więc nie zostanie nadpisany") ? 0
                                                                                                         : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(Files(dir), QStringList{QStringLiteral("f.k40")});
    // A save that asks first (a printout) is refused before it prints.
    QString error;
    {
      AsOrdinaryUser user;
      QVERIFY(!SaveTargetAllowed(path, &error));
    }
    QCOMPARE(error, QStringLiteral("Pliku nie można odczytać, więc nie zostanie nadpisany"));
  }

  // A second save of the same file while the first's named new file waits
  // for its name does not take it for a leftover: both go through.
  void namedTemporaryHeldUntilItHasTheName() {
    const QString path = PathIn(QStringLiteral("a.k40"));
    WriteAll(path, Pattern(ConfigFileLimit, 37));
    FileTestHooks::noUnnamedFiles = true;
    QString second;
    bool secondSaved = false;
    bool once = false;
    FileTestHooks::beforeRename = [&] {
      if (std::exchange(once, true)) return;
      secondSaved = WriteRegularFile(path, QByteArray(100, 'b'), &second);
    };
    QString error;
    QVERIFY2(SaveImageFile(path, ConfigFileLimit, &error), qPrintable(error));
    QVERIFY2(secondSaved, qPrintable(second));
    QCOMPARE(ReadAll(path).size(), ConfigFileLimit);
    QCOMPARE(Files(TestSupport::Dir()), QStringList{QStringLiteral("a.k40")});
  }

  // Whether a disk keeps owners decides whether a leftover shown as another
  // user's can be the saver's own: the types of the disks whose mount makes
  // owners up against the others.
  void diskTypeDecidesWhoseLeftoversGo_data() {
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("removed");
    QTest::newRow("FAT") << 0x4d44u << true;
    QTest::newRow("exFAT") << 0x2011bab0u << true;
    QTest::newRow("NTFS") << 0x5346544eu << true;
    QTest::newRow("NTFS, newer driver") << 0x7366746eu << true;
    QTest::newRow("driver in user space") << 0x65735546u << true;
    QTest::newRow("ext4") << 0xef53u << false;
    QTest::newRow("tmpfs") << 0x01021994u << false;
    QTest::newRow("XFS") << 0x58465342u << false;
    QTest::newRow("Btrfs") << 0x9123683eu << false;
    QTest::newRow("NFS") << 0x6969u << false;
  }
  void diskTypeDecidesWhoseLeftoversGo() {
    QFETCH(quint32, type);
    QFETCH(bool, removed);
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser makes files of other users");
    const QString path = PathIn(QStringLiteral("a.k40"));
    WriteAll(path, Pattern(100, 3));
    GiveToOrdinaryUser(path);
    const QString leftover = PathIn(QStringLiteral(".a.k40.0badf00d"));
    WriteAll(leftover, Pattern(100, 5));  // the superuser's
    FileTestHooks::noUnnamedFiles = true;
    FileTestHooks::fileSystemType = type;
    QString error;
    {
      AsOrdinaryUser user;
      QVERIFY2(WriteRegularFile(path, "new", &error), qPrintable(error));
    }
    QCOMPARE(QFileInfo::exists(leftover), !removed);
    QCOMPARE(ReadAll(path), QByteArray("new"));
  }

  // Where files without a name cannot be made, a save killed halfway leaves
  // its named temporary file; the next save of the same file removes it. It
  // removes nothing it cannot tell is such a file: one a save still running
  // holds, one of another file, another user's (also one nobody may read),
  // a second name of another file. Where files without a name are made, no
  // save leaves one, and the folder is not looked through.
  void leftoversGoWithTheNextSave_data() {
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("of this file") << ".a.k40.0badf00d"
                                  << "own" << true;
    QTest::newRow("own, write-only") << ".a.k40.0badf00d"
                                     << "own 0200" << true;
    QTest::newRow("held by a save still running") << ".a.k40.0badf00d"
                                                  << "held" << false;
    QTest::newRow("of another file") << ".b.k40.0badf00d"
                                     << "own" << false;
    QTest::newRow("not a save's name") << ".a.k40.0badf00"
                                       << "own" << false;
    QTest::newRow("not a save's name, upper case") << ".a.k40.0BADF00D"
                                                   << "own" << false;
    QTest::newRow("another user's") << ".a.k40.12345678"
                                    << "other" << false;
    QTest::newRow("another user's, no rights") << ".a.k40.0000000f"
                                               << "other 0000" << false;
    QTest::newRow("second name of another file") << ".a.k40.0000000d"
                                                 << "second name" << false;
    QTest::newRow("own, where unnamed files are made") << ".a.k40.0badf00d"
                                                       << "own, unnamed" << false;
  }
  void leftoversGoWithTheNextSave() {
    QFETCH(QString, leftover);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    if (kind.startsWith(QStringLiteral("other")) && !TestSupport::RunAsSuperuser())
      QSKIP("only the superuser makes files of other users");
    // A folder every user may change, as an office shares one.
    SetMode(TestSupport::Dir(), 0777);
    const QString path = PathIn(QStringLiteral("a.k40"));
    WriteAll(path, Pattern(ConfigFileLimit, 5));
    GiveToOrdinaryUser(path);
    WriteAll(PathIn(leftover), Pattern(16384, 3));
    if (!kind.startsWith(QStringLiteral("other"))) GiveToOrdinaryUser(PathIn(leftover));
    if (kind.endsWith(QStringLiteral("0000"))) SetMode(PathIn(leftover), 0);
    if (kind.endsWith(QStringLiteral("0200"))) SetMode(PathIn(leftover), 0200);
    if (kind == QStringLiteral("second name"))
      QCOMPARE(::link(QFile::encodeName(PathIn(leftover)).constData(),
                      QFile::encodeName(PathIn(QStringLiteral("unrelated"))).constData()),
               0);
    QFile holder(PathIn(leftover));
    if (kind == QStringLiteral("held")) {
      QVERIFY(holder.open(QIODevice::ReadOnly));
      QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    }
    FileTestHooks::noUnnamedFiles = !kind.endsWith(QStringLiteral("unnamed"));
    const QStringList before = Files(TestSupport::Dir());
    QString error;
    {
      AsOrdinaryUser user;
      QVERIFY2(SaveImageFile(path, ConfigFileLimit, &error), qPrintable(error));
    }
    QCOMPARE(QFileInfo::exists(PathIn(leftover)), !removed);
    QStringList expected = before;
    if (removed) expected.removeOne(leftover);
    QCOMPARE(Files(TestSupport::Dir()), expected);
    if (kind == QStringLiteral("second name"))
      QCOMPARE(ReadAll(PathIn(QStringLiteral("unrelated"))), Pattern(16384, 3));
  }

  // A limit on the size of files (ulimit -f in the shell that starts the
  // program) fails the save with the reason and leaves the file as it was,
  // with the signal for it as the program leaves it: the save does not end
  // the program halfway.
  void saveUnderFileSizeLimit_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place, file with a second name") << true;
    QTest::newRow("replacing") << false;
  }
  void saveUnderFileSizeLimit() {
    QFETCH(bool, inPlace);
    const QString path = PathIn(QStringLiteral("c.k40"));
    const QByteArray old = Pattern(ConfigFileLimit, 19);
    WriteAll(path, old);
    if (inPlace)
      QCOMPARE(::link(QFile::encodeName(path).constData(),
                      QFile::encodeName(PathIn(QStringLiteral("other"))).constData()),
               0);
    const QStringList files = Files(TestSupport::Dir());
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_DFL);  // as the shell hands it over
      IgnoreFileSizeSignal();         // as the program's start leaves it
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 16384;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      QString error;
      const bool saved = SaveImageFile(path, ConfigFileLimit, &error);
      ::_exit(!saved && error == QStringLiteral("Plik jest za duży") ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status), "the save ended the program");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadAll(path), old);
    if (inPlace) QCOMPARE(ReadAll(PathIn(QStringLiteral("other"))), old);
    QCOMPARE(Files(TestSupport::Dir()), files);
  }

  // On a stick whose mount makes owners and modes up, mounted as an office
  // mounts it (through a driver in user space, with an owner given and no
  // group, or rights for all), every save of a file goes through: the disk's
  // refusal to change a mode stops none. A save killed halfway leaves the
  // old file whole, and the next save removes what it left.
  void savesOnAStick_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mount");
    QTest::addColumn<QString>("options");
    QTest::newRow("FAT, owner given") << "mkfs.vfat"
                                      << "fusefat"
                                      << "rw+,allow_other,uid=65534";
    QTest::newRow("exFAT, owner given, no group") << "mkfs.exfat"
                                                  << "mount.exfat-fuse"
                                                  << "allow_other,uid=65534";
    QTest::newRow("exFAT, rights for all") << "mkfs.exfat"
                                           << "mount.exfat-fuse"
                                           << "allow_other,umask=000";
    QTest::newRow("NTFS") << "mkfs.ntfs"
                          << "ntfs-3g"
                          << "allow_other";
  }
  void savesOnAStick() {
    QFETCH(QString, format);
    QFETCH(QString, mount);
    QFETCH(QString, options);
    Stick mounted;
    if (const QString skip = mounted.Mount(format, mount, options); !skip.isEmpty()) QSKIP(qPrintable(skip));
    const QString stick = mounted.Folder();
    const QString path = stick + QStringLiteral("/A.K40");
    const auto save = [&path](std::uint8_t fill, qsizetype killAt) {
      std::fill_n(ConfigImage.begin(), ConfigFileLimit, fill);
      const pid_t child = ::fork();
      if (child == 0) {
        AsOrdinaryUser user;
        if (killAt > 0)
          FileTestHooks::afterWrite = [killAt](qsizetype written) {
            if (written >= killAt) ::raise(SIGKILL);
          };
        QString error;
        const bool saved = SaveImageFile(path, ConfigFileLimit, &error);
        if (!saved) std::fprintf(stderr, "%s\n", qPrintable(error));
        ::_exit(saved ? 0 : 1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      return status;
    };
    const auto holds = [&path](std::uint8_t fill) {
      std::vector<std::uint8_t> bytes(ConfigFileLimit, fill);
      OffsetXor(bytes.data(), ConfigFileLimit);
      return ReadAll(path) == QByteArray(reinterpret_cast<const char*>(bytes.data()), ConfigFileLimit);
    };
    for (std::uint8_t round = 1; round <= 3; ++round) {
      QCOMPARE(save(round, 0), 0);
      QVERIFY(holds(round));
    }
    const int killed = save(9, 16384);
    QVERIFY(WIFSIGNALED(killed));
    QVERIFY(holds(3));
    QCOMPARE(save(4, 0), 0);
    QVERIFY(holds(4));
    QCOMPARE(Files(stick), QStringList{QStringLiteral("A.K40")});
  }

  // On a FAT or exFAT stick a save says plainly why the stick refused it: a
  // name with characters these disks do not take, and a stick with no room
  // left (which the FAT driver answers with "not permitted"). Nothing is
  // left behind.
  void stickRefusalsSayWhy_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mount");
    QTest::addColumn<QString>("options");
    QTest::newRow("FAT") << "mkfs.vfat"
                         << "fusefat"
                         << "rw+,allow_other,uid=65534";
    QTest::newRow("exFAT") << "mkfs.exfat"
                           << "mount.exfat-fuse"
                           << "allow_other,uid=65534";
  }
  void stickRefusalsSayWhy() {
    QFETCH(QString, format);
    QFETCH(QString, mount);
    QFETCH(QString, options);
    Stick mounted;
    if (const QString skip = mounted.Mount(format, mount, options); !skip.isEmpty()) QSKIP(qPrintable(skip));
    const QString stick = mounted.Folder();
    AsOrdinaryUser user;
    for (const char* name : {"a:b.k40", "a|b.k40", "a<b.k40", "a\\b.k40", "a?b.k40"}) {
      QString error;
      QVERIFY(!SaveImageFile(stick + u'/' + QString::fromLatin1(name), ConfigFileLimit, &error));
      QCOMPARE(error, QStringLiteral("Nazwa zawiera znaki, których nośnik nie przyjmuje"));
    }
    QVERIFY(Files(stick).isEmpty());
    // Filled up, by the user, as a stick fills.
    {
      QFile fill(stick + QStringLiteral("/fill"));
      QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const QByteArray block(4096, 'f');
      while (fill.write(block) == block.size()) {}
    }
    struct statvfs fs {};
    QCOMPARE(::statvfs(QFile::encodeName(stick).constData(), &fs), 0);
    if (fs.f_bavail != 0) QSKIP("the stick does not say it is full");
    QString error;
    QVERIFY(!SaveImageFile(stick + QStringLiteral("/A.K40"), ConfigFileLimit, &error));
    QCOMPARE(error, kDiskFull);
    QCOMPARE(Files(stick), QStringList{QStringLiteral("fill")});
  }

  // A stick whose folders the user may not change but whose files the user
  // may write: the save goes in place, the old bytes kept in the user's own
  // folder, and a save killed halfway is put back at the next load.
  void killedInPlaceSaveOnAStick() {
    Stick mounted;
    if (const QString skip = mounted.Mount(QStringLiteral("mkfs.exfat"), QStringLiteral("mount.exfat-fuse"),
                                           QStringLiteral("allow_other,dmask=022,fmask=000"));
        !skip.isEmpty())
      QSKIP(qPrintable(skip));
    const QString path = mounted.Folder() + QStringLiteral("/A.K40");
    const QByteArray old = Pattern(ConfigFileLimit, 41);
    WriteAll(path, old);
    QVERIFY(SaveKilledAt(path, 16384));
    QVERIFY(ReadAll(path) != old);
    QCOMPARE(QDir(UserCopies()).entryList(QDir::Files).size(), 1);
    int asked = 0;
    SetInterruptedSaveQuestion([&asked](const InterruptedSave&) { return ++asked > 0; });
    QString error;
    {
      AsOrdinaryUser user;
      QVERIFY2(LoadImageFile(path, ConfigFileLimit, &error), qPrintable(error));
    }
    QCOMPARE(asked, 1);
    QCOMPARE(ReadAll(path), old);
    QVERIFY(QDir(UserCopies()).entryList(QDir::Files).isEmpty());
    QCOMPARE(Files(mounted.Folder()), QStringList{QStringLiteral("A.K40")});
  }

  // A disk keeps blocks for the superuser: the superuser's in-place save may
  // grow the file into them, as the superuser's replacing save may; an
  // ordinary user's may not, and leaves the file as it was.
  void inPlaceSaveCountsWhatTheSaverMayUse_data() {
    QTest::addColumn<bool>("superuser");
    QTest::newRow("superuser") << true;
    QTest::newRow("ordinary user") << false;
  }
  void inPlaceSaveCountsWhatTheSaverMayUse() {
    QFETCH(bool, superuser);
    if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser mounts a disk");
    const QString image = PathIn(QStringLiteral("disk.img"));
    const QString disk = PathIn(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    QVERIFY(QFile(image).open(QIODevice::WriteOnly));
    QVERIFY(QFile::resize(image, 4 << 20));
    // A fifth of the disk kept for the superuser.
    if (!Run(QStringLiteral("mkfs.ext4"),
             {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"), QStringLiteral("20"), image}))
      QSKIP("the disk could not be made");
    if (!Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, disk}))
      QSKIP("the disk could not be mounted");
    const auto detach = qScopeGuard([&disk] { Run(QStringLiteral("umount"), {disk}); });
    SetMode(disk, 01777);
    const QString path = disk + QStringLiteral("/g.k40");
    const QByteArray old = Pattern(40, 3);
    WriteAll(path, old);
    GiveToOrdinaryUser(path);
    QCOMPARE(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(disk + QStringLiteral("/h.k40")).constData()),
             0);
    {
      // The ordinary user fills what is free to all.
      AsOrdinaryUser user;
      QFile fill(disk + QStringLiteral("/fill"));
      QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const QByteArray block(4096, 'f');
      while (fill.write(block) == block.size()) {}
    }
    struct statvfs fs {};
    QCOMPARE(::statvfs(QFile::encodeName(disk).constData(), &fs), 0);
    if (qint64(fs.f_bfree - fs.f_bavail) * qint64(fs.f_frsize) < 200000) QSKIP("no blocks kept");
    QString error;
    bool saved = false;
    {
      std::optional<AsOrdinaryUser> user;
      if (!superuser) user.emplace();
      saved = WriteRegularFile(path, Pattern(100000, 7), &error);
    }
    QCOMPARE(saved, superuser);
    QCOMPARE(ReadAll(disk + QStringLiteral("/h.k40")), superuser ? Pattern(100000, 7) : old);
    if (!superuser) QCOMPARE(error, kDiskFull);
    QCOMPARE(Stat(path).st_nlink, nlink_t{2});
  }
};

QTEST_GUILESS_MAIN(TestFileSaves)
#include "tst_filesaves.moc"
