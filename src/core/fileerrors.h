#pragma once
// Why a file could not be read or written, in the words the program's
// messages use. Every file error shown to the user names the file and gives
// one of these reasons.

#include <QFileDevice>
#include <QString>

// The reason for a system error number (errno). Numbers without a text of
// their own give the number.
QString FileErrorReason(int errorNumber);

// The reason for a failed QFile operation: `errorNumber` is errno as it stood
// right after the failure; when it is 0 the Qt error kind decides.
QString FileErrorReason(QFileDevice::FileError error, int errorNumber);

// The text of a file error as the program shows it: what failed, the file,
// and after an empty line the reason.
QString FileErrorText(const QString& what, const QString& path, const QString& reason);

// Reasons that are not system errors.
QString NoFileNameReason();       // an empty file name
QString NotRegularFileReason();   // a device, FIFO or socket where a file is expected
QString ReadOnlyFileReason();     // a file the user may not write, or marked read-only
QString IncompletePrintReason();  // a printout to a file that did not come out whole
QString CancelledPrintReason();   // a printout to a file the user cancelled
QString UnreadableFileReason();   // a file to be written over in place whose bytes cannot be read
QString OtherCopySavingReason();  // another copy of the program is saving the same file
QString NoPlaceForCopyReason();   // nowhere to keep a file's old bytes while it is written in place
QString PutBackReason();          // a save stopped because the user put the file's old bytes back
