#include "settings.h"

#include "fileerrors.h"
#include "filesaves.h"
#include "globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QString g_testFile;
// The key the settings live under: organisation and application.
const QString kOrganization = QStringLiteral("ZENKAR");
const QString kApplication = QStringLiteral("VE40");
}  // namespace

void IgnoreRelativeConfigHome() {
  // A relative folder there is invalid and is to be ignored, for the home's
  // ".config"; taken as it stands it would put the settings under whatever
  // folder the program was started in, beside the user's files.
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!home.isEmpty() && QDir::isRelativePath(home)) qunsetenv("XDG_CONFIG_HOME");
}

std::unique_ptr<QSettings> OpenSettings() {
  if (!g_testFile.isEmpty()) return std::make_unique<QSettings>(g_testFile, QSettings::IniFormat);
  IgnoreRelativeConfigHome();
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganization,
                                     kApplication);
}

void SetSettingsFileForTest(const QString& iniPath) { g_testFile = iniPath; }

bool SettingsExist(const QSettings& s) { return !s.childKeys().isEmpty(); }

namespace {
// The nearest folder of `folder` that exists: itself, or the one a store's
// folder would be made in.
QString NearestFolder(const QString& folder) {
  QFileInfo f(folder);
  while (!f.isDir() && !f.isRoot()) f.setFile(f.absolutePath());
  return f.absoluteFilePath();
}

// A store the superuser makes anew in a folder of another user's (the
// program run with sudo, the user's home kept) is given to that user, with
// the folders made for it: left the superuser's, the user could read and
// write the settings no more. What existed keeps its owner anyway.
void GiveNewStoreToFolderOwner(const QString& path, const QString& existingFolder) {
#ifdef Q_OS_UNIX
  if (::geteuid() != 0) return;
  struct stat folder {};
  if (::stat(QFile::encodeName(existingFolder).constData(), &folder) != 0 || folder.st_uid == 0) return;
  QStringList made;
  for (QString p = QFileInfo(path).absolutePath(); p != existingFolder && p.size() > existingFolder.size();
       p = QFileInfo(p).absolutePath())
    made.prepend(p);
  made << path;
  for (const QString& p : made)
    (void)::lchown(QFile::encodeName(p).constData(), folder.st_uid, folder.st_gid);
#else
  Q_UNUSED(path);
  Q_UNUSED(existingFolder);
#endif
}

// Whether the store now holds what WriteSettings put there.
bool Stored(const QSettings& written) {
  const QSettings s(written.fileName(), written.format());
  if (s.status() != QSettings::NoError) return false;
  for (const char* name : {"COM", "MODEM", "DTMF", "VAT", "SPEED", "LPTX", "NUMER", "ModemString", "PORTTCP",
                           "NUMERIP", "ZEGAR"}) {
    const QString key = QString::fromLatin1(name);
    if (!s.contains(key) || s.value(key).toString() != written.value(key).toString()) return false;
  }
  return true;
}

// Whether the user may make files in `folder`; false with the reason.
bool FolderWritable(const QString& folder, QString* reason) {
#ifdef Q_OS_UNIX
  // As the program runs now (its effective user).
  if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  *reason = FileErrorReason(errno);
  return false;
#else
  if (QFileInfo(folder).isWritable()) return true;
  *reason = FileErrorReason(EACCES);
  return false;
#endif
}

// Why the store's folder could not be made: it is made in the nearest one
// that exists.
QString FolderFailureReason(const QString& path) {
  QString reason;
  QFileInfo folder(QFileInfo(path).absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder.setFile(folder.absolutePath());
  if (!folder.isDir()) return FileErrorReason(ENOTDIR);
  if (!FolderWritable(folder.absoluteFilePath(), &reason)) return reason;
  return FileErrorReason(0);
}

}  // namespace

int ReadSettings(const QSettings& s) {
  // A value that is not a whole number ("abc", empty, too long for an int, a
  // damaged entry) is read as absent, so the default stands rather than 0.
  // The number is read whole: one beyond 32 bits is out of every range, not
  // cut to its low bits.
  const auto readInt = [&s](const char* name, int& target) {
    const QString key = QString::fromLatin1(name);
    bool ok = false;
    const qlonglong value = s.contains(key) ? s.value(key).toLongLong(&ok) : 0;
    ok = ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    if (ok) target = static_cast<int>(value);
    return ok;
  };
  // Likewise a text value that is not text (a list, an entry that no longer
  // decodes) would read as empty.
  const auto readText = [&s](const char* name, QString& target, qsizetype max) {
    const QVariant value = s.value(QString::fromLatin1(name));
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
      target = value.toString().left(max);
  };
  // A value outside its range (edited by hand, or left by another program)
  // would leave a choice with no item or price calls at any rate: it takes
  // its default, which shutdown writes back.
  const auto readRanged = [&s, &readInt](const char* name, int& target, int low, int high, int fallback) {
    if (!s.contains(QString::fromLatin1(name))) return;
    int v = fallback;
    if (readInt(name, v))
      target = v >= low && v <= high ? v : fallback;
    else
      target = fallback;
  };
  int zegar = 2;
  if (readInt("COM", PortIndex)) {
    if (PortIndex >= PortCount) PortIndex = PortCount - 1;
    // A stored negative index, or no port at all, means no port.
    if (PortIndex < 0) PortIndex = -1;
  }
  readRanged("MODEM", ModemOn, 0, 1, 0);
  readRanged("DTMF", DialMode, 0, 1, 0);
  readRanged("VAT", VatPercent, 0, 99, DefaultVatPercent);
  readRanged("SPEED", FirmwareVersion, 0, 3, DefaultFirmwareVersion);
  readRanged("LPTX", AsciiPrinterPort, 0, 3, 0);
  readRanged("PORTTCP", TcpMode, 0, 1, 0);
  readText("NUMERIP", TcpAddress, TcpAddressMax);
  readInt("ZEGAR", zegar);
  ExchangeVersionFlag = (zegar & 2) ? 1 : 0;
  readText("NUMER", DialNumber, DialNumberMax);
  readText("ModemString", ModemInitString, -1);
  return zegar;
}

namespace {

// The eleven values in the order they are written.
QList<std::pair<QString, QVariant>> ValuesToWrite(bool clockShown) {
  return {{QStringLiteral("COM"), PortIndex},
          {QStringLiteral("MODEM"), ModemOn},
          {QStringLiteral("DTMF"), DialMode},
          {QStringLiteral("VAT"), VatPercent},
          {QStringLiteral("SPEED"), FirmwareVersion},
          {QStringLiteral("LPTX"), AsciiPrinterPort},
          {QStringLiteral("NUMER"), DialNumber.left(DialNumberMax)},
          {QStringLiteral("ModemString"), ModemInitString},
          {QStringLiteral("PORTTCP"), TcpMode},
          {QStringLiteral("NUMERIP"), TcpAddress.left(TcpAddressMax)},
          {QStringLiteral("ZEGAR"), (clockShown ? 1 : 0) + (ExchangeVersionFlag == 1 ? 2 : 0)}};
}

// The store's file as the store itself writes it with the values set: the
// store's own writer works on a copy of the file aside, so that every other
// value and group in it stays as the store keeps them.
bool StoreBytes(const QString& path, bool clockShown, QByteArray* out, QString* reason) {
  QByteArray current;
  bool missing = false;
  if (!ReadRegularFile(path, std::numeric_limits<int>::max(), &current, reason, &missing) && !missing)
    return false;
  const QTemporaryDir aside;
  if (!aside.isValid()) {
    *reason = FileErrorReason(errno);
    return false;
  }
  const QString copy = aside.filePath(QFileInfo(path).fileName());
  {
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(current) != current.size() || !f.flush()) {
      *reason = FileErrorReason(f.error(), errno);
      return false;
    }
  }
  qsizetype least = 0;  // what the file holds at least: the values unquoted
  {
    QSettings s(copy, QSettings::IniFormat);
    for (const auto& [key, value] : ValuesToWrite(clockShown)) {
      s.setValue(key, value);
      least += key.size() + 2 + value.toString().toUtf8().size();
    }
    s.sync();
    // The status also keeps an error of reading the store (a damaged file
    // that is now written anew), so the write is judged by reading it back.
    if (s.status() != QSettings::NoError && !Stored(s)) {
      // The store's writer does not say why; a limit on file sizes is the
      // one cause the file itself brings.
#ifdef Q_OS_UNIX
      struct rlimit limit {};
      if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
          static_cast<rlim_t>(std::max<qsizetype>(least, current.size())) > limit.rlim_cur) {
        *reason = FileErrorReason(EFBIG);
        return false;
      }
#endif
      *reason = FileErrorReason(0);
      return false;
    }
  }
  return ReadRegularFile(copy, std::numeric_limits<int>::max(), out, reason);
}

}  // namespace

bool WriteSettings(QSettings& s, bool clockShown, QString* error) {
  const auto failed = [&s, error](const QString& reason) {
    if (error) *error = QStringLiteral("Nie można zapisać ustawień (%1)\n\n%2").arg(s.fileName(), reason);
    return false;
  };
  if (s.format() != QSettings::IniFormat && SettingsFilePath().isEmpty()) {
    // A store that is no file (the registry) is written by its own writer.
    for (const auto& [key, value] : ValuesToWrite(clockShown)) s.setValue(key, value);
    s.sync();
    if (s.status() != QSettings::NoError && !Stored(s)) return failed(FileErrorReason(0));
    return true;
  }
  // Where the store is a file it is saved as every file of the program is,
  // so that it stays what it was (its mode, owner, group, names, access list
  // and attributes) and holds its old values or its new ones, whole. What
  // the caller set without writing goes first, through the store's writer.
  s.sync();
  const QString path = s.fileName();
  QString reason;
  const QString folder = QFileInfo(path).absolutePath();
  const QString existingFolder = NearestFolder(folder);
  const bool made = !QFileInfo::exists(path);
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return failed(FolderFailureReason(path));
  QByteArray bytes;
  if (!StoreBytes(path, clockShown, &bytes, &reason)) return failed(reason);
  if (!WriteRegularFile(path, bytes, &reason)) return failed(reason);
  if (made) GiveNewStoreToFolderOwner(path, existingFolder);
  s.sync();  // the store now reads what was written
  return true;
}

QString SettingsFilePath() {
  if (!g_testFile.isEmpty()) return g_testFile;
#ifdef Q_OS_UNIX
  // Where the native store of OpenSettings() keeps its file; worked out
  // without opening it, since opening reads it.
  IgnoreRelativeConfigHome();
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/%1/%2.conf").arg(kOrganization, kApplication);
#else
  return QString();
#endif
}

bool SettingsReadable(QString* error) {
  const QString path = SettingsFilePath();
  if (path.isEmpty()) return true;
  QByteArray probe;
  bool missing = false;
  // A missing store is the first start; a damaged one reads as far as it can.
  return ReadRegularFile(path, 1, &probe, error, &missing) || missing;
}
