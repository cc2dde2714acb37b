#pragma once

#include <QString>
// The bytes that the main window's reset commands prepare in the image before
// sending them to the exchange.

// Call buffer emptied: record count 0, buffer pointer 0x0100.
void PrepareCallBufferReset();
// Meter reset command: one meter (index 0..63) or all of them.
void PrepareMeterReset(int meterIndex, bool allMeters);
// Call buffer set to the count in the first four characters of the exchange
// description, read the way a string-to-long conversion reads them.
void PrepareCallBufferSet();
// The count that the description's first four characters give.
long DescriptionCount();
// Every individual code set to 8517 and unblocked.
void PrepareIndividualCodeReset();
// Answered-call statistics cleared.
void PrepareStatisticsReset();
// The exchange reset's three blocks: empty routing table with its checksum,
// trunk group names cleared, reset command.
void PrepareRoutingTableReset();
void PrepareTrunkGroupNamesReset();
void PrepareExchangeResetCommand();

// The firmware range's text in the version report.
QString FirmwareRangeText(int firmwareVersion);
