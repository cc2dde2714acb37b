// What the program sets up before anything else: a limit on file sizes
// (ulimit -f in the shell that starts it) makes a write fail, where the
// system's signal would end the program in the middle of a save.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Whether the process ignores `signal`, as the system reports it.
bool Ignores(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigIgn:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (mask >> (signal - 1) & 1) != 0;
  }
  return false;
}

}  // namespace

class TestProgramStart : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileSizeSignalIsIgnored() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The signal as a shell hands it over, whatever this test inherited.
    p.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    p.start(QStringLiteral(VE40_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY(p.waitForStarted(30000));
    bool ignored = false;
    for (int i = 0; i < 600 && !ignored && p.state() == QProcess::Running; ++i) {
      ignored = Ignores(p.processId(), SIGXFSZ);
      if (!ignored) QTest::qWait(50);
    }
    p.kill();
    p.waitForFinished(30000);
    QVERIFY(ignored);
  }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
