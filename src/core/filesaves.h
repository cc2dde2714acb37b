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
// waiting on it. False with the reason on failure; `missing` then says
// whether the file does not exist.
bool ReadRegularFile(const QString& path, qsizetype limit, QByteArray* out, QString* error,
                     bool* missing = nullptr);

// Saves `bytes` as a regular file, made when the name is not taken: every
// save of the program comes here. A symbolic link is followed as the system
// follows it (so the save writes the file a load of the same name reads) and
// stays a link. Anything else under the name (a folder, device, FIFO or
// socket) is refused and left alone, and so is a file the user may not write
// or that carries the read-only mark. The file stays what it was: where a new
// file would be the same one (this user's, of the group a new file gets, with
// one name, in a folder the user may change) the bytes go to a temporary
// file that takes the name only once complete; anything else is written in
// place, once any growth was found to fit on the disk. A failed save leaves
// an earlier file as it was.
bool WriteRegularFile(const QString& path, const QByteArray& bytes, QString* error);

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
// number, as on a file system that has no modes. ResetGlobals() resets them.
namespace FileTestHooks {
extern qsizetype failWriteAfter;
extern QString failReadPath;
extern int failReadErrno;
extern qint64 freeBytes;
extern std::function<void(qsizetype)> afterWrite;
extern bool noUnnamedFiles;
extern int chmodErrno;
}  // namespace FileTestHooks
void ResetFileTestHooks();
