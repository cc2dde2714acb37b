/*
 * Lists this machine's serial ports in a fixed order and marks those of the USB bridge.
 * EnumerateSerialPorts sorts the ports by name and labels each through IsUsbBridgePort.
 * SetSerialPorts fills SerialPortList and SerialPortLabels in step, so one index names the same
 * port in both, and sets PortCount to their size.
 */
#include "serialports.h"

#include "globals.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

bool IsUsbBridgePort(const QSerialPortInfo& info) {
  // The bridge's vendor identifier; on Linux its driver is "cp210x".
  constexpr quint16 kBridgeVendor = 0x10C4;
  if (info.hasVendorIdentifier() && info.vendorIdentifier() == kBridgeVendor) return true;
#ifdef Q_OS_LINUX
  // On Linux a port that reports no matching vendor is also recognised by the last part of its
  // sysfs driver link.
  const QFileInfo driver(QStringLiteral("/sys/class/tty/%1/device/driver").arg(info.portName()));
  if (driver.isSymLink() && QFileInfo(driver.symLinkTarget()).fileName() == QStringLiteral("cp210x"))
    return true;
#endif
  return false;
}

QList<SerialPortEntry> EnumerateSerialPorts() {
  QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  std::sort(infos.begin(), infos.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
    // COM2 before COM10, ttyS2 before ttyS10
    const QString an = a.portName(), bn = b.portName();
    // The shorter name sorts first, so ttyS2 (5 characters) comes before ttyS10 (6); names of
    // equal length compare as text.
    return an.size() != bn.size() ? an.size() < bn.size() : an < bn;
  });
  QList<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : infos) {
    // Any port that is not the bridge shows its own name.
    ports.append({info.portName(), IsUsbBridgePort(info) ? QStringLiteral("USB") : info.portName()});
  }
  return ports;
}

void SetSerialPorts(const QList<SerialPortEntry>& ports) {
  SerialPortList.clear();
  SerialPortLabels.clear();
  for (const SerialPortEntry& p : ports) {
    SerialPortList.append(p.name);
    SerialPortLabels.append(p.label);
  }
  PortCount = static_cast<int>(SerialPortList.size());
}
