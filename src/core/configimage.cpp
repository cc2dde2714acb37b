/*
 * Reads and writes fields of the global ConfigImage byte array: the description text,
 * little-endian words, packed 10-bit directory numbers, BCD prices, and 0xFF fills that mark areas
 * empty. Callers pass offsets from Area that lie within the image.
 */
#include "configimage.h"

#include "globals.h"

#include <algorithm>

QString ImageDescription() {
  QString text;
  for (int i = 0; i < 63; ++i) {
    const std::uint8_t b = ConfigImage[static_cast<std::size_t>(Area::ExchangeDescription + i)];
    if (b == 0) break;
    text.append(b >= 32 && b <= 127 ? QChar(static_cast<char16_t>(b)) : QChar(u' '));
  }
  return text;
}

int ImageLe16(int offset) {
  const auto i = static_cast<std::size_t>(offset);
  // Low byte first: bytes 0x70 and 0x17 give 0x1770, which is 6000.
  return ConfigImage[i] | (ConfigImage[i + 1] << 8);
}

void SetImageLe16(int offset, int value) {
  const auto i = static_cast<std::size_t>(offset);
  ConfigImage[i] = static_cast<std::uint8_t>(value & 0xFF);
  ConfigImage[i + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Any larger count in the image is cut to MaxCallCount.
int CallCountFromImage() { return std::min(ImageLe16(Area::CallBufferControl), MaxCallCount); }

int SubscriberDirNumber(int terminal) {
  const auto i = static_cast<std::size_t>(Area::SubscriberNumbers + 2 * terminal);
  // Only bits 0-1 of the first byte count: bytes 0x01 and 0x2C give (1 << 8) | 44 = 300.
  return ((ConfigImage[i] & 0x03) << 8) | ConfigImage[i + 1];
}

void SetSubscriberDirNumber(int terminal, int number) {
  const auto i = static_cast<std::size_t>(Area::SubscriberNumbers + 2 * terminal);
  // Bits 2-7 of the first byte belong to other data and are kept; bits of the number above bit 9
  // are dropped.
  ConfigImage[i] = static_cast<std::uint8_t>((ConfigImage[i] & 0xFC) | ((number >> 8) & 0x03));
  ConfigImage[i + 1] = static_cast<std::uint8_t>(number & 0xFF);
}

bool IsValidDirNumber(int number) {
  return (number >= 10 && number <= 69) || (number >= 100 && number <= 699);
}

int ParseDirNumber(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  int value = 0;
  qsizetype i = 0;
  // Only ASCII digits count, since isDigit also accepts other scripts' digits. The value saturates
  // at 1000000, so long input cannot overflow an int. For "12a" the result is 12 with ok false;
  // for empty input it is 0 with ok false.
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
    value = std::min(value * 10 + (t[i].unicode() - '0'), 1000000);
  }
  if (ok) *ok = !t.isEmpty() && i == t.size();
  return value;
}

static void FillImage(int offset, int length, std::uint8_t value) {
  std::fill_n(ConfigImage.begin() + offset, length, value);
}

void ClearDoorPhones() { FillImage(Area::DoorPhones, 16, 0xFF); }
// The six slots of group "85" and of group "86"; the two bytes after each
// group are not the editor's and stay as they are.
void ClearGroupNumbers() {
  FillImage(Area::GroupMembers, 6, 0xFF);
  // The second group starts 8 bytes on, skipping the two bytes after the first group.
  FillImage(Area::GroupMembers + 8, 6, 0xFF);
}
void ClearDdiTable() { FillImage(Area::DdiTable, 80, 0xFF); }

std::int32_t PriceAt(int offset) {
  std::int32_t value = 0;
  for (int n = 0; n < 6; ++n) {
    // Nibble n comes from byte n/2, the high nibble for even n: bytes 0x00 0x12 0x50 give digits
    // 001250, so the price is 1250.
    const std::uint8_t b = ConfigImage[offset + n / 2];
    value = value * 10 + ((n % 2 == 0) ? (b >> 4) : (b & 0x0F));
  }
  return value;
}

void DecodePulsePrices() {
  // The version flag selects the layout: two prices at 0x1B00 for flag 1, one price at 0x1CA1
  // otherwise.
  if (ExchangeVersionFlag == 1) {
    PulsePrice[0] = PriceAt(Area::UnitPricesV1);
    PulsePrice[1] = PriceAt(Area::UnitPricesV1 + 3);
  } else {
    PulsePrice[0] = PriceAt(Area::UnitPricesV0);
  }
}
