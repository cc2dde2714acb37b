#pragma once
// Re-tariffing of the loaded call records: each record's tariff zone is found
// again from the area-code tables, and its pulse count recomputed from its
// duration, the discount band of its start time and the tariff table.

#include <cstdint>

// Each 0 nibble of a BCD byte becomes 0xA (how the area-code tables store the
// digit 0 against the records' coding).
std::uint8_t NormaliseBcdByte(std::uint8_t b);

// Whether a BCD hhmm time lies in the discount band at an image offset (from
// hour, from minute, to hour, to minute). Equal ends hold nothing; a band
// across midnight holds all but the times strictly between its ends.
bool TimeInRange(int bandOffset, std::uint16_t bcdTime);

// The zone of a dialled number (its 16 digit nibbles, high nibble first, as
// the record holds them) in an area-code table: the longest matching code,
// the later entry among equal ones; 0x17 (zone 17) when none matches.
// `matched` tells whether any code matched.
std::uint8_t ZoneOfNumber(const std::uint8_t* nibbles, int count, int tableOffset, bool* matched = nullptr);

// Pulses of a call of `seconds` under a pulse period in hundredths of a
// second: one pulse at the start and one more for every full period; none
// when the period is 0.
int PulsesFor(int seconds, int periodHundredths);

// The largest pulse count each layout can hold.
inline constexpr int MaxLongPulses = 1999;
inline constexpr int MaxShortPulses = 9999;

struct RetariffResult {
  int rewritten = 0;  // records whose pulse count was recomputed
  int capped = 0;     // of them, counts cut to the layout's largest
};

// Rewrites the tariff zone (short layout) and the pulse count of every record
// below CallCount, in the layout of ExchangeVersionFlag. Zones 0, 1 and 45 and
// those past the tariff table's 24 periods (24..44) leave a record as it is.
RetariffResult RetariffCalls();
