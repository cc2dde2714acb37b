#include "testsupport.h"

#include "globals.h"
#include "settings.h"
#include "userprompt.h"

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

bool IsFifo(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace TestSupport
