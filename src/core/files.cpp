#include "files.h"

#include "configimage.h"
#include "globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace FileTestHooks {
qsizetype failWriteAfter = -1;
}

void OffsetXor(std::uint8_t* data, qsizetype length, qsizetype fileOffset) {
  for (qsizetype i = 0; i < length; ++i) {
    data[i] ^= static_cast<std::uint8_t>((fileOffset + i) & 0xFF);
  }
}

namespace {

// Reads at most `limit` bytes of a file whole, so that nothing is stored
// unless the read succeeded.
bool ReadFileBytes(const QString& path, qsizetype limit, QByteArray* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  *out = f.read(limit);
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

bool WriteFileBytes(const QString& path, const char* data, qsizetype length, QString* error) {
  QSaveFile f(path);
  // Unbuffered, so a write the system refuses (a full disk, a size limit)
  // fails here. Through the buffer the refusal would come only in commit(),
  // which then still replaces the old file with the part that was written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (error) *error = f.errorString();
    return false;
  }
  qsizetype written = 0;
  while (written < length) {
    qsizetype chunk = std::min<qsizetype>(length - written, 16384);
    if (FileTestHooks::failWriteAfter >= 0) {
      chunk = std::min(chunk, FileTestHooks::failWriteAfter - written);
      if (chunk <= 0) {
        f.cancelWriting();
        if (error) *error = QStringLiteral("Błąd zapisu (test)");
        return false;
      }
    }
    const qint64 n = f.write(data + written, chunk);
    if (n <= 0) {
      if (error) *error = f.errorString();
      f.cancelWriting();
      return false;
    }
    written += n;
  }
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace

bool LoadImageFile(const QString& path, qsizetype limit, QString* error, qsizetype* loaded) {
  QByteArray bytes;
  if (!ReadFileBytes(path, limit, &bytes, error)) return false;
  auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
  OffsetXor(data, bytes.size());
  std::copy_n(data, bytes.size(), ConfigImage.begin());
  if (loaded) *loaded = bytes.size();
  return true;
}

bool SaveImageFile(const QString& path, qsizetype length, QString* error, int recordCount) {
  std::vector<std::uint8_t> coded(ConfigImage.begin(), ConfigImage.begin() + length);
  if (recordCount >= 0 && length > Area::CallBufferControl + 1) {
    coded[Area::CallBufferControl] = static_cast<std::uint8_t>(recordCount & 0xFF);
    coded[Area::CallBufferControl + 1] = static_cast<std::uint8_t>(recordCount >> 8);
  }
  OffsetXor(coded.data(), length);
  return WriteFileBytes(path, reinterpret_cast<const char*>(coded.data()), length, error);
}

qsizetype CallFileLength() { return Area::CallRecords + qsizetype{Area::CallRecordSize} * CallCount; }

int CallsInFileLength(qsizetype length) {
  if (length <= Area::CallRecords) return 0;
  return static_cast<int>(
      std::min<qsizetype>((length - Area::CallRecords) / Area::CallRecordSize, MaxCallCount));
}

bool LoadNumbersList(const QString& path, QString* error) {
  QByteArray bytes;
  // A list that cannot be read is kept as it is; only a missing one is empty.
  if (QFileInfo::exists(path) && !ReadFileBytes(path, NumbersListFileSize, &bytes, error)) return false;
  std::fill_n(NumbersList.begin(), NumbersListFileSize, std::uint8_t{0});
  std::copy(bytes.cbegin(), bytes.cend(), NumbersList.begin());
  return true;
}

bool SaveNumbersList(const QString& path, QString* error) {
  return WriteFileBytes(path, reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize, error);
}

bool BuildFirmware(const QString& dir, QString* error) {
  const QDir d(dir);
  // Bytes that neither the input nor the configuration cover are the work
  // area's, as they always were; only the image itself is no longer written.
  std::vector<std::uint8_t> eprom(ConfigImage.begin() + Area::EpromWorkArea,
                                  ConfigImage.begin() + Area::EpromWorkArea + Area::EpromSize);
  const QString input = d.filePath(FirmwareInputName);
  if (QFileInfo::exists(input)) {
    QByteArray bin;
    if (!ReadFileBytes(input, Area::EpromSize, &bin, error)) return false;
    std::copy(bin.cbegin(), bin.cend(), eprom.begin());
  }
  std::copy_n(ConfigImage.begin() + Area::AreaCodeTable1, 0x4000, eprom.begin() + 256);
  return WriteFileBytes(d.filePath(FirmwareOutputName), reinterpret_cast<const char*>(eprom.data()),
                        Area::EpromSize, error);
}

QString NoCallsFileStatus(const QString& fileName) {
  return QStringLiteral("Brak rozmów       Plik: ( %1 )").arg(fileName);
}

QString CallsFileStatus(int count, const QString& fileName, int blanks) {
  return QStringLiteral("Ilosc rozmów : %1%2Plik: ( %3 )")
      .arg(count, 4, 10, QLatin1Char('0'))
      .arg(QString(blanks, QLatin1Char(' ')), fileName);
}
