#pragma once
// The printer ports LPT1 to LPT4 of the plain-text listings on this platform,
// and writing a listing's bytes to a port or a text file.
//
// On Linux LPTn is the parallel printer device /dev/lp(n-1) when it exists,
// otherwise the USB printer device /dev/usb/lp(n-1); on Windows it is the
// device \\.\LPTn. A port is only opened when its device exists: a missing
// device is reported, never created as a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int PrinterPortCount = 4;  // LPT1..LPT4

// The port's name as the user sees it, "LPT1".."LPT4" (port 0..3).
QString PrinterPortName(int port);
// The devices tried for a port, in order.
QStringList PrinterPortDevices(int port);
// The first of them that exists; empty when none does.
QString PrinterPortDevice(int port);

// Where the devices are looked for ("/dev" on Linux); tests point it at a
// folder of their own. Empty restores the platform's.
void SetPrinterDeviceRoot(const QString& root);

struct WriteResult {
  bool ok = false;
  QString error;  // what went wrong, for the message
};
// Writes all bytes to an existing device (never creating it).
WriteResult WriteToDevice(const QString& device, const QByteArray& bytes);
// Writes all bytes to a file, replacing it; nothing is left half-written
// under the name when the write fails.
WriteResult WriteToFile(const QString& path, const QByteArray& bytes);
