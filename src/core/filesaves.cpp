#include "filesaves.h"

#include "fileerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

#include <csignal>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif

namespace FileTestHooks {
qsizetype failWriteAfter = -1;
QString failReadPath;
int failReadErrno = EIO;
qint64 freeBytes = -1;
std::function<void(qsizetype)> afterWrite;
bool noUnnamedFiles = false;
int chmodErrno = 0;
}  // namespace FileTestHooks

void ResetFileTestHooks() {
  FileTestHooks::failWriteAfter = -1;
  FileTestHooks::failReadPath.clear();
  FileTestHooks::failReadErrno = EIO;
  FileTestHooks::freeBytes = -1;
  FileTestHooks::afterWrite = nullptr;
  FileTestHooks::noUnnamedFiles = false;
  FileTestHooks::chmodErrno = 0;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

QByteArray TemporaryFileName(const QByteArray& name, quint32 random) {
  // Cut by bytes, where a character begins, so that the temporary name is no
  // longer than any name the system takes.
  qsizetype keep = std::min<qsizetype>(name.size(), TemporaryNameKeeps);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return '.' + name.left(keep) + '.' + QByteArray::number(random, 16).rightJustified(8, '0');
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

// A path split at its last slash: the folder as written ("." for none, "/"
// for the root) and the name in it.
void SplitPath(const QByteArray& path, QByteArray* folder, QByteArray* name) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
  }
}

// The folder's path with every link in it followed, as the system follows it.
bool RealFolder(const QByteArray& folder, QByteArray* out, QString* error) {
  char* real = ::realpath(folder.constData(), nullptr);
  if (!real) return FailErrno(error, errno);
  *out = real;
  std::free(real);
  return true;
}

// What a save of a path writes: the regular file a load of the same path
// reads, found by following links as the system does, a link's text taken
// from the real folder that holds the link. A name not taken (also the name a
// dangling link gives) is a file still to be made in its real folder.
struct SaveTarget {
  QByteArray path;    // the file, in its real folder
  QByteArray folder;  // that real folder
  bool exists = false;
  struct stat st {};  // the file as it stands, when it exists
};

bool FindSaveTarget(const QString& path, SaveTarget* t, QString* error) {
  QByteArray current = QFile::encodeName(path);
  if (current.endsWith('/')) return FailErrno(error, EISDIR);
  QByteArray folder;
  QByteArray name;
  for (int hops = 0;; ++hops) {
    if (::lstat(current.constData(), &t->st) != 0) {
      if (errno != ENOENT) return FailErrno(error, errno);
      t->exists = false;
      break;
    }
    if (S_ISLNK(t->st.st_mode)) {
      if (hops >= 40) return FailErrno(error, ELOOP);
      std::vector<char> text(static_cast<std::size_t>(std::max<off_t>(t->st.st_size, 255)) + 1);
      const ssize_t n = ::readlink(current.constData(), text.data(), text.size());
      if (n < 0) return FailErrno(error, errno);
      if (static_cast<std::size_t>(n) >= text.size()) return FailErrno(error, ENAMETOOLONG);
      const QByteArray target(text.data(), n);
      if (target.isEmpty()) return FailErrno(error, ENOENT);
      if (target.startsWith('/')) {
        current = target;
      } else {
        SplitPath(current, &folder, &name);
        QByteArray real;
        if (!RealFolder(folder, &real, error)) return false;
        current = (real == "/" ? real : real + '/') + target;
      }
      continue;
    }
    if (!S_ISREG(t->st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(t->st.st_mode)));
    t->exists = true;
    break;
  }
  SplitPath(current, &folder, &name);
  if (name.isEmpty() || name == "." || name == "..") return FailErrno(error, EISDIR);
  if (!RealFolder(folder, &t->folder, error)) return false;
  t->path = (t->folder == "/" ? t->folder : t->folder + '/') + name;
  return true;
}

// An existing file is saved only when the user may write it: the read-only
// mark is honoured even where the system would let this user override it.
bool MayWrite(const SaveTarget& t, QString* error) {
  if (!t.exists) return true;
  if (!(t.st.st_mode & S_IWUSR)) return Fail(error, ReadOnlyFileReason());
  if (::faccessat(AT_FDCWD, t.path.constData(), W_OK, AT_EACCESS) != 0) return FailErrno(error, errno);
  return true;
}

// The group a file made in `folder` by this process gets.
gid_t NewFileGroup(const QByteArray& folder) {
  struct stat st {};
  if (::stat(folder.constData(), &st) == 0 && (st.st_mode & S_ISGID)) return st.st_gid;
  return ::getegid();
}

// File systems whose mount makes up the owner, the group and the mode of
// every file (FAT, exFAT, NTFS, and drivers in user space, as a stick is
// often mounted): a file there has no owner of its own to keep.
bool OwnersMadeUp(const QByteArray& folder) {
#ifdef Q_OS_LINUX
  struct statfs fs {};
  if (::statfs(folder.constData(), &fs) != 0) return false;
  switch (static_cast<std::uint32_t>(fs.f_type)) {
    case 0x4d44u:      // FAT
    case 0x2011bab0u:  // exFAT
    case 0x5346544eu:  // NTFS
    case 0x7366746eu:  // NTFS, the newer driver
    case 0x65735546u:  // FUSE
      return true;
    default: return false;
  }
#else
  Q_UNUSED(folder);
  return false;
#endif
}

enum class SaveWay {
  Replace,             // a new file takes the old one's place
  ReplaceIfSameOwner,  // so, once the new file shows the old one's owner and group
  InPlace,             // the file itself takes the bytes
};

// A new file can take the old one's place only where it would be the same
// file: this user's, of the group a new file gets, with no other name, in a
// folder the user may change. Where the mount makes owners up, a new file
// gets the owner and the group every file gets, which the new file itself
// shows. Anything else is written in place.
SaveWay WayOfSave(const SaveTarget& t) {
  if (!t.exists) return SaveWay::Replace;
  if (t.st.st_nlink != 1 || ::faccessat(AT_FDCWD, t.folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
    return SaveWay::InPlace;
  if (t.st.st_uid == ::geteuid() && t.st.st_gid == NewFileGroup(t.folder)) return SaveWay::Replace;
  return OwnersMadeUp(t.folder) ? SaveWay::ReplaceIfSameOwner : SaveWay::InPlace;
}

bool WriteAll(int fd, const char* data, qsizetype length, QString* error, qsizetype* done = nullptr) {
  qsizetype written = 0;
  if (done) *done = 0;
  while (written < length) {
    qsizetype chunk = std::min<qsizetype>(length - written, 16384);
    if (FileTestHooks::failWriteAfter >= 0) {
      chunk = std::min(chunk, FileTestHooks::failWriteAfter - written);
      if (chunk <= 0) return Fail(error, FileErrorReason(EIO));
    }
    const ssize_t n = ::pwrite(fd, data + written, static_cast<size_t>(chunk), written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(error, errno);
    if (n == 0) return FailErrno(error, ENOSPC);
    written += n;
    if (done) *done = written;
    if (FileTestHooks::afterWrite) FileTestHooks::afterWrite(written);
  }
  return true;
}

bool Sync(int fd, QString* error) {
  if (::fsync(fd) != 0 && errno != EINVAL) return FailErrno(error, errno);
  return true;
}

bool UnnamedFilesWork() {
#ifdef O_TMPFILE
  if (FileTestHooks::noUnnamedFiles) return false;
  // An unnamed file gets its name through this folder.
  return ::access("/proc/self/fd", X_OK) == 0;
#else
  return false;
#endif
}

#ifdef Q_OS_LINUX
// An extended attribute of the file `path` (empty `name`: the list of its
// names), or of the open file `fd` when `path` is null. False with errno.
bool Attribute(const char* path, int fd, const char* name, QByteArray* out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto get = [&](char* buffer, std::size_t size) {
      if (!*name) return path ? ::listxattr(path, buffer, size) : ::flistxattr(fd, buffer, size);
      return path ? ::getxattr(path, name, buffer, size) : ::fgetxattr(fd, name, buffer, size);
    };
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return false;
    out->resize(size);
    const ssize_t n = get(out->data(), static_cast<std::size_t>(size));
    if (n >= 0) {
      out->truncate(n);
      return true;
    }
    if (errno != ERANGE) return false;  // else it grew in between
  }
  return false;
}
#endif

// Gives the new file `to` the extended attributes of the file `from`, its
// access control list among them, so that whom the file was shared with and
// what it was tagged with stays. An access list the folder handed the new
// file goes when the old file had none. False where that cannot be done.
bool CarryAttributes(const QByteArray& from, int to) {
#ifdef Q_OS_LINUX
  static const char acl[] = "system.posix_acl_access";
  QByteArray names;
  if (!Attribute(from.constData(), -1, "", &names))
    return errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS;  // none on this disk
  bool hadAcl = false;
  for (const QByteArray& name : names.split('\0')) {
    if (name.isEmpty()) continue;
    QByteArray value;
    if (!Attribute(from.constData(), -1, name.constData(), &value)) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    if (name == acl) hadAcl = true;
    // A security label every new file gets may already be the same.
    QByteArray present;
    if (Attribute(nullptr, to, name.constData(), &present) && present == value) continue;
    if (::fsetxattr(to, name.constData(), value.constData(), static_cast<std::size_t>(value.size()), 0) != 0)
      return false;
  }
  QByteArray given;
  if (!hadAcl && Attribute(nullptr, to, acl, &given) && ::fremovexattr(to, acl) != 0) return false;
  return true;
#else
  Q_UNUSED(from);
  Q_UNUSED(to);
  return true;
#endif
}

// A failed change of the mode on a file system that keeps no modes, or
// keeps the one asked for already, does not stop a save.
bool ModeSet(int fd, mode_t mode, const QByteArray& folder, int* errorNumber) {
  int e = FileTestHooks::chmodErrno;
  if (e == 0 && ::fchmod(fd, mode) == 0) return true;
  if (e == 0) e = errno;
  *errorNumber = e;
  if (e != ENOSYS && e != EOPNOTSUPP && e != ENOTSUP && e != EPERM) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode) return true;
  return OwnersMadeUp(folder);
}

enum class Replaced { Saved, Failed, NotHere };

// The bytes go to a new file in the target's folder, which takes the
// target's name only once all of them are on the disk: a failed save leaves
// any earlier file as it was. Where the system allows, the new file has no
// name until then, so a save killed halfway leaves nothing behind; a named
// one is held locked while the save runs. NotHere where the new file would
// not be the old one (its owner, group, access list or attributes could not
// be given to it); nothing is then left behind.
Replaced ReplaceFile(const SaveTarget& t, bool sameOwnerNeeded, const char* data, qsizetype length,
                     QString* error) {
  const auto failed = [error](int e) {
    FailErrno(error, e);
    return Replaced::Failed;
  };
  const mode_t mode = t.exists ? t.st.st_mode & 07777 : 0666;
  bool unnamed = false;
  int fd = -1;
#ifdef O_TMPFILE
  if (UnnamedFilesWork()) {
    fd = ::open(t.folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    unnamed = fd >= 0;
  }
#endif
  QByteArray folder;
  QByteArray name;
  SplitPath(t.path, &folder, &name);
  QByteArray tempPath;
  const auto newTempPath = [&] {
    tempPath = t.folder + '/' + TemporaryFileName(name, QRandomGenerator::global()->generate());
  };
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    newTempPath();
    fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return failed(errno);
  }
  if (fd < 0) return failed(EEXIST);
  Descriptor file(fd);
  bool named = !unnamed;
  // The next save of the target removes a named file no save holds.
  (void)::flock(file.get(), LOCK_EX | LOCK_NB);
  const auto drop = [&] {
    if (named) ::unlink(tempPath.constData());
  };
  const auto fail = [&](int e) {
    drop();
    return failed(e);
  };
  if (t.exists) {
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return fail(errno);
    if ((sameOwnerNeeded && (st.st_uid != t.st.st_uid || st.st_gid != t.st.st_gid)) ||
        !CarryAttributes(t.path, file.get())) {
      drop();
      return Replaced::NotHere;
    }
    // The umask may have taken bits the file had; a list of access rights
    // carried over keeps its mask.
    int e = 0;
    if (!ModeSet(file.get(), mode, t.folder, &e)) return fail(e);
  }
  if (!WriteAll(file.get(), data, length, error) || !Sync(file.get(), error)) {
    drop();
    return Replaced::Failed;
  }
  if (unnamed) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
    for (int attempt = 0; !named && attempt < 100; ++attempt) {
      newTempPath();
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tempPath.constData(), AT_SYMLINK_FOLLOW) == 0)
        named = true;
      else if (errno != EEXIST)
        return failed(errno);
    }
    if (!named) return failed(EEXIST);
  }
  if (file.close() != 0) return fail(errno);
  if (::rename(tempPath.constData(), t.path.constData()) != 0) return fail(errno);
  return Replaced::Saved;
}

// A save killed before its new file took the name leaves that file behind
// where the system has no unnamed files. The next save of the same target
// removes such files: named as a save of this target names them, and held by
// no save still running.
void RemoveLeftovers(const SaveTarget& t) {
  QByteArray folder;
  QByteArray name;
  SplitPath(t.path, &folder, &name);
  const QByteArray prefix = TemporaryFileName(name, 0).chopped(8);
  DIR* dir = ::opendir(t.folder.constData());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray found(entry->d_name);
    if (found.size() != prefix.size() + 8 || !found.startsWith(prefix)) continue;
    const QByteArray random = found.right(8);
    if (!std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      continue;
    const QByteArray path = t.folder + '/' + found;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.constData());
    ::close(fd);
  }
  ::closedir(dir);
}

// What this user may fill on the disk: the superuser also the part kept for
// the superuser.
qint64 UsableBytes(const struct statvfs& fs) {
  const auto blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return static_cast<qint64>(blocks) * static_cast<qint64>(fs.f_frsize);
}

// Free bytes for this user on the disk that holds `fd`.
qint64 FreeBytes(int fd) {
  if (FileTestHooks::freeBytes >= 0) return FileTestHooks::freeBytes;
  struct statvfs fs {};
  if (::fstatvfs(fd, &fs) != 0) return std::numeric_limits<qint64>::max();
  return UsableBytes(fs);
}

// The file itself takes the bytes, so that it stays the file it was: its
// owner, group, mode and every name it has. The growth is checked to fit on
// the disk before any byte changes, and a write that fails all the same puts
// the old bytes back.
bool WriteInPlace(const SaveTarget& t, const char* data, qsizetype length, QString* error) {
  int fd = ::open(t.path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const bool readable = fd >= 0;
  if (fd < 0 && errno == EACCES)
    fd = ::open(t.path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FailErrno(error, errno);
  Descriptor file(fd);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
  const qint64 oldSize = st.st_size;
  if (length > oldSize) {
    const qint64 block = std::max<qint64>(st.st_blksize, 512);
    const qint64 allocated = qint64{st.st_blocks} * 512;
    const qint64 needed = (length + block - 1) / block * block - allocated;
    if (needed > 0 && needed > FreeBytes(file.get())) return FailErrno(error, ENOSPC);
#ifdef Q_OS_LINUX
    // Where the file system can, the room is taken before the first byte.
    if (::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINTR)
      return FailErrno(error, errno);
#endif
  }
  // The bytes to put back should the write fail halfway.
  QByteArray old;
  const bool keepOld = readable && oldSize <= 64 * 1024 * 1024;
  if (keepOld) {
    old.resize(oldSize);
    qsizetype got = 0;
    while (got < oldSize) {
      const ssize_t n = ::pread(file.get(), old.data() + got, static_cast<size_t>(oldSize - got), got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return FailErrno(error, n < 0 ? errno : EIO);
      got += n;
    }
  }
  qsizetype done = 0;
  bool ok = WriteAll(file.get(), data, length, error, &done);
  if (ok && length < oldSize && ::ftruncate(file.get(), length) != 0) ok = FailErrno(error, errno);
  if (ok) ok = Sync(file.get(), error);
  if (!ok && keepOld) {
    // Only what the failed write reached can differ from the old bytes.
    for (qsizetype put = 0; put < std::min<qsizetype>(done, oldSize);) {
      const ssize_t n = ::pwrite(file.get(), old.constData() + put, static_cast<size_t>(oldSize - put), put);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      put += n;
    }
    if (done > oldSize || length < oldSize) (void)::ftruncate(file.get(), oldSize);
    (void)::fsync(file.get());
  }
  if (file.close() != 0 && ok) return FailErrno(error, errno);
  return ok;
}

bool WriteRegular(const QString& path, const char* data, qsizetype length, QString* error) {
  SaveTarget t;
  if (!FindSaveTarget(path, &t, error) || !MayWrite(t, error)) return false;
  RemoveLeftovers(t);
  const SaveWay way = WayOfSave(t);
  if (way != SaveWay::InPlace) {
    const Replaced replaced = ReplaceFile(t, way == SaveWay::ReplaceIfSameOwner, data, length, error);
    if (replaced != Replaced::NotHere) return replaced == Replaced::Saved;
  }
  return WriteInPlace(t, data, length, error);
}

// What stands in a save's way before it writes anything.
bool CheckSave(const QString& path, QString* error, SaveTarget* found = nullptr) {
  SaveTarget t;
  if (!FindSaveTarget(path, &t, error) || !MayWrite(t, error)) return false;
  if (!t.exists && ::faccessat(AT_FDCWD, t.folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
    return FailErrno(error, errno);
  if (found) *found = t;
  return true;
}

QString SaveProblem(const QString& path) {
  QString error;
  SaveTarget t;
  if (!CheckSave(path, &error, &t)) return error;
  struct statvfs fs {};
  if (::statvfs(t.folder.constData(), &fs) == 0 && UsableBytes(fs) == 0) return FileErrorReason(ENOSPC);
  return FileErrorReason(0);
}

#else

bool CheckSave(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return Fail(error, NotAFileReason(info.isDir()));
  if (info.exists() && !info.isWritable()) return Fail(error, ReadOnlyFileReason());
  return true;
}

QString SaveProblem(const QString& path) {
  QString error;
  if (!CheckSave(path, &error)) return error;
  if (!QFileInfo(path).absoluteDir().exists()) return FileErrorReason(ENOENT);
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
  if (!CheckSave(path, error)) return false;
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
  return CheckSave(path, error);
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

bool PdfComplete(const QByteArray& pdf) {
  if (!pdf.startsWith("%PDF-")) return false;
  const qsizetype eof = pdf.lastIndexOf("%%EOF");
  if (eof < 0 || !pdf.mid(eof + 5).trimmed().isEmpty()) return false;
  const qsizetype start = pdf.lastIndexOf("startxref", eof);
  if (start < 0) return false;
  bool ok = false;
  const qsizetype table = pdf.mid(start + 9, eof - start - 9).trimmed().toLongLong(&ok);
  if (!ok || table < 0 || table >= start || pdf.mid(table, 4) != "xref") return false;
  qsizetype at = table + 4;
  const auto skipBlanks = [&] {
    while (at < start && std::isspace(static_cast<unsigned char>(pdf[at]))) ++at;
  };
  int sections = 0;
  for (skipBlanks(); pdf.mid(at, 7) != "trailer"; skipBlanks()) {
    const qsizetype end = pdf.indexOf('\n', at);
    if (end < 0 || end >= start) return false;
    const QList<QByteArray> head = pdf.mid(at, end - at).simplified().split(' ');
    bool firstOk = false;
    bool countOk = false;
    const qint64 first = head.value(0).toLongLong(&firstOk);
    const qint64 count = head.value(1).toLongLong(&countOk);
    if (head.size() != 2 || !firstOk || !countOk || first < 0 || count < 0) return false;
    at = end + 1;
    // Entries of 20 bytes: offset, generation, and "n" for an object in use.
    if (count > (start - at) / 20) return false;
    for (qint64 i = 0; i < count; ++i, at += 20) {
      const QByteArray entry = pdf.mid(at, 20);
      if (entry[10] != ' ' || entry[16] != ' ') return false;
      if (entry[17] != 'n') continue;
      bool offsetOk = false;
      bool generationOk = false;
      const qsizetype offset = entry.left(10).toLongLong(&offsetOk);
      const int generation = entry.mid(11, 5).toInt(&generationOk);
      if (!offsetOk || !generationOk || offset >= table) return false;
      const QByteArray object = QByteArray::number(first + i) + ' ' + QByteArray::number(generation) + " obj";
      if (pdf.mid(offset, object.size()) != object) return false;
    }
    ++sections;
  }
  return sections > 0;
}

PrintFileOutput::PrintFileOutput(const QString& target) : m_target(target) {}

PrintFileOutput::~PrintFileOutput() {
#ifdef Q_OS_UNIX
  if (m_fd >= 0) ::close(m_fd);
#endif
}

bool PrintFileOutput::Open(QString* error) {
  if (!SaveTargetAllowed(m_target, error)) return false;
#if defined(Q_OS_UNIX) && defined(O_TMPFILE)
  // Beside the target where its folder allows, else with the system's other
  // temporary files; without a name, so a print killed halfway leaves none.
  if (UnnamedFilesWork()) {
    SaveTarget t;
    QString ignored;
    if (FindSaveTarget(m_target, &t, &ignored))
      m_fd = ::open(t.folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0)
      m_fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) return true;
  }
#endif
  m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ve40-XXXXXX.pdf"));
  if (!m_file->open()) {
    const int e = errno;
    const QFileDevice::FileError kind = m_file->error();
    m_file.reset();
    return Fail(error, FileErrorReason(kind, e));
  }
  m_file->close();  // the printer opens it by its name
  return true;
}

QString PrintFileOutput::PrinterFileName() const {
  if (m_file) return m_file->fileName();
  return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

bool PrintFileOutput::Commit(QString* error) {
  QByteArray pdf;
  bool full = false;
  if (m_file) {
    QFile f(m_file->fileName());
    if (!f.open(QIODevice::ReadOnly)) return Fail(error, FileErrorReason(f.error(), errno));
    pdf = f.readAll();
  } else {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return FailErrno(error, errno);
    pdf.resize(st.st_size);
    qsizetype got = 0;
    while (got < pdf.size()) {
      const ssize_t n = ::pread(m_fd, pdf.data() + got, static_cast<size_t>(pdf.size() - got), got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FailErrno(error, errno);
      if (n == 0) break;
      got += n;
    }
    pdf.truncate(got);
    struct statvfs fs {};
    full = ::fstatvfs(m_fd, &fs) == 0 && UsableBytes(fs) == 0;
#endif
  }
  // The printer does not say when its writes fail: a disk that filled up
  // leaves a file cut short, or with a hole, and so does a limit on the size
  // of the files this program may write (ulimit -f), which stops the file
  // at the limit.
  if (!PdfComplete(pdf)) {
    if (full) return Fail(error, FileErrorReason(ENOSPC));
#ifdef Q_OS_UNIX
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(pdf.size()) >= limit.rlim_cur)
      return Fail(error, FileErrorReason(EFBIG));
#endif
    return Fail(error, IncompletePrintReason());
  }
  return WriteRegularFile(m_target, pdf, error);
}
