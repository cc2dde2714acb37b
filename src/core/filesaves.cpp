#include "filesaves.h"

#include "fileerrors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
quint32 fileSystemType = 0;
int lockWaitMs = -1;
std::function<void()> beforeRename;
}  // namespace FileTestHooks

void ResetFileTestHooks() {
  FileTestHooks::failWriteAfter = -1;
  FileTestHooks::failReadPath.clear();
  FileTestHooks::failReadErrno = EIO;
  FileTestHooks::freeBytes = -1;
  FileTestHooks::afterWrite = nullptr;
  FileTestHooks::noUnnamedFiles = false;
  FileTestHooks::chmodErrno = 0;
  FileTestHooks::fileSystemType = 0;
  FileTestHooks::lockWaitMs = -1;
  FileTestHooks::beforeRename = nullptr;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

namespace {
// A name cut by bytes where a character begins, so that what is put around
// it stays within the longest name the system takes.
QByteArray CutName(const QByteArray& name) {
  qsizetype keep = std::min<qsizetype>(name.size(), TemporaryNameKeeps);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.left(keep);
}

}  // namespace

QByteArray TemporaryFileName(const QByteArray& name, quint32 random) {
  return '.' + CutName(name) + '.' + QByteArray::number(random, 16).rightJustified(8, '0');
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

// Takes the lock of an open file: shared for a load, exclusive for a save
// written in place. A save of another copy holds it for a few milliseconds;
// one held much longer (a copy stopped in the middle) is waited for a few
// seconds, then the load or save gives up and says why. On disks that keep
// no locks nobody can take turns, and the file is used as it is.
bool LockFile(int fd, int kind, QString* error) {
  const qint64 waitMs = FileTestHooks::lockWaitMs >= 0 ? FileTestHooks::lockWaitMs : 5000;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (::flock(fd, kind | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (waited >= waitMs) return Fail(error, OtherCopySavingReason());
    const timespec step{0, 10 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
  }
}

// The whole of an open file from its start; 0 or the error number.
int ReadAllFrom(int fd, QByteArray* out, qsizetype limit = std::numeric_limits<qsizetype>::max()) {
  QByteArray bytes;
  qsizetype got = 0;
  while (got < limit) {
    if (bytes.size() == got) bytes.resize(std::min<qsizetype>(limit, got + 65536));
    const ssize_t n = ::pread(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got), got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += n;
  }
  bytes.truncate(got);
  *out = bytes;
  return 0;
}

// Writes `length` bytes at the start of the file; 0 or the error number.
// `done` follows how far the write got. The test seams stop or watch the
// writes of the file a save writes (`seams`), not of the copies kept beside.
int WriteAt(int fd, const char* data, qsizetype length, qsizetype* done = nullptr, bool seams = true) {
  qsizetype written = 0;
  if (done) *done = 0;
  while (written < length) {
    qsizetype chunk = std::min<qsizetype>(length - written, 16384);
    if (seams && FileTestHooks::failWriteAfter >= 0) {
      chunk = std::min(chunk, FileTestHooks::failWriteAfter - written);
      if (chunk <= 0) return EIO;
    }
    const ssize_t n = ::pwrite(fd, data + written, static_cast<size_t>(chunk), written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    written += n;
    if (done) *done = written;
    if (seams && FileTestHooks::afterWrite) FileTestHooks::afterWrite(written);
  }
  return 0;
}

// Waits until what was written to the file is on the disk; 0 or the error.
int SyncFile(int fd) { return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

// Makes a name made or removed in `folder` last through a power cut.
void SyncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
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

QByteArray NameOf(const QByteArray& path) {
  QByteArray folder;
  QByteArray name;
  SplitPath(path, &folder, &name);
  return name;
}

QByteArray FolderOf(const QByteArray& path) {
  QByteArray folder;
  QByteArray name;
  SplitPath(path, &folder, &name);
  return folder;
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

bool FolderWritable(const QByteArray& folder) {
  return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The type of the disk that holds `folder`, as statfs gives it (0 unknown).
quint32 DiskType(const QByteArray& folder) {
  if (FileTestHooks::fileSystemType != 0) return FileTestHooks::fileSystemType;
#ifdef Q_OS_LINUX
  struct statfs fs {};
  if (::statfs(folder.constData(), &fs) == 0) return static_cast<quint32>(fs.f_type);
#else
  Q_UNUSED(folder);
#endif
  return 0;
}

constexpr quint32 kFat = 0x4d44u;
constexpr quint32 kExFat = 0x2011bab0u;
constexpr quint32 kNtfs = 0x5346544eu;
constexpr quint32 kNtfs3 = 0x7366746eu;  // the newer driver
constexpr quint32 kFuse = 0x65735546u;   // any driver in user space

// File systems whose mount makes up the owner, the group and the mode of
// every file (FAT, exFAT, NTFS, and drivers in user space, as a stick is
// often mounted): a file there has no owner of its own to keep.
bool OwnersMadeUp(const QByteArray& folder) {
  switch (DiskType(folder)) {
    case kFat:
    case kExFat:
    case kNtfs:
    case kNtfs3:
    case kFuse: return true;
    default: return false;
  }
}

// The type a driver in user space gives its mount ("fuse.fusefat", "fuseblk"
// for a stick's device), from the mount that holds the real folder.
QByteArray UserSpaceDiskKind(const QByteArray& folder) {
  QFile mounts(QStringLiteral("/proc/self/mountinfo"));
  if (!mounts.open(QIODevice::ReadOnly)) return {};
  QByteArray kind;
  qsizetype longest = -1;
  for (const QByteArray& line : mounts.readAll().split('\n')) {
    // ID parent major:minor root mount-point options... - type source options
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype dash = fields.indexOf("-");
    if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size()) continue;
    QByteArray point = fields[4];
    point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
    const bool holds = point == "/" || folder == point || folder.startsWith(point + '/');
    if (holds && point.size() > longest) {
      longest = point.size();
      kind = fields[dash + 1];
    }
  }
  return kind;
}

// Whether the disk takes names as FAT, exFAT and NTFS do, without the
// characters the other systems forbid.
bool WindowsNames(const QByteArray& folder) {
  const quint32 type = DiskType(folder);
  if (type == kFat || type == kExFat || type == kNtfs || type == kNtfs3) return true;
  if (type != kFuse) return false;
  const QByteArray kind = UserSpaceDiskKind(folder);
  return kind == "fuseblk" || kind == "fuse.fusefat" || kind == "fuse.exfat" || kind == "fuse.ntfs-3g";
}

bool NameWindowsRefuses(const QByteArray& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("\"*:<>?\\|", c) != nullptr;
  });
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

// A save's failure, said by its plainer cause where the disk's own answer
// hides it: a stick's driver refuses a name it cannot store as if it were
// not allowed or not there, and a full one (FAT through a driver in user
// space) answers a write with "not permitted".
bool FailSave(const SaveTarget& t, QString* error, int e) {
  if ((e == EPERM || e == EACCES || e == ENOENT || e == EINVAL) && NameWindowsRefuses(NameOf(t.path)) &&
      WindowsNames(t.folder))
    return FailErrno(error, EILSEQ);
  if (e == EPERM) {
    struct statvfs fs {};
    if (::statvfs(t.folder.constData(), &fs) == 0 && UsableBytes(fs) == 0) return FailErrno(error, ENOSPC);
  }
  return FailErrno(error, e);
}

enum class SaveWay {
  Replace,  // a new file takes the old one's place, once it is the same file
  InPlace,  // the file itself takes the bytes
};

// A new file can take the old one's place only where it is the only name of
// the file and the user may make and rename files in its folder; whether the
// new file can get the owner, the group and the attributes is seen once it
// is made. Anything else is written in place.
SaveWay WayOfSave(const SaveTarget& t) {
  if (!t.exists) return SaveWay::Replace;
  if (t.st.st_nlink != 1 || !FolderWritable(t.folder)) return SaveWay::InPlace;
  return SaveWay::Replace;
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

// ---------------------------------------------------------------------------
// The copy of the old bytes a save written in place keeps until the new bytes
// are complete. It names the file it is of (its real path), so the program
// finds it again from that name, and carries what the save was writing, so
// that a save that had finished is told from one cut short:
//   "VE40 kopia 1\n", the path's length (4 bytes, little-endian) and the
//   path, the save's start (8 bytes, ms since 1970), SHA-256 of the new
//   bytes, SHA-256 of the old bytes, their length (8 bytes), the old bytes.

const QByteArray kCopyMagic = QByteArrayLiteral("VE40 kopia 1\n");
const QByteArray kCopySuffix = QByteArrayLiteral(".ve40-kopia");

struct SavedCopy {
  QByteArray where;   // the copy
  QByteArray target;  // the file it is of
  qint64 began = 0;
  QByteArray newHash;
  QByteArray old;
};

QByteArray Sha256(const char* data, qsizetype length) {
  return QCryptographicHash::hash(QByteArrayView(data, length), QCryptographicHash::Sha256);
}

QByteArray CopyContents(const QByteArray& target, qint64 began, const QByteArray& newHash,
                        const QByteArray& old) {
  QByteArray b = kCopyMagic;
  char n[8];
  qToLittleEndian<quint32>(static_cast<quint32>(target.size()), n);
  b.append(n, 4).append(target);
  qToLittleEndian<qint64>(began, n);
  b.append(n, 8).append(newHash).append(Sha256(old.constData(), old.size()));
  qToLittleEndian<quint64>(static_cast<quint64>(old.size()), n);
  return b.append(n, 8).append(old);
}

enum class CopyState {
  None,        // nothing under the name
  Whole,       // a whole copy, in the SavedCopy
  Incomplete,  // a copy cut short while it was written: its file was not yet touched
  Other,       // anything else, left alone
};

CopyState ReadCopy(const QByteArray& where, SavedCopy* copy) {
  const int fd = ::open(where.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? CopyState::None : CopyState::Other;
  const Descriptor file(fd);
  struct stat st {};
  QByteArray all;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ReadAllFrom(fd, &all) != 0) return CopyState::Other;
  if (!all.startsWith(kCopyMagic)) return CopyState::Other;
  *copy = SavedCopy{};
  copy->where = where;
  qsizetype at = kCopyMagic.size();
  const auto take = [&all, &at](qsizetype n, QByteArray* out) {
    if (n < 0 || all.size() - at < n) return false;
    *out = all.mid(at, n);
    at += n;
    return true;
  };
  QByteArray field;
  if (!take(4, &field)) return CopyState::Incomplete;
  if (!take(qFromLittleEndian<quint32>(field.constData()), &copy->target)) return CopyState::Incomplete;
  if (!take(8, &field)) return CopyState::Incomplete;
  copy->began = qFromLittleEndian<qint64>(field.constData());
  QByteArray oldHash;
  if (!take(32, &copy->newHash) || !take(32, &oldHash) || !take(8, &field)) return CopyState::Incomplete;
  const quint64 size = qFromLittleEndian<quint64>(field.constData());
  if (size > static_cast<quint64>(std::numeric_limits<qsizetype>::max())) return CopyState::Other;
  if (static_cast<quint64>(all.size() - at) < size) return CopyState::Incomplete;
  if (static_cast<quint64>(all.size() - at) > size) return CopyState::Other;
  copy->old = all.mid(at);
  if (Sha256(copy->old.constData(), copy->old.size()) != oldHash) return CopyState::Other;
  return CopyState::Whole;
}

// The copy beside the file, hidden as the save's temporary files are.
QByteArray CopyBeside(const SaveTarget& t) { return t.folder + "/." + CutName(NameOf(t.path)) + kCopySuffix; }

// The user's own folder for copies of files whose folder takes none.
QByteArray UserCopyFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty() || QDir::isRelativePath(data)) return {};
  return QFile::encodeName(data + QStringLiteral("/ZENKAR/VE40/kopie"));
}

QByteArray CopyInUserFolder(const SaveTarget& t) {
  const QByteArray folder = UserCopyFolder();
  if (folder.isEmpty()) return {};
  return folder + '/' + QCryptographicHash::hash(t.path, QCryptographicHash::Sha1).toHex() + kCopySuffix;
}

// The copy an interrupted save of the file left, where one is. A copy cut
// short while it was written goes: that save had not touched the file yet.
bool FindCopy(const SaveTarget& t, SavedCopy* copy) {
  for (const QByteArray& where : {CopyBeside(t), CopyInUserFolder(t)}) {
    if (where.isEmpty()) continue;
    const CopyState state = ReadCopy(where, copy);
    if (state == CopyState::Whole && copy->target == t.path) return true;
    if (state == CopyState::Incomplete && copy->target == t.path) ::unlink(where.constData());
  }
  return false;
}

void DropCopy(const SavedCopy& copy) {
  if (::unlink(copy.where.constData()) == 0) SyncFolder(FolderOf(copy.where));
}

// Keeps the old bytes of a file about to be written in place, complete and on
// the disk, beside the file where its folder takes it, else in the user's
// own folder. The copy may be read by whoever may read the file, and belongs
// to the file's owner where the superuser saves.
bool MakeCopy(const SaveTarget& t, const QByteArray& old, const QByteArray& newHash, SavedCopy* made,
              QString* error) {
  const QByteArray contents = CopyContents(t.path, QDateTime::currentMSecsSinceEpoch(), newHash, old);
  const mode_t mode = 0600 | (t.st.st_mode & 0044);
  int lastError = EACCES;
  for (int place = 0; place < 2; ++place) {
    QByteArray where;
    if (place == 0) {
      if (!FolderWritable(t.folder)) continue;
      where = CopyBeside(t);
    } else {
      where = CopyInUserFolder(t);
      if (where.isEmpty()) continue;
      const QByteArray folder = FolderOf(where);
      if (!QDir().mkpath(QFile::decodeName(folder))) {
        lastError = EACCES;  // the user's folder cannot be made: no place
        continue;
      }
      (void)::chmod(folder.constData(), 0700);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int fd =
          ::open(where.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
      if (fd < 0 && errno == EEXIST && attempt == 0) {
        // A copy a save began and never finished is of no use; anything else
        // under the name is not the program's to remove.
        SavedCopy other;
        if (ReadCopy(where, &other) == CopyState::Incomplete && other.target == t.path &&
            ::unlink(where.constData()) == 0)
          continue;
        lastError = EEXIST;
        break;
      }
      if (fd < 0) {
        lastError = errno;
        break;
      }
      Descriptor copy(fd);
      if (::geteuid() == 0) (void)::fchown(fd, t.st.st_uid, t.st.st_gid);
      (void)::fchmod(fd, mode);
      int e = WriteAt(fd, contents.constData(), contents.size(), nullptr, false);
      if (e == 0) e = SyncFile(fd);
      if (e == 0 && copy.close() != 0) e = errno;
      if (e != 0) {
        ::unlink(where.constData());
        lastError = e;
        break;
      }
      SyncFolder(FolderOf(where));
      made->where = where;
      return true;
    }
  }
  switch (lastError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case EEXIST: return Fail(error, NoPlaceForCopyReason());
    default: return FailErrno(error, lastError);
  }
}

// Puts a copy's old bytes back into its file, in place, the copy keeping
// them until they are all on the disk.
bool PutBack(const SaveTarget& t, QString* error) {
  const int fd = ::open(t.path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FailSave(t, error, errno);
  Descriptor file(fd);
  if (!LockFile(fd, LOCK_EX, error)) return false;
  SavedCopy copy;
  if (!FindCopy(t, &copy)) return true;  // put back meanwhile
  int e = WriteAt(fd, copy.old.constData(), copy.old.size(), nullptr, false);
  if (e == 0 && ::ftruncate(fd, copy.old.size()) != 0) e = errno;
  if (e == 0) e = SyncFile(fd);
  if (e != 0) return FailSave(t, error, e);
  DropCopy(copy);
  return true;
}

std::function<bool(const InterruptedSave&)>& Question() {
  static std::function<bool(const InterruptedSave&)> question;
  return question;
}

enum class Settled { Go, PutBack, Failed };

// Settles what an interrupted save of the file left before a load or save of
// it goes on (see InterruptedSave).
Settled SettleInterruptedSave(const QString& named, const SaveTarget& t, bool saving, QString* error) {
  if (!t.exists) return Settled::Go;
  SavedCopy copy;
  if (!FindCopy(t, &copy)) return Settled::Go;
  // Only someone who may write the file can put it back; anyone else's load
  // reads it as it stands and leaves the copy to them.
  if (!saving && ::faccessat(AT_FDCWD, t.path.constData(), W_OK, AT_EACCESS) != 0) return Settled::Go;
  {
    // The file as it stands, once no other copy's save is writing it.
    const int fd = ::open(t.path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Settled::Go;
    const Descriptor file(fd);
    if (!LockFile(fd, LOCK_SH, error)) return Settled::Failed;
    QByteArray now;
    if (ReadAllFrom(fd, &now) != 0) return Settled::Go;
    if (!FindCopy(t, &copy)) return Settled::Go;  // settled by that save
    if (now == copy.old || Sha256(now.constData(), now.size()) == copy.newHash) {
      // The save never began writing the file, or had finished it.
      DropCopy(copy);
      return Settled::Go;
    }
  }
  // Asked with the file unlocked: another copy's save need not wait for the user.
  const auto& question = Question();
  if (!question) {
    if (saving) DropCopy(copy);
    return Settled::Go;
  }
  if (!question({named, QFile::decodeName(copy.where), copy.began, saving})) {
    DropCopy(copy);
    return Settled::Go;
  }
  return PutBack(t, error) ? Settled::PutBack : Settled::Failed;
}

// ---------------------------------------------------------------------------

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
  SaveTarget t;
  QString ignored;
  if (FindSaveTarget(path, &t, &ignored) && SettleInterruptedSave(path, t, false, error) == Settled::Failed)
    return false;
  // Non-blocking and checked again once open, in case something else was put
  // under the name in between.
  const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return FailErrno(error, errno);
  if (::fstat(fd.get(), &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
  if (!LockFile(fd.get(), LOCK_SH, error)) return false;
  if (ReadFailureInjected(path)) return FailErrno(error, FileTestHooks::failReadErrno);
  QByteArray bytes;
  if (const int e = ReadAllFrom(fd.get(), &bytes, limit); e != 0) return FailErrno(error, e);
  *out = bytes;
  return true;
}

enum class Replaced { Saved, Failed, NotHere };

// A save killed before its new file took the name leaves that file behind
// where the system has no unnamed files. The next such save of the same
// target removes what it can tell is such a file, and nothing else: named as
// a save of this target names them, a regular file with this one name, the
// user's own where the disk keeps owners, and held by no save still running.
void RemoveLeftovers(const SaveTarget& t) {
  const QByteArray prefix = TemporaryFileName(NameOf(t.path), 0).chopped(8);
  const bool anyOwner = OwnersMadeUp(t.folder);
  const int folder = ::open(t.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  const Descriptor folderFd(folder);
  DIR* dir = ::fdopendir(::dup(folder));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray found(entry->d_name);
    if (found.size() != prefix.size() + 8 || !found.startsWith(prefix)) continue;
    const QByteArray random = found.right(8);
    if (!std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      continue;
    const auto ours = [&](const struct stat& st) {
      return S_ISREG(st.st_mode) && st.st_nlink == 1 && (anyOwner || st.st_uid == ::geteuid());
    };
    struct stat named {};
    if (::fstatat(folder, found.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !ours(named)) continue;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(folder, found.constData(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = ::openat(folder, found.constData(), O_WRONLY | flags);
    if (fd < 0) continue;
    const Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != named.st_dev || st.st_ino != named.st_ino || !ours(st))
      continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // a save still running
    // Still the same file under the name?
    if (::fstatat(folder, found.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev)
      ::unlinkat(folder, found.constData(), 0);
  }
  ::closedir(dir);
}

// The bytes go to a new file in the target's folder, which takes the
// target's name only once all of them are on the disk: a failed save leaves
// any earlier file as it was. Where the system allows, the new file has no
// name until then, so a save killed halfway leaves nothing behind; a named
// one is held locked until it has the target's name. NotHere where the new
// file would not be the old one (its owner, group, access list or attributes
// could not be given to it); nothing is then left behind.
Replaced ReplaceFile(const SaveTarget& t, const char* data, qsizetype length, QString* error) {
  const auto failed = [&t, error](int e) {
    FailSave(t, error, e);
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
  // Only a save that names its new file from the start can have left one.
  if (!unnamed) RemoveLeftovers(t);
  const QByteArray name = NameOf(t.path);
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
    // The old file's owner and group, where this user may give them.
    if ((st.st_uid != t.st.st_uid || st.st_gid != t.st.st_gid) &&
        ::fchown(file.get(), t.st.st_uid, t.st.st_gid) == 0 && ::fstat(file.get(), &st) != 0)
      return fail(errno);
    if (st.st_uid != t.st.st_uid || st.st_gid != t.st.st_gid || !CarryAttributes(t.path, file.get())) {
      drop();
      return Replaced::NotHere;
    }
    // The umask may have taken bits the file had; a list of access rights
    // carried over keeps its mask.
    int e = 0;
    if (!ModeSet(file.get(), mode, t.folder, &e)) return fail(e);
  }
  if (const int e = WriteAt(file.get(), data, length); e != 0) return fail(e);
  if (const int e = SyncFile(file.get()); e != 0) return fail(e);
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
  // A second descriptor keeps the lock until the name is taken, so that no
  // other save removes the file as a leftover in between.
  const Descriptor held(::dup(file.get()));
  if (file.close() != 0) return fail(errno);
  if (FileTestHooks::beforeRename) FileTestHooks::beforeRename();
  if (::rename(tempPath.constData(), t.path.constData()) != 0) {
    const int e = errno;
    struct stat gone {};
    if (e == ENOENT && ::lstat(tempPath.constData(), &gone) != 0 && errno == ENOENT &&
        ::access(t.folder.constData(), F_OK) == 0) {
      // Another copy of the program took it for a leftover of its own.
      Fail(error, OtherCopySavingReason());
      return Replaced::Failed;
    }
    return fail(e);
  }
  return Replaced::Saved;
}

// The file itself takes the bytes, so that it stays the file it was: its
// owner, group, mode and every name it has. Copies of the program take
// turns; the old bytes are kept complete in a copy on the disk until the new
// ones are (a kill at any moment leaves the old file, the new one, or a mix
// and that copy); a growth that does not fit is refused before any byte
// changes, and a write that fails all the same puts the old bytes back.
bool WriteInPlace(const SaveTarget& t, const char* data, qsizetype length, QString* error) {
  const int fd = ::open(t.path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    // Never written over unread: a failure could not put the old bytes back.
    if (e == EACCES && ::faccessat(AT_FDCWD, t.path.constData(), W_OK, AT_EACCESS) == 0)
      return Fail(error, UnreadableFileReason());
    return FailSave(t, error, e);
  }
  Descriptor file(fd);
  if (!LockFile(fd, LOCK_EX, error)) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, NotAFileReason(S_ISDIR(st.st_mode)));
  QByteArray old;
  if (const int e = ReadAllFrom(fd, &old); e != 0) {
    if (e == EACCES || e == EPERM) return Fail(error, UnreadableFileReason());
    return FailErrno(error, e);
  }
  const qint64 oldSize = old.size();
  if (length > oldSize) {
    const qint64 block = std::max<qint64>(st.st_blksize, 512);
    const qint64 allocated = qint64{st.st_blocks} * 512;
    const qint64 needed = (length + block - 1) / block * block - allocated;
    if (needed > 0 && needed > FreeBytes(fd)) return FailErrno(error, ENOSPC);
#ifdef Q_OS_LINUX
    // Where the file system can, the room is taken before the first byte.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP && errno != ENOSYS &&
        errno != EINTR)
      return FailSave(t, error, errno);
#endif
  }
  SavedCopy copy;
  if (!MakeCopy(t, old, Sha256(data, length), &copy, error)) return false;
  qsizetype done = 0;
  int e = WriteAt(fd, data, length, &done);
  if (e == 0 && length < oldSize && ::ftruncate(fd, length) != 0) e = errno;
  if (e == 0) e = SyncFile(fd);
  if (e == 0) {
    DropCopy(copy);
    if (file.close() != 0) return FailErrno(error, errno);
    return true;
  }
  FailSave(t, error, e);
  // Only what the failed write reached can differ from the old bytes.
  bool back = WriteAt(fd, old.constData(), std::min<qsizetype>(done, oldSize), nullptr, false) == 0;
  if (done > oldSize || length < oldSize) back = ::ftruncate(fd, oldSize) == 0 && back;
  back = SyncFile(fd) == 0 && back;
  // Where the old bytes could not be put back, the copy keeps them.
  if (back) DropCopy(copy);
  return false;
}

bool WriteRegular(const QString& path, const char* data, qsizetype length, QString* error) {
  SaveTarget t;
  if (!FindSaveTarget(path, &t, error) || !MayWrite(t, error)) return false;
  switch (SettleInterruptedSave(path, t, true, error)) {
    case Settled::Go: break;
    case Settled::PutBack: return Fail(error, PutBackReason());
    case Settled::Failed: return false;
  }
  if (WayOfSave(t) == SaveWay::Replace) {
    const Replaced replaced = ReplaceFile(t, data, length, error);
    if (replaced != Replaced::NotHere) return replaced == Replaced::Saved;
  }
  return WriteInPlace(t, data, length, error);
}

// What stands in a save's way before it writes anything.
bool CheckSave(const QString& path, QString* error, SaveTarget* found = nullptr) {
  SaveTarget t;
  if (!FindSaveTarget(path, &t, error) || !MayWrite(t, error)) return false;
  if (!t.exists && !FolderWritable(t.folder)) return FailErrno(error, errno);
  if (t.exists && WayOfSave(t) == SaveWay::InPlace &&
      ::faccessat(AT_FDCWD, t.path.constData(), R_OK, AT_EACCESS) != 0)
    return Fail(error, UnreadableFileReason());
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

void SetInterruptedSaveQuestion(std::function<bool(const InterruptedSave&)> question) {
#ifdef Q_OS_UNIX
  Question() = std::move(question);
#else
  Q_UNUSED(question);
#endif
}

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
