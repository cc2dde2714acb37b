#pragma once
// The per-user settings: organisation "ZENKAR", application "VE40" in the
// platform's native store (on Windows the key HKCU "Software\ZENKAR\VE40").

#include <QString>

#include <memory>

class QSettings;

// The settings store. Tests point it at a file of their own with
// SetSettingsFileForTest so they never touch the user's settings. On a
// system where the store is a file under XDG_CONFIG_HOME, a relative value
// there is invalid and ignored (IgnoreRelativeConfigHome): the store is then
// in the home's ".config".
std::unique_ptr<QSettings> OpenSettings();
void SetSettingsFileForTest(const QString& iniPath);

// Removes XDG_CONFIG_HOME from the environment when it names a relative
// folder. OpenSettings and SettingsFilePath do it before they look; the
// start-up does it before anything else can read it.
void IgnoreRelativeConfigHome();

// Whether the store holds any of the program's values (the first start
// for this user has none).
bool SettingsExist(const QSettings& s);

// Reads the eleven values, each only when present, in the order "COM",
// "MODEM", "DTMF", "VAT", "SPEED", "LPTX", "PORTTCP", "NUMERIP", "ZEGAR",
// "NUMER", "ModemString"; a number that does not read as one, or text that is
// not text, counts as absent and the value stays as it was. "MODEM", "DTMF",
// "PORTTCP" (0..1), "SPEED", "LPTX" (0..3) and "VAT" (0..99) outside their
// range take their defaults (0; 3 and 22). Returns the "ZEGAR" value (2 when
// absent); its bit 0 is the clock shown, and bit 1 has been applied to
// ExchangeVersionFlag. PortIndex is clamped to the port list.
int ReadSettings(const QSettings& s);

// The file of the store (the test's file, or the platform's on a system
// where the store is a file); empty where it is not a file.
QString SettingsFilePath();

// False with the reason when the store's file exists but cannot be read, or
// is not a regular file: it is then neither read (a FIFO would hold the start
// for good) nor written over at close. Checked before the store is opened.
bool SettingsReadable(QString* error);

// Writes all eleven values in the order "COM", "MODEM", "DTMF", "VAT", "SPEED",
// "LPTX", "NUMER", "ModemString", "PORTTCP", "NUMERIP", "ZEGAR". Returns false
// with the reason when the store could not be written; an error left from
// reading a damaged store does not count when the write went through.
bool WriteSettings(QSettings& s, bool clockShown, QString* error);
