// The bytes the reset commands prepare before they are sent.

#include "configimage.h"
#include "globals.h"
#include "lcr.h"
#include "resets.h"
#include "testsupport.h"

#include <cstring>

#include <QtTest>

class TestResets : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    // The 0x66 fill marks every byte a prepare step leaves untouched.
    ConfigImage.fill(0x66);
  }

  void callBuffer() {
    // This writes a zero little-endian word at 0x5FF0, a 0 at 0x5FFE and a 1 at 0x5FFF. The bytes
    // between, such as 0x5FF2, keep the fill.
    PrepareCallBufferReset();
    QCOMPARE(ImageLe16(0x5FF0), 0);
    QCOMPARE(int(ConfigImage[0x5FFE]), 0);
    QCOMPARE(int(ConfigImage[0x5FFF]), 1);
    QCOMPARE(int(ConfigImage[0x5FF2]), 0x66);
  }

  void meters() {
    PrepareMeterReset(37, false);
    // The meter index goes to 0x7F3 and the flag to 0x7F4, followed by three fixed bytes. 0x7F0 to
    // 0x7F2 and 0x7F8 are not written.
    const int one[8] = {0x66, 0x66, 0x66, 37, 0, 0x21, 0xC3, 0x47};
    for (int i = 0; i < 8; ++i) QCOMPARE(int(ConfigImage[0x7F0 + i]), one[i]);
    QCOMPARE(int(ConfigImage[0x7F8]), 0x66);
    PrepareMeterReset(0, true);
    QCOMPARE(int(ConfigImage[0x7F3]), 37);  // the index stays as it was
    // Passing true stores 1 in the flag byte.
    QCOMPARE(int(ConfigImage[0x7F4]), 1);
  }

  // The leading number of the exchange description goes to 0x5FF0 (low byte) and 0x5FF1 (high
  // byte). At most four characters are read, leading blanks are skipped, and reading stops at a
  // letter. For example 2500 = 0x09C4, and "12345" reads only 1234 = 0x04D2.
  void bufferFromDescription_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("12ab") << QByteArray("12ab") << 12 << 0;
    QTest::newRow("letters") << QByteArray("abcd") << 0 << 0;
    QTest::newRow("2500") << QByteArray("2500xyz") << 0xC4 << 0x09;
    QTest::newRow("blanks first") << QByteArray("  42") << 42 << 0;
    QTest::newRow("only four characters") << QByteArray("12345") << 0xD2 << 0x04;
  }
  void bufferFromDescription() {
    QFETCH(QByteArray, description);
    QFETCH(int, low);
    QFETCH(int, high);
    // The copy has no terminator. Every row gives at least four characters, so the 0x66 fill after
    // them never falls inside the four that are read.
    std::memcpy(ConfigImage.data() + Area::ExchangeDescription, description.constData(),
                static_cast<std::size_t>(description.size()));
    PrepareCallBufferSet();
    QCOMPARE(int(ConfigImage[0x5FF0]), low);
    QCOMPARE(int(ConfigImage[0x5FF1]), high);
  }

  void individualCodes() {
    ConfigImage[0x2780] = 0xFF;
    ConfigImage[0x27BF] = 0x80;
    PrepareIndividualCodeReset();
    // There are 64 pairs from 0x2700 to 0x277F, and each is set to 0x85, 0x17.
    for (int i = 0; i < 64; ++i) {
      QCOMPARE(int(ConfigImage[0x2700 + 2 * i]), 0x85);
      QCOMPARE(int(ConfigImage[0x2701 + 2 * i]), 0x17);
    }
    // Across 0x2780 to 0x27BF only the top bit is cleared: 0xFF becomes 0x7F and 0x80 becomes 0.
    // 0x2790 keeps 0x66 because its top bit was already clear, and 0x27C0 lies outside the range.
    QCOMPARE(int(ConfigImage[0x2780]), 0x7F);
    QCOMPARE(int(ConfigImage[0x2790]), 0x66);
    QCOMPARE(int(ConfigImage[0x27BF]), 0x00);
    QCOMPARE(int(ConfigImage[0x27C0]), 0x66);
  }

  void exchangeReset() {
    PrepareRoutingTableReset();
    PrepareTrunkGroupNamesReset();
    PrepareExchangeResetCommand();
    // Together the three prepare steps leave the routing checksum matching. They also clear
    // 0x7FC7, zero the 256 bytes from 0x5200 and write three bytes at 0x780.
    QVERIFY(LcrCrcMatches());
    QCOMPARE(int(ConfigImage[0x7FC7]), 0);
    QCOMPARE(int(ConfigImage[0x5200]), 0);
    QCOMPARE(int(ConfigImage[0x52FF]), 0);
    QCOMPARE(int(ConfigImage[0x5300]), 0x66);
    QCOMPARE(int(ConfigImage[0x780]), 0x45);
    QCOMPARE(int(ConfigImage[0x781]), 0x04);
    QCOMPARE(int(ConfigImage[0x782]), 0x12);
    QCOMPARE(int(ConfigImage[0x783]), 0x66);
    // The statistics reset zeroes up to 0x5FDF and stops before 0x5FE0.
    PrepareStatisticsReset();
    QCOMPARE(int(ConfigImage[0x5FDF]), 0);
    QCOMPARE(int(ConfigImage[0x5FE0]), 0x66);
  }
};

QTEST_GUILESS_MAIN(TestResets)
#include "tst_resets.moc"
