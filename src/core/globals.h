#pragma once
// The program-wide state shared by the windows: the configuration image, the
// link settings, the transfer request and result, the call selection. Every
// window reads and writes these in place; ResetGlobals() puts all of them back
// to their start values (tests call it so each one starts from a known state).

#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>

class QSerialPort;

// ---------------------------------------------------------------------------
// Configuration image and numbers list

// A fixed byte buffer indexed by any integer type (offsets are ints, units
// and positions unsigned); an index outside the buffer stops a debug build.
template <std::size_t N>
struct ByteBuffer {
  std::array<std::uint8_t, N> bytes{};

  template <std::integral I>
  static constexpr bool InRange(I i) {
    if constexpr (std::is_signed_v<I>) {
      if (i < 0) return false;
    }
    return static_cast<std::size_t>(i) < N;
  }
  template <std::integral I>
  std::uint8_t& operator[](I i) {
    Q_ASSERT(InRange(i));
    return bytes[static_cast<std::size_t>(i)];
  }
  template <std::integral I>
  const std::uint8_t& operator[](I i) const {
    Q_ASSERT(InRange(i));
    return bytes[static_cast<std::size_t>(i)];
  }
  std::uint8_t* data() { return bytes.data(); }
  const std::uint8_t* data() const { return bytes.data(); }
  static constexpr qsizetype size() { return static_cast<qsizetype>(N); }
  auto begin() { return bytes.begin(); }
  auto end() { return bytes.end(); }
  auto begin() const { return bytes.begin(); }
  auto end() const { return bytes.end(); }
  void fill(std::uint8_t v) { bytes.fill(v); }
  bool operator==(const ByteBuffer&) const = default;
};

inline constexpr int ConfigImageSize = 150000;
inline constexpr int NumbersListSize = 5000;
inline constexpr int NumbersListFileSize = 4096;  // what "wykaz.num" carries
inline constexpr int NumbersListEntries = 100;
inline constexpr int NumbersListEntrySize = 24;
inline constexpr int MaxCallCount = 6000;

// Image offset N is exchange address N for N < 0x8000; call records follow.
extern ByteBuffer<ConfigImageSize> ConfigImage;
extern ByteBuffer<NumbersListSize> NumbersList;

inline constexpr int DefaultFirmwareVersion = 3;
inline constexpr int DefaultVatPercent = 22;

extern int CallCount;                     // call records held in the image, 0..6000
extern int AccessLevel;                   // 0..8
extern int FirmwareVersion;               // 0..3, firmware range of the exchange
extern std::uint8_t ExchangeVersionFlag;  // 1 for firmware 2.0 and later
extern int VatPercent;                    // 0..99
extern int AsciiPrinterPort;              // 0..3 = LPT1..LPT4
extern QFont CallFont;                    // fixed-pitch font of the call listings

// ---------------------------------------------------------------------------
// Link settings (saved in the settings at shutdown)

inline constexpr int TcpAddressMax = 15;
inline constexpr int DialNumberMax = 25;
inline constexpr int TcpPort = 5001;
inline constexpr char DefaultModemInitString[] = "ATL3S30=30&C1&K0";

extern int TcpMode;                   // 0 serial, 1 TCP
extern QString TcpAddress;            // at most 15 characters
extern int PortIndex;                 // index into SerialPortList, -1 = no port
extern QStringList SerialPortList;    // port names, in the enumeration's order
extern QStringList SerialPortLabels;  // the same ports as shown: "USB" for the bridge
extern int PortCount;                 // SerialPortList.size()
extern int ModemOn;                   // 0/1
extern int DialMode;                  // 0 pulse, 1 tone
extern QString DialNumber;            // at most 25 characters
extern QString ModemInitString;

// The open serial port shared by the transfer dialog and the lamp view;
// nullptr when none is open. A port that closed itself after a line error
// stays here, closed, until the next opening (OpenOrReuseComHandle) replaces it.
extern QSerialPort* ComHandle;
void CloseComHandle();

// ---------------------------------------------------------------------------
// Transfers

struct TransferRequestT {
  std::int32_t operation = 0;
  std::int32_t offset = 0;
  std::int32_t extra = 0;
  std::int32_t length = 0;
};

enum TransferOp : std::int32_t {
  WriteBlock = 1,
  ReadConfig = 3,
  ReadCalls = 4,
  Modem = 5,
  WriteProgram = 10,
  WriteClock = 15,
  ReadCodesA = 16,
  ReadDisplay = 17,
  ReadCodesB = 19,
  Aborted = 500,
};

extern TransferRequestT TransferRequest;
extern std::int32_t TransferResult;
extern std::uint8_t TransferOk;
extern std::uint8_t TransferBusy;
extern std::uint32_t TransferGauge;
extern std::uint32_t ReadImagePosition;
extern std::uint32_t ReadEndUnit;
extern std::uint32_t ModemTickCount;

// ---------------------------------------------------------------------------
// Values passed between dialogs

inline constexpr int ClockDigitCount = 13;
extern std::array<std::uint8_t, ClockDigitCount> ClockDigits;
extern int LineChoice;  // subscriber choice prompt: 34 = cancelled
extern int EntryKind;
extern int EntryIndex;
extern int LcrEditIndex;
extern int LcrEditMode;
// The user prefix of the routing entry last accepted in its editor, so that
// its row is selected again once the table is sorted.
inline constexpr int LcrPrefixBytes = 20;
extern std::array<std::uint8_t, LcrPrefixBytes> LcrSearchKey;
// The area-code entry being edited: its index 0..255 and its table's offset
// from 0x1000 (0 for table 1, 1280 for table 2).
extern int AreaCodeEntryIndex;
extern int AreaCodeTableBase;
extern QString VersionMajor;  // the program's own version, from the about box
extern QString VersionMinor;

// ---------------------------------------------------------------------------
// Call records

struct CallSelectionT {
  std::array<std::int32_t, 20> subscribers{};  // entry 0 = 0: no restriction
  std::array<std::int32_t, 20> trunks{};       // entry 0 = 0: no restriction
  std::array<std::uint8_t, 25> pattern{};      // dialled-number prefix nibbles
  std::array<std::uint8_t, 25> dateFrom{};     // BCD year, month, day; month 0 = none
  std::array<std::uint8_t, 25> dateTo{};
  double minCost = 0.0;          // hundredths of "zl"; 0 = none
  std::int32_t minDuration = 0;  // seconds; 0 = none
  std::int32_t grouping = 0;     // 0 none, 1 by subscriber, 2 by trunk line
  std::int32_t timeTo = 2400;    // hhmm; 2400 = no bound
  std::int32_t timeFrom = 2400;
  std::uint8_t skipListed = 0;
  std::uint8_t onlyListed = 0;
  std::uint8_t accepted = 0;  // set before the selection dialog is shown

  bool operator==(const CallSelectionT&) const = default;
};

extern CallSelectionT CallSelection;
extern std::array<std::int32_t, 2> PulsePrice;  // price 1 and 2, hundredths of "zl"
extern int GroupSubscriber;                     // 800 = not grouping by subscriber
extern int GroupTrunk;                          // 800 = not grouping by trunk line
extern std::uint8_t ListingLayoutFlag;

// ---------------------------------------------------------------------------

// Puts every global above back to its start value: image and numbers list
// zeroed, link settings at their defaults, no port open.
void ResetGlobals();
