// Decoding of both record layouts into the listing's texts, pricing and VAT.

#include "callfixture.h"
#include "callrecord.h"
#include "configimage.h"
#include "globals.h"
#include "testsupport.h"

#include <QtTest>

#include <cstdio>

using namespace CallFixture;

namespace {
// Line 3, port 5, 2024/05/03 14:07, 1 h 2 min 3 s, 12 pulses, number 0221234567.
constexpr char kSample[] = "000000A221234567 C235E70023051012";
}  // namespace

// Each private slot is a Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name. QFETCH reads the current row's columns by name and type, so a column's
// name and type must match its addColumn call.
class TestCallRecord : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before each test function and before each of its data rows, so every case starts from
  // what TestSupport::ResetState leaves. Each test then sets only the globals it relies on.
  void init() { TestSupport::ResetState(); }

  // Worked through the long layout: 12 pulses at price 2 (35 hundredths) give a value of 12 × 35 =
  // 420, printed as 4.20. The duration 1 h 2 min 3 s gives 3600 + 120 + 3 = 3723 s. The subscriber
  // 105 is the directory number given to port 5 just below.
  void longRecordFieldByField() {
    SetSubscriberDirNumber(5, 105);
    ConfigImage[0x2505] = 0x80;  // line 3 priced with price 2
    PulsePrice = {10, 35};
    // The returned offset is where slot 0's bytes were placed, and the decoders read the record
    // from there.
    const int offset = Put(0, FromHex(kSample));
    const DecodedCall c = DecodeCall(offset, LongLayout);
    QCOMPARE(PositionText(c), QStringLiteral("0001"));
    QCOMPARE(TrunkText(c), QStringLiteral("03"));
    QCOMPARE(SubscriberText(c), QStringLiteral("105"));
    QCOMPARE(DateText(c), QStringLiteral("2024/05/03"));
    QCOMPARE(TimeText(c), QStringLiteral("14:07"));
    // The long number is padded on the left with dots to 16 characters: ten digits and six dots.
    QCOMPARE(NumberText(c), QStringLiteral("......0221234567"));
    QCOMPARE(DurationText(c), QStringLiteral("01:02`03"));
    QCOMPARE(PulsesText(c), QStringLiteral("0012"));
    QCOMPARE(c.pulses, 12);
    QCOMPARE(c.value, 420);
    // The amount takes ten columns as with %10.2f, followed by " zl".
    QCOMPARE(CostText(c.cost), QStringLiteral("      4.20 zl"));
    QCOMPARE(c.durationTotal, 3723);
  }

  // The same sixteen bytes read as the short layout land in different fields. Slot 2 shows as
  // position 0003 and the pulses read as 1012. At price 1 (10 hundredths) that gives a value of
  // 10120, which is 101.20 zl.
  void sameBytesAsShortRecord() {
    // Sets the layout that DecodeCall and CallCost use when none is passed.
    ExchangeVersionFlag = ShortLayout;
    ConfigImage[0x2501] = 0x80;  // line 1 wants price 2, which the short layout never uses
    PulsePrice = {10, 35};
    const int offset = Put(2, FromHex(kSample));
    const DecodedCall c = DecodeCall(offset);
    QCOMPARE(PositionText(c), QStringLiteral("0003"));
    QCOMPARE(TrunkText(c), QStringLiteral("01"));
    QCOMPARE(NumberText(c), QStringLiteral("..0221234567"));
    QCOMPARE(DateText(c), QStringLiteral("2066/05/19"));  // year 0x42, day-high bit in byte 8
    QCOMPARE(DurationText(c), QStringLiteral("02`03"));
    QCOMPARE(ZoneText(c), QStringLiteral("05"));
    QCOMPARE(PulsesText(c), QStringLiteral("1012"));
    QCOMPARE(c.value, 1012 * 10);
    // CallCost works from the record's offset and returns zl: 10120 hundredths gives 101.20.
    QCOMPARE(CallCost(offset), 101.20);
  }

  void priceFollowsLayoutAndLine_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("trunk");
    QTest::addColumn<QString>("cost");
    // Bit 7 of 0x2505 marks line 3 (index 2) for price 2 = 35; price 1 = 10.
    QTest::newRow("long, line 3: price 2") << 1 << 2 << "      4.20 zl";
    QTest::newRow("long, line 2: price 1") << 1 << 1 << "      1.20 zl";
    QTest::newRow("short, line 3: price 1") << 0 << 2 << "      1.20 zl";
  }
  void priceFollowsLayoutAndLine() {
    QFETCH(int, layout);
    QFETCH(int, trunk);
    QFETCH(QString, cost);
    ConfigImage[0x2505] = 0x80;
    PulsePrice = {10, 35};
    Call call;
    call.trunk = trunk;
    call.pulses = 12;
    // DecodeCall and ForLayout take the layout as a byte flag, so the int column is narrowed
    // first.
    const auto flag = static_cast<std::uint8_t>(layout);
    const DecodedCall c = DecodeCall(Put(0, ForLayout(flag, call)), flag);
    QCOMPARE(CostText(c.cost), cost);
  }

  // Worked: 16665 pulses × 1666665 hundredths = 27,774,972,225. That is above 2^32, so the product
  // needs a 64-bit value, and 27,774,972,225 / 100 gives the cost 277,749,722.25.
  void productNeedsSixtyFourBits() {
    // Every pulse and price nibble at 0xF: 16665 pulses at 16666.65 "zl".
    ExchangeVersionFlag = ShortLayout;
    for (int i = 0; i < 3; ++i) ConfigImage[Area::UnitPricesV0 + i] = 0xFF;
    DecodePulsePrices();
    QCOMPARE(PulsePrice[0], 1666665);
    // The record starts all zero, and only bytes 14 and 15 are set. The short layout reads them as
    // the pulse count 16665.
    Bytes b{};
    b[14] = 0xFF;
    b[15] = 0xFF;
    const DecodedCall c = DecodeCall(Put(0, b));
    QCOMPARE(c.pulses, 16665);
    QCOMPARE(c.value, std::int64_t{16665} * 1666665);
    QVERIFY(c.value > std::int64_t{0xFFFFFFFF});
    QCOMPARE(c.cost, 277749722.25);
  }

  // From the rows: port byte 0x20 (32) gives subscriber 700 and 0x3F (63) gives 731. Year 69 shows
  // as 2069 and year 70 as 1970. The same byte 9 gives day 2 without bit 7 of byte 8 and day 18
  // with it, so that bit adds 16 to the day.
  void shortRecordFields_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("subscriber");
    // byte 1 port, byte 8 year (+ day-high bit 7), byte 9 month/day, byte 13 zone
    QTest::newRow("no zone shows Txa, year 69") << "0020000000000000 45110000003F0000"
                                                << "Txa"
                                                << "2069/01/01"
                                                << "700";
    // The zone byte is shown as its two hex digits: 0x25 gives "25" and 0 gives "00".
    QTest::newRow("zone 25, year 70") << "003F000000000000 4611000000250000"
                                      << "25"
                                      << "1970/01/01"
                                      << "731";
    QTest::newRow("day without its high bit") << "0020000000000000 0121000000000000"
                                              << "00"
                                              << "2001/01/02"
                                              << "700";
    QTest::newRow("day 18 with its high bit") << "0020000000000000 8121000000000000"
                                              << "00"
                                              << "2001/01/18"
                                              << "700";
  }
  void shortRecordFields() {
    QFETCH(QString, hex);
    QFETCH(QString, zone);
    QFETCH(QString, date);
    QFETCH(QString, subscriber);
    // FromHex takes a C string, so the row's QString is converted to Latin-1 first.
    const DecodedCall c = DecodeCall(Put(0, FromHex(hex.toLatin1().constData())), ShortLayout);
    QCOMPARE(ZoneText(c), zone);
    QCOMPARE(DateText(c), date);
    QCOMPARE(SubscriberText(c), subscriber);
  }

  // Ports 0..31 take the directory numbers stored in the image (set by the test). Ports 32..63 are
  // numbered 700 + (port − 32): port 40 gives 708 and port 63 gives 731.
  void subscriberNumbers_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("number");
    QTest::newRow("port 0 from the image") << 0 << 0x2C5;
    QTest::newRow("port 31 from the image") << 31 << 131;
    QTest::newRow("port 32 is 700") << 32 << 700;
    QTest::newRow("port 40 is 708") << 40 << 708;
    QTest::newRow("port 63 is 731") << 63 << 731;
  }
  void subscriberNumbers() {
    QFETCH(int, port);
    QFETCH(int, number);
    SetSubscriberDirNumber(0, 0x2C5);
    SetSubscriberDirNumber(31, 131);
    QCOMPARE(SubscriberNumber(port), number);
  }

  void longRecordYearsAreThisCentury() {
    Call call;
    call.year = 31;
    call.day = 31;
    call.month = 12;
    call.hour = 23;
    call.minute = 59;
    call.hours = 15;
    call.minutes = 59;
    call.seconds = 59;
    call.pulses = 1999;
    call.trunk = 7;
    const DecodedCall c = DecodeCall(Put(0, Long(call)), LongLayout);
    QCOMPARE(DateText(c), QStringLiteral("2031/12/31"));
    QCOMPARE(TimeText(c), QStringLiteral("23:59"));
    QCOMPARE(DurationText(c), QStringLiteral("15:59`59"));
    QCOMPARE(PulsesText(c), QStringLiteral("1999"));
    QCOMPARE(TrunkText(c), QStringLiteral("08"));
  }

  // The first decode runs before the flag is set to ShortLayout and reads UnitPricesV1. Bytes 01
  // 23 45 give price 1 = 12345 and bytes 00 00 35 give price 2 = 35. Under the short layout only
  // price 1 is read again, from the three UnitPricesV0 bytes (00 00 29 gives 29).
  void pulsePrices() {
    const std::uint8_t v1[] = {0x01, 0x23, 0x45, 0x00, 0x00, 0x35};
    for (int i = 0; i < 6; ++i) ConfigImage[Area::UnitPricesV1 + i] = v1[i];
    ConfigImage[Area::UnitPricesV0] = 0x00;
    ConfigImage[Area::UnitPricesV0 + 1] = 0x00;
    ConfigImage[Area::UnitPricesV0 + 2] = 0x29;
    DecodePulsePrices();
    QCOMPARE(PulsePrice[0], 12345);
    QCOMPARE(PulsePrice[1], 35);
    ExchangeVersionFlag = ShortLayout;
    DecodePulsePrices();
    QCOMPARE(PulsePrice[0], 29);
    QCOMPARE(PulsePrice[1], 35);  // kept from the last decode under flag 1
  }

  // Below 10000.00 the text is %10.2f plus " zl". At 10000.00 and above, dashes take the same
  // thirteen columns.
  void costTexts_data() {
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "      0.00 zl";
    QTest::newRow("just below the limit") << 9999.99 << "   9999.99 zl";
    QTest::newRow("the limit") << 10000.0 << "      -------";
    QTest::newRow("above") << 123456.78 << "      -------";
  }
  void costTexts() {
    QFETCH(double, cost);
    QFETCH(QString, text);
    QCOMPARE(CostText(cost), text);
  }

  // Worked: 2 × 500000 = 1,000,000 hundredths = 10000.00 zl. That is exactly the limit, so the
  // text is dashes while c.cost still holds the amount.
  void dashedCostKeepsItsAmount() {
    // 2 pulses at 5000.00 "zl": the cell shows dashes, the amount stays for the totals.
    PulsePrice = {500000, 0};
    Call call;
    call.pulses = 2;
    const DecodedCall c = DecodeCall(Put(0, Long(call)), LongLayout);
    QCOMPARE(c.cost, 10000.0);
    QCOMPARE(CostText(c.cost), QStringLiteral("      -------"));
  }

  // Worked: 7 % of 4.20 = 0.294 gives 0.29 and a gross of 4.49. 22 % of 0.25 = 0.055 goes up to
  // 0.06. 23 % of 1.50 = 0.345 goes up to 0.35. 99 % of 10000.00 is printed with %10.2f, not
  // CostText, so no dashes appear.
  void vat_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("gross");
    QTest::newRow("22 % of 100.00") << 22 << 100.0 << "     22.00"
                                    << "    122.00";
    QTest::newRow("0 %") << 0 << 57.31 << "      0.00"
                         << "     57.31";
    QTest::newRow("7 % of 4.20") << 7 << 4.20 << "      0.29"
                                 << "      4.49";
    // VAT of exactly half a grosz rounds up; in binary fractions it landed a
    // hair either side.
    QTest::newRow("22 % of 0.25") << 22 << 0.25 << "      0.06"
                                  << "      0.31";
    QTest::newRow("22 % of 0.75") << 22 << 0.75 << "      0.17"
                                  << "      0.92";
    QTest::newRow("22 % of 2.75") << 22 << 2.75 << "      0.61"
                                  << "      3.36";
    QTest::newRow("23 % of 1.50") << 23 << 1.50 << "      0.35"
                                  << "      1.85";
    QTest::newRow("23 % of 0.25, below half") << 23 << 0.25 << "      0.06"
                                              << "      0.31";
    QTest::newRow("23 % of 2.75") << 23 << 2.75 << "      0.63"
                                  << "      3.38";
    QTest::newRow("99 % of 10000.00") << 99 << 10000.0 << "   9900.00"
                                      << "  19900.00";
  }
  // The one-argument ApplyVat reads the VatPercent global. Results are compared through %10.2f, so
  // the test checks the printed grosz rather than the exact doubles.
  void vat() {
    QFETCH(int, percent);
    QFETCH(double, total);
    QFETCH(QString, vat);
    QFETCH(QString, gross);
    VatPercent = percent;
    const VatAmounts a = ApplyVat(total);
    QCOMPARE(QString::asprintf("%10.2f", a.vat), vat);
    QCOMPARE(QString::asprintf("%10.2f", a.gross), gross);
  }

  // Every total 0,01..10 000,00 zl at every rate 0..99: the VAT is the exact
  // amount rounded half up to the grosz and RAZEM is the total plus it; as
  // printed at 22 and 23 %, total + VAT is RAZEM to the grosz.
  void vatOfEveryTotal() {
    // Runs 100 rates × 1,000,000 totals (in hundredths of a zl, so up to 10000.00), using the
    // integer ApplyVatToValue.
    qint64 wrong = 0;
    for (int percent = 0; percent <= 99; ++percent) {
      for (std::int64_t total = 1; total <= 1'000'000; ++total) {
        const VatAmounts a = ApplyVatToValue(total, percent);
        // In 1/10000 zl: the VAT is within half a grosz above or below the
        // exact amount, and an exact half goes up.
        const std::int64_t off = 100 * a.vatValue - total * percent;
        // Worked: a total of 25 at 22 % is exactly 550. A VAT of 6 gives off = 600 − 550 = 50,
        // which is allowed; a VAT of 5 gives −50, which is counted as wrong. So an exact half must
        // go up.
        if (off <= -50 || off > 50 || a.grossValue != total + a.vatValue) ++wrong;
      }
    }
    QCOMPARE(wrong, qint64(0));

    // The printed figures, read back as hundredths from their digits.
    const auto shown = [](double amount) {
      char text[32];
      std::snprintf(text, sizeof text, "%10.2f", amount);
      std::int64_t v = 0;
      for (const char* c = text; *c; ++c)
        if (*c >= '0' && *c <= '9') v = v * 10 + (*c - '0');
      return v;
    };
    qint64 notAddingUp = 0;
    // Runs the double path, ValueToCost and then the two-argument ApplyVat. The printed total must
    // equal the integer total, the printed VAT must equal the half-up (total × percent + 50) / 100
    // (for example 25 at 22 % gives 6), and the two printed figures must add up to the printed
    // gross.
    for (int percent : {22, 23}) {
      for (std::int64_t total = 1; total <= 1'000'000; ++total) {
        const double cost = ValueToCost(total);
        const VatAmounts a = ApplyVat(cost, percent);
        const std::int64_t shownTotal = shown(cost);
        const std::int64_t shownVat = shown(a.vat);
        const std::int64_t shownGross = shown(a.gross);
        if (shownTotal != total || shownVat != (total * percent + 50) / 100 ||
            shownTotal + shownVat != shownGross)
          ++notAddingUp;
      }
    }
    QCOMPARE(notAddingUp, qint64(0));
  }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCallRecord)
#include "tst_callrecord.moc"
