#pragma once
// Access levels and the codes that open them. The exchange keeps four
// 8-digit level codes at 0x1B10 (one digit per byte, digit 0 as 0) and, in
// older exchanges, one stored code at 0x0790 (digit 0 held as 10).

#include <QString>

#include <array>
#include <cstdint>

using CodeDigits = std::array<std::uint8_t, 8>;

// The program's fixed codes, assembled at run time so that they do not stand
// as plain text in the program file.
QString ServiceCode();                   // level 8
QString RestoreCodesCode();              // level 7: restores the default level codes
QString OfflineCode();                   // level 6: work without an exchange (8 digits)
CodeDigits FactoryStoredCode();          // the stored code's factory default
CodeDigits DefaultLevelCode(int level);  // level 1..4

// The level a typed code opens against the codes in the image (0 for a
// wrong code). Only the first 8 characters count.
int LevelForTypedCode(const QString& typed);

// Level code n (1..4) as the code-change dialog shows it: 8 characters,
// each stored byte + '0'.
QString LevelCodeText(int level);

// Stores a typed level code when it is exactly 8 digits; returns whether it
// was stored.
bool StoreLevelCode(int level, const QString& typed);

// Writes the four default level codes into the image.
void WriteDefaultLevelCodes();
