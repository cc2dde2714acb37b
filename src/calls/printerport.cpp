/*
 * Maps the port numbers 0..3 to the device paths tried for each, and writes a listing's bytes to
 * one of those devices or to a regular file. The device root is process-wide state:
 * SetPrinterDeviceRoot changes where PrinterPortDevices looks, and PrinterPortDevice picks the
 * first existing path from that list for WriteToDevice.
 */
#include "printerport.h"

#include "fileerrors.h"
#include "filesaves.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QString& DeviceRoot() {
  // A function-local static, built on first use; empty means the platform's own root.
  static QString root;
  return root;
}

}  // namespace

QString PrinterPortName(int port) { return QStringLiteral("LPT%1").arg(port + 1); }

void SetPrinterDeviceRoot(const QString& root) { DeviceRoot() = root; }

QStringList PrinterPortDevices(int port) {
  // A port out of range gives no devices, so PrinterPortDevice returns an empty string.
  if (port < 0 || port >= PrinterPortCount) return {};
#ifdef Q_OS_WIN
  if (DeviceRoot().isEmpty()) return {QStringLiteral("\\\\.\\LPT%1").arg(port + 1)};
#endif
  const QString root = DeviceRoot().isEmpty() ? QStringLiteral("/dev") : DeviceRoot();
  return {QStringLiteral("%1/lp%2").arg(root).arg(port), QStringLiteral("%1/usb/lp%2").arg(root).arg(port)};
}

QString PrinterPortDevice(int port) {
  for (const QString& device : PrinterPortDevices(port)) {
#ifdef Q_OS_WIN
    if (device.startsWith(QLatin1String("\\\\.\\"))) return device;  // the system opens it or says why
#endif
    if (QFileInfo::exists(device)) return device;
  }
  return QString();
}

WriteResult WriteToDevice(const QString& device, const QByteArray& bytes) {
  WriteResult r;
  QFile file(device);
  // ExistingOnly: a device that is not there must not turn into a file.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
    r.error = FileErrorReason(file.error(), errno);
    return r;
  }
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    r.error = FileErrorReason(file.error(), errno);
    return r;
  }
  file.close();
  r.ok = true;
  return r;
}

WriteResult WriteToFile(const QString& path, const QByteArray& bytes) {
  WriteResult r;
  r.ok = WriteRegularFile(path, bytes, &r.error);
  return r;
}
