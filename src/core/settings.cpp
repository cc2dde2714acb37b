#include "settings.h"

#include "globals.h"

#include <QSettings>

namespace {
QString g_testFile;
}

std::unique_ptr<QSettings> OpenSettings() {
  if (!g_testFile.isEmpty()) return std::make_unique<QSettings>(g_testFile, QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("ZENKAR"), QStringLiteral("VE40"));
}

void SetSettingsFileForTest(const QString& iniPath) { g_testFile = iniPath; }

bool SettingsExist(const QSettings& s) { return !s.childKeys().isEmpty(); }

int ReadSettings(const QSettings& s) {
  const auto readInt = [&s](const char* name, int& target) {
    const QString key = QString::fromLatin1(name);
    if (s.contains(key)) target = s.value(key).toInt();
  };
  // A value outside its range (edited by hand, or left by another program)
  // would leave a choice with no item or price calls at any rate: it takes
  // its default, which shutdown writes back.
  const auto readRanged = [&s](const char* name, int& target, int low, int high, int fallback) {
    const QString key = QString::fromLatin1(name);
    if (!s.contains(key)) return;
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    target = ok && v >= low && v <= high ? v : fallback;
  };
  int zegar = 2;
  if (s.contains(QStringLiteral("COM"))) {
    PortIndex = s.value(QStringLiteral("COM")).toInt();
    if (PortIndex >= PortCount) PortIndex = PortCount - 1;
    // A stored negative index, or no port at all, means no port.
    if (PortIndex < 0) PortIndex = -1;
  }
  readRanged("MODEM", ModemOn, 0, 1, 0);
  readRanged("DTMF", DialMode, 0, 1, 0);
  readRanged("VAT", VatPercent, 0, 99, DefaultVatPercent);
  readRanged("SPEED", FirmwareVersion, 0, 3, DefaultFirmwareVersion);
  readRanged("LPTX", AsciiPrinterPort, 0, 3, 0);
  readRanged("PORTTCP", TcpMode, 0, 1, 0);
  if (s.contains(QStringLiteral("NUMERIP")))
    TcpAddress = s.value(QStringLiteral("NUMERIP")).toString().left(TcpAddressMax);
  readInt("ZEGAR", zegar);
  ExchangeVersionFlag = (zegar & 2) ? 1 : 0;
  if (s.contains(QStringLiteral("NUMER")))
    DialNumber = s.value(QStringLiteral("NUMER")).toString().left(DialNumberMax);
  if (s.contains(QStringLiteral("ModemString")))
    ModemInitString = s.value(QStringLiteral("ModemString")).toString();
  return zegar;
}

bool WriteSettings(QSettings& s, bool clockShown, QString* error) {
  s.setValue(QStringLiteral("COM"), PortIndex);
  s.setValue(QStringLiteral("MODEM"), ModemOn);
  s.setValue(QStringLiteral("DTMF"), DialMode);
  s.setValue(QStringLiteral("VAT"), VatPercent);
  s.setValue(QStringLiteral("SPEED"), FirmwareVersion);
  s.setValue(QStringLiteral("LPTX"), AsciiPrinterPort);
  s.setValue(QStringLiteral("NUMER"), DialNumber.left(DialNumberMax));
  s.setValue(QStringLiteral("ModemString"), ModemInitString);
  s.setValue(QStringLiteral("PORTTCP"), TcpMode);
  s.setValue(QStringLiteral("NUMERIP"), TcpAddress.left(TcpAddressMax));
  s.setValue(QStringLiteral("ZEGAR"), (clockShown ? 1 : 0) + (ExchangeVersionFlag == 1 ? 2 : 0));
  s.sync();
  if (s.status() != QSettings::NoError) {
    if (error) *error = QStringLiteral("Nie można zapisać ustawień (%1)").arg(s.fileName());
    return false;
  }
  return true;
}
