#pragma once
// The rules every file of the program is read and saved by, whatever its
// format: what a load may read, how a save finds the file it writes, what it
// refuses, and how the new bytes take the old ones' place.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>

// Reads at most `limit` bytes of a regular file, or of the one a symbolic
// link names. A folder, device, FIFO or socket is refused at once, without
// waiting on it. A file another copy of the program is writing in place is
// read once that save is done (old bytes or new, never a mix); one it does
// not finish within a few seconds is not read, and the reason says why. An
// interrupted save of the file is settled first (see InterruptedSave). False
// with the reason on failure; `missing` then says whether the file does not
// exist.
bool ReadRegularFile(const QString& path, qsizetype limit, QByteArray* out, QString* error,
                     bool* missing = nullptr);

// Saves `bytes` as a regular file, made when the name is not taken: every
// save of the program comes here, printouts and the settings file too.
//
// The target: a symbolic link is followed as the system follows it (so the
// save writes the file a load of the same name reads) and stays a link.
// Anything else under the name (a folder, device, FIFO or socket) is refused
// and left alone, and so is a file the user may not write or that carries the
// read-only mark.
//
// The file stays what it was (its mode, owner, group, every name, its access
// list and extended attributes), and the disk holds its old bytes or its new
// ones, complete, whenever the save stops: failed, killed, or the power cut.
// - Replacing: where the file has one name and its folder lets the user make
//   files, the bytes go to a new file that gets the old one's owner and group
//   (the superuser may give any; an owner a group it belongs to), attributes
//   and mode, and takes the name only once complete. Where the system lets
//   the new file have no name until then, nothing is left if the save is
//   killed; otherwise it is named as TemporaryFileName says and locked until
//   it has taken the name.
// - In place: where a new file could not be the same one (a second name, a
//   folder the user may not change, an owner, group or attribute that cannot
//   be given), the file itself takes the bytes. Two copies of the program
//   take turns through a lock on the file held for the whole save, and one
//   that waits longer than a few seconds gives up saying so. A file whose
//   old bytes cannot be read is refused. The old bytes are first kept
//   complete on the disk: in a copy beside the file (".NAME.ve40-kopia",
//   hidden like the temporary files) where its folder lets the user make
//   files, else under the user's own data folder
//   (".local/share/ZENKAR/VE40/kopie"), which the program finds again from the
//   file's name wherever the file lies; with neither the save is refused. A
//   growth that does not fit on the disk is refused before any byte changes.
//   A write that fails puts the old bytes back; the copy goes once the new
//   bytes are complete, or the old ones back.
// - Clean-up: a save that names its new file from the start removes, before
//   it makes its own, what such a save of the same file left when killed: a
//   regular file with one name, owned by the user (on disks that keep
//   owners), named as TemporaryFileName names them, and held by no save
//   still running. Nothing else is removed.
//
// A failure gives the reason in Polish; a refusal of the disk that has a
// plainer cause is given by that cause: a full stick whose driver answers
// "not permitted", a name with characters FAT and exFAT do not take.
bool WriteRegularFile(const QString& path, const QByteArray& bytes, QString* error);

// A save written in place that was killed or cut by the power leaves the file
// with part of its new bytes, and a complete copy of its old bytes. The next
// load or save of the file by the same name finds the copy. A copy whose file
// holds the old bytes or that save's new ones (the save never began writing,
// or had finished) just goes; otherwise the question is asked: true puts the
// old bytes back (a save then does not go on and says so), false leaves the
// file as it stands and the copy goes. Without a question set a load leaves
// both as they are, and a save drops the copy and goes on.
struct InterruptedSave {
  QString file;  // as the load or save named it
  QString copy;  // where the old bytes are kept
  qint64 began;  // when the interrupted save began, ms since 1970 (UTC)
  bool saving;   // asked by a save, not a load
};
void SetInterruptedSaveQuestion(std::function<bool(const InterruptedSave&)> question);

// Why `path` cannot be saved, for a save made by a library that does not
// tell (a PDF print, the settings store): the file is looked at as a save
// would find it, and nothing is created or changed.
QString SaveFailureReason(const QString& path);

// Whether a save of `path` may go ahead, with the checks a save makes before
// it writes anything: the kind of file (a FIFO would hold the writer, and a
// device would take the bytes), the read-only mark and the user's right to
// write the file, or for a new file its folder.
bool SaveTargetAllowed(const QString& path, QString* error);

// The name of a save's temporary file for the file `name` (bytes as the
// system stores them): hidden, with `random` in hex, and never longer than
// the longest name the system takes.
inline constexpr qsizetype TemporaryNameKeeps = 200;
QByteArray TemporaryFileName(const QByteArray& name, quint32 random);

// A printout to a file (a PDF) is made in a temporary file first and reaches
// its file only once it is complete, through the same save as every other
// file: a print that fails halfway (a full disk) leaves any earlier file as
// it was, and nothing else behind.
class PrintFileOutput {
 public:
  explicit PrintFileOutput(const QString& target);
  ~PrintFileOutput();
  PrintFileOutput(const PrintFileOutput&) = delete;
  PrintFileOutput& operator=(const PrintFileOutput&) = delete;

  // Checks the target as a save would and makes the temporary file. False
  // with the reason; nothing is then printed.
  bool Open(QString* error);
  // The name the printer writes to while the print is made.
  QString PrinterFileName() const;
  // Once the printer has finished: checks that the temporary file holds a
  // whole PDF and saves it as the target. False with the reason.
  bool Commit(QString* error);

 private:
  QString m_target;
  int m_fd = -1;  // a file without a name, where the system makes one
  std::unique_ptr<QTemporaryFile> m_file;
};

// Whether `pdf` is a whole PDF file: its start, its end, and every object
// its cross-reference table lists found where the table says.
bool PdfComplete(const QByteArray& pdf);

// A write beyond the file-size limit an administrator may set (ulimit -f)
// then fails, and the save says so and leaves the file as it was, where the
// system would otherwise end the program in the middle of the write. Called
// first thing at the program's start.
void IgnoreFileSizeSignal();

// Test seams: when failWriteAfter >= 0, a save fails after this many bytes
// were written; a read of the file failReadPath fails once it is open, with
// failReadErrno; when freeBytes >= 0 a save finds that many bytes free on the
// disk; afterWrite hears how many bytes a save has written so far;
// noUnnamedFiles makes saves work as where the system has no files without a
// name; with chmodErrno a save's change of a file's mode fails with that
// number, as on a file system that has no modes; fileSystemType, when not 0,
// is the type every disk is taken for (as statfs gives it); lockWaitMs, when
// >= 0, is how long a load or save waits for another copy's save;
// beforeRename runs when a replacing save's new file is about to take the
// name.
// ResetGlobals() resets them.
namespace FileTestHooks {
extern qsizetype failWriteAfter;
extern QString failReadPath;
extern int failReadErrno;
extern qint64 freeBytes;
extern std::function<void(qsizetype)> afterWrite;
extern bool noUnnamedFiles;
extern int chmodErrno;
extern quint32 fileSystemType;
extern int lockWaitMs;
extern std::function<void()> beforeRename;
}  // namespace FileTestHooks
void ResetFileTestHooks();
