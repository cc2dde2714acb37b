#pragma once
// The map of the configuration image: where each area of the exchange's
// memory lives, and the small helpers that several windows share to read and
// write it. Image offset N is exchange address N for N below 0x8000.

#include <QString>

#include <cstdint>

namespace Area {
// offset, and the length where the area has a fixed one
inline constexpr int DisplayText = 0x0000;  // 2 lines x 40 characters (128 read)
inline constexpr int DisplayTextLength = 80;
inline constexpr int LampState = 0x0050;           // 16
inline constexpr int ProgrammingTrigger = 0x0076;  // 4, written after each op-10 block
inline constexpr int ExtraConfigBlock = 0x05B0;    // 16
inline constexpr int CodeReadSaveRange = 0x0600;   // 2000, saved around the code reads
inline constexpr int CodeReadSaveLength = 2000;
inline constexpr int CodeAreasA = 0x0700;            // 1024, read by op 16
inline constexpr int ExchangeResetCommand = 0x0780;  // 16
inline constexpr int StoredAccessCode = 0x0790;      // 8
inline constexpr int MeterResetCommand = 0x07F0;     // 16
inline constexpr int DisplayCommand = 0x0800;        // 96
inline constexpr int AreaCodeTable1 = 0x1000;        // 1280
inline constexpr int AreaCodeTable2 = 0x1500;        // 1280
inline constexpr int AreaCodeTableLength = 1280;
inline constexpr int TariffTable = 0x1A00;             // 240
inline constexpr int NightModeSettings = 0x1AF0;       // 13
inline constexpr int UnitPricesV1 = 0x1B00;            // 6, ExchangeVersionFlag = 1
inline constexpr int RestrictionTablesV0 = 0x1B00;     // 256, ExchangeVersionFlag = 0
inline constexpr int CodeAreasB = 0x1B00;              // 1024, read by op 19
inline constexpr int AccessCodes = 0x1B10;             // 32: four codes of 8 digits
inline constexpr int MsnTable = 0x1B60;                // 160
inline constexpr int DiscountHours = 0x1C00;           // 64
inline constexpr int HolidayTable = 0x1C40;            // 32
inline constexpr int SchoolBells = 0x1C60;             // 63, bell mode at 0x1CA0
inline constexpr int UnitPricesV0 = 0x1CA1;            // 3, ExchangeVersionFlag = 0
inline constexpr int RestrictionTablesV1 = 0x1D00;     // 512, ExchangeVersionFlag = 1
inline constexpr int ExchangeIdentity = 0x1FF0;        // 16
inline constexpr int SubscriberRights = 0x2000;        // 1024
inline constexpr int TrunkRights = 0x2400;             // 256
inline constexpr int TrunkSettings = 0x2500;           // 16
inline constexpr int ExchangeDescription = 0x2510;     // 64
inline constexpr int SubscriberNumbers = 0x2550;       // 64: 32 entries of 2 bytes
inline constexpr int DoorPhones = 0x2590;              // 16
inline constexpr int OtherSettings = 0x25A0;           // 17
inline constexpr int LcrFlags = 0x25A5;                // 1
inline constexpr int CtiCommands = 0x25A6;             // 1
inline constexpr int TeiTable = 0x25B1;                // 4
inline constexpr int RingCadences = 0x25C0;            // 10
inline constexpr int GroupMembers = 0x25F0;            // 16
inline constexpr int SpeedDials = 0x2600;              // 256
inline constexpr int BlockingCodes = 0x2700;           // 192
inline constexpr int SystemPhones = 0x2800;            // 3077
inline constexpr int DdiTable = 0x3C00;                // 82
inline constexpr int SubscriberNames = 0x3D00;         // 512
inline constexpr int TrunkNames = 0x3F00;              // 256
inline constexpr int TrunkGroupNames = 0x5200;         // 256
inline constexpr int EventLog = 0x5800;                // 512
inline constexpr int SubscriberMeters = 0x5A00;        // 640
inline constexpr int ExchangeProgramVersion = 0x5FCF;  // 1
inline constexpr int AnsweredCallCounters = 0x5FD0;    // 16
inline constexpr int CallBufferControl = 0x5FF0;       // 16, record count little-endian at 0x5FF0
inline constexpr int LcrTable = 0x6000;                // 127 entries of 64 bytes
inline constexpr int LcrEntryCount = 127;
inline constexpr int LcrEntrySize = 64;
inline constexpr int TrunkGroupMembership = 0x7FC0;  // 8
inline constexpr int LcrChecksumRangeLength = 8144;  // 0x6000..0x7FCF
inline constexpr int LcrTableCrc = 0x7FD0;           // 2, high byte first
inline constexpr int LcrSendLength = 8146;           // table, membership and CRC
inline constexpr int ExchangeMemorySize = 0x8000;    // 32,768
inline constexpr int CallBufferHeader = 0x8000;      // 16
inline constexpr int CallRecords = 0x8010;           // 16 x CallCount
inline constexpr int CallRecordSize = 16;
inline constexpr int EpromWorkArea = 0x8000;  // 65,000, service firmware build
inline constexpr int EpromSize = 65000;
}  // namespace Area

// The exchange's description as the image holds it: the bytes at 0x2510 up to
// the first NUL, at most 63, each outside 32..127 as a blank. What follows
// the NUL is left over from a longer text and is no part of it.
QString ImageDescription();

// Little-endian 16-bit value at an image offset (the call count, display
// command addresses).
int ImageLe16(int offset);
void SetImageLe16(int offset, int value);

// The exchange's own record count at 0x5FF0, capped at 6000.
int CallCountFromImage();

// Subscriber directory numbers: terminal 0..31 has a 10-bit number in the two
// bytes at 0x2550 + 2 * terminal (bits 0-1 of the first byte are its high bits).
inline constexpr int NoTerminal = 1022;  // what an empty typed number means
int SubscriberDirNumber(int terminal);
// Stores the 10 bits, leaving bits 2-7 of the first byte as they are.
void SetSubscriberDirNumber(int terminal, int number);
// 10..69 (two-digit numbering) or 100..699 (three-digit numbering).
bool IsValidDirNumber(int number);
// Reads a typed directory number the way the dialogs do: leading decimal digits.
int ParseDirNumber(const QString& text, bool* ok = nullptr);

// Start-up presets of the image: door phones, group-number slots and the
// called-number ringing targets 0..39 set to 0xFF (empty).
void ClearDoorPhones();
void ClearGroupNumbers();
void ClearDdiTable();

// The pulse prices: six BCD nibbles from an image offset, high nibble first,
// as hundredths of "zl".
std::int32_t PriceAt(int offset);
// Reads PulsePrice from the image: with version flag 1 price 1 at 0x1B00 and
// price 2 at 0x1B03, with 0 price 1 at 0x1CA1 (price 2 is left as it is).
void DecodePulsePrices();
