// The image map's helpers: directory numbers, digit codings, the routing
// table's checksum and empty state.

#include "configimage.h"
#include "digits.h"
#include "globals.h"
#include "lcr.h"
#include "testsupport.h"

#include <QtTest>

class TestImage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before every test function, so bytes written to ConfigImage or globals changed by one
  // test never carry into the next.
  void init() { TestSupport::ResetState(); }

  void dirNumberKeepsOtherBits() {
    ConfigImage[Area::SubscriberNumbers + 6] = 0xA8;  // terminal 3, bits 2-7 in use
    // Terminal 3 uses bytes 6 and 7 of the area. The number's high part, 0x2, goes into the low
    // bits of the first byte: 0xA8 | 0x02 = 0xAA. The low byte takes 0xC5 whole.
    SetSubscriberDirNumber(3, 0x2C5);
    QCOMPARE(int(ConfigImage[Area::SubscriberNumbers + 6]), 0xAA);
    QCOMPARE(int(ConfigImage[Area::SubscriberNumbers + 7]), 0xC5);
    QCOMPARE(SubscriberDirNumber(3), 0x2C5);
  }

  // Valid numbers are two digits from 10 to 69 or three digits from 100 to 699. ParseDirNumber
  // reads the value, not the digit count, so "070" is judged as 70 and a single digit fails.
  void dirNumberValidity_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("10") << "10" << true;
    QTest::newRow("69") << "69" << true;
    QTest::newRow("70") << "70" << false;
    QTest::newRow("070 reads as 70") << "070" << false;
    QTest::newRow("100") << "100" << true;
    QTest::newRow("699") << "699" << true;
    QTest::newRow("700") << "700" << false;
    QTest::newRow("9") << "9" << false;
  }
  void dirNumberValidity() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QCOMPARE(IsValidDirNumber(ParseDirNumber(typed)), valid);
  }

  // A code of -1 means the coding has no code for that character.
  void digitCodings_data() {
    QTest::addColumn<int>("coding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("codes");
    const QList<int> none{-1};
    QTest::newRow("area code") << int(DigitCoding::AreaCode) << "0123456789*"
                               << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    // The prefix coding gives '0' the code 0. '*', '#', ',' and 'p' then take 0xA to 0xD, and 'x'
    // has no code.
    QTest::newRow("prefix") << int(DigitCoding::Prefix) << "09*#,px"
                            << QList<int>{0, 9, 0xA, 0xB, 0xC, 0xD, -1};
    // The key coding gives '0' the code 0xA, which moves each symbol up by one: '*' is 0xB and 'p'
    // is 0xE, while 'x' has none.
    QTest::newRow("key") << int(DigitCoding::Key) << "190*#,px"
                         << QList<int>{1, 9, 0xA, 0xB, 0xC, 0xD, 0xE, -1};
    // The lcr coding gives the same codes as the key coding, written here in decimal.
    QTest::newRow("lcr") << int(DigitCoding::Lcr) << "190*#,p" << QList<int>{1, 9, 10, 11, 12, 13, 14};
  }
  void digitCodings() {
    QFETCH(int, coding);
    QFETCH(QString, typed);
    QFETCH(QList<int>, codes);
    const auto c = static_cast<DigitCoding>(coding);
    for (qsizetype i = 0; i < typed.size(); ++i) {
      QCOMPARE(DigitCode(c, typed[i]), codes[i]);
      // The reverse mapping is checked only where a code exists, so each valid code must give back
      // the character it came from.
      if (codes[i] >= 0) QCOMPARE(DigitChar(c, static_cast<std::uint8_t>(codes[i])), typed[i]);
    }
  }

  // Which nibble ends a number depends on the coding. Prefix ends at 0xF, because it uses 0 for
  // the digit '0'. Key ends at 0, because it codes '0' as 0xA. Lcr accepts both.
  void numberEnds() {
    QVERIFY(IsNumberEnd(DigitCoding::Prefix, 0xF));
    QVERIFY(!IsNumberEnd(DigitCoding::Prefix, 0));
    QVERIFY(IsNumberEnd(DigitCoding::Key, 0));
    QVERIFY(!IsNumberEnd(DigitCoding::Key, 0xF));
    QVERIFY(IsNumberEnd(DigitCoding::Lcr, 0));
    QVERIFY(IsNumberEnd(DigitCoding::Lcr, 0xF));
  }

  void callDigitsAndNibbles() {
    QString shown;
    for (std::uint8_t n = 0; n < 16; ++n) shown += CallDigitChar(n);
    // Nibbles 0 and 15 show as '.', 1 to 9 as themselves, and 10 as '0'. 11 to 14 show as '*',
    // '#', 'p' and '!'.
    QCOMPARE(shown, QStringLiteral(".1234567890*#p!."));
    std::uint8_t bytes[2] = {0x12, 0x34};
    // An even index reads the high nibble of its byte and an odd index the low one. Index 0 of
    // 0x12 gives 1, and index 3 is the low nibble of 0x34, which is 4.
    QCOMPARE(int(NibbleAt(bytes, 0)), 1);
    QCOMPARE(int(NibbleAt(bytes, 3)), 4);
    // Index 1 replaces the low nibble of 0x12, giving 0x1F. Index 2 replaces the high nibble of
    // 0x34, giving 0xA4. The other nibble of each byte is left as it was.
    SetNibbleAt(bytes, 1, 0xF);
    SetNibbleAt(bytes, 2, 0xA);
    QCOMPARE(int(bytes[0]), 0x1F);
    QCOMPARE(int(bytes[1]), 0xA4);
    // BCD puts the tens in the high nibble, so 59 packs to 0x59 and unpacks back to 59.
    QCOMPARE(int(ToBcd(59)), 0x59);
    QCOMPARE(FromBcd(0x59), 59);
  }

  void lcrCrcCheckValues() {
    const QByteArray check("123456789");
    QCOMPARE(int(LcrCrc16(reinterpret_cast<const std::uint8_t*>(check.constData()), 9)), 0x2189);
    // A null pointer with length 0 is accepted and gives 0.
    QCOMPARE(int(LcrCrc16(nullptr, 0)), 0);
  }

  void lcrFullReset() {
    // Filling with 0x5A makes any byte the reset does not write stand out.
    ConfigImage.fill(0x5A);
    LcrFullReset();
    // Each entry is 64 bytes long: bytes 0 to 18 become 0xFF, byte 19 becomes 0xF0, and bytes 20
    // to 63 become zero.
    for (int n = 0; n < Area::LcrEntryCount; ++n) {
      const int e = Area::LcrTable + 64 * n;
      for (int i = 0; i < 19; ++i) QCOMPARE(int(ConfigImage[e + i]), 0xFF);
      QCOMPARE(int(ConfigImage[e + 19]), 0xF0);
      for (int i = 20; i < 64; ++i) QCOMPARE(int(ConfigImage[e + i]), 0);
    }
    for (int i = 0x7FC0; i < 0x7FD0; ++i) {
      // membership is cleared; the 8 bytes after it are carried as they stand
      QCOMPARE(int(ConfigImage[i]), i < 0x7FC8 ? 0 : 0x5A);
    }
    // The reset rewrites the checksum, so it matches the fresh table.
    QVERIFY(LcrCrcMatches());
    QCOMPARE(int(ConfigImage[0x5FFF]), 0x5A);  // nothing outside the table moved
    QCOMPARE(int(ConfigImage[0x7FD2]), 0x5A);
    // Byte 100 is byte 36 of entry 1. Flipping one bit there must break the match, which shows the
    // checksum is recomputed over the table's contents.
    ConfigImage[Area::LcrTable + 100] ^= 1;
    QVERIFY(!LcrCrcMatches());
  }

  void presets() {
    ClearDoorPhones();
    ClearGroupNumbers();
    ClearDdiTable();
    // The byte just before the door-phone area reads 0, while byte 15 inside it is 0xFF.
    QCOMPARE(int(ConfigImage[Area::DoorPhones - 1]), 0);
    QCOMPARE(int(ConfigImage[Area::DoorPhones + 15]), 0xFF);
    // The group members form two 8-byte blocks. Each block is six 0xFF bytes followed by two
    // zeros.
    const int group[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    for (int i = 0; i < 16; ++i) QCOMPARE(int(ConfigImage[Area::GroupMembers + i]), group[i]);
    // The DDI preset fills 80 bytes with 0xFF, and byte 80 reads 0.
    QCOMPARE(int(ConfigImage[Area::DdiTable + 79]), 0xFF);
    QCOMPARE(int(ConfigImage[Area::DdiTable + 80]), 0);
  }
};

QTEST_GUILESS_MAIN(TestImage)
#include "tst_image.moc"
