#pragma once
// The bytes exchanged with the exchange: every frame the program sends and the
// checks it makes on what comes back. The exchange only ever answers; it never
// sends an error frame, so every failure is the absence of the expected bytes.
// Multi-byte numbers are little-endian; a unit is 16 bytes of exchange memory.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Wire {

inline constexpr int UnitSize = 16;
inline constexpr int WritePieceSize = 64;       // data bytes per write call of a block write
inline constexpr int ProgrammingAddress = 118;  // where the programming frames go

// Block read request of one unit: 'V' (64 data bytes back) for firmware 1..3,
// 'Z' (16 data bytes back) for firmware 0.
QByteArray ReadRequest(int unit, int firmwareVersion);
// Data bytes and whole reply ('W', data, sum) of the request form in use.
int ReadDataSize(int firmwareVersion);
int ReadReplySize(int firmwareVersion);

enum class ReplyCheck {
  Good,
  BadReply,  // not 'W' first, or not all of it arrived
  BadSum,    // sum byte does not match the data
};
// Checks a reply that should carry `dataSize` data bytes.
ReplyCheck CheckReadReply(const QByteArray& reply, int dataSize);
// Stores the data bytes of a reply that passed the check into the image from
// `position` on, advancing it by `dataSize`; bytes that would fall beyond the
// image are dropped.
void StoreReplyData(const QByteArray& reply, int dataSize, std::uint32_t& position);

// "RSE" header for `count` = data bytes + 1; byte 7 is the frame check X.
QByteArray BlockWriteHeader(int address, int count);
// The check byte that closes a block write: X XOR every data byte.
std::uint8_t BlockWriteCheck(std::uint8_t headerCheck, const QByteArray& data);
// A whole one-piece block write: header, data, check.
QByteArray BlockWriteFrame(int address, const QByteArray& data);

// The two frames that follow a programming write, with the data bytes each
// puts at 118..121 of the image first (the trigger sends only 'W' 'R').
QByteArray ProgrammingModeData();     // 00 00 10 00
QByteArray ProgrammingTriggerData();  // 'W' 'R' 10 00
QByteArray ProgrammingModeFrame();
QByteArray ProgrammingTriggerFrame();

// "RSI" single-byte write.
QByteArray ByteWriteFrame(int index, std::uint8_t value);

// The acknowledgement of every write.
QByteArray ReplyOk();
bool IsReplyOk(const QByteArray& reply);

// Modem commands. The dial string is the init string, then, for a number,
// "DT"/"DP", the number up to a 'p' (at most 25 characters) and CR NUL; a 'p'
// ends it without CR NUL, leaving the modem waiting for more.
QByteArray ModemDialString(const QString& initString, int dialMode, const QString& number);
QByteArray ModemEscape();  // "+++", before the guard pause
QByteArray ModemHangUp();  // "ATH0" CR

// The lamp view's 'Z' request, built from an exchange address without the
// 6-bit mask of ReadRequest.
QByteArray LampRequest(int address);

}  // namespace Wire
