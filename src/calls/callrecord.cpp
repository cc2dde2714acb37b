#include "callrecord.h"

#include "digits.h"

#include <algorithm>
#include <cmath>

namespace {

// The number field of a layout as 16 nibbles, high nibble first, left-aligned
// in 64 bits (the short layout's 12 digits are followed by zeros), and then
// shifted left over its leading zeros so that a prefix compares from the top.
template <typename Layout>
std::uint64_t NumberLeftAligned(const std::uint8_t* b) {
  std::uint64_t v = 0;
  for (int i = 0; i < Layout::NumberDigits / 2; ++i) v = (v << 8) | b[Layout::NumberByte + i];
  v <<= 4 * (16 - Layout::NumberDigits);
  for (int n = 0; n < 16 && (v >> 60) == 0; ++n) v <<= 4;
  return v;
}

// Record bytes 2-7 as the numbers list keeps a number; only a record whose last
// digit is set can match. In the long layout these are the last 12 of its 16
// digits, so a longer number matches the entry that holds its last 12: the
// list has no other way to name it.
std::uint64_t ListKeyOf(const std::uint8_t* b) {
  if (b[7] == 0) return NoListKey;
  std::uint64_t v = 0;
  for (int i = 2; i < 8; ++i) v = (v << 8) | b[i];
  return v;
}

template <typename Layout>
void DecodeFields(const Layout r, DecodedCall& c) {
  c.trunkIndex = static_cast<std::uint8_t>(r.TrunkIndex());
  c.port = static_cast<std::uint8_t>(r.Port());
  c.year = static_cast<std::uint8_t>(r.Year());
  c.month = static_cast<std::uint8_t>(r.Month());
  c.day = static_cast<std::uint8_t>(r.Day());
  c.hour = static_cast<std::uint8_t>(r.Hour());
  c.minute = static_cast<std::uint8_t>(r.Minute());
  c.durationHours = static_cast<std::uint8_t>(r.DurationHours());
  c.durationMinutes = static_cast<std::uint8_t>(r.DurationMinutes());
  c.durationSeconds = static_cast<std::uint8_t>(r.DurationSeconds());
  c.zone = static_cast<std::uint8_t>(r.Zone());
  c.pulseDigits = {static_cast<std::uint8_t>(r.PulseThousands()),
                   static_cast<std::uint8_t>(r.PulseHundreds()), static_cast<std::uint8_t>(r.PulseTens()),
                   static_cast<std::uint8_t>(r.PulseUnits())};
  c.pulses = 0;
  for (const std::uint8_t d : c.pulseDigits) c.pulses = c.pulses * 10 + d;
  c.numberLeft = NumberLeftAligned<Layout>(r.b);
  c.listKey = ListKeyOf(r.b);
}

QChar Digit(int value) { return QChar(static_cast<char16_t>(u'0' + value)); }

void AppendTwoDigits(QString& s, int value) {
  s.append(Digit(value / 10));
  s.append(Digit(value % 10));
}

// "hh:mm", "mm/dd", "mm`ss": two values of two decimal digits each.
QString DigitPair(int first, char16_t separator, int second) {
  QString s;
  s.reserve(5);
  AppendTwoDigits(s, first);
  s.append(separator);
  AppendTwoDigits(s, second);
  return s;
}

}  // namespace

std::uint8_t PlainToBcd(int value) { return static_cast<std::uint8_t>(((value / 10) << 4) + value % 10); }

std::int32_t DateKey(std::uint8_t bcdYear, std::uint8_t bcdMonth, std::uint8_t bcdDay) {
  auto ordered = [](std::uint8_t v) { return static_cast<std::int32_t>(static_cast<std::int8_t>(v)) + 128; };
  return (ordered(bcdYear) << 16) | (ordered(bcdMonth) << 8) | ordered(bcdDay);
}

int SubscriberNumber(int port) {
  port &= 0x3F;
  if (port < 32) return SubscriberDirNumber(port);
  return VirtualSubscriberBase + (port & 31);
}

DecodedCall DecodeCall(int recordOffset, std::uint8_t layout) {
  DecodedCall c;
  for (int i = 0; i < Area::CallRecordSize; ++i)
    c.raw[static_cast<std::size_t>(i)] = ConfigImage[recordOffset + i];
  c.index = (recordOffset - Area::CallRecords) / Area::CallRecordSize;
  c.layout = layout == LongLayout ? LongLayout : ShortLayout;
  if (c.layout == LongLayout)
    DecodeFields(LongRecord{{c.raw.data()}}, c);
  else
    DecodeFields(ShortRecord{{c.raw.data()}}, c);

  c.subscriber = SubscriberNumber(c.port);
  c.value = CallValue(c.pulses, c.trunkIndex, c.layout);
  c.cost = ValueToCost(c.value);
  c.durationTotal = c.durationHours * 3600 + c.durationMinutes * 60 + c.durationSeconds;
  c.timeOfDay = c.hour * 100 + c.minute;
  c.dateKey = DateKey(PlainToBcd(c.year), PlainToBcd(c.month), PlainToBcd(c.day));
  return c;
}

DecodedCall DecodeCall(int recordOffset) { return DecodeCall(recordOffset, ExchangeVersionFlag); }

// ---------------------------------------------------------------------------

bool TrunkUsesPrice2(int trunkIndex) {
  return (ConfigImage[Area::TrunkSettings + 1 + 2 * (trunkIndex & 7)] & 0x80) != 0;
}

std::int64_t CallValue(int pulses, int trunkIndex, std::uint8_t layout) {
  const bool price2 = layout == LongLayout && TrunkUsesPrice2(trunkIndex);
  return static_cast<std::int64_t>(pulses) * PulsePrice[price2 ? 1 : 0];
}

double ValueToCost(std::int64_t value) {
  return static_cast<double>(static_cast<long double>(value) * 0.01L);
}

double CallCost(int recordOffset) { return DecodeCall(recordOffset).cost; }

VatAmounts ApplyVat(double total) { return ApplyVat(total, VatPercent); }

VatAmounts ApplyVatToValue(std::int64_t totalValue, int percent) {
  // total x percent / 100 hundredths, rounded half up (away from zero): in
  // binary fractions a VAT of exactly half a grosz lands a hair either side.
  const std::int64_t exact = totalValue * percent;  // hundredths of a hundredth
  const std::int64_t half = exact < 0 ? -50 : 50;
  VatAmounts a;
  a.vatValue = (exact + half) / 100;
  a.grossValue = totalValue + a.vatValue;
  a.vat = ValueToCost(a.vatValue);
  a.gross = ValueToCost(a.grossValue);
  return a;
}

VatAmounts ApplyVat(double total, int percent) {
  // Every total is a sum of whole hundredths; the nearest one is the total.
  if (std::isnan(total)) total = 0;
  return ApplyVatToValue(std::llround(std::clamp(total * 100.0, -1e17, 1e17)), percent);
}

// ---------------------------------------------------------------------------

QString PositionText(const DecodedCall& c) { return QString::asprintf("%04d", c.index + 1); }
QString TrunkText(const DecodedCall& c) { return QString::asprintf("%02d", c.trunkIndex + 1); }
QString SubscriberText(const DecodedCall& c) { return QString::asprintf("%03d", c.subscriber); }

QString DateText(const DecodedCall& c) {
  // Two-digit years below 70 are this century's.
  const int tens = c.year / 10;
  QString s = tens < 7 ? QStringLiteral("20") : QStringLiteral("19");
  s.append(Digit(tens));
  s.append(Digit(c.year % 10));
  s.append(u'/');
  return s + DigitPair(c.month, u'/', c.day);
}

QString TimeText(const DecodedCall& c) { return DigitPair(c.hour, u':', c.minute); }

QString NumberText(const DecodedCall& c) {
  const bool isLong = c.layout == LongLayout;
  const int first = isLong ? LongRecord::NumberByte * 2 : ShortRecord::NumberByte * 2;
  const int count = isLong ? LongRecord::NumberDigits : ShortRecord::NumberDigits;
  QString s;
  s.reserve(count);
  for (int n = 0; n < count; ++n) s.append(CallDigitChar(NibbleAt(c.raw.data(), first + n)));
  return s;
}

QString DurationText(const DecodedCall& c) {
  // Minutes and seconds are parted by a grave accent, hours by a colon.
  const QString minutes = DigitPair(c.durationMinutes, u'`', c.durationSeconds);
  if (c.layout != LongLayout) return minutes;
  QString s;
  AppendTwoDigits(s, c.durationHours);
  s.append(u':');
  return s + minutes;
}

QString ZoneText(const DecodedCall& c) {
  if (c.zone == NoTariffZone) return QStringLiteral("Txa");
  QString s;
  s.append(Digit(c.zone >> 4));
  s.append(Digit(c.zone & 0x0F));
  return s;
}

QString PulsesText(const DecodedCall& c) {
  QString s;
  s.reserve(4);
  for (const std::uint8_t d : c.pulseDigits) s.append(Digit(d));
  return s;
}

QString CostText(double cost) {
  if (cost >= CostShownLimit) return QStringLiteral("      -------");
  return QString::asprintf(" %9.2f %s", cost, "zl");
}
