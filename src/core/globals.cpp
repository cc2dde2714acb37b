/*
 * Defines every program-wide global declared in globals.h with its start value, and ResetGlobals,
 * which sets each back to that same value. A start value changed in one place must be changed in
 * the other, or tests that rely on ResetGlobals start from a state the program never has.
 * ComHandle is the one global that owns a resource, so it is reset by closing it rather than by
 * assignment.
 */
#include "globals.h"

#include "filesaves.h"

#include <QSerialPort>

ByteBuffer<ConfigImageSize> ConfigImage;
ByteBuffer<NumbersListSize> NumbersList;

int CallCount = 0;
int AccessLevel = 0;
int FirmwareVersion = DefaultFirmwareVersion;
std::uint8_t ExchangeVersionFlag = 1;
int VatPercent = DefaultVatPercent;
int AsciiPrinterPort = 0;
QFont CallFont;

int TcpMode = 0;
QString TcpAddress;
int PortIndex = 0;
QStringList SerialPortList;
QStringList SerialPortLabels;
int PortCount = 0;
int ModemOn = 0;
int DialMode = 0;
QString DialNumber;
QString ModemInitString = QString::fromLatin1(DefaultModemInitString);

QSerialPort* ComHandle = nullptr;

// Closing and deleting leaves nullptr behind, so a second call, or a call with no port open, does
// nothing; a pointer copied from ComHandle earlier dangles afterwards.
void CloseComHandle() {
  if (ComHandle) {
    ComHandle->close();
    delete ComHandle;
    ComHandle = nullptr;
  }
}

TransferRequestT TransferRequest;
std::int32_t TransferResult = 0;
std::uint8_t TransferOk = 0;
std::uint8_t TransferBusy = 0;
std::uint32_t TransferGauge = 0;
std::uint32_t ReadImagePosition = 0;
std::uint32_t ReadEndUnit = 0;
std::uint32_t ModemTickCount = 0;

std::array<std::uint8_t, ClockDigitCount> ClockDigits{};
int LineChoice = 34;
int EntryKind = 0;
int EntryIndex = 0;
int LcrEditIndex = 0;
int LcrEditMode = 0;
std::array<std::uint8_t, LcrPrefixBytes> LcrSearchKey{};
int AreaCodeEntryIndex = 0;
int AreaCodeTableBase = 0;
QString VersionMajor;
QString VersionMinor;

CallSelectionT CallSelection;
std::array<std::int32_t, 2> PulsePrice{};
int GroupSubscriber = 800;
int GroupTrunk = 800;
std::uint8_t ListingLayoutFlag = 1;

void ResetGlobals() {
  // The save test hooks are reset here too, so a failure or free-space figure one test sets does
  // not reach the next test's saves.
  ResetFileTestHooks();
  ConfigImage.fill(0);
  NumbersList.fill(0);
  CallCount = 0;
  AccessLevel = 0;
  FirmwareVersion = DefaultFirmwareVersion;
  ExchangeVersionFlag = 1;
  VatPercent = DefaultVatPercent;
  AsciiPrinterPort = 0;
  CallFont = QFont();

  TcpMode = 0;
  TcpAddress.clear();
  PortIndex = 0;
  SerialPortList.clear();
  SerialPortLabels.clear();
  PortCount = 0;
  ModemOn = 0;
  DialMode = 0;
  DialNumber.clear();
  ModemInitString = QString::fromLatin1(DefaultModemInitString);
  // Clearing the pointer alone would leave the port open and never freed.
  CloseComHandle();

  TransferRequest = {};
  TransferResult = 0;
  TransferOk = 0;
  TransferBusy = 0;
  TransferGauge = 0;
  ReadImagePosition = 0;
  ReadEndUnit = 0;
  ModemTickCount = 0;

  ClockDigits.fill(0);
  LineChoice = 34;
  EntryKind = 0;
  EntryIndex = 0;
  LcrEditIndex = 0;
  LcrEditMode = 0;
  LcrSearchKey.fill(0);
  AreaCodeEntryIndex = 0;
  AreaCodeTableBase = 0;
  VersionMajor.clear();
  VersionMinor.clear();

  // `{}` gives the members the defaults written in the struct, so timeTo and timeFrom go back to
  // 2400 (no bound), not to 0.
  CallSelection = {};
  PulsePrice.fill(0);
  GroupSubscriber = 800;
  GroupTrunk = 800;
  ListingLayoutFlag = 1;
}
