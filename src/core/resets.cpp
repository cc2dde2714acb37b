/*
 * Writes into ConfigImage the bytes of each reset command that the main window later sends to the
 * exchange; no function here sends anything. Most write fixed bytes at Area offsets.
 * PrepareCallBufferSet takes its count from the exchange description through DescriptionCount, and
 * PrepareRoutingTableReset uses LcrFullReset, so the table and its checksum change together.
 * FirmwareRangeText turns the firmware setting into the report's text.
 */
#include "resets.h"

#include "configimage.h"
#include "globals.h"
#include "lcr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

void PrepareCallBufferReset() {
  SetImageLe16(Area::CallBufferControl, 0);
  ConfigImage[0x5FFE] = 0;
  ConfigImage[0x5FFF] = 1;
}

void PrepareMeterReset(int meterIndex, bool allMeters) {
  // For all meters the index byte keeps its old value; for one meter only the low six bits are
  // kept, so index 65 is written as 1.
  if (!allMeters) ConfigImage[Area::MeterResetCommand + 3] = static_cast<std::uint8_t>(meterIndex & 63);
  ConfigImage[Area::MeterResetCommand + 4] = allMeters ? 1 : 0;
  ConfigImage[Area::MeterResetCommand + 5] = 0x21;
  ConfigImage[Area::MeterResetCommand + 6] = 0xC3;
  ConfigImage[Area::MeterResetCommand + 7] = 0x47;
}

long DescriptionCount() {
  // The fifth byte stays zero and ends the text, so strtol reads at most four characters: "12ab"
  // gives 12, and text starting with a letter gives 0.
  char text[5] = {};
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>(ConfigImage[Area::ExchangeDescription + i]);
  return std::strtol(text, nullptr, 10);
}

void PrepareCallBufferSet() {
  // Its low 16 bits, as the exchange keeps the count.
  SetImageLe16(Area::CallBufferControl, static_cast<int>(DescriptionCount() & 0xFFFF));
}

void PrepareIndividualCodeReset() {
  for (int i = 0; i < 64; ++i) {
    ConfigImage[Area::BlockingCodes + 2 * i] = 0x85;
    ConfigImage[Area::BlockingCodes + 2 * i + 1] = 0x17;
    // Only the top bit of each code's byte, 0x80 past the code pairs, is cleared; its other bits
    // stay as they were.
    ConfigImage[Area::BlockingCodes + 0x80 + i] &= 0x7F;
  }
}

void PrepareStatisticsReset() {
  std::fill_n(ConfigImage.begin() + Area::AnsweredCallCounters, 16, std::uint8_t{0});
}

void PrepareRoutingTableReset() { LcrFullReset(); }

void PrepareTrunkGroupNamesReset() {
  std::fill_n(ConfigImage.begin() + Area::TrunkGroupNames, 256, std::uint8_t{0});
}

void PrepareExchangeResetCommand() {
  ConfigImage[Area::ExchangeResetCommand] = 0x45;
  ConfigImage[Area::ExchangeResetCommand + 1] = 0x04;
  ConfigImage[Area::ExchangeResetCommand + 2] = 0x12;
}

QString FirmwareRangeText(int firmwareVersion) {
  switch (firmwareVersion) {
    case 0: return QStringLiteral("W programie ustawiona wersja mniejsza niz 1.4");
    case 1: return QStringLiteral("W programie ustawiona wersja od  1.4 do 1.9");
    case 2: return QStringLiteral("W programie ustawiona wersja od 2.0 do 2.9");
    // Every other value, negatives and values above 3 included, gets this text.
    default: return QStringLiteral("W programie ustawiona wersja od  3.0");
  }
}
