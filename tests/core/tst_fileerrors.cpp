// Why a file could not be read or written, as the user reads it: in Polish,
// whatever the system's language, for the system's error numbers and for
// real paths that fail in each of the common ways. A folder, FIFO, device or
// socket under a file's name is refused at once and never written over.

#include "fileerrors.h"
#include "files.h"
#include "filesaves.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TestSupport::IsFifo;
using TestSupport::MakeFifo;
using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

const QString kFolder = QStringLiteral("To jest folder, nie plik");
const QString kNotRegular = QStringLiteral("To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)");

void Link(const QString& target, const QString& link) { QVERIFY(QFile::link(target, link)); }

}  // namespace

class TestFileErrors : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void reasonOfErrorNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ENOSPC") << ENOSPC << "Brak wolnego miejsca na urządzeniu";
    QTest::newRow("EDQUOT") << EDQUOT << "Brak wolnego miejsca na urządzeniu";
    QTest::newRow("EROFS") << EROFS << "Nośnik jest tylko do odczytu";
    QTest::newRow("EACCES") << EACCES << "Brak uprawnień";
    QTest::newRow("EPERM") << EPERM << "Brak uprawnień";
    QTest::newRow("ENOENT") << ENOENT << "Nie ma takiego pliku ani folderu";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Część ścieżki nie jest folderem";
    QTest::newRow("EISDIR") << EISDIR << "To jest folder, nie plik";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Za długa nazwa pliku";
    QTest::newRow("ELOOP") << ELOOP << "Zapętlone dowiązania symboliczne";
    QTest::newRow("EFBIG") << EFBIG << "Plik jest za duży";
    QTest::newRow("EMFILE") << EMFILE << "Za dużo otwartych plików";
    QTest::newRow("EIO") << EIO << "Błąd odczytu lub zapisu na urządzeniu";
    // What a stick mounted through a driver in user space answers.
    QTest::newRow("ENOSYS") << ENOSYS << "System plików nie obsługuje tej operacji";
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << "System plików nie obsługuje tej operacji";
    QTest::newRow("ENOTCONN") << ENOTCONN << "Nośnik został odłączony";
    QTest::newRow("EILSEQ") << EILSEQ << "Nazwa zawiera znaki, których nośnik nie przyjmuje";
    QTest::newRow("EXDEV") << EXDEV << "Pliki leżą na różnych nośnikach";
    QTest::newRow("none") << 0 << "Nieznany błąd";
  }
  void reasonOfErrorNumber() {
    QFETCH(int, number);
    QFETCH(QString, reason);
    QCOMPARE(FileErrorReason(number), reason);
    // The errno, when known, decides over Qt's kind of error.
    QCOMPARE(FileErrorReason(QFileDevice::OpenError, number), reason);
  }

  // A number without a text of its own still says something, in Polish,
  // with the number.
  void otherNumberGivesTheNumber() {
    QCOMPARE(FileErrorReason(EBADMSG), QStringLiteral("Błąd systemu nr %1").arg(EBADMSG));
  }

  void reasonOfQtErrorKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("permissions") << int(QFileDevice::PermissionsError) << "Brak uprawnień";
    QTest::newRow("resource") << int(QFileDevice::ResourceError) << "Brak wolnego miejsca na urządzeniu";
    QTest::newRow("write") << int(QFileDevice::WriteError) << "Błąd odczytu lub zapisu na urządzeniu";
    QTest::newRow("open") << int(QFileDevice::OpenError) << "Nieznany błąd";
  }
  void reasonOfQtErrorKind() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QCOMPARE(FileErrorReason(static_cast<QFileDevice::FileError>(kind), 0), reason);
  }

  // Real paths, each failing its own way, for a read and for a save; the
  // path (or what a link names) is left as it was.
  void realPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readReason");
    QTest::addColumn<QString>("saveReason");
    QTest::newRow("folder") << "dir" << kFolder << kFolder;
    QTest::newRow("missing folder") << "nodir/a.k40"
                                    << "Nie ma takiego pliku ani folderu"
                                    << "Nie ma takiego pliku ani folderu";
    QTest::newRow("file as folder") << "plain/a.k40"
                                    << "Część ścieżki nie jest folderem"
                                    << "Część ścieżki nie jest folderem";
    QTest::newRow("name too long") << QString(300, QLatin1Char('a')) << "Za długa nazwa pliku"
                                   << "Za długa nazwa pliku";
    QTest::newRow("no name") << ""
                             << "Nie podano nazwy pliku"
                             << "Nie podano nazwy pliku";
    QTest::newRow("link loop") << "loop"
                               << "Zapętlone dowiązania symboliczne"
                               << "Zapętlone dowiązania symboliczne";
    QTest::newRow("fifo") << "fifo" << kNotRegular << kNotRegular;
    QTest::newRow("link to fifo") << "tofifo" << kNotRegular << kNotRegular;
  }
  void realPaths() {
    QFETCH(QString, name);
    QFETCH(QString, readReason);
    QFETCH(QString, saveReason);
    QDir().mkpath(PathIn(QStringLiteral("dir")));
    WriteAll(PathIn(QStringLiteral("plain")), "kept");
    Link(QStringLiteral("loop"), PathIn(QStringLiteral("loop")));
    MakeFifo(PathIn(QStringLiteral("fifo")));
    Link(QStringLiteral("fifo"), PathIn(QStringLiteral("tofifo")));
    const QString path = name.isEmpty() ? QString() : PathIn(name);
    const QStringList before =
        QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    QByteArray bytes;
    QString error;
    QVERIFY(!ReadRegularFile(path, 100, &bytes, &error));
    QCOMPARE(error, readReason);
    error.clear();
    QVERIFY(!WriteRegularFile(path, QByteArray(10, 'x'), &error));
    QCOMPARE(error, saveReason);
    // The image loads and saves say the same.
    QVERIFY(!LoadImageFile(path, ConfigFileLimit, &error));
    QCOMPARE(error, readReason);
    QVERIFY(!SaveImageFile(path, ConfigFileLimit, &error));
    QCOMPARE(error, saveReason);

    QCOMPARE(QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    QVERIFY(IsFifo(PathIn(QStringLiteral("fifo"))));
    QCOMPARE(ReadAll(PathIn(QStringLiteral("plain"))), QByteArray("kept"));
    QVERIFY(QFileInfo(PathIn(QStringLiteral("tofifo"))).isSymLink());
  }

  // A device behind a link is neither read nor replaced; a link to a regular
  // file stays a link and its file gets the bytes.
  void linksOnSave() {
    Link(QStringLiteral("/dev/null"), PathIn(QStringLiteral("device")));
    QString error;
    QByteArray bytes;
    QVERIFY(!ReadRegularFile(PathIn(QStringLiteral("device")), 100, &bytes, &error));
    QCOMPARE(error, kNotRegular);

    WriteAll(PathIn(QStringLiteral("real.k40")), "old");
    Link(QStringLiteral("real.k40"), PathIn(QStringLiteral("link.k40")));
    QVERIFY(WriteRegularFile(PathIn(QStringLiteral("link.k40")), "new", &error));
    QVERIFY(QFileInfo(PathIn(QStringLiteral("link.k40"))).isSymLink());
    QCOMPARE(ReadAll(PathIn(QStringLiteral("real.k40"))), QByteArray("new"));
  }

  // A device node of the test's own (the null device), named directly or
  // through a link: a save refuses it and the node stays a node.
  void deviceNodeIsNotReplaced() {
    const QByteArray node = QFile::encodeName(PathIn(QStringLiteral("null")));
    if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      QSKIP("device nodes cannot be made here");
    Link(QStringLiteral("null"), PathIn(QStringLiteral("wykaz.num")));
    for (const QString& name : {QStringLiteral("null"), QStringLiteral("wykaz.num")}) {
      QString error;
      QVERIFY(!SaveNumbersList(PathIn(name), &error));
      QCOMPARE(error, kNotRegular);
      QVERIFY(!LoadNumbersList(PathIn(name), &error));
      QCOMPARE(error, kNotRegular);
    }
    struct stat st {};
    QCOMPARE(::lstat(node.constData(), &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
    QVERIFY(QFileInfo(PathIn(QStringLiteral("wykaz.num"))).isSymLink());
  }

  // The firmware build's input as a FIFO: refused at once, named, and the
  // output is not written.
  void firmwareInputNotAFile() {
    MakeFifo(PathIn(FirmwareInputName));
    QString error;
    QVERIFY(!BuildFirmware(TestSupport::Dir(), &error));
    QCOMPARE(error, QStringLiteral("krt41.bin: ") + kNotRegular);
    QVERIFY(!QFileInfo::exists(PathIn(FirmwareOutputName)));
  }

  // A file that exists keeps its permission bits through a save.
  void saveKeepsPermissions() {
    const QString path = PathIn(QStringLiteral("a.k40"));
    WriteAll(path, "old");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chmod(name.constData(), 0604), 0);
    QString error;
    QVERIFY(WriteRegularFile(path, "new", &error));
    struct stat st {};
    QCOMPARE(::stat(name.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t{0604});
    QCOMPARE(ReadAll(path), QByteArray("new"));
  }
};

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
