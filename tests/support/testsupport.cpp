#include "testsupport.h"

#include "globals.h"
#include "settings.h"
#include "userprompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

namespace TestSupport {

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
}

void ResetState() {
  ResetGlobals();
  UserPrompt::SetScripted(true);
  UserPrompt::ClearScript();
  g_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(g_dir->isValid());
  QDir::setCurrent(g_dir->path());
  SetSettingsFileForTest(PathIn(QStringLiteral("settings.ini")));
}

QString Dir() { return g_dir->path(); }
QString PathIn(const QString& name) { return g_dir->filePath(name); }
QString SettingsFile() { return PathIn(QStringLiteral("settings.ini")); }

StartupUndo::~StartupUndo() {
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QLocale::setDefault(m_locale);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(f.write(bytes), bytes.size());
}

void MakeFifo(const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }

QStringList TabStops(bool backwards, int limit) {
  QStringList stops;
  QWidget* start = QApplication::focusWidget();
  if (!start) return {QStringLiteral("(no focus)")};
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
    if (now == start) return stops;
  }
  return stops << QStringLiteral("(never back)");
}

bool IsFifo(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace TestSupport
