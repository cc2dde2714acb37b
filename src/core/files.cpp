#include "files.h"

#include "configimage.h"
#include "fileerrors.h"
#include "globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace FileTestHooks {
qsizetype failWriteAfter = -1;
QString failReadPath;
int failReadErrno = EIO;
}  // namespace FileTestHooks

void ResetFileTestHooks() {
  FileTestHooks::failWriteAfter = -1;
  FileTestHooks::failReadPath.clear();
  FileTestHooks::failReadErrno = EIO;
}

void OffsetXor(std::uint8_t* data, qsizetype length, qsizetype fileOffset) {
  for (qsizetype i = 0; i < length; ++i) {
    data[i] ^= static_cast<std::uint8_t>((fileOffset + i) & 0xFF);
  }
}

namespace {

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

bool FailErrno(QString* error, int errorNumber) { return Fail(error, FileErrorReason(errorNumber)); }

// The reason a file of this kind is neither read nor written over.
QString NotAFileReason(bool folder) { return folder ? FileErrorReason(EISDIR) : NotRegularFileReason(); }

bool ReadFailureInjected(const QString& path) {
  return !FileTestHooks::failReadPath.isEmpty() &&
         QFileInfo(path).absoluteFilePath() == QFileInfo(FileTestHooks::failReadPath).absoluteFilePath();
}

#ifdef Q_OS_UNIX

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now, so that an error of the close can be seen.
  int close() {
    const int r = ::close(m_fd);
    m_fd = -1;
    return r;
  }

 private:
  int m_fd;
};

bool ReadRegular(const QString& path, qsizetype limit, QByteArray* out, QString* error, bool* missing) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  // Looked at before it is opened: opening a FIFO would wait for a writer,
  // and opening a device can act on it.
  if (::stat(name.constData(), &st) != 0) {
    if (missing) *missing = errno == ENOENT;
    return FailErrno(error, errno);
  }
  if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
  // Non-blocking and checked again once open, in case something else was put
  // under the name in between.
  const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return FailErrno(error, errno);
  if (::fstat(fd.get(), &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
  if (ReadFailureInjected(path)) return FailErrno(error, FileTestHooks::failReadErrno);
  QByteArray bytes;
  qsizetype got = 0;
  while (got < limit) {
    if (bytes.size() == got) bytes.resize(std::min<qsizetype>(limit, got + 65536));
    const ssize_t n = ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    if (n == 0) break;
    got += n;
  }
  bytes.truncate(got);
  *out = bytes;
  return true;
}

// The file a save goes to: a symbolic link is followed to what it names, so
// the link stays and its target is written. Fails when that is anything but
// a regular file or a name not yet taken.
bool SaveTarget(const QString& path, QString* target, bool* exists, mode_t* mode, QString* error) {
  QString current = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(QFile::encodeName(current).constData(), &st) != 0) {
      if (errno != ENOENT) return FailErrno(error, errno);
      *exists = false;
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (hops >= 40) return FailErrno(error, ELOOP);
      current = QFileInfo(current).symLinkTarget();
      if (current.isEmpty()) return FailErrno(error, ENOENT);
      continue;
    }
    if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
    *exists = true;
    *mode = st.st_mode & 07777;
    break;
  }
  *target = current;
  return true;
}

bool WriteAll(int fd, const char* data, qsizetype length, QString* error) {
  qsizetype written = 0;
  while (written < length) {
    qsizetype chunk = std::min<qsizetype>(length - written, 16384);
    if (FileTestHooks::failWriteAfter >= 0) {
      chunk = std::min(chunk, FileTestHooks::failWriteAfter - written);
      if (chunk <= 0) return Fail(error, FileErrorReason(EIO));
    }
    const ssize_t n = ::write(fd, data + written, static_cast<size_t>(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    if (n == 0) return FailErrno(error, ENOSPC);
    written += n;
  }
  return true;
}

// The bytes go to a new file beside the target, which takes the target's
// name only once all of them are on the disk: a failed save leaves any
// earlier file as it was.
bool WriteRegular(const QString& path, const char* data, qsizetype length, QString* error) {
  QString target;
  bool exists = false;
  mode_t mode = 0666;
  if (!SaveTarget(path, &target, &exists, &mode, error)) return false;
  const QFileInfo info(target);
  const QByteArray finalName = QFile::encodeName(target);
  QByteArray tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tempName = QFile::encodeName(info.absolutePath() +
                                 QStringLiteral("/.%1.%2")
                                     .arg(info.fileName().left(200))
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                exists ? mode : 0666);
    if (fd < 0 && errno != EEXIST) return FailErrno(error, errno);
  }
  if (fd < 0) return FailErrno(error, EEXIST);
  Descriptor file(fd);
  const auto drop = [&tempName] { ::unlink(tempName.constData()); };
  // The umask may have taken bits the file had.
  if (exists) ::fchmod(file.get(), mode);
  if (!WriteAll(file.get(), data, length, error)) {
    drop();
    return false;
  }
  if (::fsync(file.get()) != 0 && errno != EINVAL) {
    const int e = errno;
    drop();
    return FailErrno(error, e);
  }
  if (file.close() != 0) {
    const int e = errno;
    drop();
    return FailErrno(error, e);
  }
  if (::rename(tempName.constData(), finalName.constData()) != 0) {
    const int e = errno;
    drop();
    return FailErrno(error, e);
  }
  return true;
}

QString SaveProblem(const QString& path) {
  QString target;
  bool exists = false;
  mode_t mode = 0;
  QString error;
  if (!SaveTarget(path, &target, &exists, &mode, &error)) return error;
  const QByteArray name = QFile::encodeName(target);
  if (exists) {
    // Opened as a save would, but without cutting it.
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileErrorReason(errno);
    ::close(fd);
  }
  const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
  struct stat st {};
  if (::stat(folder.constData(), &st) != 0) return FileErrorReason(errno);
  if (!S_ISDIR(st.st_mode)) return FileErrorReason(ENOTDIR);
  if (::access(folder.constData(), W_OK) != 0) return FileErrorReason(errno);
  struct statvfs fs {};
  if (::statvfs(folder.constData(), &fs) == 0 && fs.f_bavail == 0) return FileErrorReason(ENOSPC);
  return FileErrorReason(0);
}

#else

QString SaveProblem(const QString& path) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return NotAFileReason(info.isDir());
  if (!info.absoluteDir().exists()) return FileErrorReason(ENOENT);
  return FileErrorReason(0);
}

bool ReadRegular(const QString& path, qsizetype limit, QByteArray* out, QString* error, bool* missing) {
  const QFileInfo info(path);
  if (!info.exists()) {
    if (missing) *missing = true;
    return FailErrno(error, ENOENT);
  }
  if (!info.isFile()) return Fail(error, NotAFileReason(info.isDir()));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Fail(error, FileErrorReason(f.error(), errno));
  if (ReadFailureInjected(path)) return FailErrno(error, FileTestHooks::failReadErrno);
  *out = f.read(limit);
  if (f.error() != QFileDevice::NoError) return Fail(error, FileErrorReason(f.error(), errno));
  return true;
}

bool WriteRegular(const QString& path, const char* data, qsizetype length, QString* error) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return Fail(error, NotAFileReason(info.isDir()));
  QSaveFile f(path);
  // Unbuffered, so a write the system refuses (a full disk, a size limit)
  // fails here. Through the buffer the refusal would come only in commit(),
  // which then still replaces the old file with the part that was written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Fail(error, FileErrorReason(f.error(), errno));
  qsizetype written = 0;
  while (written < length) {
    qsizetype chunk = std::min<qsizetype>(length - written, 16384);
    if (FileTestHooks::failWriteAfter >= 0) {
      chunk = std::min(chunk, FileTestHooks::failWriteAfter - written);
      if (chunk <= 0) {
        f.cancelWriting();
        return Fail(error, FileErrorReason(EIO));
      }
    }
    const qint64 n = f.write(data + written, chunk);
    if (n <= 0) {
      const int e = errno;
      const QFileDevice::FileError kind = f.error();
      f.cancelWriting();
      return Fail(error, FileErrorReason(kind, e));
    }
    written += n;
  }
  if (!f.commit()) return Fail(error, FileErrorReason(f.error(), errno));
  return true;
}

#endif

bool WriteFileBytes(const QString& path, const char* data, qsizetype length, QString* error) {
  if (path.isEmpty()) return Fail(error, NoFileNameReason());
  return WriteRegular(path, data, length, error);
}

}  // namespace

QString SaveFailureReason(const QString& path) {
  if (path.isEmpty()) return NoFileNameReason();
  return SaveProblem(path);
}

bool SaveTargetAllowed(const QString& path, QString* error) {
  if (path.isEmpty()) return Fail(error, NoFileNameReason());
#ifdef Q_OS_UNIX
  QString target;
  bool exists = false;
  mode_t mode = 0;
  return SaveTarget(path, &target, &exists, &mode, error);
#else
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return Fail(error, NotAFileReason(info.isDir()));
  return true;
#endif
}

// The file is read whole, so that nothing is stored unless the read succeeded.
bool ReadRegularFile(const QString& path, qsizetype limit, QByteArray* out, QString* error, bool* missing) {
  if (missing) *missing = false;
  if (path.isEmpty()) return Fail(error, NoFileNameReason());
  return ReadRegular(path, limit, out, error, missing);
}

bool WriteRegularFile(const QString& path, const QByteArray& bytes, QString* error) {
  return WriteFileBytes(path, bytes.constData(), bytes.size(), error);
}

bool LoadImageFile(const QString& path, qsizetype limit, QString* error, qsizetype* loaded) {
  QByteArray bytes;
  if (!ReadRegularFile(path, limit, &bytes, error)) return false;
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
  bool missing = false;
  if (!ReadRegularFile(path, NumbersListFileSize, &bytes, error, &missing) && !missing) return false;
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
  QByteArray bin;
  bool missing = false;
  if (!ReadRegularFile(input, Area::EpromSize, &bin, error, &missing) && !missing) {
    // The message names the output; say which file stood in the way.
    if (error) *error = QStringLiteral("%1: %2").arg(FirmwareInputName, *error);
    return false;
  }
  std::copy(bin.cbegin(), bin.cend(), eprom.begin());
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
