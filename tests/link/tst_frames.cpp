// The bytes of every frame the program sends, and the checks on replies.

#include "frames.h"
#include "globals.h"

#include <QtTest>

class TestFrames : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The second argument of each read request is the firmware number. Every expected string is
  // lowercase because toHex always writes lowercase digits.
  void sentFrames_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("read unit 0x100, firmware 3") << Wire::ReadRequest(0x100, 3) << QByteArray("56000101");
    QTest::newRow("read unit 0x3D0, firmware 0") << Wire::ReadRequest(0x3D0, 0) << QByteArray("5ad003d3");
    QTest::newRow("read unit 0x1F80, firmware 1") << Wire::ReadRequest(0x1F80, 1) << QByteArray("56801f9f");
    // Expects the same bytes as the first row. So unit 0x4100 is sent as 0x100, and firmware 2
    // gives the same frame as firmware 3.
    QTest::newRow("read masks the high byte") << Wire::ReadRequest(0x4100, 2) << QByteArray("56000101");
    // The header's count argument is one more than the data it announces: 16 bytes pass 17, and
    // the 8146-byte table passes 8147.
    QTest::newRow("header of 16 bytes at 0x07F0")
        << Wire::BlockWriteHeader(0x07F0, 17) << QByteArray("525345f0071100e6");
    QTest::newRow("header of the 8146-byte routing table")
        << Wire::BlockWriteHeader(0x6000, 8147) << QByteArray("5253450060d31fac");
    QTest::newRow("programming mode")
        << Wire::ProgrammingModeFrame() << QByteArray("52534576000500730000100063");
    QTest::newRow("programming trigger")
        << Wire::ProgrammingTriggerFrame() << QByteArray("5253457600030075575270");
    QTest::newRow("single byte") << Wire::ByteWriteFrame(3, 0x12) << QByteArray("525349031211");
    QTest::newRow("single byte, index 12") << Wire::ByteWriteFrame(12, 0x0C) << QByteArray("5253490c0c00");
    QTest::newRow("acknowledgement") << Wire::ReplyOk() << QByteArray("4f4b");
    QTest::newRow("dial, tone") << Wire::ModemDialString(QStringLiteral("ATZ"), 1, QStringLiteral("69"))
                                << QByteArray("41545a445436390d00");
    QTest::newRow("dial, pulse") << Wire::ModemDialString(QStringLiteral("ATZ"), 0, QStringLiteral("699"))
                                 << QByteArray("41545a44503639390d00");
    // With an empty number, only the init string goes out and no dial part is appended.
    QTest::newRow("dial, no number") << Wire::ModemDialString(QStringLiteral("ATZ"), 1, QString())
                                     << QByteArray("41545a");
    // Digits stop at the 'p', and none of the closing bytes that end the full dial rows follow.
    QTest::newRow("dial, a 'p' leaves the command open")
        << Wire::ModemDialString(QStringLiteral("AT"), 1, QStringLiteral("12p34"))
        << QByteArray("415444543132");
    // Of the 28 digits given, only the first 25 are kept (10 + 10 + 5 in the expected bytes), and
    // the usual closing bytes still follow.
    QTest::newRow("dial, at most 25 digits")
        << Wire::ModemDialString(QString(), 1, QStringLiteral("1234567890123456789012345678"))
        << QByteArray(
               "4454"
               "31323334353637383930"
               "31323334353637383930"
               "3132333435"
               "0d00");
    QTest::newRow("modem escape") << Wire::ModemEscape() << QByteArray("2b2b2b");
    QTest::newRow("modem hang-up") << Wire::ModemHangUp() << QByteArray("415448300d");
    QTest::newRow("lamp request 0x50") << Wire::LampRequest(0x50) << QByteArray("5a050005");
    QTest::newRow("lamp request 0x3FF0") << Wire::LampRequest(0x3FF0) << QByteArray("5aff0302");
  }
  void sentFrames() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, hex);
    QCOMPARE(frame.toHex(), hex);
  }

  void blockWriteCheck() {
    // 16 data bytes at 0x07F0 close with E6 XOR every data byte.
    QByteArray data;
    for (int i = 0; i < 16; ++i) data.append(static_cast<char>(0x10 + i));
    std::uint8_t expected = 0xE6;
    for (char c : data) expected ^= static_cast<std::uint8_t>(c);
    // Built with the same address as the header row, so its first 8 bytes must match that row
    // exactly.
    const QByteArray frame = Wire::BlockWriteFrame(0x07F0, data);
    // The frame is an 8-byte header, the 16 data bytes, and one check byte.
    QCOMPARE(frame.size(), 8 + 16 + 1);
    QCOMPARE(frame.left(8).toHex(), QByteArray("525345f0071100e6"));
    QCOMPARE(frame.mid(8, 16), data);
    QCOMPARE(static_cast<std::uint8_t>(frame.back()), expected);
  }

  void replyCheck_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("dataSize");
    QTest::addColumn<int>("check");
    // Builds first byte, size data bytes 0xF0+i, then their sum mod 256 plus sumOffset. For 16
    // bytes the sum is 16*0xF0+120 = 3960, which is 0x78; for 64 it is 0xE0.
    auto reply = [](int size, char first, int sumOffset) {
      QByteArray r(1, first);
      std::uint8_t sum = 0;
      for (int i = 0; i < size; ++i) {
        r.append(static_cast<char>(0xF0 + i));
        sum = static_cast<std::uint8_t>(sum + 0xF0 + i);
      }
      r.append(static_cast<char>(sum + sumOffset));
      return r;
    };
    const int good = int(Wire::ReplyCheck::Good), bad = int(Wire::ReplyCheck::BadReply),
              badSum = int(Wire::ReplyCheck::BadSum);
    QTest::newRow("66 bytes") << reply(64, 'W', 0) << 64 << good;
    QTest::newRow("18 bytes") << reply(16, 'W', 0) << 16 << good;
    QTest::newRow("no W") << reply(64, 'X', 0) << 64 << bad;
    QTest::newRow("wrong sum") << reply(64, 'W', 1) << 64 << badSum;
    QTest::newRow("nothing") << QByteArray() << 64 << bad;
    // Dropping the sum byte makes the length wrong, which counts as a bad reply rather than a bad
    // sum.
    QTest::newRow("short, sum byte missing") << reply(64, 'W', 0).left(65) << 64 << bad;
    // A well-formed short reply still fails on length alone: 18 bytes where 66 are wanted.
    QTest::newRow("an 18-byte reply for a 66-byte request") << reply(16, 'W', 0) << 64 << bad;
  }
  void replyCheck() {
    QFETCH(QByteArray, reply);
    QFETCH(int, dataSize);
    QFETCH(int, check);
    QCOMPARE(int(Wire::CheckReadReply(reply, dataSize)), check);
  }

  // A good reply's data bytes go to the image from the read position on; near
  // the image's end the position still advances by the whole count, but
  // nothing is written beyond the image.
  void replyStoring_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("dataSize");
    QTest::newRow("64 inside") << 0x1000 << 64;
    QTest::newRow("16 inside") << 0x7FF0 << 16;
    QTest::newRow("64 across the end") << ConfigImageSize - 10 << 64;
    QTest::newRow("64 past the end") << ConfigImageSize + 100 << 64;
  }
  void replyStoring() {
    QFETCH(int, start);
    QFETCH(int, dataSize);
    // Shared globals are reset so each row starts alike. The 0xEE fill marks bytes left unwritten,
    // apart from the data values 1..dataSize.
    ResetGlobals();
    ConfigImage.fill(0xEE);
    QByteArray reply(1, 'W');
    for (int i = 0; i < dataSize; ++i) reply.append(static_cast<char>(i + 1));
    // The trailing zero fills the sum position so the reply has its full length; only the storing
    // is checked here.
    reply.append('\0');
    auto position = static_cast<std::uint32_t>(start);
    Wire::StoreReplyData(reply, dataSize, position);
    QCOMPARE(position, static_cast<std::uint32_t>(start + dataSize));
    // Checks one byte either side of the written span, clipped to the image. For "64 across the
    // end", 10 bytes (1..10) land and the loop stops at the image end. For "64 past the end", the
    // range is empty and only the position is checked.
    for (int p = std::max(0, start - 1); p < std::min(start + dataSize + 1, ConfigImageSize); ++p) {
      const int want = p >= start && p < start + dataSize ? p - start + 1 : 0xEE;
      QCOMPARE(int(ConfigImage[p]), want);
    }
  }

  void acknowledgement() {
    // A match needs exactly these two bytes: a shorter, longer, lowercase or empty reply is
    // refused.
    QVERIFY(Wire::IsReplyOk("OK"));
    QVERIFY(!Wire::IsReplyOk("O"));
    QVERIFY(!Wire::IsReplyOk("OKK"));
    QVERIFY(!Wire::IsReplyOk("ok"));
    QVERIFY(!Wire::IsReplyOk(QByteArray()));
  }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
