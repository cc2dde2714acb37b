#pragma once
// The list of serial ports, made once by one enumeration so that the port
// names, the names shown and PortIndex always agree.

#include <QString>
#include <QStringList>

class QSerialPortInfo;

struct SerialPortEntry {
  QString name;   // what the port is opened by
  QString label;  // what the user sees: "USB" for a port of the USB serial bridge
};

// The ports of this machine in a fixed order (by name).
QList<SerialPortEntry> EnumerateSerialPorts();

// Whether a port belongs to the USB serial bridge the exchange ships with.
bool IsUsbBridgePort(const QSerialPortInfo& info);

// Fills SerialPortList, SerialPortLabels and PortCount from the entries.
void SetSerialPorts(const QList<SerialPortEntry>& ports);
