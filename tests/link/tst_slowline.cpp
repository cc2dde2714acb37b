// "Przerwij" and the waits on a serial line that runs at its real speed: the
// stand-in exchange takes the program's bytes one at a time at 4,800 baud,
// a flush of the program's output drops what has not started on the wire,
// and the exchange keeps a frame left unfinished for a minute (or a second).
// After every abort the image holds what the exchange holds in the range
// the command touched, and the next read and write work.

#include "linkfixture.h"
#include "transfer.h"
#include "transmit.h"
#include "userprompt.h"

#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QSerialPort>

#include <algorithm>
#include <functional>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {

constexpr int kBaud = 4800;

// The ranges the writes below prepare, each byte unlike the exchange's.
void PrepareRange(int offset, int length) {
  for (int a = offset; a < offset + length; ++a) ConfigImage[a] = static_cast<std::uint8_t>(0xA5 ^ (a * 3));
}

// Seconds in a "Czekam na wolna linie: N s" line; -1 for any other text.
int SecondsLeft(const QString& text) {
  static const QString prefix = QStringLiteral("Czekam na wolna linie: ");
  if (!text.startsWith(prefix) || !text.endsWith(QStringLiteral(" s"))) return -1;
  bool ok = false;
  const int s = text.mid(prefix.size(), text.size() - prefix.size() - 2).toInt(&ok);
  return ok ? s : -1;
}

}  // namespace

class TestSlowLine : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;
  QObject* m_watch = nullptr;  // the connections of one press

  // Presses "Przerwij" once `total` bytes have come through the line.
  void PressAtByte(int total) {
    delete m_watch;
    m_watch = new QObject(this);
    connect(fake.get(), &FakeExchange::BytesArrived, m_watch, [this, total](int n) {
      if (n < total) return;
      m_watch->deleteLater();
      m_watch = nullptr;
      PressPrzerwij();
    });
  }

  // Nothing the program wrote was dropped on its way, and nothing but a
  // block cut short reached the exchange damaged.
  void LineKeptWhole(int cutBlocks) {
    QCOMPARE(fake->FlushedBytes(), 0);
    QCOMPARE(FramesOf(*fake, Kind::Bad), cutBlocks);
  }

  // The next transfers find the exchange listening: a read, then a write.
  void NextReadAndWriteWork() {
    UserPrompt::ClearScript();
    ConfigImage.fill(kImageFill);
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QCOMPARE(ImageRange(0, 0x80), fake->Memory().left(0x80));
    QCOMPARE(RunPreparedWrite(WriteBlock, 0x800, 16, [] { PrepareRange(0x800, 16); }), 0);
    QCOMPARE(fake->Memory().mid(0x800, 16), ImageRange(0x800, 16));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

 private Q_SLOTS:
  void initTestCase() { CreateLinkForms(); }
  void cleanupTestCase() { DeleteLinkForms(); }
  void init() {
    StartTest(fake);
    TransferEngine::SetIntervalDivisorForTest(1);  // the steps at their own pace
    QVERIFY(UseTransport(*fake, QStringLiteral("pty")));
    FirmwareVersion = 3;
    fake->Behave().pace = kBaud;
    fake->Behave().frameResetMs = 60000;
    // The image as a read of the whole configuration leaves it.
    std::copy_n(fake->Memory().constData(), ConfigImageSize, reinterpret_cast<char*>(ConfigImage.data()));
  }
  void cleanup() {
    delete m_watch;
    m_watch = nullptr;
    EndTest(fake);
  }

  // "Przerwij" with a frame partly on the wire, the rest still in the port.
  void abortInsideAFrame_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("resetMs");  // how long the exchange keeps an unfinished frame
    for (const char* frame : {"read request", "first piece", "last piece", "programming mode", "trigger",
                              "clock digit", "dial string"})
      QTest::newRow(qPrintable(QStringLiteral("%1, exchange keeps it 60 s").arg(QLatin1String(frame))))
          << QString::fromLatin1(frame) << 60000;
    for (const char* frame : {"read request", "last piece"})
      QTest::newRow(qPrintable(QStringLiteral("%1, exchange keeps it 1 s").arg(QLatin1String(frame))))
          << QString::fromLatin1(frame) << 1000;
  }
  void abortInsideAFrame() {
    QFETCH(QString, frame);
    QFETCH(int, resetMs);
    fake->Behave().frameResetMs = resetMs;
    const QByteArray exchangeBefore = fake->Memory();
    const auto imageBefore = ConfigImage;

    if (frame == QStringLiteral("read request")) {
      PressAtByte(4 + 1);  // the second request's first byte is through
      RunTransfer(ReadDisplay, 0, 0, 1);
      QCOMPARE(Transmit->UserAbort(), 1u);
      QCOMPARE(int(TransferOk), 0);
      QVERIFY(ConfigImage == imageBefore);  // a read cut short leaves the image
      QTRY_COMPARE(int(ReadFrames(*fake).size()), 2);
      LineKeptWhole(0);
    } else if (frame == QStringLiteral("clock digit")) {
      for (int i = 0; i < ClockDigitCount; ++i) ClockDigits[std::size_t(i)] = std::uint8_t(i + 1);
      PressAtByte(6 * 3 + 3);  // "RSI" of the fourth digit is through
      RunTransfer(WriteClock);
      QCOMPARE(Transmit->UserAbort(), 1u);
      QTRY_COMPARE(FramesOf(*fake, Kind::ByteWrite), 4);
      for (int i = 0; i < ClockDigitCount; ++i)
        QCOMPARE(int(fake->Clock()[std::size_t(i)]), i < 4 ? i + 1 : 0);
      LineKeptWhole(0);
    } else if (frame == QStringLiteral("dial string")) {
      DialNumber = QStringLiteral("123456");
      DialMode = 1;
      const QByteArray dial = Wire::ModemDialString(ModemInitString, DialMode, DialNumber);
      PressAtByte(2);
      RunTransfer(Modem, 0);
      QTRY_COMPARE(FramesOf(*fake, Kind::Modem), 1);
      QCOMPARE(fake->Frames()[0].bytes, dial.left(dial.size() - 1));  // its closing NUL is no part of it
      LineKeptWhole(0);
    } else {
      // A block of 100 bytes: the header, a piece of 64, the last piece of
      // 36 and the check byte; with the programming step, two more frames.
      const int offset = 0x5B0;
      const int length = 100;
      const bool program = frame == QStringLiteral("programming mode") || frame == QStringLiteral("trigger");
      const int block = 8 + length + 1;
      int at = 0;
      if (frame == QStringLiteral("first piece")) at = 8 + 10;
      if (frame == QStringLiteral("last piece")) at = 8 + 64 + 2;
      if (frame == QStringLiteral("programming mode")) at = block + 2;
      if (frame == QStringLiteral("trigger")) at = block + 13 + 2;
      PressAtByte(at);
      const int result = RunPreparedWrite(program ? WriteProgram : WriteBlock, offset, length,
                                          [] { PrepareRange(0x5B0, 100); });
      QCOMPARE(result, 0);
      QCOMPARE(Transmit->UserAbort(), 1u);
      // The image holds what the exchange holds: put back when the block
      // was cut, kept when it went whole.
      QCOMPARE(ImageRange(offset, length), fake->Memory().mid(offset, length));
      if (frame == QStringLiteral("first piece")) {
        QVERIFY(ConfigImage == imageBefore);
        QTRY_COMPARE(FramesOf(*fake, Kind::Bad), 1);
        QVERIFY(fake->Memory() == exchangeBefore);
        LineKeptWhole(1);
      } else {
        QVERIFY(ImageRange(offset, length) != exchangeBefore.mid(offset, length));
        // A programming frame let go reaches the exchange whole; the image
        // carries it as well.
        QTRY_VERIFY(fake->LineIdle());
        QCOMPARE(ImageRange(118, 4), fake->Memory().mid(118, 4));
        QCOMPARE(fake->ProgrammingCount(), frame == QStringLiteral("trigger") ? 1 : 0);
        LineKeptWhole(0);
      }
    }
    NextReadAndWriteWork();
  }

  // "Przerwij" at any moment of a short programming write: in its header,
  // its data, its check byte, between its frames, in the programming frames.
  void abortAnywhereInAProgrammingWrite_data() {
    QTest::addColumn<int>("at");  // bytes through the line when it is pressed
    // The block's frame is 8 + 16 + 1 bytes, the programming frames 13 and 11.
    for (int at = 1; at <= 49; at += 6) QTest::newRow(qPrintable(QStringLiteral("byte %1").arg(at))) << at;
  }
  void abortAnywhereInAProgrammingWrite() {
    QFETCH(int, at);
    const QByteArray exchangeBefore = fake->Memory();
    PressAtByte(at);

    const int result = RunPreparedWrite(WriteProgram, 0x5B0, 16, [] { PrepareRange(0x5B0, 16); });

    QTRY_VERIFY(fake->LineIdle());
    QCOMPARE(fake->FlushedBytes(), 0);
    if (result == 0) {
      // A cut block is dropped by the exchange and put back; a whole one kept.
      QCOMPARE(ImageRange(0x5B0, 16), fake->Memory().mid(0x5B0, 16));
      QCOMPARE(ImageRange(118, 4), fake->Memory().mid(118, 4));
      if (fake->Memory().mid(0x5B0, 16) == exchangeBefore.mid(0x5B0, 16))
        QCOMPARE(FramesOf(*fake, Kind::Bad), 1);
    } else {
      // Only a machine too busy to read the "OK" in time: the user is told.
      QCOMPARE(result, 400);
      QVERIFY(BoxShown(QStringLiteral("Brak potwierdzenia\n(po przeslaniu)")));
    }
    NextReadAndWriteWork();
  }

  // "Przerwij" at each step of a programming write (the individual codes'
  // reset): the image keeps the codes exactly when the exchange took them.
  void przerwijAtEachStepOfAProgrammingWrite_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("taken");
    QTest::newRow("before the last piece") << "before the last piece" << false;
    QTest::newRow("in the wait for the block's OK") << "block whole" << true;
    QTest::newRow("in the programming frames") << "programming mode" << true;
    QTest::newRow("in the programming wait") << "programming" << true;
  }
  void przerwijAtEachStepOfAProgrammingWrite() {
    QFETCH(QString, when);
    QFETCH(bool, taken);
    const int offset = 0x2700;
    const int length = 192;
    const QByteArray held = ImageRange(offset, length);
    QObject watch;
    if (when == QStringLiteral("before the last piece")) {
      PressAtByte(8 + 64 + 10);
    } else {
      connect(fake.get(), &FakeExchange::FrameReceived, &watch, [this, when, &watch](int i) {
        const QByteArray bytes = fake->Frames()[i].bytes;
        const bool now =
            (when == QStringLiteral("block whole") && fake->Frames()[i].address == 0x2700) ||
            (when == QStringLiteral("programming mode") && bytes == Wire::ProgrammingModeFrame());
        if (now) {
          disconnect(fake.get(), nullptr, &watch, nullptr);
          PressPrzerwij();
        }
      });
      if (when == QStringLiteral("programming")) {
        auto* timer = new QTimer(&watch);
        connect(timer, &QTimer::timeout, &watch, [timer] {
          if (Transmit->Engine()->Step() > 10) {
            timer->stop();
            PressPrzerwij();
          }
        });
        timer->start(20);
      }
    }

    const int result = RunPreparedWrite(WriteProgram, offset, length, [] { PrepareRange(0x2700, 192); });

    QCOMPARE(result, 0);
    QCOMPARE(Transmit->UserAbort(), 1u);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QCOMPARE(ImageRange(offset, length) == held, !taken);
    QCOMPARE(ImageRange(offset, length), fake->Memory().mid(offset, length));
    QTRY_VERIFY(fake->LineIdle());
    QCOMPARE(ImageRange(118, 4), fake->Memory().mid(118, 4));
    LineKeptWhole(taken ? 0 : 1);
    NextReadAndWriteWork();
  }

  // The next transfer waits for a cut frame's filler, and says so with the
  // seconds left; "Przerwij" then ends that wait, not the filler.
  void secondPrzerwijDuringTheWait() {
    const int offset = 0x6000;
    const int length = 2048;
    PressAtByte(8 + 64 + 10);
    RunPreparedWrite(WriteBlock, offset, length, [] { PrepareRange(0x6000, 2048); });
    QCOMPARE(Transmit->UserAbort(), 1u);
    QCOMPARE(ImageRange(offset, length), fake->Memory().mid(offset, length));
    QVERIFY(!fake->LineIdle());  // some 4 s of filler to go

    // The statistics' reset waits: its status line counts the seconds down.
    QLabel* status = Transmit->findChild<QLabel*>(QStringLiteral("Napis1"));
    QList<int> shown;
    QObject watch;
    auto* timer = new QTimer(&watch);
    connect(timer, &QTimer::timeout, &watch, [&shown, status, timer] {
      if (!Transmit->isVisible()) return;
      const int s = SecondsLeft(status->text());
      if (s > 0 && (shown.isEmpty() || shown.constLast() != s)) shown.append(s);
      if (shown.size() == 2) {
        timer->stop();
        PressPrzerwij();
      }
    });
    timer->start(10);
    const QByteArray statsBefore = ImageRange(0x5FD0, 16);
    const QByteArray exchangeStats = fake->Memory().mid(0x5FD0, 16);
    RunPreparedWrite(WriteBlock, 0x5FD0, 16, [] { PrepareRange(0x5FD0, 16); });
    QCOMPARE(Transmit->UserAbort(), 1u);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1] < shown[0], "the seconds left count down");
    QCOMPARE(ImageRange(0x5FD0, 16), statsBefore);
    QCOMPARE(fake->Memory().mid(0x5FD0, 16), exchangeStats);  // nothing of it went
    QCOMPARE(fake->FlushedBytes(), 0);

    // The same reset again: it waits out the rest of the filler and goes.
    UserPrompt::ClearScript();
    QCOMPARE(RunPreparedWrite(WriteBlock, 0x5FD0, 16, [] { PrepareRange(0x5FD0, 16); }), 0);
    QCOMPARE(fake->Memory().mid(0x5FD0, 16), ImageRange(0x5FD0, 16));
    QCOMPARE(FramesOf(*fake, Kind::BlockWrite), 1);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    LineKeptWhole(1);
    NextReadAndWriteWork();
  }

  // Closing the port (the settings, quitting) lets the filler go out first,
  // in a window that says how long it takes.
  void closeWaitsForTheFiller() {
    PressAtByte(8 + 10);
    RunPreparedWrite(WriteBlock, 0x3C00, 1024, [] { PrepareRange(0x3C00, 1024); });
    QCOMPARE(Transmit->UserAbort(), 1u);
    QVERIFY(!fake->LineIdle());
    QString label;
    QObject watch;
    auto* timer = new QTimer(&watch);
    connect(timer, &QTimer::timeout, &watch, [&label] {
      if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
        if (box->objectName() == QStringLiteral("LineDrain")) label = box->labelText();
    });
    timer->start(20);

    CloseSerialPortWhenSent(nullptr);

    QVERIFY(ComHandle == nullptr);
    QVERIFY2(fake->LineIdle(), "the filler went out before the close");
    QVERIFY2(label.startsWith(QStringLiteral("Koncze wysylanie do centrali: ")), qPrintable(label));
    LineKeptWhole(1);
    QVERIFY(fake->Memory().mid(0x3C00, 1024) == ImageRange(0x3C00, 1024));
    NextReadAndWriteWork();
  }

  // A failure with much of a block still going out (written quicker than
  // the line carries it, as a line held by flow control would leave it),
  // against a port whose close drops what the line has not carried: the
  // port closes only once the line is through, and a transfer started
  // before then has the port, open, to itself throughout.
  void failureWithOutputPending_data() {
    QTest::addColumn<bool>("nextTransfer");
    QTest::newRow("the port closes once the line is through") << false;
    QTest::newRow("a transfer started meanwhile keeps the port") << true;
  }
  void failureWithOutputPending() {
    QFETCH(bool, nextTransfer);
    fake->Behave().closeFlushes = true;
    fake->Behave().noOk = {FakeExchange::Ack::Block};
    TransferEngine::SetIntervalDivisorForTest(kIntervalDivisor);
    QCOMPARE(RunPreparedWrite(WriteBlock, 0x3C00, 1024, [] { PrepareRange(0x3C00, 1024); }), 400);
    QVERIFY2(!fake->LineIdle(), "the block is still going out");
    QPointer<QSerialPort> port = ComHandle;
    QVERIFY(port && port->isOpen());
    int closes = 0;
    connect(port, &QSerialPort::aboutToClose, this, [&closes] { ++closes; });

    if (nextTransfer) {
      UserPrompt::ClearScript();
      fake->Behave().noOk.clear();
      TransferEngine::SetIntervalDivisorForTest(1);
      ConfigImage.fill(kImageFill);
      QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
      QCOMPARE(closes, 0);
      QVERIFY(ComHandle == port && port->isOpen());
      QCOMPARE(ImageRange(0, 0x80), fake->Memory().left(0x80));
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(port.isNull() || !port->isOpen(), 15000);
      QCOMPARE(closes, 1);
    }
    QTRY_VERIFY(fake->LineIdle());
    QTRY_COMPARE(fake->PortCloses().size(), nextTransfer ? 0 : 1);
    QCOMPARE(fake->FlushedBytes(), 0);
    for (const FakeExchange::PortClose& c : fake->PortCloses()) QCOMPARE(c.onTheWay, 0);
    QCOMPARE(FramesOf(*fake, Kind::BlockWrite), 1);  // the block went whole
    QCOMPARE(FramesOf(*fake, Kind::Bad), 0);
  }

  // After a cut frame the next request waits for the exchange to have
  // dropped whatever it kept of the frame (it drops an unfinished one after
  // a second without a byte), and some more.
  void quietAfterACutFrameCoversTheFrameReset() {
    fake->Behave().frameResetMs = LineTiming::kExchangeFrameResetMs;
    PressAtByte(8 + 10);
    RunPreparedWrite(WriteBlock, 0x800, 96, [] { PrepareRange(0x800, 96); });
    QCOMPARE(Transmit->UserAbort(), 1u);
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);

    const QList<FakeExchange::Frame>& frames = fake->Frames();
    QVERIFY(frames.size() > 1);
    QCOMPARE(int(frames[0].kind), int(Kind::Bad));
    QCOMPARE(int(frames[1].kind), int(Kind::Read));
    // From the cut frame's last byte to the next request's first: the reset,
    // the margin of the quiet and the margin for the line carrying the frame
    // later than reckoned, of which 50 ms are left to a busy machine.
    const double gap = ByteArrivalMs(*fake, frames[0].bytes.size()) - frames[0].atMs;
    const int least = LineTiming::kExchangeFrameResetMs + LineTiming::kQuietMarginMs +
                      LineTiming::kLineThroughMarginMs - 50;
    QVERIFY2(gap >= least,
             qPrintable(QStringLiteral("the next request came %1 ms after the cut frame").arg(gap)));
    LineKeptWhole(1);
  }

  // The level that works without an exchange: a reset edits the image.
  void resetAtTheOfflineLevel_data() {
    QTest::addColumn<int>("operation");
    QTest::newRow("block write") << int(WriteBlock);
    QTest::newRow("programming write") << int(WriteProgram);
  }
  void resetAtTheOfflineLevel() {
    QFETCH(int, operation);
    AccessLevel = 6;
    ConfigImage.fill(kImageFill);
    PrepareRange(0x2700, 192);
    const QByteArray prepared = ImageRange(0x2700, 192);
    ConfigImage.fill(kImageFill);

    QCOMPARE(RunPreparedWrite(operation, 0x2700, 192, [] { PrepareRange(0x2700, 192); }), 19);

    QCOMPARE(ImageRange(0x2700, 192), prepared);
    QVERIFY(BoxShown(QStringLiteral("Poziom 6 przeznaczony jest\ndo pracy bez centarli")));
    QVERIFY(fake->Received().isEmpty());
  }
};

QTEST_MAIN(TestSlowLine)
#include "tst_slowline.moc"
