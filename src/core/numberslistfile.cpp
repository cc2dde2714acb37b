#include "numberslistfile.h"

#include "files.h"
#include "filesaves.h"
#include "globals.h"

#include <QFileInfo>

namespace {
QByteArray ListBytes() {
  return QByteArray(reinterpret_cast<const char*>(NumbersList.data()), NumbersListFileSize);
}
}  // namespace

bool NumbersListFile::Look(OnDisk* disk) const {
  *disk = OnDisk{};
  bool missing = false;
  QString error;
  disk->exists = ReadRegularFile(m_path, NumbersListFileSize, &disk->bytes, &error, &missing);
  if (!disk->exists && !missing) return false;
  // As the load puts it into the list: a shorter file is followed by zeros,
  // and a missing one is an empty list.
  disk->bytes.append(NumbersListFileSize - disk->bytes.size(), '\0');
  if (disk->exists) disk->size = QFileInfo(m_path).size();
  return true;
}

NumbersListFile::OnDisk NumbersListFile::AsRead() const {
  const QFileInfo info(m_path);
  return OnDisk{info.exists(), info.exists() ? info.size() : 0, m_list};
}

bool NumbersListFile::Load(QString* error) {
  m_read = LoadNumbersList(m_path, error);
  if (!m_read) return false;
  // What the load read is what the list now holds.
  m_list = ListBytes();
  m_disk = AsRead();
  return true;
}

bool NumbersListFile::ListChanged() const { return m_read && ListBytes() != m_list; }

bool NumbersListFile::FileChanged() const {
  OnDisk now;
  return !Look(&now) || !(now == m_disk);
}

bool NumbersListFile::FileHoldsList() const {
  OnDisk now;
  return Look(&now) && now.exists && now.size == NumbersListFileSize && now.bytes == ListBytes();
}

bool NumbersListFile::Save(QString* error) {
  if (!SaveNumbersList(m_path, error)) return false;
  m_list = ListBytes();
  m_disk = AsRead();
  return true;
}
