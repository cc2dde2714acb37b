/*
 * Builds the demo office in a fake exchange's memory from a seed. Calls draws a few calls a day
 * from FirstDay to LastDay from one seeded Rng, adds fixed edge cases, and sorts them by start
 * time. LongRecord packs each call into 16 bytes. Fill writes names, directory numbers, prices and
 * the routing table, then the record count and the records from 0x8010. It also writes meters
 * summed from those same calls and answered-call counters from a second generator. Every draw
 * comes in a fixed order, so reordering or adding a draw in Make, NumberOf or Calls changes every
 * call after it.
 */
#include "demo.h"

#include "configimage.h"
#include "fakeexchange.h"
#include "lcr.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <tuple>

namespace Demo {
namespace {

// A seeded QRandomGenerator, so a seed always gives the same sequence; Calls and Fill each build
// their own.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : m_g(seed) {}
  // bounded excludes its upper bound, hence hi + 1: In(0, 9) yields 0..9.
  int In(int lo, int hi) { return static_cast<int>(m_g.bounded(lo, hi + 1)); }  // both included
  // In(0, 99) has 100 outcomes, so Chance(35) is true for 0..34, 35 in 100.
  bool Chance(int percent) { return In(0, 99) < percent; }

 private:
  QRandomGenerator m_g;
};

struct Country {
  const char* code;
  int minDigits;  // of the national number after the country code
  int maxDigits;
};
// The digit counts include the first national digit, which NumberOf draws apart from the rest.
constexpr std::array<Country, 10> kCountries{{{"49", 10, 12},
                                              {"44", 10, 10},
                                              {"1", 10, 10},
                                              {"420", 9, 9},
                                              {"33", 9, 9},
                                              {"380", 9, 9},
                                              {"46", 7, 9},
                                              {"43", 7, 12},
                                              {"39", 9, 10},
                                              {"353", 7, 9}}};
constexpr std::array<const char*, 10> kAreaCodes{"12", "22", "32", "42", "52", "58", "61", "71", "81", "91"};

void AppendDigits(Rng& r, QByteArray& s, int count) {
  for (int i = 0; i < count; ++i) s.append(static_cast<char>('0' + r.In(0, 9)));
}

// Lengths: Local 7, National 10 (0, two-digit area code, 7 digits), Mobile 10, International 2 +
// code + national; the table gives 11 ("46", 7 digits) to 16 ("49" or "43", 12 digits).
QByteArray NumberOf(Rng& r, Kind kind) {
  QByteArray s;
  switch (kind) {
    case Kind::Local:  // 7 digits
      s.append(static_cast<char>('0' + r.In(2, 8)));
      AppendDigits(r, s, 6);
      break;
    case Kind::National:  // 0, area code, 7 digits
      s.append('0');
      s.append(kAreaCodes[static_cast<std::size_t>(r.In(0, int(kAreaCodes.size()) - 1))]);
      s.append(static_cast<char>('0' + r.In(2, 8)));
      AppendDigits(r, s, 6);
      break;
    case Kind::Mobile:  // 0 and 9 digits
      s.append('0');
      s.append(static_cast<char>('0' + r.In(5, 7)));
      AppendDigits(r, s, 8);
      break;
    case Kind::International: {  // 00, country code, national number: 11 to 16 digits
      const Country& c = kCountries[static_cast<std::size_t>(r.In(0, int(kCountries.size()) - 1))];
      s.append("00");
      s.append(c.code);
      s.append(static_cast<char>('0' + r.In(1, 9)));
      // Minus one because the first national digit (1..9) is already appended; for "420" that
      // makes 2 + 3 + 9 = 14 digits.
      AppendDigits(r, s, r.In(c.minDigits, c.maxDigits) - 1);
      break;
    }
  }
  return s;
}

// Seconds a pulse lasts: the first comes on answer; evenings, nights and
// weekends are cheaper, except abroad.
int PulseSeconds(Kind kind, const QDate& date, int hour) {
  // Base seconds per pulse by kind. The cheap period is Saturday, Sunday, before 8 or from 18; it
  // doubles these except abroad. A National call Saturday at 10 gets 48 seconds.
  int seconds = kind == Kind::Local ? 180 : kind == Kind::National ? 24 : kind == Kind::Mobile ? 18 : 8;
  const bool cheap = date.dayOfWeek() >= 6 || hour < 8 || hour >= 18;
  if (cheap && kind != Kind::International) seconds *= 2;
  return seconds;
}

int DurationOf(Rng& r, Kind kind) {
  switch (kind) {
    // Each kind mixes a short and a long range. Reaching the final return 60 would need a kind
    // outside the four enum values.
    case Kind::Local: return r.Chance(70) ? r.In(15, 240) : r.In(240, 900);
    case Kind::National: return r.Chance(70) ? r.In(30, 600) : r.In(600, 1800);
    case Kind::Mobile: return r.Chance(80) ? r.In(10, 300) : r.In(300, 900);
    case Kind::International: return r.Chance(70) ? r.In(40, 480) : r.In(480, 1500);
  }
  return 60;
}

Kind KindOf(Rng& r) {
  const int p = r.In(0, 99);
  // One draw splits 50 Local, 22 National, 18 Mobile and 10 International in 100.
  return p < 50 ? Kind::Local : p < 72 ? Kind::National : p < 90 ? Kind::Mobile : Kind::International;
}

Call Make(Rng& r, Kind kind, const QDate& date, int hour, int minute, int duration, QByteArray number = {}) {
  Call c;
  c.kind = kind;
  // The first free line is taken: the low lines carry most calls.
  c.trunk = std::min(r.In(0, 7), r.In(0, 7));
  // A few subscribers (sales, the boss) call more than the rest.
  static constexpr std::array<int, 5> kBusy{1, 2, 3, 7, 12};
  // 35 in 100 calls go to one of the busy ports; the rest draw uniformly over 0..31, busy ports
  // included.
  c.port = r.Chance(35) ? kBusy[static_cast<std::size_t>(r.In(0, 4))] : r.In(0, 31);
  c.date = date;
  c.hour = hour;
  c.minute = minute;
  c.duration = duration;
  // A caller's number skips NumberOf and its draws; an empty one is drawn.
  c.number = number.isEmpty() ? NumberOf(r, kind) : number;
  // The first pulse comes on answer, then one per full period: 600 s at 48 s a pulse gives 1 + 12
  // = 13.
  c.pulses = 1 + duration / PulseSeconds(kind, date, hour);
  return c;
}

// Only the two lowest decimal digits survive: 2026 gives 0x26, 31 gives 0x31.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(((value / 10 % 10) << 4) | (value % 10)); }

void Put(QByteArray& memory, int address, std::uint8_t value) { memory[address] = static_cast<char>(value); }

// Six BCD digits, high nibble first.
void PutPrice(QByteArray& memory, int address, int hundredths) {
  // Each byte takes the next two decimal digits: Price1 = 31 becomes 00 00 31.
  Put(memory, address, Bcd(hundredths / 10000));
  Put(memory, address + 1, Bcd(hundredths / 100));
  Put(memory, address + 2, Bcd(hundredths));
}

// A prefix in the routing table's digit codes: two a byte, high nibble
// first, 0 coded as 10; the rest of the 20 bytes 0.
void PutLcrDigits(QByteArray& memory, int address, const char* digits) {
  // Cleared first because digits are ORed in: "022" gives codes 10, 2, 2, bytes 0xA2 0x20, then
  // zeros.
  memory.replace(address, 20, QByteArray(20, '\0'));
  for (int k = 0; digits[k] != '\0'; ++k) {
    const int code = digits[k] == '0' ? 10 : digits[k] - '0';
    char& byte = memory[address + k / 2];
    byte = static_cast<char>(byte | (k % 2 == 0 ? code << 4 : code));
  }
}

// The table as the program's own reset leaves it, then the routes, with the
// checksum over them.
void FillRoutingTable(QByteArray& memory) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(memory.data());
  // The reset fills the whole table first; the routes then overwrite entries 0, 1, 2 in Routes
  // order.
  LcrFullReset(bytes);
  int n = 0;
  for (const Route& r : Routes) {
    const int entry = Area::LcrTable + Area::LcrEntrySize * n++;
    memory.replace(entry, Area::LcrEntrySize, QByteArray(Area::LcrEntrySize, '\0'));
    PutLcrDigits(memory, entry, r.userPrefix);
    // no route's prefix begins another's: byte 21 stays 0
    Put(memory, entry + 22, static_cast<std::uint8_t>(0x80 | r.group));
    Put(memory, entry + 23,
        r.alternativeGroup < 0 ? 0 : static_cast<std::uint8_t>(0x80 | r.alternativeGroup));
    PutLcrDigits(memory, entry + 24, r.exchangePrefix);
    PutLcrDigits(memory, entry + 44, r.alternativePrefix);
  }
  Put(memory, Area::TrunkGroupMembership, 0x3F);      // lines 1..6
  Put(memory, Area::TrunkGroupMembership + 1, 0xC0);  // lines 7 and 8
  for (int g = 0; g < 2; ++g)
    memory.replace(Area::TrunkGroupNames + 16 * g, 16, QByteArray(GroupNames[g]).leftJustified(16, '\0'));
  // Must come after every table write, trunk groups and names included, so the stored checksum
  // matches the final contents.
  LcrStoreCrc(bytes);
}

}  // namespace

QList<Call> Calls(std::uint32_t seed) {
  Rng r(seed);
  QList<Call> calls;
  for (QDate d = FirstDay(); d <= LastDay(); d = d.addDays(1)) {
    const int weekday = d.dayOfWeek();
    // Weekdays draw 5..10 calls, Saturday 0..3, Sunday 0..1.
    const int count = weekday <= 5 ? r.In(5, 10) : weekday == 6 ? r.In(0, 3) : r.In(0, 1);
    for (int i = 0; i < count; ++i) {
      int at = 0;  // minute of the day
      // Weekends fall between 9:00 and 20:00. On weekdays 8 in 100 fall in the evening,
      // 18:00..21:30; the rest between 7:30 and 17:45.
      if (weekday >= 6)
        at = r.In(9 * 60, 20 * 60);
      else if (r.Chance(8))
        at = r.In(18 * 60, 21 * 60 + 30);
      else
        at = r.In(7 * 60 + 30, 17 * 60 + 45);
      const Kind kind = KindOf(r);
      calls.append(Make(r, kind, d, at / 60, at % 60, DurationOf(r, kind)));
    }
    // Someone works late on a month's last day, past midnight into the next
    // month, and the first calls of a month come at midnight.
    if (d.addDays(1).month() != d.month()) {
      // 23:48 plus 27 min 15 s ends at 00:15:15 the next day; 23:59 plus 95 s ends at 00:00:35.
      calls.append(Make(r, Kind::National, d, 23, 48, 27 * 60 + 15));
      calls.append(Make(r, Kind::Local, d, 23, 59, 95));
    }
    if (d.day() == 1) {
      calls.append(Make(r, Kind::Mobile, d, 0, 0, 42));
      calls.append(Make(r, Kind::International, d, 0, 7, 312));
    }
  }
  // Calls over an hour, and the shortest and longest numbers there are.
  const QDate monday = FirstDay().addDays(7);
  // 5020 s and 3852 s. The two fixed international numbers are 16 digits, the most a record holds,
  // and 11, the fewest any country here gives.
  calls.append(Make(r, Kind::Local, monday, 10, 5, 1 * 3600 + 23 * 60 + 40));
  calls.append(Make(r, Kind::National, monday.addDays(2), 14, 30, 1 * 3600 + 4 * 60 + 12));
  calls.append(Make(r, Kind::International, monday.addDays(3), 9, 12, 620, "0043151234567890"));
  calls.append(Make(r, Kind::International, monday.addDays(3), 11, 41, 75, "00468123456"));
  calls.append(Make(r, Kind::Local, monday.addDays(4), 8, 3, 20, "2345678"));

  // Stable, so calls sharing a start minute keep the order they were appended.
  std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
    return std::tie(a.date, a.hour, a.minute) < std::tie(b.date, b.hour, b.minute);
  });
  return calls;
}

QByteArray LongRecord(const Call& c) {
  QByteArray b(16, '\0');
  auto set = [&b](int i, int value) { b[i] = static_cast<char>(value & 0xFF); };
  // Sixteen digit nibbles, right-aligned: 1..9 as themselves, 0 as 10.
  int nibble = 16 - static_cast<int>(c.number.size());
  for (const char ch : c.number) {
    const int code = ch == '0' ? 10 : ch - '0';
    const int i = nibble / 2;
    set(i, nibble % 2 == 0 ? (code << 4) | (b[i] & 0x0F) : (b[i] & 0xF0) | code);
    ++nibble;
  }
  // Year counts from 2000 beside the trunk in byte 8. Day, hour, minute, minutes and seconds are
  // split into low nibbles and high bits in other bytes. A start minute of 48 puts 0 in byte 10's
  // low nibble and 3 in bits 4..5 of byte 11. Pulses go as decimal digits, thousands as one bit of
  // byte 13: 1234 sets that bit, 2 in byte 14 and 0x34 in byte 15. Duration hours take byte 14's
  // high nibble, hence below 16 hours.
  const int year = c.date.year() - 2000;
  const int month = c.date.month();
  const int day = c.date.day();
  const int hours = c.duration / 3600;
  const int minutes = c.duration / 60 % 60;
  const int seconds = c.duration % 60;
  set(8, (c.trunk & 7) | (year << 3));
  set(9, month | ((day & 15) << 4));
  set(10, ((c.hour & 15) << 4) | (c.minute & 15));
  set(11, ((c.hour >> 4) << 6) | ((c.minute >> 4) << 4) | ((minutes >> 4) << 2) | (seconds >> 4));
  set(12, ((minutes & 15) << 4) | (seconds & 15));
  set(13, (c.port & 0x3F) | ((c.pulses / 1000 & 1) << 6) | ((day >> 4) << 7));
  set(14, (hours << 4) | (c.pulses / 100 % 10));
  set(15, ((c.pulses / 10 % 10) << 4) | (c.pulses % 10));
  return b;
}

void Fill(FakeExchange& fake, std::uint32_t seed) {
  QByteArray& memory = fake.Memory();
  // The version byte selects the long layout that LongRecord writes.
  Put(memory, 0x5FCF, FirmwareVersionByte);
  memory.replace(0x2510, 64, QByteArray("Biuro Handlowe DEMO  ul. Przykladowa 40").leftJustified(64, '\0'));
  for (int i = 0; i < 32; ++i) {
    const int number = SubscriberNumberOf(i);
    fake.SetSubscriberName(i, QByteArray("Abonent ") + QByteArray::number(number));
    // Directory numbers are stored high byte first, two bytes per port from 0x2550.
    Put(memory, 0x2550 + 2 * i, static_cast<std::uint8_t>(number >> 8));
    Put(memory, 0x2551 + 2 * i, static_cast<std::uint8_t>(number & 0xFF));
  }
  for (int j = 1; j <= 8; ++j) {
    fake.SetTrunkName(j, QByteArray("Linia miejska ") + QByteArray::number(j));
    // Only bit 7 is added; the byte's other bits keep what the memory held.
    if (UsesPrice2(j - 1))
      Put(memory, 0x2501 + 2 * (j - 1), std::uint8_t(memory[0x2501 + 2 * (j - 1)] | 0x80));
  }
  fake.SetDisplayText("KRT40  12:34  Pn 07/05", "Linie: 2 zajete   Abonenci: 5 zajetych");
  PutPrice(memory, 0x1B00, Price1);
  PutPrice(memory, 0x1B03, Price2);
  FillRoutingTable(memory);

  const QList<Call> calls = Calls(seed);
  // The record count, low byte first: 300 calls give 0x2C 0x01.
  Put(memory, 0x5FF0, static_cast<std::uint8_t>(calls.size() & 0xFF));
  Put(memory, 0x5FF1, static_cast<std::uint8_t>(calls.size() >> 8));
  // The 16 bytes before the first record are zeroed; record i starts at 0x8010 + 16 * i.
  memory.replace(0x8000, 16, QByteArray(16, '\0'));
  for (qsizetype i = 0; i < calls.size(); ++i) memory.replace(0x8010 + 16 * int(i), 16, LongRecord(calls[i]));

  // The meters count the same calls, since they were zeroed the morning the
  // first of them was made.
  std::array<int, 64> meterCalls{};
  // Sized for 64 meters, but only ports 0..31 get calls; the others are still written, with zero
  // counts.
  std::array<int, 64> meterPulses{};
  for (const Call& c : calls) {
    ++meterCalls[static_cast<std::size_t>(c.port)];
    meterPulses[static_cast<std::size_t>(c.port)] += c.pulses;
  }
  for (int k = 0; k < 64; ++k) {
    // Each meter is 10 bytes. Bytes 0..2 hold FirstDay in BCD (2026 becomes 0x26). Pulses take
    // five digits: 12345 gives 01, 0x23, 0x45. Calls take four.
    const int at = 0x5A00 + 10 * k;
    const int pulses = meterPulses[static_cast<std::size_t>(k)];
    const int count = meterCalls[static_cast<std::size_t>(k)];
    Put(memory, at, Bcd(FirstDay().year()));
    Put(memory, at + 1, Bcd(FirstDay().month()));
    Put(memory, at + 2, Bcd(FirstDay().day()));
    Put(memory, at + 3, Bcd(7));
    Put(memory, at + 4, Bcd(0));
    Put(memory, at + 5, static_cast<std::uint8_t>(pulses / 10000 % 10));
    Put(memory, at + 6, Bcd(pulses / 100));
    Put(memory, at + 7, Bcd(pulses));
    Put(memory, at + 8, Bcd(count / 100));
    Put(memory, at + 9, Bcd(count));
  }
  // Incoming calls answered on each line, four BCD digits.
  Rng r(seed + 1);
  // Uses a second generator seeded seed + 1, so the counters' draws leave the calls untouched.
  // Line j gets a multiple of 8 - j, from 40..160 on the last line up to 1280 on the first. 1280
  // is stored as 0x12 0x80.
  for (int j = 0; j < 8; ++j) {
    const int answered = r.In(40, 160) * (8 - j);
    Put(memory, 0x5FD0 + 2 * j, Bcd(answered / 100));
    Put(memory, 0x5FD1 + 2 * j, Bcd(answered));
  }
}

}  // namespace Demo
