#pragma once
// Call records as the exchange writes them: the two 16-byte layouts, their
// decoding into the fields and texts of a listing, and their pricing.
//
// A listing decodes each record once into a DecodedCall (DecodeCall) and then
// both filters it (CallFilter, callselection.h) and shows it (the *Text
// functions below) from that, however many grouping passes it makes.

#include "configimage.h"
#include "globals.h"

#include <QString>

#include <array>
#include <cstdint>

// Values of ExchangeVersionFlag / ListingLayoutFlag.
inline constexpr std::uint8_t ShortLayout = 0;  // firmware below 2.0
inline constexpr std::uint8_t LongLayout = 1;   // firmware 2.0 and later

inline constexpr int NoTariffZone = 63;  // shown as "Txa"
inline constexpr int VirtualSubscriberBase = 700;
inline constexpr double CostShownLimit = 10000.0;  // costs from here on show as dashes

// Fields both layouts keep in the same place: byte 9 month and day bits 0-3,
// bytes 10-12 the start time and the duration's minutes and seconds. Byte 11
// holds the two high bits of hour, minute, duration minutes and seconds (from
// bit 7 down), bytes 10 and 12 their low nibbles.
struct RecordCommon {
  const std::uint8_t* b;

  int Month() const { return b[9] & 0x0F; }
  int Hour() const { return ((b[11] >> 6) & 3) * 16 + (b[10] >> 4); }
  int Minute() const { return ((b[11] >> 4) & 3) * 16 + (b[10] & 0x0F); }
  int DurationMinutes() const { return ((b[11] >> 2) & 3) * 16 + (b[12] >> 4); }
  int DurationSeconds() const { return (b[11] & 3) * 16 + (b[12] & 0x0F); }
};

// Firmware 2.0 and later: a 16-digit number in bytes 0-7, duration hours, and a
// pulse count whose thousands digit is one bit.
struct LongRecord : RecordCommon {
  static constexpr int NumberByte = 0;
  static constexpr int NumberDigits = 16;

  int TrunkIndex() const { return b[8] & 7; }
  int Port() const { return b[13] & 0x3F; }
  int Year() const { return b[8] >> 3; }
  int Day() const { return ((b[13] >> 7) << 4) | (b[9] >> 4); }
  int DurationHours() const { return b[14] >> 4; }
  int PulseThousands() const { return (b[13] >> 6) & 1; }
  int PulseHundreds() const { return b[14] & 0x0F; }
  int PulseTens() const { return b[15] >> 4; }
  int PulseUnits() const { return b[15] & 0x0F; }
  int Zone() const { return NoTariffZone; }
};

// Firmware below 2.0: trunk line and port first, a 12-digit number in bytes
// 2-7, a tariff zone, no duration hours.
struct ShortRecord : RecordCommon {
  static constexpr int NumberByte = 2;
  static constexpr int NumberDigits = 12;

  int TrunkIndex() const { return b[0] & 7; }
  int Port() const { return b[1] & 0x3F; }
  int Year() const { return b[8] & 0x7F; }
  int Day() const { return ((b[8] >> 7) << 4) | (b[9] >> 4); }
  int DurationHours() const { return 0; }
  int PulseThousands() const { return b[14] >> 4; }
  int PulseHundreds() const { return b[14] & 0x0F; }
  int PulseTens() const { return b[15] >> 4; }
  int PulseUnits() const { return b[15] & 0x0F; }
  // Bits 4-5 tens digit, bits 0-3 units digit; 63 = no zone.
  int Zone() const { return b[13] & 0x3F; }
};

// One record decoded once for both the filter and the listing's cells.
struct DecodedCall {
  std::array<std::uint8_t, Area::CallRecordSize> raw{};  // the record's bytes
  std::int32_t index = 0;                                // position in the record buffer, 0-based
  std::uint8_t layout = LongLayout;
  std::uint8_t trunkIndex = 0;  // 0..7, shown as line 1..8
  std::uint8_t port = 0;        // 0..63
  std::uint8_t year = 0;        // plain value, 0..127
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t durationHours = 0;
  std::uint8_t durationMinutes = 0;
  std::uint8_t durationSeconds = 0;
  std::uint8_t zone = NoTariffZone;
  std::int32_t subscriber = 0;                // directory number (SubscriberNumber of port)
  std::array<std::uint8_t, 4> pulseDigits{};  // thousands, hundreds, tens, units
  std::int32_t pulses = 0;
  std::int64_t value = 0;  // pulses x price, hundredths of "zl"
  double cost = 0.0;       // value in "zl"

  // Prepared for the filter.
  std::int32_t durationTotal = 0;  // seconds
  std::int32_t timeOfDay = 0;      // hour x 100 + minute
  std::int32_t dateKey = 0;        // BCD date ordered as signed bytes (DateKey)
  std::uint64_t numberLeft = 0;    // number nibbles with the leading zeros shifted out
  std::uint64_t listKey = 0;       // bytes 2-7 for the numbers list, or NoListKey
};

inline constexpr std::uint64_t NoListKey = ~std::uint64_t{0};

// ---------------------------------------------------------------------------
// Decoding

// Decodes the record at an image offset in the given layout (the listing
// passes ListingLayoutFlag), priced with the current PulsePrice.
DecodedCall DecodeCall(int recordOffset, std::uint8_t layout);
// In the layout of ExchangeVersionFlag.
DecodedCall DecodeCall(int recordOffset);
// Image offset of record i of the buffer.
constexpr int CallRecordOffset(int index) { return Area::CallRecords + Area::CallRecordSize * index; }

// Directory number of a port: 0..31 from the subscriber numbers, 32..63 the
// virtual subscribers 700..731.
int SubscriberNumber(int port);

// A record's BCD date (year, month, day) as one integer ordered the way the
// filter compares dates: each byte as a signed 8-bit value, so that the BCD
// years 0x80..0x99 (1980..1999) come before 0x00..0x79.
std::int32_t DateKey(std::uint8_t bcdYear, std::uint8_t bcdMonth, std::uint8_t bcdDay);
// Two decimal digits in one byte, tens in the high nibble, for values 0..159
// (a tens digit above 9 lands in the nibble as it is).
std::uint8_t PlainToBcd(int value);

// ---------------------------------------------------------------------------
// Pricing

// DecodePulsePrices() and PriceAt() live with the image map (configimage.h):
// the charging editor sets the prices as well.
// Whether the trunk line is priced with price 2 (long layout only).
bool TrunkUsesPrice2(int trunkIndex);
// Pulses x the price the layout and trunk line choose, in hundredths; 64 bits,
// so no count and price overflow.
std::int64_t CallValue(int pulses, int trunkIndex, std::uint8_t layout);
// Hundredths to "zl", computed in extended precision.
double ValueToCost(std::int64_t value);
// The cost in "zl" of the record at an image offset (layout ExchangeVersionFlag).
double CallCost(int recordOffset);

// VAT in whole hundredths, the exact percentage of the total rounded half
// up, and the gross amount as the total plus that VAT, so that what a bill
// shows as total, VAT and "RAZEM" always adds up.
struct VatAmounts {
  std::int64_t vatValue = 0;    // hundredths of "zl"
  std::int64_t grossValue = 0;  // hundredths of "zl"
  double vat = 0.0;             // the same in "zl"
  double gross = 0.0;           // "RAZEM"
};
// VAT at a rate on a total held in hundredths.
VatAmounts ApplyVatToValue(std::int64_t totalValue, int percent);
// VAT at VatPercent on a total in "zl" (a whole number of hundredths).
VatAmounts ApplyVat(double total);
// The same at a given rate.
VatAmounts ApplyVat(double total, int percent);

// ---------------------------------------------------------------------------
// Texts of the listing's cells

QString PositionText(const DecodedCall& c);    // "Lp."  "%04d" of index + 1
QString TrunkText(const DecodedCall& c);       // "Lm"   "%02d"
QString SubscriberText(const DecodedCall& c);  // "Ab"   "%03d"
QString DateText(const DecodedCall& c);        // "Data" "2001/05/03"
QString TimeText(const DecodedCall& c);        // "Godz" "08:15"
QString NumberText(const DecodedCall& c);      // "Numer" 16 or 12 digits, "." for empty
QString DurationText(const DecodedCall& c);    // "Czas" "01:02`03" or "02`03"
QString ZoneText(const DecodedCall& c);        // "Tar"  "25", "Txa"
QString PulsesText(const DecodedCall& c);      // "Imp"  "0012"
// The cost cell and the group totals: " %9.2f zl", or "      -------" from
// 10000 on (the amount still counts in every total).
QString CostText(double cost);
