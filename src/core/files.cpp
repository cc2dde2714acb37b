/*
 * Moves the configuration image and the numbers list between memory and disk through
 * ReadRegularFile and WriteRegularFile. Image bytes are coded with OffsetXor on the way out and
 * decoded on the way in. Also computes call-file lengths and counts, assembles the firmware file
 * and builds the status texts of the loads.
 */
#include "files.h"

#include "configimage.h"
#include "fileerrors.h"
#include "filesaves.h"
#include "globals.h"

#include <QDir>

#include <algorithm>
#include <vector>

void OffsetXor(std::uint8_t* data, qsizetype length, qsizetype fileOffset) {
  for (qsizetype i = 0; i < length; ++i) {
    // Example: 0x41 at file offset 0x101 is XORed with 0x01 and becomes 0x40; offset 0x200 uses
    // 0x00.
    data[i] ^= static_cast<std::uint8_t>((fileOffset + i) & 0xFF);
  }
}

bool LoadImageFile(const QString& path, qsizetype limit, QString* error, qsizetype* loaded) {
  QByteArray bytes;
  if (!ReadRegularFile(path, limit, &bytes, error)) return false;
  auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
  // Decoded in the read buffer, so the image changes only after a successful read; image bytes
  // past the file's length keep their earlier values.
  OffsetXor(data, bytes.size());
  std::copy_n(data, bytes.size(), ConfigImage.begin());
  if (loaded) *loaded = bytes.size();
  return true;
}

bool SaveImageFile(const QString& path, qsizetype length, QString* error, int recordCount) {
  std::vector<std::uint8_t> coded(ConfigImage.begin(), ConfigImage.begin() + length);
  // Overridden only when the written length covers both bytes; little-endian, so 300 records give
  // 0x2C, then 0x01.
  if (recordCount >= 0 && length > Area::CallBufferControl + 1) {
    coded[Area::CallBufferControl] = static_cast<std::uint8_t>(recordCount & 0xFF);
    coded[Area::CallBufferControl + 1] = static_cast<std::uint8_t>(recordCount >> 8);
  }
  OffsetXor(coded.data(), length);
  return WriteRegularFile(path, QByteArray::fromRawData(reinterpret_cast<const char*>(coded.data()), length),
                          error);
}

qsizetype CallFileLength() { return Area::CallRecords + qsizetype{Area::CallRecordSize} * CallCount; }

int CallsInFileLength(qsizetype length) {
  // Lengths up to the record area give 0; a partly present record is dropped and the count is
  // capped at MaxCallCount.
  if (length <= Area::CallRecords) return 0;
  return static_cast<int>(
      std::min<qsizetype>((length - Area::CallRecords) / Area::CallRecordSize, MaxCallCount));
}

bool LoadNumbersList(const QString& path, QString* error) {
  QByteArray bytes;
  // A list that cannot be read is kept as it is; only a missing one is empty.
  bool missing = false;
  if (!ReadRegularFile(path, NumbersListFileSize, &bytes, error, &missing) && !missing) return false;
  // Cleared first, so a short or missing file leaves the rest of the list zero.
  std::fill_n(NumbersList.begin(), NumbersListFileSize, std::uint8_t{0});
  std::copy(bytes.cbegin(), bytes.cend(), NumbersList.begin());
  return true;
}

bool SaveNumbersList(const QString& path, QString* error) {
  return WriteRegularFile(
      path, QByteArray::fromRawData(reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize),
      error);
}

bool BuildFirmware(const QString& dir, QString* error) {
  const QDir d(dir);
  // Bytes that neither the input nor the configuration cover are the work
  // area's, as they always were; only the image itself is no longer written.
  std::vector<std::uint8_t> eprom(ConfigImage.begin() + Area::EpromWorkArea,
                                  ConfigImage.begin() + Area::EpromWorkArea + Area::EpromSize);
  const QString input = d.filePath(FirmwareInputName);
  QByteArray bin;
  bool missing = false;
  // A missing input is not an error; the buffer then keeps the work-area bytes.
  if (!ReadRegularFile(input, Area::EpromSize, &bin, error, &missing) && !missing) {
    // The message names the output; say which file stood in the way.
    if (error) *error = QStringLiteral("%1: %2").arg(FirmwareInputName, *error);
    return false;
  }
  std::copy(bin.cbegin(), bin.cend(), eprom.begin());
  // Copied after the input, so the configuration overrides the input from offset 256 on.
  std::copy_n(ConfigImage.begin() + Area::AreaCodeTable1, 0x4000, eprom.begin() + 256);
  return WriteRegularFile(
      d.filePath(FirmwareOutputName),
      QByteArray::fromRawData(reinterpret_cast<const char*>(eprom.data()), Area::EpromSize), error);
}

QString NoCallsFileStatus(const QString& fileName) {
  return QStringLiteral("Brak rozmów       Plik: ( %1 )").arg(fileName);
}

QString CallsFileStatus(int count, const QString& fileName, int blanks) {
  // Count zero-padded to four digits, followed by `blanks` spaces.
  return QStringLiteral("Ilosc rozmów : %1%2Plik: ( %3 )")
      .arg(count, 4, 10, QLatin1Char('0'))
      .arg(QString(blanks, QLatin1Char(' ')), fileName);
}
