#pragma once
// The program's disk files: configuration files ("*.k40"), call-record files
// ("*.r40"), the numbers list ("wykaz.num") and the service firmware build.
// Image files carry image bytes from offset 0, each XOR the low 8 bits of its
// file offset; there is no header.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <functional>
#include <memory>

inline constexpr qsizetype ConfigFileLimit = 32768;     // a "*.k40" file
inline constexpr qsizetype CallFileLoadLimit = 130000;  // what a "*.r40" load reads at most
inline const QString NumbersListFileName = QStringLiteral("wykaz.num");
inline const QString FirmwareInputName = QStringLiteral("krt41.bin");
inline const QString FirmwareOutputName = QStringLiteral("krt41.com");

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

// Codes bytes that stand at file offsets fileOffset.. in place; the coding is
// its own inverse, so the same call decodes.
void OffsetXor(std::uint8_t* data, qsizetype length, qsizetype fileOffset = 0);

// Reads up to `limit` bytes of an image file into the image from offset 0.
// Only the bytes the file holds are stored; `loaded` gets their number. On
// failure the image is left as it was and the reason is returned in `error`.
bool LoadImageFile(const QString& path, qsizetype limit, QString* error, qsizetype* loaded = nullptr);

// Writes image bytes 0..length-1 coded. The bytes go to a temporary file that
// replaces the target only once all of them are written, so a failed save
// leaves any earlier file as it was. With `recordCount` >= 0 the file's count
// bytes (0x5FF0..0x5FF1) say that number whatever the image holds there.
bool SaveImageFile(const QString& path, qsizetype length, QString* error, int recordCount = -1);

// Length of a call-record file for the current CallCount.
qsizetype CallFileLength();

// The call records `length` loaded bytes of a "*.r40" really carry: whole
// records after the exchange memory and the buffer header, at most 6000. The
// count bytes can promise more; the image beyond the file is left from before.
int CallsInFileLength(qsizetype length);

// "wykaz.num": the first 4,096 bytes of NumbersList, raw. A missing file
// leaves the list empty (returns true); a file that exists but cannot be read
// returns false with the reason and leaves the list as it was.
bool LoadNumbersList(const QString& path, QString* error);
bool SaveNumbersList(const QString& path, QString* error);

// Service firmware build: "krt41.bin" (up to 65,000 bytes, optional) with the
// configuration areas 0x1000..0x4FFF placed at offset 256, written to
// "krt41.com" (65,000 bytes). It works in a buffer of its own, so the call
// records in the image stay intact. `dir` is the folder of both files.
bool BuildFirmware(const QString& dir, QString* error);

// Status-bar texts of the loads.
QString NoCallsFileStatus(const QString& fileName);
// `blanks` before "Plik": the start-up load uses six, the menu load seven.
QString CallsFileStatus(int count, const QString& fileName, int blanks);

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
