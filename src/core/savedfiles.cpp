#include "savedfiles.h"

#include "configimage.h"
#include "fileerrors.h"
#include "files.h"
#include "filesaves.h"
#include "globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

bool UpdateOne(const QString& path, const std::array<bool, 4>& chosen, QString* error) {
  // Read first, and only a regular file: one that cannot be read is never
  // written over, and a FIFO or device is not opened at all.
  QByteArray bytes;
  if (!ReadRegularFile(path, std::numeric_limits<int>::max(), &bytes, error)) return false;
  // A file the save would refuse (read-only) is refused also when nothing is
  // to be written.
  if (!SaveTargetAllowed(path, error)) return false;
  // With nothing to write the file stays as it is, its time stamp included.
  if (std::none_of(chosen.begin(), chosen.end(), [](bool c) { return c; })) return true;
  for (std::size_t s = 0; s < kUpdateSections.size(); ++s) {
    if (!chosen[s]) continue;
    const UpdateSection section = PlacedUpdateSection(s);
    // As writing at the offset of a shorter file would: the gap reads as 0.
    if (bytes.size() < section.offset + section.length) bytes.resize(section.offset + section.length, '\0');
    for (int i = 0; i < section.length; ++i) {
      std::uint8_t b = ConfigImage[std::size_t(section.offset + i)];
      OffsetXor(&b, 1, section.offset + i);
      bytes[section.offset + i] = static_cast<char>(b);
    }
  }
  return WriteRegularFile(path, bytes, error);
}

std::uint8_t ConvertDigits(std::uint8_t b) {
  auto nibble = [](int n) {
    if (n == 0) return 0xF;  // unused place
    if (n == 0xA) return 0;  // the digit 0
    return n;
  };
  return static_cast<std::uint8_t>(nibble(b >> 4) << 4 | nibble(b & 0xF));
}

}  // namespace

UpdateSection PlacedUpdateSection(std::size_t index) {
  UpdateSection section = kUpdateSections[index];
  // Under flag 1 the address of the old single price is no price at all: a
  // copy there would leave the files' prices as they were.
  if (index == 0 && ExchangeVersionFlag == 1) {
    section.offset = Area::UnitPricesV1;
    section.length = 6;
  }
  return section;
}

UpdateOutcome UpdateConfigFiles(const QString& dir, const std::array<bool, 4>& chosen,
                                const std::function<void(int, const QString&)>& progress) {
  UpdateOutcome outcome;
  const QDir d(dir);
  // Without QDir::CaseSensitive the pattern matches "X.K40" as well.
  const QStringList names = d.entryList({QStringLiteral("*.k40")}, QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    ++outcome.found;
    if (progress) progress(outcome.found, name);
    QString error;
    if (!UpdateOne(d.filePath(name), chosen, &error))
      outcome.failed << QStringLiteral("%1: %2").arg(name, error);
  }
  return outcome;
}

void RightAlignAreaCode(std::uint8_t* record) {
  for (int step = 0; step < 8 && (record[3] & 0x0F) == 0x0F; ++step) {
    // Eight digit places, high nibble first; each moves one place on.
    for (int i = 3; i >= 0; --i) {
      const int carry = i > 0 ? record[i - 1] & 0x0F : 0x0F;
      record[i] = static_cast<std::uint8_t>(carry << 4 | record[i] >> 4);
    }
  }
}

void ImportAreaCodeBytes(const QByteArray& codes, const QByteArray& zones) {
  std::uint8_t* table = ConfigImage.data() + Area::AreaCodeTable1;
  const qsizetype codeBytes = std::min<qsizetype>(codes.size(), ImportCodesLength);
  for (qsizetype j = 0; j < codeBytes; ++j)
    table[5 * (j / 4) + j % 4] = ConvertDigits(static_cast<std::uint8_t>(codes[j]));
  const qsizetype zoneBytes = std::min<qsizetype>(zones.size(), ImportZonesLength);
  for (qsizetype r = 0; r < zoneBytes; ++r) {
    const int z = static_cast<std::uint8_t>(zones[r]) & 31;
    table[5 * r + 4] = static_cast<std::uint8_t>((z / 10) << 4 | z % 10);
  }
  for (int r = 0; r < 256; ++r) RightAlignAreaCode(table + 5 * r);
  std::copy_n(table, Area::AreaCodeTableLength, ConfigImage.data() + Area::AreaCodeTable2);
}

bool ImportAreaCodes(const QString& path, QString* error) {
  QByteArray bytes;
  if (!ReadRegularFile(path, ImportZonesOffset + ImportZonesLength, &bytes, error)) return false;
  ImportAreaCodeBytes(bytes.mid(ImportCodesOffset, ImportCodesLength), bytes.mid(ImportZonesOffset));
  return true;
}
