#pragma once
// Shared set-up of the tests: a known state of the globals, prompts answered
// by the test, and settings in a file of the test's own.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

// ResetGlobals(), scripted prompts with an empty script, and settings in a
// fresh file inside a temporary folder, which also becomes the working
// directory (the program reads and writes "wykaz.num" there). The folder
// lives until the next call.
void ResetState();

// The temporary folder of the current test.
QString Dir();
QString PathIn(const QString& name);
QString SettingsFile();

// Undoes, when it goes, what the program's start-up sets on the application
// that later tests must not inherit: Qt's translators are removed and the
// default locale is the one of its making again.
class StartupUndo {
 public:
  StartupUndo() = default;
  ~StartupUndo();
  StartupUndo(const StartupUndo&) = delete;
  StartupUndo& operator=(const StartupUndo&) = delete;

 private:
  QLocale m_locale;
};

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

// The scope runs as an ordinary user ("nobody"), where the tests run as the
// superuser, so that permissions stop the program as they stop an installer;
// the superuser's rights come back when it goes. Where the tests already run
// as an ordinary user it changes nothing.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser();
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  bool m_dropped = false;
};

// Whether the tests run as the superuser, who can make files of another user.
bool RunAsSuperuser();
// The ordinary user and group AsOrdinaryUser runs as.
unsigned OrdinaryUid();
unsigned OrdinaryGid();
// Gives `path` (not what a link names) to the ordinary user and group.
void GiveToOrdinaryUser(const QString& path);

// Saves the configuration image (its first `fill`ed bytes when `fill` is
// given) to `path` in a copy of the program, as the ordinary user when
// `asOrdinaryUser`, that is killed once `killAt` bytes of the file are
// written. True when it was killed so.
bool SaveKilledAt(const QString& path, qsizetype killAt, bool asOrdinaryUser = true, int fill = -1);

// For the rest of the scope the system refuses writes beyond `bytes` in any
// file, as a full disk would (EFBIG instead of ENOSPC).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long m_old = 0;
  void (*m_oldHandler)(int) = nullptr;
};

// A FIFO under `path` (a file that would hold a reader or writer for good),
// and whether `path` itself, not what a link names, is one.
void MakeFifo(const QString& path);
bool IsFifo(const QString& path);

// The controls that Tab (Shift+Tab with `backwards`) stops at, pressed as
// the user presses it where the focus is, from the focus now until it is
// back there: their object names in order, the one it started on last. A
// focus that never comes back within `limit` presses ends the list with
// "(never back)".
QStringList TabStops(bool backwards = false, int limit = 40);

}  // namespace TestSupport
