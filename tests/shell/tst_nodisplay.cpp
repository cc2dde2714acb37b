// Without a display the program says what to do and ends with an error,
// where Qt would abort.

#include "program.h"

#include <QProcess>
#include <QtTest>

// Checks DisplayAvailable against the three display variables and the arguments, then runs the
// built program with those variables removed.
class TestNoDisplay : public QObject {
  Q_OBJECT

  QByteArray m_saved[3];
  static constexpr const char* kNames[3] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

 private Q_SLOTS:
  void init() {
    for (int i = 0; i < 3; ++i) m_saved[i] = qgetenv(kNames[i]);
  }
  // Restores each variable after every row, so the runner's own display settings survive this
  // test.
  void cleanup() {
    for (int i = 0; i < 3; ++i) {
      if (m_saved[i].isNull())
        qunsetenv(kNames[i]);
      else
        qputenv(kNames[i], m_saved[i]);
    }
  }

  void displayAvailable_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("available");
    const QStringList none{QStringLiteral("ve40")};
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << none << false;
    // Ordinary program arguments alone do not count as a display.
    QTest::newRow("only arguments") << ""
                                    << ""
                                    << "" << QStringList{"ve40", "4871", "r", "a.r40"} << false;
    QTest::newRow("X") << ""
                       << ":0"
                       << "" << none << true;
    QTest::newRow("Wayland") << ""
                             << ""
                             << "wayland-0" << none << true;
    QTest::newRow("offscreen") << "offscreen"
                               << ""
                               << "" << none << true;
    QTest::newRow("-platform") << ""
                               << ""
                               << "" << QStringList{"ve40", "-platform", "offscreen"} << true;
    // Qt's own argument that names the display.
    QTest::newRow("-display") << ""
                              << ""
                              << "" << QStringList{"ve40", "-display", ":1"} << true;
    // The double-dash form is also recognised, even after other arguments.
    QTest::newRow("--display") << ""
                               << ""
                               << "" << QStringList{"ve40", "4871", "--display", ":1"} << true;
  }
  void displayAvailable() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QStringList, args);
    QFETCH(bool, available);
    const QString values[3] = {platform, display, wayland};
    for (int i = 0; i < 3; ++i) {
      // An empty column means the variable is unset, not set to an empty value.
      if (values[i].isEmpty())
        qunsetenv(kNames[i]);
      else
        qputenv(kNames[i], values[i].toLocal8Bit());
    }
    QCOMPARE(DisplayAvailable(args), available);
  }

  void programEndsWithAnError() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets no platform, X or Wayland variable, whatever this test's own environment
    // holds.
    for (const char* name : kNames) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VE40_PROGRAM), {QStringLiteral("4871")});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // A normal exit with code 1 tells a deliberate error apart from a crash or abort.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);  // not Qt's abort
    QCOMPARE(p.exitCode(), 1);
    // The whole stderr text is printed on failure, so a changed message is easy to see.
    QVERIFY2(err.contains(QStringLiteral("The program needs a display")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("xvfb-run -a")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")), qPrintable(err));
  }
};

QTEST_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
