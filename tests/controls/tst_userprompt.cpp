// The save chooser as the user types into it: a name is saved as typed or
// refused, never cut to a part of it.

#include "userprompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestUserPrompt : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { UserPrompt::SetScripted(true); }

  // Qt's chooser reads a double quote as the start of a list of quoted
  // names: "a\"b.k40" would be saved as "b.k40". Such a name is refused with
  // a message and the chooser stays open for another.
  void typedNameIsSavedAsTypedOrRefused_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("refusals");
    QTest::newRow("plain name") << QStringList{"plain.k40"} << "plain.k40" << 0;
    QTest::newRow("name with a quote, then a plain one") << QStringList{"a\"b.k40", "c.k40"} << "c.k40" << 1;
    QTest::newRow("name ending in a quote, then one without its suffix")
        << QStringList{"q.k40\"", "d"} << "d.k40" << 1;
  }
  void typedNameIsSavedAsTypedOrRefused() {
    QFETCH(QStringList, typed);
    QFETCH(QString, saved);
    QFETCH(int, refusals);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    UserPrompt::SetScripted(false);
    QStringList shown;
    // Plays the user: answers whichever window is up.
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown << box->text();
        box->done(QMessageBox::Ok);
      } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || typed.isEmpty()) {
          chooser->reject();
          return;
        }
        edit->setText(QDir(dir.path()).filePath(typed.takeFirst()));
        // Pressed after this tick returns, so that the next tick can answer
        // a message the key brings up.
        QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
      }
    });
    user.start();
    const QString name = UserPrompt::SaveFileName(
        nullptr, {QStringLiteral("Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"),
                  QStringLiteral("k40"), QStringLiteral("*.k40")});
    user.stop();
    QCOMPARE(name, QDir(dir.path()).filePath(saved));
    QCOMPARE(shown.size(), refusals);
    for (const QString& text : shown)
      QVERIFY2(text.startsWith(QStringLiteral("Nazwa pliku nie może")), qPrintable(text));
  }
};

QTEST_MAIN(TestUserPrompt)
#include "tst_userprompt.moc"
