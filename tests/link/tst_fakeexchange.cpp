// The stand-in exchange itself: replies to reads at the top of its memory and
// frames that arrive in pieces. Faults found by fuzzing it stay fixed here.

#include "fakeexchange.h"

#include <QTcpSocket>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {
QByteArray ReadRequestFrame(char letter, int unit) {
  const int lo = unit & 0xFF, hi = (unit >> 8) & 0x3F;
  QByteArray f(1, letter);
  f.append(static_cast<char>(lo));
  f.append(static_cast<char>(hi));
  f.append(static_cast<char>((lo + hi) & 0xFF));
  return f;
}
}  // namespace

class TestFakeExchange : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A 64-byte read of the last units used to read past the memory (a heap
  // overflow); now what lies beyond reads as zeros and the reply is whole.
  void readAtTheTop_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("inside");  // data bytes that come from the memory
    QTest::newRow("V last unit") << 'V' << 0x3FFF << 16;
    QTest::newRow("V three from the top") << 'V' << 0x3FFD << 48;
    QTest::newRow("V four from the top") << 'V' << 0x3FFC << 64;
    QTest::newRow("Z last unit") << 'Z' << 0x3FFF << 16;
  }
  void readAtTheTop() {
    QFETCH(char, letter);
    QFETCH(int, unit);
    QFETCH(int, inside);
    FakeExchange ex;
    for (int i = 0; i < 64; ++i) ex.Memory()[FakeExchange::MemorySize - 64 + i] = static_cast<char>(0x80 + i);
    QVERIFY(ex.ListenTcp());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, ex.TcpPort());
    QVERIFY(s.waitForConnected(3000));
    s.write(ReadRequestFrame(letter, unit));
    const int dataSize = letter == 'V' ? 64 : 16;
    QByteArray reply;
    QTRY_VERIFY_WITH_TIMEOUT((reply += s.readAll()).size() >= dataSize + 2, 3000);
    QCOMPARE(reply.size(), dataSize + 2);
    QCOMPARE(reply[0], 'W');
    std::uint8_t sum = 0;
    for (int i = 1; i <= dataSize; ++i) {
      const int address = unit * 16 + i - 1;
      const int want = i <= inside ? static_cast<std::uint8_t>(ex.Memory()[address]) : 0;
      QCOMPARE(int(static_cast<std::uint8_t>(reply[i])), want);
      sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(reply[i]));
    }
    QCOMPARE(static_cast<std::uint8_t>(reply[dataSize + 1]), sum);
  }

  // A paced line whose close drops what it has not carried: the close is
  // seen, and the bytes behind the one on the wire never arrive.
  void closeDropsWhatTheLineHasNotCarried_data() {
    QTest::addColumn<bool>("flushes");
    QTest::newRow("a close that flushes") << true;
    QTest::newRow("a close that lets it go") << false;
  }
  void closeDropsWhatTheLineHasNotCarried() {
    QFETCH(bool, flushes);
    FakeExchange ex;
    QVERIFY(ex.OpenPty());
    ex.Behave().pace = 4800;
    ex.Behave().closeFlushes = flushes;
    const int fd = ::open(ex.PtyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    const QByteArray bytes(200, 'x');  // some 460 ms on the line
    QCOMPARE(::write(fd, bytes.constData(), std::size_t(bytes.size())), ssize_t(bytes.size()));
    QTRY_VERIFY(!ex.Received().isEmpty());
    ::close(fd);
    QTRY_COMPARE(ex.PortCloses().size(), 1);
    QVERIFY(ex.PortCloses()[0].onTheWay > 0);
    QTRY_VERIFY(ex.LineIdle());
    if (flushes) {
      QVERIFY(ex.FlushedBytes() > 0);
      QCOMPARE(ex.Received().size() + ex.FlushedBytes(), bytes.size());
    } else {
      QCOMPARE(ex.FlushedBytes(), 0);
      QCOMPARE(ex.Received(), bytes);
    }
  }

  // A reply held back goes out just before the next request's own.
  void replyHeldForTheNext() {
    FakeExchange ex;
    for (int i = 0; i < 32; ++i) ex.Memory()[0x1000 + i] = static_cast<char>(i + 1);
    ex.Behave().holdToNext = true;
    ex.Behave().faultCount = 1;
    QVERIFY(ex.ListenTcp());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, ex.TcpPort());
    QVERIFY(s.waitForConnected(3000));
    s.write(ReadRequestFrame('Z', 0x100));
    QTRY_COMPARE(ex.Frames().size(), 1);
    QTest::qWait(100);
    QCOMPARE(s.bytesAvailable(), 0);
    s.write(ReadRequestFrame('Z', 0x101));
    QByteArray replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies += s.readAll()).size() >= 36, 3000);
    QCOMPARE(replies.size(), 36);
    QCOMPARE(replies.mid(1, 16), ex.Memory().mid(0x1000, 16));
    QCOMPARE(replies.mid(19, 16), ex.Memory().mid(0x1010, 16));
  }

  // The same frames make the same log however the bytes are cut.
  void framesInPieces() {
    QByteArray stream = ReadRequestFrame('V', 0x100) + ReadRequestFrame('V', 0x3FFF);
    stream += QByteArray("RSI\x03\x12\x11", 6);
    stream += QByteArray("xRS");  // junk, and the start of a frame that never ends
    for (int piece = 1; piece <= 7; ++piece) {
      FakeExchange ex;
      for (qsizetype i = 0; i < stream.size(); i += piece) ex.Feed(stream.mid(i, piece));
      QCOMPARE(ex.Frames().size(), 3);
      QCOMPARE(ex.Frames()[1].address, 0x3FFF * 16);
      QCOMPARE(int(ex.Frames()[2].kind), int(FakeExchange::Frame::Kind::ByteWrite));
      QCOMPARE(ex.Clock()[3], std::uint8_t{0x12});
    }
  }
};

QTEST_GUILESS_MAIN(TestFakeExchange)
#include "tst_fakeexchange.moc"
