#pragma once
// The least-cost-routing table's checksum and its empty state.

#include <cstddef>
#include <cstdint>

// CRC-16 with the reflected polynomial 0x8408, start 0, no final XOR
// ("123456789" gives 0x2189). Stored high byte first after the table.
std::uint16_t LcrCrc16(const std::uint8_t* data, std::size_t length);

// Writes the empty pattern into all 127 entries: bytes 0..18 0xFF, byte 19
// 0xF0, bytes 20..63 0x00.
void LcrTableReset();

// Recomputes the checksum over 0x6000..0x7FCF and stores it at 0x7FD0/0x7FD1.
void LcrStoreCrc();

// Whether the stored checksum matches the table.
bool LcrCrcMatches();

// The reset used at start-up and by the exchange reset: empty table, trunk
// group membership 0, checksum stored.
void LcrFullReset();

// The same on another copy of the exchange's memory, addressed as the image
// (it holds at least the bytes up to the checksum): the stand-in exchange's.
void LcrTableReset(std::uint8_t* memory);
void LcrStoreCrc(std::uint8_t* memory);
bool LcrCrcMatches(const std::uint8_t* memory);
void LcrFullReset(std::uint8_t* memory);
