#pragma once
// The program's disk files: configuration files ("*.k40"), call-record files
// ("*.r40"), the numbers list ("wykaz.num") and the service firmware build.
// Image files carry image bytes from offset 0, each XOR the low 8 bits of its
// file offset; there is no header.

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr qsizetype ConfigFileLimit = 32768;     // a "*.k40" file
inline constexpr qsizetype CallFileLoadLimit = 130000;  // what a "*.r40" load reads at most
inline const QString NumbersListFileName = QStringLiteral("wykaz.num");
inline const QString FirmwareInputName = QStringLiteral("krt41.bin");
inline const QString FirmwareOutputName = QStringLiteral("krt41.com");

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
