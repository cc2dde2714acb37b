/*
 * Turns the start-up argument list into an access level and an optional file to load, scanning
 * arguments in order.
 */
#include "commandline.h"

// Only A-Z are lowered, so the comparison does not depend on the locale.
static QString LowerAscii(const QString& s) {
  QString out = s;
  for (QChar& c : out) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  }
  return out;
}

StartupArgs ParseCommandLine(const QStringList& args) {
  StartupArgs result;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString a = LowerAscii(args[i]);
    if (a == QLatin1String(StartupCodeLevel8)) {
      result.accessLevel = 8;
    } else if (a == QLatin1String(StartupCodeLevel4)) {
      result.accessLevel = 4;
    } else if (a == QLatin1String("k") || a == QLatin1String("r")) {
      // A final "k" or "r" with no name after it still ends the scan but leaves no file set.
      if (i + 1 < args.size()) {
        result.fileKind = static_cast<char>(a[0].unicode());
        result.fileName = args[i + 1];
      }
      break;
    }
  }
  return result;
}
