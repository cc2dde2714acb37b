/*
 * Gives each test a fresh temporary folder as its working directory, with scripted prompts and a
 * settings file of its own, built by ResetState; Dir, PathIn and SettingsFile use that folder, so
 * ResetState must come first. Scoped guards undo the program's start-up changes to the
 * application, drop superuser rights, or cap the size of written files until they go. SaveKilledAt
 * forks a copy that saves the configuration image and kills itself partway through, so a test can
 * look at what an interrupted save leaves. TabStops presses real Tab keys and records where the
 * focus goes.
 */
#include "testsupport.h"

#include "configimage.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"
#include "settings.h"
#include "userprompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <optional>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {
// Replacing it deletes the previous test's folder, because QTemporaryDir removes its folder on
// destruction by default.
std::unique_ptr<QTemporaryDir> g_dir;
}

void ResetState() {
  ResetGlobals();
  UserPrompt::SetScripted(true);
  UserPrompt::ClearScript();
  g_dir = std::make_unique<QTemporaryDir>();
  // If the folder cannot be made, QVERIFY only returns from this function and fails the current
  // test.
  QVERIFY(g_dir->isValid());
  QDir::setCurrent(g_dir->path());
  SetSettingsFileForTest(PathIn(QStringLiteral("settings.ini")));
}

QString Dir() { return g_dir->path(); }
QString PathIn(const QString& name) { return g_dir->filePath(name); }
QString SettingsFile() { return PathIn(QStringLiteral("settings.ini")); }

// Every translator on the application is both uninstalled and deleted. The locale saved when the
// guard was made becomes the default again.
StartupUndo::~StartupUndo() {
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QLocale::setDefault(m_locale);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives an empty array, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The requested 0644 is still reduced by the process umask.
void MakeFifo(const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
std::vector<gid_t> g_groups;  // the superuser's, while dropped
}  // namespace

bool RunAsSuperuser() { return ::geteuid() == 0; }
// Run as an ordinary user, the tests use their own user and group.
unsigned OrdinaryUid() { return RunAsSuperuser() ? kNobody : ::geteuid(); }
unsigned OrdinaryGid() { return RunAsSuperuser() ? kNoGroup : ::getegid(); }

// The saved user stays the superuser, so the rights can come back.
AsOrdinaryUser::AsOrdinaryUser() {
  if (::geteuid() != 0) return;
  const int count = ::getgroups(0, nullptr);
  // getgroups returns -1 on error, and clamping it to 0 keeps the assign from getting a huge size.
  g_groups.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
  if (count > 0) ::getgroups(count, g_groups.data());
  // The order matters: groups and group IDs can only be changed while still the superuser, so the
  // user ID goes last. The saved IDs stay 0 so the destructor can climb back.
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, 0) != 0 ||
      ::setresuid(kNobody, kNobody, 0) != 0)
    qFatal("cannot run as an ordinary user");
  m_dropped = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (!m_dropped) return;
  // The user ID comes back first, because only the superuser may then restore the group IDs and
  // the supplementary groups.
  if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
      ::setgroups(g_groups.size(), g_groups.data()) != 0)
    qFatal("cannot get the superuser's rights back");
}

void GiveToOrdinaryUser(const QString& path) {
  if (!RunAsSuperuser()) return;
  // lchown changes a symbolic link itself, never its target.
  QCOMPARE(::lchown(QFile::encodeName(path).constData(), kNobody, kNoGroup), 0);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  m_old = lim.rlim_cur;
  // SIGXFSZ is ignored so that a write past the limit fails with an error instead of killing the
  // test.
  m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit is left as found.
  lim.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = static_cast<rlim_t>(m_old);
  ::setrlimit(RLIMIT_FSIZE, &lim);
  std::signal(SIGXFSZ, m_oldHandler);
}

QStringList TabStops(bool backwards, int limit) {
  QStringList stops;
  QWidget* start = QApplication::focusWidget();
  if (!start) return {QStringLiteral("(no focus)")};
  // Each press goes to the widget that has the focus now, as a user would press it. A widget
  // without an object name is recorded by its class name.
  for (int i = 0; i < limit; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return stops << QStringLiteral("(no focus)");
    // Shift+Tab comes as the platform sends it.
    QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* now = QApplication::focusWidget();
    stops << (!now                          ? QStringLiteral("(no focus)")
              : now->objectName().isEmpty() ? QLatin1String(now->metaObject()->className())
                                            : now->objectName());
    // The list stops at the first return to the starting widget, so the starting widget is the
    // last entry.
    if (now == start) return stops;
  }
  return stops << QStringLiteral("(never back)");
}

bool IsFifo(const QString& path) {
  struct stat st {};
  // lstat looks at the path itself, so a link that points at a FIFO is not counted as one.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool SaveKilledAt(const QString& path, qsizetype killAt, bool asOrdinaryUser, int fill) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  // The child drops its rights, fills the image and arms the write hook on its own copy of the
  // memory, so the test process is left as it was.
  if (child == 0) {
    std::optional<AsOrdinaryUser> user;
    if (asOrdinaryUser) user.emplace();
    if (fill >= 0) std::fill_n(ConfigImage.begin(), ConfigFileLimit, static_cast<std::uint8_t>(fill));
    FileTestHooks::afterWrite = [killAt](qsizetype written) {
      // The hook runs after each write with the bytes written so far, and the copy dies once that
      // reaches `killAt`.
      if (written >= killAt) ::raise(SIGKILL);
    };
    SaveImageFile(path, ConfigFileLimit, nullptr);
    ::_exit(0);
  }
  int status = 0;
  // True only if the child died from SIGKILL; a fork failure or a save that finished and exited
  // gives false.
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace TestSupport
