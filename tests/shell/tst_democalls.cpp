// The fake exchange's demo office: its call records are the plausible calls
// the generator meant, as the program decodes and prices them, and a receive
// from the exchange brings them all.

#include "../link/linkfixture.h"

#include "callrecord.h"
#include "demo.h"
#include "dode50v.h"
#include "ktory_l.h"
#include "lcr.h"
#include "lcrform.h"
#include "lcrtable.h"
#include "listing.h"
#include "nowy_kod.h"

#include <QTime>

#include <algorithm>
#include <memory>

namespace {

// The number cell: the digits right-aligned in 16 places, "." before them.
QString NumberCell(const Demo::Call& c) {
  return QString::fromLatin1(c.number).rightJustified(16, QLatin1Char('.'));
}

// Compares one decoded call with the one the generator meant; empty when equal.
QString Mismatch(const DecodedCall& got, const Demo::Call& meant) {
  const QTime start(meant.hour, meant.minute);
  auto differs = [&](const char* field, const QString& a, const QString& b) {
    return a == b ? QString() : QStringLiteral("call %1: %2 %3, meant %4").arg(got.index).arg(field, a, b);
  };
  QString m;
  m += differs("line", TrunkText(got), QStringLiteral("%1").arg(meant.trunk + 1, 2, 10, QLatin1Char('0')));
  m += differs("subscriber", SubscriberText(got),
               QStringLiteral("%1").arg(Demo::SubscriberNumberOf(meant.port), 3, 10, QLatin1Char('0')));
  m += differs("date", DateText(got), meant.date.toString(QStringLiteral("yyyy/MM/dd")));
  m += differs("time", TimeText(got), start.toString(QStringLiteral("hh:mm")));
  m += differs("number", NumberText(got), NumberCell(meant));
  m += differs("duration", DurationText(got),
               QStringLiteral("%1:%2`%3")
                   .arg(meant.duration / 3600, 2, 10, QLatin1Char('0'))
                   .arg(meant.duration / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(meant.duration % 60, 2, 10, QLatin1Char('0')));
  m += differs("pulses", PulsesText(got), QStringLiteral("%1").arg(meant.pulses, 4, 10, QLatin1Char('0')));
  const int price = Demo::UsesPrice2(meant.trunk) ? Demo::Price2 : Demo::Price1;
  m += differs("value", QString::number(got.value), QString::number(qint64{meant.pulses} * price));
  return m;
}

// The image as a receive leaves it: the exchange's memory up to its last call.
void TakeMemory(const FakeExchange& fake) {
  const auto byte = [&fake](int address) { return int(std::uint8_t(fake.Memory()[address])); };
  const int count = std::min(byte(0x5FF0) | (byte(0x5FF1) << 8), MaxCallCount);
  const int length = Area::CallRecords + Area::CallRecordSize * count;
  std::copy_n(reinterpret_cast<const std::uint8_t*>(fake.Memory().constData()), length, ConfigImage.begin());
  CallCount = CallCountFromImage();
}

}  // namespace

class TestDemoCalls : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  void init() { LinkFixture::StartTest(fake); }
  void cleanup() { LinkFixture::EndTest(fake); }

  // What the records say is what the generator meant, and what it meant is
  // an office's month or two of calls.
  void decodedAsMeant_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("default") << Demo::DefaultSeed;
    QTest::newRow("1") << quint32{1};
    QTest::newRow("977") << quint32{977};
  }
  void decodedAsMeant() {
    QFETCH(quint32, seed);
    const QList<Demo::Call> calls = Demo::Calls(seed);
    const QList<Demo::Call> again = Demo::Calls(seed);  // the same seed, the same calls
    QCOMPARE(again.size(), calls.size());
    for (qsizetype i = 0; i < calls.size(); ++i)
      QCOMPARE(Demo::LongRecord(again[i]), Demo::LongRecord(calls[i]));
    fake->Memory().fill('\0');
    Demo::Fill(*fake, seed);
    TakeMemory(*fake);
    QCOMPARE(CallCount, int(calls.size()));
    QVERIFY2(CallCount >= 200 && CallCount <= 600, qPrintable(QString::number(CallCount)));
    QVERIFY((ConfigImage[Area::ExchangeProgramVersion] >> 4) >= 2);  // announces the long layout
    ExchangeVersionFlag = LongLayout;
    DecodePulsePrices();

    int shortest = 99;
    int longest = 0;
    int price2Calls = 0;
    bool pastMonthEnd = false;
    bool atMidnight = false;
    bool overAnHour = false;
    unsigned kinds = 0;  // bit n: a call of kind n
    for (int i = 0; i < CallCount; ++i) {
      const Demo::Call& meant = calls[i];
      const DecodedCall got = DecodeCall(CallRecordOffset(i));
      const QString mismatch = Mismatch(got, meant);
      QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

      const QString digits = NumberText(got).remove(QLatin1Char('.'));
      shortest = std::min(shortest, int(digits.size()));
      longest = std::max(longest, int(digits.size()));
      QVERIFY2(digits.size() >= 7 && digits.size() <= 16, qPrintable(NumberText(got)));
      for (const QChar ch : digits) QVERIFY2(ch.isDigit(), qPrintable(NumberText(got)));
      QVERIFY(meant.date >= Demo::FirstDay() && meant.date <= Demo::LastDay());
      if (i > 0) {
        const Demo::Call& before = calls[i - 1];
        QVERIFY(QDateTime(before.date, QTime(before.hour, before.minute)) <=
                QDateTime(meant.date, QTime(meant.hour, meant.minute)));
      }
      QVERIFY(got.port < 32);
      QVERIFY(got.pulses >= 1 && got.pulses < 2000);
      QVERIFY2(got.cost > 0.0 && got.cost < 100.0, qPrintable(CostText(got.cost)));
      // Roughly the pulses a call of its kind and length takes: never fewer
      // than one a night-rate local call would, never more than one in 8 s.
      QVERIFY(got.pulses >= 1 + got.durationTotal / 360 && got.pulses <= 1 + got.durationTotal / 8);

      const QDateTime start(meant.date, QTime(meant.hour, meant.minute));
      pastMonthEnd = pastMonthEnd || start.addSecs(got.durationTotal).date().month() != meant.date.month();
      atMidnight = atMidnight || (meant.hour == 0 && meant.minute == 0);
      overAnHour = overAnHour || got.durationHours > 0;
      if (TrunkUsesPrice2(got.trunkIndex)) ++price2Calls;
      kinds |= 1u << int(meant.kind);
    }
    QCOMPARE(shortest, 7);
    QCOMPARE(longest, 16);
    QVERIFY(pastMonthEnd);
    QVERIFY(atMidnight);
    QVERIFY(overAnHour);
    QVERIFY(price2Calls > 0 && price2Calls < CallCount);
    QCOMPARE(kinds, 0xFu);
  }

  void seedsGiveOtherCalls() {
    const QList<Demo::Call> a = Demo::Calls();
    const QList<Demo::Call> b = Demo::Calls(Demo::DefaultSeed + 1);
    QVERIFY(a.size() != b.size() || a.constFirst().number != b.constFirst().number);
  }

  // The meters count the calls of the buffer, port by port.
  void metersCountTheCalls() {
    fake->Memory().fill('\0');
    Demo::Fill(*fake);
    TakeMemory(*fake);
    auto bcd = [](int address) {
      const std::uint8_t b = ConfigImage[address];
      return (b >> 4) * 10 + (b & 15);
    };
    int calls = 0;
    int pulses = 0;
    for (int k = 0; k < 64; ++k) {
      const int at = Area::SubscriberMeters + 10 * k;
      calls += bcd(at + 8) * 100 + bcd(at + 9);
      pulses += (ConfigImage[at + 5] & 15) * 10000 + bcd(at + 6) * 100 + bcd(at + 7);
    }
    int bufferPulses = 0;
    for (const Demo::Call& c : Demo::Calls()) bufferPulses += c.pulses;
    QCOMPARE(calls, CallCount);
    QCOMPARE(pulses, bufferPulses);
  }

  // The demo's routing table is sound: its routes, and past them the empty
  // entries of the program's own reset, under a checksum that holds. The
  // "LCR" window shows those routes and no more, in the order it keeps.
  void routingTable() {
    TLCRForm window;  // made before the image is taken: its making resets the table
    fake->Memory().fill('\0');
    Demo::Fill(*fake);
    TakeMemory(*fake);

    QVERIFY(LcrCrcMatches());
    const int routes = int(std::size(Demo::Routes));
    const auto received = ConfigImage;
    LcrTableReset();
    for (int n = routes; n < Area::LcrEntryCount; ++n) {
      const int at = Area::LcrTable + Area::LcrEntrySize * n;
      QVERIFY2(std::equal(received.data() + at, received.data() + at + Area::LcrEntrySize,
                          ConfigImage.data() + at),
               qPrintable(QStringLiteral("entry %1").arg(n)));
    }
    ConfigImage = received;
    LcrSort();
    QVERIFY2(ConfigImage == received, "the routes are not in the order the program keeps");

    UserPrompt::QueueButton(QMessageBox::Ok);
    window.show();
    window.close();
    QVERIFY(UserPrompt::ShownMessages().isEmpty());  // no "Tablica LCR pusta"
    const TLcrTableModel* shown = window.Model();
    QCOMPARE(shown->rowCount(), routes + 2);
    for (int i = 0; i < routes; ++i) {
      const Demo::Route& r = Demo::Routes[i];
      QCOMPARE(shown->CellText(i + 1, 1), QString::fromLatin1(r.userPrefix));
      QCOMPARE(shown->CellText(i + 1, 2), QString::fromLatin1(r.exchangePrefix));
      QCOMPARE(shown->CellText(i + 1, 3), QStringLiteral("Wiązka %1 ( %2 )")
                                              .arg(r.group + 1)
                                              .arg(QString::fromLatin1(Demo::GroupNames[r.group])));
      QCOMPARE(shown->CellText(i + 1, 4), QString::fromLatin1(r.alternativePrefix));
    }
  }

  // "Odbierz rozmowy z KRT" from the demo lists every call, priced.
  void receivedAndListed() {
    auto w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
    new TKod(w.get());
    new TKtoryL(w.get());
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
    fake->Memory().fill('\0');
    Demo::Fill(*fake);
    const QList<Demo::Call> calls = Demo::Calls();

    w->zcentraliR();

    QCOMPARE(CallCount, int(calls.size()));
    QCOMPARE(w->NapisekText(), QStringLiteral("Ilosc rozmów : %1    ( Dane z centrali )")
                                   .arg(calls.size(), 4, 10, QLatin1Char('0')));
    const Listing l = BuildListing(LongLayout, CallFilter(), GroupNone);
    QCOMPARE(l.listedCount, CallCount);
    std::int64_t total = 0;
    for (qsizetype i = 0; i < calls.size(); ++i) {
      const QString mismatch = Mismatch(l.calls[std::size_t(i)], calls[i]);
      QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
      total += l.calls[std::size_t(i)].value;
    }
    QCOMPARE(l.totalValue, total);
    QVERIFY(l.Total() > 100.0);
  }
};

QTEST_MAIN(TestDemoCalls)
#include "tst_democalls.moc"
