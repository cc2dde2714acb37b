#include "fileerrors.h"

#include <cerrno>
#include <cstring>

QString FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return QStringLiteral("Brak wolnego miejsca na urządzeniu");
    case EROFS: return QStringLiteral("Nośnik jest tylko do odczytu");
    case EACCES:
    case EPERM: return QStringLiteral("Brak uprawnień");
    case ENOENT: return QStringLiteral("Nie ma takiego pliku ani folderu");
    case ENOTDIR: return QStringLiteral("Część ścieżki nie jest folderem");
    case EISDIR: return QStringLiteral("To jest folder, nie plik");
    case ENAMETOOLONG: return QStringLiteral("Za długa nazwa pliku");
    case ELOOP: return QStringLiteral("Zapętlone dowiązania symboliczne");
    case EFBIG: return QStringLiteral("Plik jest za duży");
    case EMFILE:
    case ENFILE: return QStringLiteral("Za dużo otwartych plików");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Plik jest zajęty");
    case EIO: return QStringLiteral("Błąd odczytu lub zapisu na urządzeniu");
    case 0: return QStringLiteral("Nieznany błąd");
    default:
      // The system's own words, as a last resort.
      return QStringLiteral("Błąd systemu: %1").arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
  }
}

QString FileErrorReason(QFileDevice::FileError error, int errorNumber) {
  if (errorNumber != 0) return FileErrorReason(errorNumber);
  switch (error) {
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: return FileErrorReason(0);
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError: return FileErrorReason(EIO);
    case QFileDevice::ResourceError: return FileErrorReason(ENOSPC);
    case QFileDevice::PermissionsError: return FileErrorReason(EACCES);
    case QFileDevice::OpenError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::CopyError: break;
  }
  return FileErrorReason(0);
}

QString FileErrorText(const QString& what, const QString& path, const QString& reason) {
  return QStringLiteral("%1\n%2\n\n%3").arg(what, path, reason);
}

QString NoFileNameReason() { return QStringLiteral("Nie podano nazwy pliku"); }

QString NotRegularFileReason() {
  return QStringLiteral("To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)");
}

QString ReadOnlyFileReason() { return QStringLiteral("Plik jest tylko do odczytu"); }

QString IncompletePrintReason() { return QStringLiteral("Wydruk nie został zapisany w całości"); }
