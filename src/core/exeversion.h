#pragma once
// The program's own version block: company, product and file version, read
// by the about box, the main window's picture hint and the version report.
// Only the running program carries one (built from the project version);
// any other file yields empty strings.

#include <QObject>
#include <QString>

#include <cstdint>

class TExeVersion : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Filename READ Filename WRITE SetFilename)
  Q_PROPERTY(bool UseCurrent READ UseCurrent WRITE SetUseCurrent)

 public:
  explicit TExeVersion(QObject* owner = nullptr);

  QString Filename() const { return m_filename; }
  bool UseCurrent() const { return m_useCurrent; }
  // While UseCurrent is on, the file is always the running program's.
  void SetFilename(const QString& name);
  void SetUseCurrent(bool flag);

  QString GetCompanyName() const;
  QString GetFileDescription() const;
  QString GetFileVersion() const;
  QString GetInternalName() const;
  QString GetLegalCopyright() const;
  QString GetLegalTrademarks() const;
  QString GetOriginalFilename() const;
  QString GetProductName() const;
  QString GetProductVersion() const;
  QString GetComments() const;
  // The first to fourth "."-separated parts of "FileVersion".
  QString GetMajorVersion() const;
  QString GetMinorVersion() const;
  QString GetRelease() const;
  QString GetBuild() const;

  // One value of a file's version block; returns the length of its text, 0
  // when the file has no block or no such value. `packed`, when given,
  // receives up to four "."- or ","-separated numbers of the value, one per
  // byte, the first in the highest.
  static int GetFileVersionField(const QString& fileName, const QString& valueName, QString* text,
                                 std::uint32_t* packed = nullptr);

 private:
  QString Field(const char* valueName) const;

  QString m_filename;
  bool m_useCurrent = true;
};

// The numbers of a version text packed one per byte ("3.1.0.6" gives
// 0x03010006); a part that is not a number ends the reading.
std::uint32_t PackVersion(const QString& version);

// Part `index` (0-based) of a "."-separated version text, empty when missing.
QString VersionPart(const QString& version, int index);
