// The main window's file commands when the file system says no, or a file to
// load holds nothing: every refused load or save is reported in a message naming the file, and nothing of the
// image, the record count or the status line changes.

#include "dode50v.h"
#include "files.h"
#include "globals.h"
#include "testsupport.h"
#include "userprompt.h"

#include <QDir>
#include <QtTest>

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

  // A numbers list that cannot be read is reported at start and the start goes
  // on; the close then cannot save it either, says so, and leaves it.
  void numbersListThatIsAFolder() {
    const QString folder = Folder(NumbersListFileName);
    {
      DODE50V w(QStringList{kProg});
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QVERIFY(UserPrompt::ShownMessages()[0].text.startsWith(
          QStringLiteral("Nie można odczytać wykazu numerów")));
      QCOMPARE(w.NapisekText(), QStringLiteral("Brak rozmów"));
    }
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);
    QVERIFY(
        UserPrompt::ShownMessages()[1].text.startsWith(QStringLiteral("Nie można zapisać wykazu numerów")));
    QVERIFY(FolderIntact(folder));
  }
};

QTEST_MAIN(TestFileMessages)
#include "tst_filemessages.moc"
