// The main window's file commands when the file system says no, or a file to
// load holds nothing: every refused load or save is reported in a message naming the file, and nothing of the
// image, the record count or the status line changes. Files read at start and
// saved at close are never written over when they could not be read.

#include "callselection.h"
#include "dode50v.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"
#include "testsupport.h"
#include "userprompt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

using TestSupport::IsFifo;
using TestSupport::MakeFifo;
using TestSupport::PathIn;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {
const QString kProg = QStringLiteral("ve40");

// A folder where a file is expected, with a file inside that must survive.
QString Folder(const QString& name) {
  const QString path = PathIn(name);
  QDir().mkpath(path);
  WriteAll(path + QStringLiteral("/inside"), "kept");
  return path;
}

bool FolderIntact(const QString& path) {
  return QFileInfo(path).isDir() && ReadAll(path + QStringLiteral("/inside")) == "kept";
}

const QString kNotRegular = QStringLiteral("To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)");
const QString kLeftAsItWas =
    QStringLiteral("Plik nie dał się odczytać przy uruchomieniu programu, więc pozostawiono go bez zmian.");

}  // namespace

class TestFileMessages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  // A folder cannot be read; an empty file can, but holds nothing to load
  // and must not be named as loaded.
  void refusedLoadChangesNothing_data() {
    QTest::addColumn<bool>("calls");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("what");
    QTest::newRow("k40") << false << false << "Nie można odczytać pliku konfiguracji";
    QTest::newRow("r40") << true << false << "Nie można odczytać pliku rozmów";
    QTest::newRow("empty k40") << false << true << "Nie można odczytać pliku konfiguracji";
    QTest::newRow("empty r40") << true << true << "Nie można odczytać pliku rozmów";
  }
  void refusedLoadChangesNothing() {
    QFETCH(bool, calls);
    QFETCH(bool, empty);
    QFETCH(QString, what);
    DODE50V w(QStringList{kProg});
    // State worth keeping: a call file loaded before.
    CallCount = 2;
    ConfigImage[0x5FF0] = 2;
    ConfigImage[0x8010] = 0x77;
    UserPrompt::QueueFileName(PathIn(QStringLiteral("ok.r40")));
    w.zapiszR();
    UserPrompt::QueueFileName(PathIn(QStringLiteral("ok.r40")));
    w.ladujR();
    QCOMPARE(CallCount, 2);
    const QString status = w.NapisekText();
    const auto image = ConfigImage;
    UserPrompt::ClearScript();

    const QString name = calls ? QStringLiteral("dir.r40") : QStringLiteral("dir.k40");
    const QString target = empty ? PathIn(name) : Folder(name);
    if (empty) WriteAll(target, {});
    UserPrompt::QueueFileName(target);
    if (calls)
      w.ladujR();
    else
      w.FileOpenItemClick();
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);  // the chooser, then the error
    const UserPrompt::Shown& shown = UserPrompt::ShownMessages().constLast();
    QVERIFY2(shown.text.startsWith(what + u'\n' + target), qPrintable(shown.text));
    if (empty) QVERIFY2(shown.text.endsWith(QStringLiteral("Plik jest pusty.")), qPrintable(shown.text));
    QCOMPARE(CallCount, 2);
    QCOMPARE(w.NapisekText(), status);
    QVERIFY(ConfigImage == image);
    if (!empty) QVERIFY(FolderIntact(target));
  }

  void saveOntoFolderIsRefused_data() {
    QTest::addColumn<bool>("calls");
    QTest::addColumn<QString>("what");
    QTest::newRow("k40") << false << "Nie można zapisać pliku konfiguracji";
    QTest::newRow("r40") << true << "Nie można zapisać pliku rozmów";
  }
  void saveOntoFolderIsRefused() {
    QFETCH(bool, calls);
    QFETCH(QString, what);
    DODE50V w(QStringList{kProg});
    const auto image = ConfigImage;
    const QString folder = Folder(calls ? QStringLiteral("dir.r40") : QStringLiteral("dir.k40"));
    UserPrompt::QueueFileName(folder);
    if (calls)
      w.zapiszR();
    else
      w.FileSaveItemClick();
    const UserPrompt::Shown& shown = UserPrompt::ShownMessages().constLast();
    QVERIFY2(shown.text.startsWith(what + u'\n' + folder), qPrintable(shown.text));
    QVERIFY(ConfigImage == image);
    QVERIFY(FolderIntact(folder));
  }

  // A numbers list that cannot be read is reported at start, naming the
  // reason, and the start goes on; the close then leaves it as it was and
  // says so, whatever the list in memory holds by then.
  void unreadableNumbersListIsLeftAsItWas_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read fails") << "file"
                                << "Brak uprawnień";
    QTest::newRow("folder") << "folder"
                            << "To jest folder, nie plik";
    QTest::newRow("fifo") << "fifo" << kNotRegular;
    QTest::newRow("link to fifo") << "link" << kNotRegular;
    QTest::newRow("no read permission") << "unreadable"
                                        << "Brak uprawnień";
  }
  void unreadableNumbersListIsLeftAsItWas() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = PathIn(NumbersListFileName);
    QByteArray list(NumbersListFileSize, '\0');
    for (int i = 0; i < list.size(); ++i) list[i] = static_cast<char>(i * 7 + 1);
    if (kind == QStringLiteral("file")) {
      WriteAll(path, list);
      // Opens, then the read fails, as a file the program may write but not
      // read does (a test run as root reads anything).
      FileTestHooks::failReadPath = path;
      FileTestHooks::failReadErrno = EACCES;
    } else if (kind == QStringLiteral("unreadable")) {
      // The real thing, where permissions are not overridden.
      if (::geteuid() == 0) QSKIP("permissions do not stop this user from reading");
      WriteAll(path, list);
      QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (kind == QStringLiteral("folder")) {
      Folder(NumbersListFileName);
    } else if (kind == QStringLiteral("fifo")) {
      MakeFifo(path);
    } else {
      MakeFifo(PathIn(QStringLiteral("fifo")));
      QVERIFY(QFile::link(QStringLiteral("fifo"), path));
    }
    {
      DODE50V w(QStringList{kProg});
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QCOMPARE(UserPrompt::ShownMessages()[0].text,
               QStringLiteral("Nie można odczytać wykazu numerów\n%1\n\n%2").arg(path, reason));
      QCOMPARE(w.NapisekText(), QStringLiteral("Brak rozmów"));
      FileTestHooks::failReadPath.clear();
      NumbersList[0] = 0x55;  // an edit made in the meantime
    }
    if (kind == QStringLiteral("unreadable")) QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    if (kind == QStringLiteral("file") || kind == QStringLiteral("unreadable")) QCOMPARE(ReadAll(path), list);
    if (kind == QStringLiteral("folder")) QVERIFY(FolderIntact(path));
    if (kind == QStringLiteral("fifo")) QVERIFY(IsFifo(path));
    if (kind == QStringLiteral("link")) {
      QVERIFY(QFileInfo(path).isSymLink());
      QVERIFY(IsFifo(PathIn(QStringLiteral("fifo"))));
    }
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);
    QCOMPARE(UserPrompt::ShownMessages()[1].text,
             QStringLiteral("Nie zapisano wykazu numerów\n%1\n\n%2").arg(path, kLeftAsItWas));
  }

  // A numbers list the user may not write is not replaced at close: the
  // message names it in full and gives the reason.
  void readOnlyNumbersListIsLeftAtClose() {
    const QString path = PathIn(NumbersListFileName);
    const QByteArray list(NumbersListFileSize, 'w');
    WriteAll(path, list);
    TestSupport::GiveToOrdinaryUser(TestSupport::Dir());
    TestSupport::GiveToOrdinaryUser(path);
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    {
      std::optional<TestSupport::AsOrdinaryUser> user;
      DODE50V w(QStringList{kProg});
      QVERIFY(UserPrompt::ShownMessages().isEmpty());
      NumbersList[1] = 0x55;
      user.emplace();  // the window closes as the user
    }
    QCOMPARE(ReadAll(path), list);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t{0440});
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].text,
             QStringLiteral("Nie można zapisać wykazu numerów\n%1\n\nPlik jest tylko do odczytu").arg(path));
  }

  // A list that was read, or was not there, is saved at close.
  void readNumbersListIsSaved_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("read") << true;
    QTest::newRow("missing") << false;
  }
  void readNumbersListIsSaved() {
    QFETCH(bool, present);
    const QString path = PathIn(NumbersListFileName);
    if (present) WriteAll(path, QByteArray(10, 'a'));
    {
      DODE50V w(QStringList{kProg});
      QVERIFY(UserPrompt::ShownMessages().isEmpty());
      NumbersList[1] = 0x55;
    }
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QByteArray expected(NumbersListFileSize, '\0');
    if (present) expected.replace(0, 10, QByteArray(10, 'a'));
    expected[1] = 0x55;
    QCOMPARE(ReadAll(path), expected);
  }

  // Two copies of the program in one folder, each with its own list in
  // memory: copy A changes the list and closes, then copy B closes. B writes
  // only when its own list changed, and then, since the file is no longer
  // the one B read, only when the user says so ("Nie" is the default).
  void twoCopiesShareTheNumbersList_data() {
    QTest::addColumn<bool>("secondChanged");
    QTest::addColumn<int>("answer");  // QMessageBox::NoButton: none queued
    QTest::addColumn<bool>("secondWins");
    QTest::newRow("second changed nothing") << false << int(QMessageBox::NoButton) << false;
    QTest::newRow("both changed, default keeps the file") << true << int(QMessageBox::NoButton) << false;
    QTest::newRow("both changed, Nie") << true << int(QMessageBox::No) << false;
    QTest::newRow("both changed, Tak") << true << int(QMessageBox::Yes) << true;
  }
  void twoCopiesShareTheNumbersList() {
    QFETCH(bool, secondChanged);
    QFETCH(int, answer);
    QFETCH(bool, secondWins);
    const QString path = PathIn(NumbersListFileName);
    const QByteArray start(NumbersListFileSize, '\0');
    WriteAll(path, start);
    using List = decltype(NumbersList);

    auto a = std::make_unique<DODE50V>(QStringList{kProg});
    auto b = std::make_unique<DODE50V>(QStringList{kProg});
    const List listOfB = NumbersList;

    // A: "pomiń wybrane numery", 123456 in row 01.
    SetNumbersListNumber(0, QStringLiteral("123456"));
    const QByteArray savedByA = QByteArray("\x00\x00\x00\x12\x34\x56", 6) + start.mid(6);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize), savedByA);
    a.reset();
    QCOMPARE(ReadAll(path), savedByA);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());

    // B, with the list it holds itself.
    NumbersList = listOfB;
    if (secondChanged) SetNumbersListNumber(1, QStringLiteral("777"));
    const QByteArray listB(reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize);
    if (answer != QMessageBox::NoButton) UserPrompt::QueueButton(QMessageBox::StandardButton(answer));
    b.reset();
    QCOMPARE(ReadAll(path), secondWins ? listB : savedByA);
    if (secondChanged) {
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QCOMPARE(UserPrompt::ShownMessages()[0].caption, QStringLiteral("..UWAGA.."));
      QCOMPARE(UserPrompt::ShownMessages()[0].text, NumbersListConflictText(path));
      QVERIFY(UserPrompt::ShownMessages()[0].text.contains(path));
    } else {
      QVERIFY(UserPrompt::ShownMessages().isEmpty());
    }
  }

  // Two copies type the same number into row 01; the first closes and saves
  // the list. The second's list is then what the file holds: nothing to ask
  // about and nothing to write.
  void secondCopyWithTheSameListAsksNothing() {
    const QString path = PathIn(NumbersListFileName);
    const QByteArray start(NumbersListFileSize, '\0');
    WriteAll(path, start);
    using List = decltype(NumbersList);
    auto a = std::make_unique<DODE50V>(QStringList{kProg});
    auto b = std::make_unique<DODE50V>(QStringList{kProg});
    const List listOfB = NumbersList;
    SetNumbersListNumber(0, QStringLiteral("444444"));
    const QByteArray saved(reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize);
    a.reset();
    QCOMPARE(ReadAll(path), saved);
    // Written long ago, so that a new write shows.
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    NumbersList = listOfB;
    SetNumbersListNumber(0, QStringLiteral("444444"));
    b.reset();
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QCOMPARE(ReadAll(path), saved);
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
  }

  // A copy that changed nothing creates no list where there was none, and
  // one that changed its list writes it without asking while the file is
  // still the one it read.
  void unchangedListIsNotWritten_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("changed");
    QTest::newRow("none, unchanged") << false << false;
    QTest::newRow("none, changed") << false << true;
    QTest::newRow("short file, unchanged") << true << false;
    QTest::newRow("short file, changed") << true << true;
  }
  void unchangedListIsNotWritten() {
    QFETCH(bool, present);
    QFETCH(bool, changed);
    const QString path = PathIn(NumbersListFileName);
    const QByteArray before(10, 'a');
    if (present) WriteAll(path, before);
    {
      DODE50V w(QStringList{kProg});
      if (changed) NumbersList[20] = 0x20;
    }
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    if (!changed) {
      QCOMPARE(QFileInfo::exists(path), present);
      if (present) QCOMPARE(ReadAll(path), before);
      return;
    }
    QByteArray expected(NumbersListFileSize, '\0');
    if (present) expected.replace(0, 10, before);
    expected[20] = 0x20;
    QCOMPARE(ReadAll(path), expected);
  }

  // A start-up file that is a FIFO (or a folder) does not hold the start: it
  // is refused at once with a message naming it.
  void startupFileNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("k fifo") << "k" << true;
    QTest::newRow("r fifo") << "r" << true;
    QTest::newRow("k folder") << "k" << false;
    QTest::newRow("k no name") << "k" << false;
  }
  void startupFileNotARegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, fifo);
    QString path = PathIn(QStringLiteral("start.") + kind + QStringLiteral("40"));
    QString reason = kNotRegular;
    if (fifo) {
      MakeFifo(path);
    } else if (QTest::currentDataTag() == QByteArray("k no name")) {
      path.clear();
      reason = QStringLiteral("Nie podano nazwy pliku");
    } else {
      Folder(QStringLiteral("start.k40"));
      reason = QStringLiteral("To jest folder, nie plik");
    }
    DODE50V w(QStringList{kProg, QStringLiteral("4871"), kind, path});
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    const QString what = kind == QStringLiteral("k") ? QStringLiteral("Nie można odczytać pliku konfiguracji")
                                                     : QStringLiteral("Nie można odczytać pliku rozmów");
    QCOMPARE(UserPrompt::ShownMessages()[0].text, what + u'\n' + path + QStringLiteral("\n\n") + reason);
    QCOMPARE(w.NapisekText(), QStringLiteral("Brak rozmów"));
    QCOMPARE(AccessLevel, 4);
    if (fifo) QVERIFY(IsFifo(path));
  }

  // Settings that cannot be read are not read (a FIFO would hold the start)
  // and not written over at close; the user hears of both.
  void unreadableSettingsAreLeftAsTheyWere_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("read fails") << false;
    QTest::newRow("fifo") << true;
  }
  void unreadableSettingsAreLeftAsTheyWere() {
    QFETCH(bool, fifo);
    const QString path = TestSupport::SettingsFile();
    const QByteArray stored = "[General]\nVAT=7\nZEGAR=3\n";
    if (fifo) {
      MakeFifo(path);
    } else {
      WriteAll(path, stored);
      FileTestHooks::failReadPath = path;
      FileTestHooks::failReadErrno = EACCES;
    }
    {
      DODE50V w(QStringList{kProg});
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QCOMPARE(UserPrompt::ShownMessages()[0].text,
               QStringLiteral("Nie można odczytać ustawień\n") + path + QStringLiteral("\n\n") +
                   (fifo ? kNotRegular : QStringLiteral("Brak uprawnień")));
      QCOMPARE(VatPercent, 22);
      FileTestHooks::failReadPath.clear();
    }
    if (fifo)
      QVERIFY(IsFifo(path));
    else
      QCOMPARE(ReadAll(path), stored);
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);
    QCOMPARE(UserPrompt::ShownMessages()[1].text,
             QStringLiteral("Nie zapisano ustawień\n") + path + QStringLiteral("\n\n") + kLeftAsItWas);
  }

  // A damaged settings file falls back to the defaults and is written anew
  // at close without a false report.
  void damagedSettingsAreRewrittenQuietly() {
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(1);
    for (char& c : noise) c = static_cast<char>(gen.bounded(256));
    WriteAll(TestSupport::SettingsFile(), noise);
    {
      DODE50V w(QStringList{kProg});
      VatPercent = 8;
    }
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QVERIFY(ReadAll(TestSupport::SettingsFile()).contains("VAT=8"));
  }

  // A configuration saved in place (a file with a second name) and killed
  // halfway: the next load from the menu says the save was not finished,
  // names the file and the copy, and "Tak" (the default) loads the old
  // configuration whole, the file put back; "Nie" loads the file as it
  // stands. Either way the copy goes.
  void interruptedSaveIsOfferedAtTheNextLoad_data() {
    QTest::addColumn<bool>("putBack");
    QTest::newRow("Tak") << true;
    QTest::newRow("Nie") << false;
  }
  void interruptedSaveIsOfferedAtTheNextLoad() {
    QFETCH(bool, putBack);
    const QString path = PathIn(QStringLiteral("f.k40"));
    QByteArray old(ConfigFileLimit, '\0');
    for (int i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7 + 3);
    WriteAll(path, old);
    QCOMPARE(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(PathIn(QStringLiteral("g.k40"))).constData()),
             0);
    QVERIFY(TestSupport::SaveKilledAt(path, 16384, false, 0x44));
    const QByteArray mixed = ReadAll(path);
    QVERIFY(mixed != old);

    DODE50V w(QStringList{kProg});
    UserPrompt::ClearScript();
    UserPrompt::QueueFileName(path);
    UserPrompt::QueueButton(putBack ? QMessageBox::Yes : QMessageBox::No);
    w.FileOpenItemClick();
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);  // the chooser, then the question
    const QString asked = UserPrompt::ShownMessages().constLast().text;
    QVERIFY2(asked.startsWith(QStringLiteral("Zapis pliku:\n") + path + u'\n'), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("nie został dokończony")), qPrintable(asked));
    QVERIFY2(asked.contains(TestSupport::Dir() + QStringLiteral("/.f.k40.ve40-kopia")), qPrintable(asked));
    const QByteArray expected = putBack ? old : mixed;
    QCOMPARE(ReadAll(path), expected);
    for (int i = 0; i < ConfigFileLimit; ++i) {
      if (ConfigImage[i] != (static_cast<std::uint8_t>(expected[i]) ^ (i & 0xFF)))
        QFAIL(qPrintable(QStringLiteral("image byte %1").arg(i)));
    }
    QVERIFY(!QFileInfo::exists(TestSupport::Dir() + QStringLiteral("/.f.k40.ve40-kopia")));
  }
};

QTEST_MAIN(TestFileMessages)
#include "tst_filemessages.moc"
