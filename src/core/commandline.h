#pragma once
// The start-up arguments: two access codes and a file to load.

#include <QString>
#include <QStringList>

inline constexpr char StartupCodeLevel8[] = "5korvit5";
inline constexpr char StartupCodeLevel4[] = "4871";

struct StartupArgs {
  int accessLevel = -1;  // -1: no code given
  char fileKind = 0;     // 'k' configuration file, 'r' call-record file, 0 none
  QString fileName;      // used whole, as given
};

// Scans the arguments (argument 0 is the program path) in order: an access
// code sets the level (a later one wins); "k" or "r" names the file in the
// next argument and ends the scan. Letters A-Z compare without case.
StartupArgs ParseCommandLine(const QStringList& args);
