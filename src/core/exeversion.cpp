/*
 * Answers version queries, but only for the running program. GetFileVersionField compares the
 * canonical paths of the asked file and the running executable and, when they match, looks the
 * value up in a fixed table built from the build's version macros. Any other file gives 0 and no
 * text. TExeVersion's getters all go through Field with the object's own file name, which
 * UseCurrent pins to the running program. PackVersion and VersionPart split version texts for
 * callers.
 */
#include "exeversion.h"

#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString RunningProgram() {
  // Empty without an application object, so every lookup then fails.
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// The running program's version block, from the build.
QString OwnVersionValue(const QString& valueName) {
  static const struct {
    const char* name;
    const char* value;
  } kBlock[] = {
      {"CompanyName", "ZENKAR"},        {"FileDescription", "Programowanie centrali KRT40"},
      {"FileVersion", VE40_VERSION},    {"InternalName", "ve40"},
      {"LegalCopyright", "ZENKAR"},     {"LegalTrademarks", ""},
      {"OriginalFilename", "ve40"},     {"ProductName", "VE40"},
      {"ProductVersion", VE40_VERSION}, {"Comments", ""},
  };
  // Exact, case-sensitive name match; entries whose value is empty count as absent to
  // GetFileVersionField.
  for (const auto& entry : kBlock) {
    if (valueName == QLatin1String(entry.name)) return QString::fromUtf8(entry.value);
  }
  return QString();
}

}  // namespace

TExeVersion::TExeVersion(QObject* owner) : QObject(owner), m_filename(RunningProgram()) {}

// While UseCurrent is on, the given name is ignored.
void TExeVersion::SetFilename(const QString& name) { m_filename = m_useCurrent ? RunningProgram() : name; }

void TExeVersion::SetUseCurrent(bool flag) {
  // Unchanged flag: nothing to do. Turning it off leaves the file name empty until one is set.
  if (flag == m_useCurrent) return;
  m_useCurrent = flag;
  SetFilename(QString());
}

int TExeVersion::GetFileVersionField(const QString& fileName, const QString& valueName, QString* text,
                                     std::uint32_t* packed) {
  // Cleared first, so every failing path leaves 0 in packed.
  if (packed) *packed = 0;
  const QString program = RunningProgram();
  // A file that does not exist has an empty canonical path, so it never matches the program.
  if (fileName.isEmpty() || program.isEmpty() ||
      QFileInfo(fileName).canonicalFilePath() != QFileInfo(program).canonicalFilePath())
    return 0;
  const QString value = OwnVersionValue(valueName);
  if (value.isEmpty()) return 0;
  if (text) *text = value;
  if (packed) *packed = PackVersion(value);
  return static_cast<int>(value.size());
}

QString TExeVersion::Field(const char* valueName) const {
  QString text;
  GetFileVersionField(m_filename, QString::fromLatin1(valueName), &text);
  return text;
}

QString TExeVersion::GetCompanyName() const { return Field("CompanyName"); }
QString TExeVersion::GetFileDescription() const { return Field("FileDescription"); }
QString TExeVersion::GetFileVersion() const { return Field("FileVersion"); }
QString TExeVersion::GetInternalName() const { return Field("InternalName"); }
QString TExeVersion::GetLegalCopyright() const { return Field("LegalCopyright"); }
QString TExeVersion::GetLegalTrademarks() const { return Field("LegalTrademarks"); }
QString TExeVersion::GetOriginalFilename() const { return Field("OriginalFilename"); }
QString TExeVersion::GetProductName() const { return Field("ProductName"); }
QString TExeVersion::GetProductVersion() const { return Field("ProductVersion"); }
QString TExeVersion::GetComments() const { return Field("Comments"); }
QString TExeVersion::GetMajorVersion() const { return VersionPart(GetFileVersion(), 0); }
QString TExeVersion::GetMinorVersion() const { return VersionPart(GetFileVersion(), 1); }
QString TExeVersion::GetRelease() const { return VersionPart(GetFileVersion(), 2); }
QString TExeVersion::GetBuild() const { return VersionPart(GetFileVersion(), 3); }

std::uint32_t PackVersion(const QString& version) {
  const QStringList parts = version.split(QRegularExpression(QStringLiteral("[.,]")));
  std::uint32_t packed = 0;
  int read = 0;
  for (; read < 4 && read < parts.size(); ++read) {
    // Like "%i": decimal, 0x hexadecimal or 0 octal, after leading blanks.
    const QString part = parts[read].trimmed();
    bool ok = false;
    // Base 0 reads decimal, 0x hex or leading-0 octal; only the low byte is kept, so "300" packs
    // as 44.
    const long value = part.toLong(&ok, 0);
    if (!ok) break;
    packed = (packed << 8) | (static_cast<std::uint32_t>(value) & 0xFF);
  }
  // Missing parts are zero bytes: "1.2" gives 0x0102 after the loop and 0x01020000 here; "2.x.5"
  // stops at "x" and gives 0x02000000.
  for (; read < 4; ++read) packed <<= 8;
  return packed;
}

QString VersionPart(const QString& version, int index) {
  // Splits only on ".", unlike PackVersion, which also accepts ",".
  const QStringList parts = version.split(QLatin1Char('.'));
  return index < parts.size() ? parts[index] : QString();
}
