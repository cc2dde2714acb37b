/*
 * Turns failures into the reason texts the program shows. One overload maps an errno value to a
 * fixed text, with a numbered fallback; the other prefers errno and, when it is 0, maps the
 * QFileDevice error kind to a representative errno. FileErrorText joins what failed, the path and
 * the reason into one message. The remaining functions return fixed reasons for failures that have
 * no system error number.
 */
#include "fileerrors.h"

#include <cerrno>

QString FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    // Guarded because not every platform defines it; a quota hit reads like a full disk.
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
    case ENOSYS:
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
      return QStringLiteral("System plików nie obsługuje tej operacji");
    case EXDEV: return QStringLiteral("Pliki leżą na różnych nośnikach");
    case EEXIST: return QStringLiteral("Plik o tej nazwie już istnieje");
    case ENOTEMPTY: return QStringLiteral("Folder nie jest pusty");
    case EMLINK: return QStringLiteral("Za dużo dowiązań");
    case EINVAL: return QStringLiteral("Nieprawidłowa nazwa lub operacja");
    case EILSEQ: return QStringLiteral("Nazwa zawiera znaki, których nośnik nie przyjmuje");
    case ENXIO:
    case ENODEV: return QStringLiteral("Brak urządzenia");
#ifdef ENOTCONN
    case ENOTCONN: return QStringLiteral("Nośnik został odłączony");
#endif
#ifdef ESTALE
    case ESTALE: return QStringLiteral("Plik na nośniku sieciowym już nie istnieje");
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT: return QStringLiteral("Nośnik nie odpowiada");
#endif
    case EAGAIN: return QStringLiteral("Plik jest chwilowo niedostępny");
    case EINTR: return QStringLiteral("Operację przerwano");
    case ENOMEM: return QStringLiteral("Brak pamięci");
#ifdef ENOLCK
    case ENOLCK: return QStringLiteral("Nie można zablokować pliku");
#endif
    // No error number at all gives the generic text.
    case 0: return QStringLiteral("Nieznany błąd");
    default:
      // Every reason is given in the program's language, with the number
      // that tells the rest.
      return QStringLiteral("Błąd systemu nr %1").arg(errorNumber);
  }
}

QString FileErrorReason(QFileDevice::FileError error, int errorNumber) {
  // A recorded errno wins: an open error with ENOENT gives the no-such-file text, not the generic
  // one.
  if (errorNumber != 0) return FileErrorReason(errorNumber);
  switch (error) {
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: return FileErrorReason(0);
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    // Read, write and fatal errors read as an I/O error, resource errors as a full disk,
    // permission errors as EACCES.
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
    // These kinds carry no more specific reason and fall through to the generic text.
    case QFileDevice::CopyError: break;
  }
  return FileErrorReason(0);
}

QString FileErrorText(const QString& what, const QString& path, const QString& reason) {
  // Placeholders are filled in order, so the reason follows a blank line after the path.
  return QStringLiteral("%1\n%2\n\n%3").arg(what, path, reason);
}

QString NoFileNameReason() { return QStringLiteral("Nie podano nazwy pliku"); }

QString NotRegularFileReason() {
  return QStringLiteral("To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)");
}

QString ReadOnlyFileReason() { return QStringLiteral("Plik jest tylko do odczytu"); }

QString IncompletePrintReason() { return QStringLiteral("Wydruk nie został zapisany w całości"); }

QString CancelledPrintReason() { return QStringLiteral("Wydruk przerwano"); }

QString UnreadableFileReason() {
  return QStringLiteral("Pliku nie można odczytać, więc nie zostanie nadpisany");
}

QString OtherCopySavingReason() {
  return QStringLiteral("Ten plik zapisuje w tej chwili inna kopia programu");
}

QString NoPlaceForCopyReason() {
  return QStringLiteral(
      "Plik trzeba zapisać w miejscu, a nie ma gdzie zachować kopii jego poprzedniej treści (ani w jego "
      "folderze, ani w folderze programu w katalogu domowym)");
}

QString PutBackReason() {
  return QStringLiteral("Przywrócono poprzednią treść pliku z kopii; nowych danych nie zapisano");
}
