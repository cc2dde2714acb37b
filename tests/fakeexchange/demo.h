#pragma once
// What the fake exchange holds with --demo: an office of 32 subscribers and 8
// trunk lines with names, directory numbers, pulse prices, a display text,
// meters, answered-call counters, a routing table of a few routes over two
// trunk groups and a buffer of a few hundred call records in the long layout
// (the firmware version it announces is 3.01). Everything follows from a
// seed, so a test builds the same calls the program receives.

#include <QByteArray>
#include <QDate>
#include <QList>

#include <cstdint>

class FakeExchange;

namespace Demo {

inline constexpr std::uint32_t DefaultSeed = 4040;

inline constexpr int FirmwareVersionByte = 0x31;  // 3.01: the long record layout
inline constexpr int Price1 = 31;                 // hundredths of "zl" a pulse
inline constexpr int Price2 = 27;                 // lines 7 and 8 (another operator)
inline bool UsesPrice2(int trunkIndex) { return trunkIndex >= 6; }
// Subscriber port 0..31 has the directory number 10..41 ("Abonent 10".. "Abonent 41").
inline int SubscriberNumberOf(int port) { return 10 + port; }
// The calls run over these days, both included; the meters were zeroed at the first.
inline QDate FirstDay() { return QDate(2026, 9, 21); }
inline QDate LastDay() { return QDate(2026, 11, 13); }

// The routing table's routes, in the order the program keeps them (by the
// user prefix's digit codes, 0 coded as 10); the other entries are empty.
struct Route {
  const char* userPrefix;
  int group;  // trunk group 0..7 ("Wiązka 1".. "Wiązka 8")
  const char* exchangePrefix;
  int alternativeGroup;  // -1: none
  const char* alternativePrefix;
};
inline constexpr Route Routes[] = {
    {"022", 0, "", 1, "1055022"},
    {"06", 1, "105506", 0, ""},
    {"00", 1, "105500", 0, "00"},
};
// Group 1 holds lines 1..6, group 2 the lines 7 and 8 of the other operator.
inline constexpr const char* GroupNames[] = {"Operator A", "Operator B"};

enum class Kind { Local, National, Mobile, International };

struct Call {
  Kind kind = Kind::Local;
  int trunk = 0;  // line index 0..7
  int port = 0;   // subscriber port 0..31
  QDate date;
  int hour = 0;
  int minute = 0;
  int duration = 0;   // seconds; below 16 hours
  QByteArray number;  // the dialled digits, 7 to 16 of them
  int pulses = 1;     // 1..1999
};

// The calls in the order the exchange recorded them (by start time).
QList<Call> Calls(std::uint32_t seed = DefaultSeed);
// One call as the exchange writes it in the long layout: 16 bytes.
QByteArray LongRecord(const Call& call);
// Puts the whole demo office, its calls included, into the fake's memory.
void Fill(FakeExchange& fake, std::uint32_t seed = DefaultSeed);

}  // namespace Demo
