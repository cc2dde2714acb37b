// Every transfer operation against the stand-in exchange, over TCP and over a
// pseudo-terminal: what the exchange received, byte for byte, what the image
// holds afterwards, and how each fault ends.

#include "blad.h"
#include "linkfixture.h"
#include "transfer.h"
#include "transmit.h"
#include "userprompt.h"

#include "flatbutton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSerialPort>
#include <QTcpServer>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {

void AddTransportRows(const char* name, const std::function<void(QTestData&)>& columns) {
  for (const char* transport : {"tcp", "pty"}) {
    QTestData& row =
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(transport), QLatin1String(name))));
    row << QString::fromLatin1(transport);
    columns(row);
  }
}

enum Fault {
  NoReply,
  NoW,
  BadSum,
  ShortReply,
  NoOkBlock,
  NoOkProgram,
  NoOkTrigger,
  NoOkByte,
  DropRead,
  DropWrite
};

}  // namespace

class TestTransfer : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;

  void Connect(const QString& transport) { QVERIFY(UseTransport(*fake, transport)); }

  void FillImage(std::uint8_t value) { ConfigImage.fill(value); }

 private Q_SLOTS:
  void initTestCase() { CreateLinkForms(); }
  void cleanupTestCase() { DeleteLinkForms(); }
  void init() { StartTest(fake); }
  void cleanup() { EndTest(fake); }

  // --- Reads ----------------------------------------------------------------

  void reads_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("callCount");
    QTest::addColumn<int>("firstUnit");
    QTest::addColumn<int>("endUnit");
    auto rows = [](const char* name, int op, int fw, int calls, int first, int end) {
      AddTransportRows(name, [=](QTestData& r) { r << op << fw << calls << first << end; });
    };
    rows("configuration, 'V'", ReadConfig, 3, 0, 256, 2112);
    rows("configuration, 'Z'", ReadConfig, 0, 0, 256, 2112);
    rows("call records, none", ReadCalls, 1, 0, 2048, 2064);
    rows("call records, 5", ReadCalls, 2, 5, 2048, 2069);
    rows("codes A", ReadCodesA, 3, 0, 112, 176);
    rows("codes B, 'Z'", ReadCodesB, 0, 0, 432, 496);
    rows("display, 'V'", ReadDisplay, 3, 0, 0, 8);
    rows("display, 'Z'", ReadDisplay, 0, 0, 0, 8);
  }
  void reads() {
    QFETCH(QString, transport);
    QFETCH(int, op);
    QFETCH(int, firmware);
    QFETCH(int, callCount);
    QFETCH(int, firstUnit);
    QFETCH(int, endUnit);
    Connect(transport);
    FirmwareVersion = firmware;
    CallCount = callCount;
    FillImage(kImageFill);
    TransferBusy = 1;

    QCOMPARE(RunTransfer(op), 0);

    const QString asked =
        UnitsAskedInOrder(fake->Frames(), firstUnit, endUnit, firmware, Transmit->Engine()->ErrorCount());
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    QCOMPARE(fake->Frames().size(), FramesOf(*fake, Kind::Read));
    const int unitsPerReply = Wire::ReadDataSize(firmware) / 16;
    const int replies = (endUnit - firstUnit + unitsPerReply - 1) / unitsPerReply;
    const int first = firstUnit * 16, count = replies * unitsPerReply * 16;
    QCOMPARE(ImageRange(first, count), fake->Memory().mid(first, count));
    QCOMPARE(int(ReadImagePosition), first + count);
    if (first > 0) QCOMPARE(int(ConfigImage[first - 1]), int(kImageFill));
    QCOMPARE(int(ConfigImage[first + count]), int(kImageFill));
    QCOMPARE(int(TransferOk), 1);
    QCOMPARE(int(TransferBusy), 0);
    QCOMPARE(Transmit->UserAbort(), 0u);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    if (transport == QStringLiteral("pty")) QVERIFY(ComHandle && ComHandle->isOpen());
  }

  // --- Writes ---------------------------------------------------------------

  void blockWrites_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("edited");  // the image changes once the header is in
    auto rows = [](const char* name, int op, int offset, int length, bool edited = false) {
      AddTransportRows(name, [=](QTestData& r) { r << op << offset << length << edited; });
    };
    rows("1 byte", WriteBlock, 0x5FD0, 1);
    rows("16 bytes", WriteBlock, 0x07F0, 16);
    rows("64 bytes, one piece", WriteBlock, 0x0800, 64);
    rows("65 bytes, two pieces", WriteBlock, 0x0800, 65);
    rows("1024 bytes", WriteBlock, 0x2000, 1024);
    rows("routing table", WriteBlock, 0x6000, 8146);
    rows("programming, 16 bytes", WriteProgram, 0x05B0, 16);
    rows("programming, 480 bytes", WriteProgram, 0x2400, 480);
    // The pieces go out some 200 ms apart: all of them carry the bytes the
    // image held when the write started.
    rows("1024 bytes, image edited meanwhile", WriteBlock, 0x2000, 1024, true);
  }
  void blockWrites() {
    QFETCH(QString, transport);
    QFETCH(int, op);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(bool, edited);
    Connect(transport);
    for (int a = 0; a < ConfigImageSize; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 31 + 5);
    const QByteArray data = ImageRange(offset, length);
    if (edited) {
      connect(fake.get(), &FakeExchange::BytesArrived, this, [=](int total) {
        if (total >= 8)  // the block write's header
          std::fill_n(ConfigImage.begin() + offset, length, std::uint8_t{0xEE});
      });
    }

    QCOMPARE(RunTransfer(op, offset, 0, length), 0);

    QByteArray expected = Wire::BlockWriteFrame(offset, data);
    if (op == WriteProgram) {
      expected += QByteArray::fromHex("52534576000500730000100063");
      expected += QByteArray::fromHex("5253457600030075575270");
    }
    QCOMPARE(fake->Received().toHex(), expected.toHex());
    QCOMPARE(fake->Memory().mid(offset, length), data);
    QCOMPARE(fake->ProgrammingCount(), op == WriteProgram ? 1 : 0);
    if (op == WriteProgram) QCOMPARE(ImageRange(118, 4), QByteArray("WR\x10\x00", 4));
    QCOMPARE(int(TransferBusy), 0);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // The 13 digits go out one per frame; the clock dialog's timer may refill
  // them meanwhile, but every frame carries the instant the first one went.
  // After a failed transfer the serial line's settle wait comes between the
  // start and the first frame: the clock ticks on during it, and the
  // exchange must get the time the digits went, not the time the write began.
  void clockWrite_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("ticks");         // the digits change once the first one is taken
    QTest::addColumn<bool>("afterFailure");  // a failed write before; the digits change in the wait
    AddTransportRows("indices 0..12", [](QTestData& r) { r << 0 << false << false; });
    AddTransportRows("the clock ticks during the write", [](QTestData& r) { r << 0 << true << false; });
    QTest::newRow("pty after a failed transfer") << QStringLiteral("pty") << 0 << true << true;
  }
  void clockWrite() {
    QFETCH(QString, transport);
    QFETCH(int, offset);
    QFETCH(bool, ticks);
    QFETCH(bool, afterFailure);
    Connect(transport);
    if (afterFailure) {
      fake->Behave().noOk.insert(FakeExchange::Ack::Block);
      QCOMPARE(RunTransfer(WriteBlock, 0x0800, 0, 16), 400);
      fake->Behave().noOk.clear();
      fake->ClearLog();
      UserPrompt::ClearScript();
      QVERIFY(SerialLineUnsettled());
    }
    for (std::size_t i = 0; i < ClockDigits.size(); ++i) ClockDigits[i] = static_cast<std::uint8_t>(0x21 + i);
    std::array<std::uint8_t, ClockDigitCount> sent = ClockDigits;
    QObject hooks;
    if (afterFailure) {
      // The clock ticks once the write has begun, while the line settles.
      for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(0x41 + i);
      connect(Transmit->Engine(), &TransferEngine::CaptionChanged, &hooks,
              [&hooks, sent] { QTimer::singleShot(0, &hooks, [sent] { ClockDigits = sent; }); });
    }
    if (ticks) {
      connect(fake.get(), &FakeExchange::FrameReceived, &hooks, [](int i) {
        if (i == 0) ClockDigits.fill(0x09);
      });
    }

    QCOMPARE(RunTransfer(WriteClock, offset), 0);

    QByteArray expected;
    for (int i = 0; i < ClockDigitCount; ++i)
      expected += Wire::ByteWriteFrame(offset + i, sent[static_cast<std::size_t>(i)]);
    QCOMPARE(fake->Received().toHex(), expected.toHex());
    QCOMPARE(fake->Clock(), sent);
  }

  void modem_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("subMode");
    QTest::addColumn<int>("dialMode");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray init = QByteArrayLiteral("ATL3S30=30&C1&K0");
    auto rows = [&](const char* name, int sub, int mode, const char* number, const QByteArray& bytes) {
      AddTransportRows(name, [=](QTestData& r) { r << sub << mode << QString::fromLatin1(number) << bytes; });
    };
    rows("dial 69, tone", 0, 1, "69", init + QByteArray("DT69\r\0", 6));
    rows("dial 699, pulse", 0, 0, "699", init + QByteArray("DP699\r\0", 7));
    rows("no number", 0, 1, "", init);
    rows("a pause in the number", 0, 1, "0p22", init + "DT0");
    rows("hang up", 1, 1, "69", QByteArrayLiteral("+++ATH0\r"));
    rows("no such command", 7, 1, "69", QByteArray());
  }
  void modem() {
    QFETCH(QString, transport);
    QFETCH(int, subMode);
    QFETCH(int, dialMode);
    QFETCH(QString, number);
    QFETCH(QByteArray, expected);
    Connect(transport);
    DialMode = dialMode;
    DialNumber = number;
    const double start = fake->NowMs();

    QCOMPARE(RunTransfer(Modem, subMode), 0);
    QTRY_COMPARE(fake->Received(), expected);
    if (subMode == 1) {
      // The guard pause between the escape and the command: ten ticks, so the
      // command comes no sooner than that after the start.
      QCOMPARE(int(ModemTickCount), 10);
      QVERIFY(ByteArrivalMs(*fake, 3) - start >= 10 * 100 / kIntervalDivisor);
    }
  }

  void unknownOperationEnds() {
    Connect(QStringLiteral("pty"));
    QCOMPARE(RunTransfer(2), 0);
    QVERIFY(fake->Received().isEmpty());
  }

  // --- Faults ---------------------------------------------------------------

  void faults_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("box");
    auto rows = [](const char* name, Fault fault, int result, int frames, const char* box) {
      AddTransportRows(name,
                       [=](QTestData& r) { r << int(fault) << result << frames << QString::fromUtf8(box); });
    };
    rows("no reply", NoReply, 501, 10, "Blad odczytu\n(brak odpowiedzi 2)");
    rows("no W", NoW, 501, 10, "Blad odczytu\n(brak odpowiedzi 2)");
    rows("wrong sum", BadSum, 500, 10, "Blad odczytu\n(blad CRC)");
    rows("short reply", ShortReply, 501, 10, "Blad odczytu\n(brak odpowiedzi 2)");
    rows("no OK after a block", NoOkBlock, 400, 1, "Brak potwierdzenia\n(po przeslaniu)");
    rows("no OK after programming mode", NoOkProgram, 401, 2,
         "Brak potwierdzenia programowania\n(centrala przyjęła dane)");
    rows("no OK after the trigger", NoOkTrigger, 402, 3,
         "Brak potwierdzenia programowania\n(centrala przyjęła dane)");
    rows("no OK after a clock byte", NoOkByte, 201, 1, "Blad transmisji\n(brak odpowiedzi)");
    rows("connection dropped in a read", DropRead, 501, 3, "Blad odczytu\n(brak odpowiedzi 2)");
    rows("connection dropped in a write", DropWrite, 400, 1, "Brak potwierdzenia\n(po przeslaniu)");
  }
  void faults() {
    QFETCH(QString, transport);
    QFETCH(int, fault);
    QFETCH(int, result);
    QFETCH(int, frames);
    QFETCH(QString, box);
    Connect(transport);
    FillImage(kImageFill);
    FakeExchange::Behaviour& b = fake->Behave();
    int op = ReadCodesA, offset = 0, length = 0;
    switch (Fault(fault)) {
      case NoReply: b.noReply = true; break;
      case NoW: b.noW = true; break;
      case BadSum: b.badSum = true; break;
      case ShortReply: b.shortReply = true; break;
      case NoOkBlock:
        b.noOk = {FakeExchange::Ack::Block};
        op = WriteBlock;
        offset = 0x800;
        length = 200;
        break;
      case NoOkProgram:
        b.noOk = {FakeExchange::Ack::ProgramMode};
        op = WriteProgram;
        offset = 0x5B0;
        length = 16;
        break;
      case NoOkTrigger:
        b.noOk = {FakeExchange::Ack::Trigger};
        op = WriteProgram;
        offset = 0x5B0;
        length = 16;
        break;
      case NoOkByte:
        b.noOk = {FakeExchange::Ack::Byte};
        op = WriteClock;
        break;
      case DropRead: b.dropAfterFrames = 3; break;
      case DropWrite:
        b.dropAfterFrames = 1;
        op = WriteBlock;
        offset = 0x800;
        length = 200;
        break;
    }

    QCOMPARE(RunTransfer(op, offset, 0, length), result);

    QCOMPARE(fake->Frames().size(), frames);
    if (op == ReadCodesA) {
      if (fault == DropRead) {
        // The units in order up to the drop (one may have been asked for
        // again after a reply that came late).
        const QList<QByteArray> asked = RepeatsTakenOnce(fake->Frames());
        QCOMPARE(asked, ReadRequests(112, 112 + 4 * int(asked.size()), 3));
      } else {
        // The failing request is repeated as it was, and nothing after it is asked for.
        const QByteArray failing = Wire::ReadRequest(112, 3);
        for (const FakeExchange::Frame& f : fake->Frames()) QCOMPARE(f.bytes.toHex(), failing.toHex());
      }
      // Nothing of the read stays in the image.
      QCOMPARE(ImageRange(0x700, 1024), QByteArray(1024, char(kImageFill)));
    }
    QCOMPARE(int(TransferOk), 0);
    QVERIFY2(BoxShown(box), qPrintable(box));
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    // A failure closes the serial port, once the line has carried what went.
    QTRY_VERIFY(ComHandle == nullptr);
  }

  void repliesRecovered_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("faultCount");
    AddTransportRows("three missing replies", [](QTestData& r) { r << int(NoReply) << 3; });
    AddTransportRows("two wrong sums", [](QTestData& r) { r << int(BadSum) << 2; });
    AddTransportRows("one reply without W", [](QTestData& r) { r << int(NoW) << 1; });
    AddTransportRows("one short reply", [](QTestData& r) { r << int(ShortReply) << 1; });
    AddTransportRows("9 missing replies in a row", [](QTestData& r) { r << int(NoReply) << 9; });
  }
  void repliesRecovered() {
    QFETCH(QString, transport);
    QFETCH(int, fault);
    QFETCH(int, faultCount);
    Connect(transport);
    FakeExchange::Behaviour& b = fake->Behave();
    b.faultFrom = 5;
    b.faultCount = faultCount;
    b.noReply = fault == NoReply;
    b.badSum = fault == BadSum;
    b.noW = fault == NoW;
    b.shortReply = fault == ShortReply;

    QCOMPARE(RunTransfer(ReadCodesA), 0);

    // Each failed reply asked for again; a loaded machine may add a late one.
    const int failures = Transmit->Engine()->ErrorCount();
    QVERIFY(failures >= faultCount);
    const QString asked = UnitsAskedInOrder(fake->Frames(), 112, 176, 3, failures);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    QCOMPARE(ImageRange(0x700, 1024), fake->Memory().mid(0x700, 1024));
    QCOMPARE(int(TransferOk), 1);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  void splitReplyGathered_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("firmware");
    AddTransportRows("'V' replies", [](QTestData& r) { r << 3; });
    AddTransportRows("'Z' replies", [](QTestData& r) { r << 0; });
  }
  void splitReplyGathered() {
    QFETCH(QString, transport);
    QFETCH(int, firmware);
    Connect(transport);
    FirmwareVersion = firmware;
    fake->Behave().splitPieces = 3;
    fake->Behave().splitPauseMs = 45;  // longer than the 30 ms a serial read waits between bytes

    // Were the pieces not gathered, every reply would fail and the read with them.
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);

    const QString asked = UnitsAskedInOrder(fake->Frames(), 0, 8, firmware, Transmit->Engine()->ErrorCount());
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    QCOMPARE(ImageRange(0, 128), fake->Memory().left(128));
  }

  // A reply that comes after the program gave up on it must not be taken for
  // the reply of the next unit.
  void lateReplyNotTakenForTheNext_data() {
    QTest::addColumn<QString>("transport");
    AddTransportRows("first reply late", [](QTestData&) {});
  }
  void lateReplyNotTakenForTheNext() {
    QFETCH(QString, transport);
    Connect(transport);
    FakeExchange::Behaviour& b = fake->Behave();
    b.faultFrom = 0;
    b.faultCount = 1;
    b.lateMs = transport == QStringLiteral("tcp") ? kTcpReplyWaitMs + 200 : 450;

    QCOMPARE(RunTransfer(ReadCodesA), 0);

    // The late unit is asked for again, maybe more than once (on a serial
    // line the replies queue up behind the late one); the units in order.
    const int failures = Transmit->Engine()->ErrorCount();
    QVERIFY(failures >= 1);
    QCOMPARE(fake->Frames()[1].bytes, fake->Frames()[0].bytes);
    const QString asked = UnitsAskedInOrder(fake->Frames(), 112, 176, 3, failures);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    QCOMPARE(ImageRange(0x700, 1024), fake->Memory().mid(0x700, 1024));
  }

  // Answers asked for by a transfer that failed or was aborted may still come
  // in later; the next transfer must take none of them for its own.
  void nextTransferStartsOnACleanLine_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("first");  // "aborted read" or "failed write"
    QTest::addColumn<int>("lateMs");     // how late the first transfer's answers come
    QTest::addColumn<int>("then");       // what runs next: a read, or a write with no OK of its own
    QTest::addColumn<bool>("realPace");  // the program's own step intervals and TCP wait
    auto row = [](const char* name, const char* transport, const char* first, int lateMs, int then,
                  bool realPace = false) {
      QTest::newRow(name) << QString::fromLatin1(transport) << QString::fromLatin1(first) << lateMs << then
                          << realPace;
    };
    // Replies 150 ms late still come in time for the read, but the abort
    // leaves one on its way.
    row("tcp, aborted read, code read", "tcp", "aborted read", 150, ReadCodesA);
    row("pty, aborted read, code read", "pty", "aborted read", 150, ReadCodesA);
    // A block long enough for the stale reply to come before its "OK".
    row("tcp, aborted read, block", "tcp", "aborted read", 150, WriteBlock);
    row("pty, aborted read, block", "pty", "aborted read", 150, WriteBlock);
    // An "OK" later than the program waits for it, coming while the next
    // write waits for its own.
    row("tcp, write's OK late", "tcp", "failed write", kTcpReplyWaitMs + 200, WriteBlock);
    row("pty, write's OK late", "pty", "failed write", 110, WriteBlock);
    row("tcp, write's OK 3.5 s late, real pace", "tcp", "failed write", 3500, WriteBlock, true);
  }
  void nextTransferStartsOnACleanLine() {
    QFETCH(QString, transport);
    QFETCH(QString, first);
    QFETCH(int, lateMs);
    QFETCH(int, then);
    QFETCH(bool, realPace);
    if (realPace) {
      TransferEngine::SetIntervalDivisorForTest(1);
      SetTcpReplyWaitForTest(0);
    }
    Connect(transport);
    FakeExchange::Behaviour& b = fake->Behave();
    for (int a = 0; a < ConfigImageSize; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 31 + 5);

    if (first == QStringLiteral("aborted read")) {
      b.lateMs = lateMs;
      connect(fake.get(), &FakeExchange::FrameReceived, this, [](int i) {
        if (i == 20) Transmit->findChild<TFlatButton*>(QStringLiteral("Przerwij"))->click();
      });
      RunTransfer(ReadConfig);
      QCOMPARE(Transmit->UserAbort(), 1u);
      disconnect(fake.get(), &FakeExchange::FrameReceived, this, nullptr);
    } else {
      b.lateOkMs = lateMs;
      QCOMPARE(RunTransfer(WriteBlock, 0x0800, 0, 96), 400);
    }
    // From here the exchange answers at once; what it still owes comes at its time.
    b.lateMs = 0;
    b.lateOkMs = 0;
    fake->ClearLog();
    UserPrompt::ClearScript();

    if (then == ReadCodesA) {
      // A stale reply taken for a unit's own would put the wrong bytes there.
      QCOMPARE(RunTransfer(ReadCodesA), 0);
      QCOMPARE(int(TransferOk), 1);
      QCOMPARE(ImageRange(0x700, 1024), fake->Memory().mid(0x700, 1024));
    } else if (first == QStringLiteral("aborted read")) {
      QCOMPARE(RunTransfer(WriteBlock, 0x3C00, 0, 1024), 0);
      QCOMPARE(fake->Memory().mid(0x3C00, 1024), ImageRange(0x3C00, 1024));
    } else {
      b.noOk = {FakeExchange::Ack::Block};
      QCOMPARE(RunTransfer(WriteBlock, 0x2000, 0, 96), 400);  // not confirmed by the first one's OK
      b.noOk.clear();
      QCOMPARE(RunTransfer(WriteBlock, 0x2000, 0, 96), 0);  // and the line works on
    }
  }

  // --- Refusals and the port ------------------------------------------------

  void offlineLevelSendsNothing_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("op");
    AddTransportRows("read", [](QTestData& r) { r << int(ReadConfig); });
    AddTransportRows("write", [](QTestData& r) { r << int(WriteProgram); });
  }
  void offlineLevelSendsNothing() {
    QFETCH(QString, transport);
    QFETCH(int, op);
    Connect(transport);
    AccessLevel = 6;

    QCOMPARE(RunTransfer(op, 0x800, 0, 16), 19);

    QVERIFY(fake->Received().isEmpty());
    QVERIFY(BoxShown(QStringLiteral("Poziom 6 przeznaczony jest\ndo pracy bez centarli")));
    QCOMPARE(int(TransferOk), 0);
  }

  // Level 6 works without an exchange: whatever the line, the transfer ends
  // with 19 and nothing is opened or connected (so no connection message).
  void offlineLevelOpensNothing_data() {
    QTest::addColumn<int>("tcpMode");
    QTest::addColumn<QString>("where");  // port name or address; "listening": a server that would answer
    QTest::newRow("serial, no port at all") << 0 << "";
    QTest::newRow("serial, missing device") << 0 << "/dev/ve40-no-such-port";
    QTest::newRow("serial, a port another program holds") << 0 << "pty";
    QTest::newRow("tcp, nobody listening") << 1 << "127.0.0.1";
    QTest::newRow("tcp, not an address") << 1 << "abc";
    QTest::newRow("tcp, a server that answers") << 1 << "listening";
  }
  void offlineLevelOpensNothing() {
    QFETCH(int, tcpMode);
    QFETCH(QString, where);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    SetTcpPortForTest(server.serverPort());
    if (where != QStringLiteral("listening")) server.close();  // a port nobody listens on
    TcpMode = tcpMode;
    TcpAddress = where == QStringLiteral("listening") ? QStringLiteral("127.0.0.1") : where;
    QSerialPort holder;
    if (where == QStringLiteral("pty")) {
      QVERIFY(fake->OpenPty());
      where = fake->PtyPath();
      holder.setPortName(where);
      QVERIFY(holder.open(QIODevice::ReadWrite));  // held exclusively: the program could not open it
    }
    SetSerialPorts(where.isEmpty() ? QList<SerialPortEntry>{} : QList<SerialPortEntry>{{where, where}});
    PortIndex = where.isEmpty() ? -1 : 0;
    AccessLevel = 6;

    for (int op : {int(ReadConfig), int(WriteProgram), int(WriteClock), int(Modem)}) {
      UserPrompt::ClearScript();
      QCOMPARE(RunTransfer(op, 0x800, 0, 16), 19);
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QVERIFY(BoxShown(QStringLiteral("Poziom 6 przeznaczony jest\ndo pracy bez centarli")));
      QVERIFY(ComHandle == nullptr);
      QVERIFY(!SharedTcpLink()->IsActive());
    }
    QVERIFY(!server.waitForNewConnection(50));
    QVERIFY(fake->Received().isEmpty());
  }

  void portThatCannotOpen_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("index");
    QTest::newRow("missing device") << "/dev/ve40-no-such-port" << 0;
    QTest::newRow("no port at all") << "" << -1;
  }
  void portThatCannotOpen() {
    QFETCH(QString, port);
    QFETCH(int, index);
    QVERIFY(fake->OpenPty());
    TcpMode = 0;
    SetSerialPorts(port.isEmpty() ? QList<SerialPortEntry>{} : QList<SerialPortEntry>{{port, port}});
    PortIndex = index;
    for (int op : {int(ReadConfig), int(WriteBlock), int(WriteClock), int(Modem)}) {
      UserPrompt::ClearScript();
      QCOMPARE(RunTransfer(op, 0x800, 0, 16), 1);
      QVERIFY(ComHandle == nullptr);
      QVERIFY(BoxShown(QStringLiteral("Blad transmisji\n(brak odpowiedzi)")));
    }
    QVERIFY(fake->Received().isEmpty());
  }

  void portReusedAfterSuccessReopenedAfterFailure() {
    Connect(QStringLiteral("pty"));
    FirmwareVersion = 3;
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QSerialPort* const first = ComHandle;
    QVERIFY(first);
    QCOMPARE(fake->PtyLineSettings().baud, 4800);

    // Reused as it is: not set up again for the new firmware range.
    FirmwareVersion = 1;
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QCOMPARE(ComHandle, first);
    QCOMPARE(fake->PtyLineSettings().baud, 4800);

    fake->Behave().noOk = {FakeExchange::Ack::Block};
    QCOMPARE(RunTransfer(WriteBlock, 0x800, 0, 16), 400);
    QTRY_VERIFY(ComHandle == nullptr);

    // Opened and set up anew.
    fake->Behave().noOk.clear();
    QCOMPARE(RunTransfer(WriteBlock, 0x800, 0, 16), 0);
    QVERIFY(ComHandle && ComHandle->isOpen());
    QCOMPARE(fake->PtyLineSettings().baud, 7200);
  }

  void lineSettings_data() {
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("baud");
    QTest::newRow("firmware 0") << 0 << 4800;
    QTest::newRow("firmware 1") << 1 << 7200;
    QTest::newRow("firmware 2") << 2 << 7200;
    QTest::newRow("firmware 3") << 3 << 4800;
  }
  void lineSettings() {
    QFETCH(int, firmware);
    QFETCH(int, baud);
    Connect(QStringLiteral("pty"));
    FirmwareVersion = firmware;
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    const FakeExchange::LineSettings s = fake->PtyLineSettings();
    QCOMPARE(s.baud, baud);
    QCOMPARE(s.dataBits, 8);
    QCOMPARE(s.stopBits, 2);
    QVERIFY(!s.parity);
  }

  void tcpWithoutServer_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("nobody listening")
        << "127.0.0.1" << QStringList{QStringLiteral("Brak polaczenia z serwerem")};
    QTest::newRow("not an address") << "abc"
                                    << QStringList{QStringLiteral("  Wpisz poprawnie parametry polaczenia  "),
                                                   QStringLiteral("Brak polaczenia z serwerem")};
  }
  void tcpWithoutServer() {
    QFETCH(QString, address);
    QFETCH(QStringList, messages);
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    SetTcpPortForTest(probe.serverPort());
    probe.close();  // a port nobody listens on
    TcpMode = 1;
    TcpAddress = address;

    QCOMPARE(RunTransfer(WriteBlock, 0x800, 0, 16), 1);

    const QList<UserPrompt::Shown>& shown = UserPrompt::ShownMessages();
    QCOMPARE(shown.size(), messages.size() + 1);
    for (int i = 0; i < messages.size(); ++i) QCOMPARE(shown[i].text, messages[i]);
    QCOMPARE(shown.last().text, QStringLiteral("Blad transmisji\n(brak odpowiedzi)"));
  }

  // --- Abort ----------------------------------------------------------------

  void abortDuringProgrammingWait_data() {
    QTest::addColumn<QString>("transport");
    AddTransportRows("abort", [](QTestData&) {});
  }
  void abortDuringProgrammingWait() {
    QFETCH(QString, transport);
    Connect(transport);
    connect(fake.get(), &FakeExchange::FrameReceived, this, [this](int i) {
      if (fake->Frames()[i].bytes == Wire::ProgrammingTriggerFrame()) {
        QTimer::singleShot(200, Transmit,
                           [] { Transmit->findChild<TFlatButton*>(QStringLiteral("Przerwij"))->click(); });
      }
    });

    QCOMPARE(RunTransfer(WriteProgram, 0x5B0, 0, 16), 0);

    QCOMPARE(TransferRequest.operation, int(Aborted));
    QCOMPARE(Transmit->UserAbort(), 1u);
    // The serial port stays open: nothing written is dropped by a close.
    QCOMPARE(ComHandle != nullptr, transport == QStringLiteral("pty"));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QCOMPARE(Transmit->findChild<QLabel*>(QStringLiteral("Napis2"))->text(), QStringLiteral("PROGRAMOWANIE"));
  }

  void abortedReadLeavesImage_data() {
    QTest::addColumn<QString>("transport");
    AddTransportRows("abort", [](QTestData&) {});
  }
  void abortedReadLeavesImage() {
    QFETCH(QString, transport);
    Connect(transport);
    FillImage(kImageFill);
    connect(fake.get(), &FakeExchange::FrameReceived, this, [](int i) {
      if (i == 100) Transmit->findChild<TFlatButton*>(QStringLiteral("Przerwij"))->click();
    });

    RunTransfer(ReadConfig);

    QCOMPARE(TransferRequest.operation, int(Aborted));
    QCOMPARE(Transmit->UserAbort(), 1u);
    QCOMPARE(int(TransferOk), 0);
    QCOMPARE(ImageRange(0x1000, 0x7400), QByteArray(0x7400, char(kImageFill)));
    QCOMPARE(ComHandle != nullptr, transport == QStringLiteral("pty"));
  }

  // "Przerwij" in the middle of a block write on the serial line: the frame is
  // finished at once to the count its header announced, with a check byte
  // that cannot match, so the exchange drops it however long it would keep an
  // unfinished frame, and the next transfer finds it listening.
  void abortMidBlockFinishesTheFrame_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pieces");  // data pieces in when "Przerwij" is pressed
    QTest::newRow("200 bytes, after the header") << 200 << 0;
    QTest::newRow("1024 bytes, after 5 pieces") << 1024 << 5;
  }
  void abortMidBlockFinishesTheFrame() {
    QFETCH(int, length);
    QFETCH(int, pieces);
    Connect(QStringLiteral("pty"));
    fake->Behave().frameResetMs = 60000;  // it keeps an unfinished frame for a minute
    for (int a = 0; a < ConfigImageSize; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 31 + 5);
    const QByteArray exchangeBefore = fake->Memory();
    bool pressed = false;
    connect(fake.get(), &FakeExchange::BytesArrived, this, [&pressed, pieces](int total) {
      if (!pressed && total >= 8 + 64 * pieces) {
        pressed = true;
        PressPrzerwij();
      }
    });

    QCOMPARE(RunTransfer(WriteBlock, 0x3C00, 0, length), 0);

    QCOMPARE(Transmit->UserAbort(), 1u);
    const int frameSize = 8 + length + 1;
    QTRY_VERIFY(fake->Received().size() >= frameSize);
    const QByteArray line = fake->Received();
    QCOMPARE(line.size(), frameSize);  // nothing beyond the announced count
    QCOMPARE(line.left(8), Wire::BlockWriteHeader(0x3C00, length + 1));
    // The data that went before the press, then filler.
    const QByteArray data = line.mid(8, length);
    qsizetype image = 0;
    while (image < length && data[image] == char(ConfigImage[0x3C00 + int(image)])) ++image;
    QVERIFY2(image < length, "the whole block went out");
    QVERIFY(image >= 64 * pieces);
    QCOMPARE(data.mid(image), QByteArray(length - image, '\0'));
    QVERIFY2(std::uint8_t(line.back()) != Wire::BlockWriteCheck(std::uint8_t(line[7]), data),
             "the check byte matches");
    QCOMPARE(int(fake->Frames().size()), 1);
    QVERIFY(fake->Frames()[0].kind == Kind::Bad);
    QVERIFY(fake->Memory() == exchangeBefore);

    // The exchange listens again at once: the next transfer is not taken
    // for the rest of the cut frame.
    ConfigImage.fill(kImageFill);
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QCOMPARE(ImageRange(0, 0x80), fake->Memory().left(0x80));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // --- Pacing ---------------------------------------------------------------

  // Writes go out at the pace the exchange needs: pieces 200 ms apart, and the
  // answer read 800 ms after the last one. A busy machine only delays what
  // goes out, so each piece is held against the earliest it may come, counted
  // from before the transfer: the header after the first step (20 ms), the
  // first piece 10 ms after it, each further piece 200 ms after the one before.
  void writePacing() {
    TransferEngine::SetIntervalDivisorForTest(1);
    Connect(QStringLiteral("pty"));
    const double start = fake->NowMs();

    QCOMPARE(RunTransfer(WriteBlock, 0x2000, 0, 130), 0);

    const double end = fake->NowMs();
    QCOMPARE(fake->Received().size(), 8 + 130 + 1);
    const double slack = 2;  // timers count whole milliseconds
    QVERIFY2(ByteArrivalMs(*fake, 8) - start >= 30 - slack, "the first piece after the header");
    QVERIFY2(ByteArrivalMs(*fake, 8 + 64) - start >= 230 - slack, "pieces 200 ms apart");
    QVERIFY2(ByteArrivalMs(*fake, 8 + 128) - start >= 430 - slack, "pieces 200 ms apart");
    QVERIFY2(end - start >= 1230 - slack, "the answer is read 800 ms after the last piece");
    QCOMPARE(fake->Memory().mid(0x2000, 130), ImageRange(0x2000, 130));
  }

  // --- The state machine on its own ------------------------------------------

  void engineWithoutWindow() {
    Connect(QStringLiteral("tcp"));
    TransferEngine engine;
    QSignalSpy finished(&engine, &TransferEngine::Finished);
    QSignalSpy range(&engine, &TransferEngine::GaugeRangeChanged);
    QSignalSpy gauge(&engine, &TransferEngine::GaugeChanged);
    CallCount = 0;
    TransferRequest = {ReadCalls, 0, 0, 0};

    engine.Start();
    QVERIFY(finished.wait(5000));
    engine.End();

    QCOMPARE(TransferResult, 0);
    const QString asked = UnitsAskedInOrder(fake->Frames(), 2048, 2064, 3, engine.ErrorCount());
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    // 256 bytes come in against a gauge of 16: it stops at its end.
    QCOMPARE(range.last().at(1).toInt(), 16);
    for (const QList<QVariant>& g : gauge) QVERIFY(g.at(0).toInt() <= 16);
    QCOMPARE(gauge.last().at(0).toInt(), 16);
  }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
