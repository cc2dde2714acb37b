// Every transfer operation against every fault the stand-in exchange can
// make, over TCP, and a representative part of it over a pseudo-terminal: how
// each ends (its result, its error box, whether it was aborted), that it ends
// by itself with no window left open, and that a read that did not run to its
// end leaves the image as it found it.

#include "blad.h"
#include "linkfixture.h"
#include "transfer.h"
#include "transmit.h"
#include "userprompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

#include <algorithm>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {

enum Fault { NoReply, NoW, BadSum, ShortReply, SplitReply, LateReply, NoOk, Drop, Abort };

// Where "Przerwij" is pressed.
enum AbortAt {
  AtFrame,        // once the exchange has taken frame `param` (0-based)
  AtFirstBytes,   // once the first bytes of the transfer are in: mid-block
  AtJudged,       // right after the reply numbered `param` was judged
  AtProgramming,  // during the programming wait
};

constexpr int kCallCount = 5;  // a call read of 21 units: six replies
// The frames of a read that fails: the first unit, then the failing one ten times.
constexpr int kTenFailed = -2;

const QString kBox501 = QStringLiteral("Blad odczytu\n(brak odpowiedzi 2)");
const QString kBox500 = QStringLiteral("Blad odczytu\n(blad CRC)");
const QString kBox400 = QStringLiteral("Brak potwierdzenia\n(po przeslaniu)");
const QString kBoxOther = QStringLiteral("Blad transmisji\n(brak odpowiedzi)");
// A programming frame unanswered after the exchange took the block.
const QString kBoxProgram = QString::fromUtf8("Brak potwierdzenia programowania\n(centrala przyjęła dane)");

struct Operation {
  const char* name;
  int op;
  int offset;
  int length;
};

// Small lengths where the operation takes one; a block write of more than
// three pieces, so there is a middle to abort in.
const Operation kBlock{"block write", WriteBlock, 0x0800, 200};
const Operation kProgram{"programming write", WriteProgram, 0x05B0, 16};
const Operation kClock{"clock write", WriteClock, 0, 0};
const Operation kReads[] = {
    {"configuration read", ReadConfig, 0, 0}, {"call read", ReadCalls, 0, 0},
    {"codes A read", ReadCodesA, 0, 0},       {"codes B read", ReadCodesB, 0, 0},
    {"display read", ReadDisplay, 0, 1},
};

bool IsRead(int op) { return op != WriteBlock && op != WriteProgram && op != WriteClock; }

// The image range a read fills and its first unit.
void ReadRange(int op, int* first, int* count) {
  switch (op) {
    case ReadConfig:
      *first = 0x1000;
      *count = 0x7400;
      break;
    case ReadCalls:
      *first = 0x8000;
      *count = (kCallCount + 16 + 3) / 4 * 64;
      break;
    case ReadCodesA:
      *first = 0x0700;
      *count = 0x400;
      break;
    case ReadCodesB:
      *first = 0x1B00;
      *count = 0x400;
      break;
    default:
      *first = 0;
      *count = 0x80;
      break;
  }
}

struct Timing {
  QString row;
  qint64 ms;
};
QList<Timing> g_timings;

}  // namespace

class TestFaultMatrix : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;

  static void Row(const Operation& o, const char* fault, bool pty, Fault f, int param, int result,
                  const QString& box, bool aborted, int frames) {
    for (const char* transport : {"tcp", "pty"}) {
      if (!pty && QLatin1String(transport) == QLatin1String("pty")) continue;
      QTest::newRow(
          qPrintable(QStringLiteral("%1 %2, %3")
                         .arg(QLatin1String(transport), QLatin1String(o.name), QLatin1String(fault))))
          << QString::fromLatin1(transport) << o.op << o.offset << o.length << int(f) << param << result
          << box << aborted << frames;
    }
  }

 private Q_SLOTS:
  void initTestCase() { CreateLinkForms(); }
  void cleanupTestCase() {
    DeleteLinkForms();
    std::sort(g_timings.begin(), g_timings.end(),
              [](const Timing& a, const Timing& b) { return a.ms > b.ms; });
    qint64 total = 0;
    for (const Timing& t : g_timings) total += t.ms;
    qInfo("%lld rows, %lld ms in the faulted transfers; by time taken:", qint64(g_timings.size()), total);
    for (const Timing& t : g_timings) qInfo("%6lld ms  %s", t.ms, qPrintable(t.row));
  }
  void init() { StartTest(fake); }
  void cleanup() { EndTest(fake); }

  void matrix_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("param");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("aborted");
    // frames the exchange takes; -1: not fixed; kTenFailed: see below
    QTest::addColumn<int>("frames");

    // Reads: the first reply is good and stored, the faults hit the replies
    // after it. A failing reply is asked for ten times in all, then the read
    // ends.
    for (const Operation& o : kReads) {
      const bool pty = o.op == ReadCodesA || o.op == ReadDisplay;
      Row(o, "no reply", pty, NoReply, 0, 501, kBox501, false, kTenFailed);
      Row(o, "no W", pty, NoW, 0, 501, kBox501, false, kTenFailed);
      Row(o, "wrong sum", pty, BadSum, 0, 500, kBox500, false, kTenFailed);
      Row(o, "short reply", pty, ShortReply, 0, 501, kBox501, false, kTenFailed);
      Row(o, "split replies", pty, SplitReply, 0, 0, QString(), false, -1);
      Row(o, "one late reply", pty, LateReply, 0, 0, QString(), false, -1);
      Row(o, "dropped connection", pty, Drop, 2, 501, kBox501, false, 2);
      Row(o, "Przerwij awaiting the first reply", pty, Abort, AtFrame * 100 + 0, 0, QString(), true, 1);
      Row(o, "Przerwij awaiting a later reply", o.op == ReadCodesA, Abort, AtFrame * 100 + 1, 0, QString(),
          true, 2);
      Row(o, "Przerwij after a failed reply", pty, Abort, AtJudged * 100 + 1, 501, kBox501, true, 2);
    }

    // Writes: the faults of a reply hit every "OK"; acknowledgements are never
    // repeated, so the first one missing ends the transfer. "OK" has no sum:
    // the wrong sum does not concern writes.
    for (const Operation* o : {&kBlock, &kProgram, &kClock}) {
      const bool pty = o != &kProgram;
      const int code = o == &kClock ? 201 : 400;
      const QString& box = o == &kClock ? kBoxOther : kBox400;
      Row(*o, "no reply", pty, NoReply, 0, code, box, false, 1);
      Row(*o, "no W", false, NoW, 0, code, box, false, 1);
      Row(*o, "short reply", pty, ShortReply, 0, code, box, false, 1);
      Row(*o, "split replies", pty, SplitReply, 0, 0, QString(), false, -1);
      Row(*o, "late replies", false, LateReply, 0, code, box, false, 1);
    }
    // A clock byte's "OK" is gathered over up to 20 reads of the line.
    Row(kClock, "split replies, 60 ms apart", true, SplitReply, 60, 0, QString(), false, -1);
    using A = FakeExchange::Ack;
    Row(kBlock, "no OK", true, NoOk, int(A::Block), 400, kBox400, false, 1);
    Row(kProgram, "no OK after the block", false, NoOk, int(A::Block), 400, kBox400, false, 1);
    Row(kProgram, "no OK after programming mode", true, NoOk, int(A::ProgramMode), 401, kBoxProgram, false,
        2);
    Row(kProgram, "no OK after the trigger", false, NoOk, int(A::Trigger), 402, kBoxProgram, false, 3);
    Row(kClock, "no OK", true, NoOk, int(A::Byte), 201, kBoxOther, false, 1);

    Row(kBlock, "dropped connection", true, Drop, 1, 400, kBox400, false, 1);
    Row(kProgram, "dropped connection at programming mode", false, Drop, 2, 401, kBoxProgram, false, 2);
    Row(kProgram, "dropped connection at the trigger", true, Drop, 3, 402, kBoxProgram, false, 3);
    Row(kClock, "dropped connection at the 5th byte", true, Drop, 5, 201, kBoxOther, false, 5);

    // Over the serial line the cut frame is finished, for the exchange to drop.
    Row(kBlock, "Przerwij mid-block", true, Abort, AtFirstBytes * 100, 0, QString(), true, -1);
    Row(kBlock, "Przerwij awaiting OK", false, Abort, AtFrame * 100 + 0, 0, QString(), true, 1);
    Row(kProgram, "Przerwij after the block", false, Abort, AtFrame * 100 + 0, 0, QString(), true, 1);
    Row(kProgram, "Przerwij after programming mode", false, Abort, AtFrame * 100 + 1, 0, QString(), true, 2);
    Row(kProgram, "Przerwij after the trigger", false, Abort, AtFrame * 100 + 2, 0, QString(), true, 3);
    Row(kProgram, "Przerwij in the programming wait", true, Abort, AtProgramming * 100, 0, QString(), true,
        3);
    Row(kClock, "Przerwij after the first byte", false, Abort, AtFrame * 100 + 0, 0, QString(), true, -1);
    Row(kClock, "Przerwij after the 7th byte", true, Abort, AtFrame * 100 + 6, 0, QString(), true, -1);
  }

  void matrix() {
    QFETCH(QString, transport);
    QFETCH(int, op);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(int, fault);
    QFETCH(int, param);
    QFETCH(int, result);
    QFETCH(QString, box);
    QFETCH(bool, aborted);
    QFETCH(int, frames);
    QVERIFY(UseTransport(*fake, transport));
    const bool tcp = transport == QStringLiteral("tcp");
    const bool read = IsRead(op);
    FirmwareVersion = 3;
    CallCount = kCallCount;

    // Reads start on a filled image; writes send a pattern the exchange
    // does not hold.
    if (read) {
      ConfigImage.fill(kImageFill);
    } else {
      for (int a = 0; a < ConfigImageSize; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 31 + 5);
      for (std::size_t i = 0; i < ClockDigits.size(); ++i)
        ClockDigits[i] = static_cast<std::uint8_t>(0x21 + i);
    }
    const QByteArray imageBefore = ImageRange(0, ConfigImageSize);
    const QByteArray exchangeBefore = fake->Memory();

    FakeExchange::Behaviour& b = fake->Behave();
    b.faultFrom = read ? 1 : 0;
    b.acksToo = true;
    switch (Fault(fault)) {
      case NoReply: b.noReply = true; break;
      case NoW: b.noW = true; break;
      case BadSum: b.badSum = true; break;
      case ShortReply: b.shortReply = true; break;
      case SplitReply:
        // Read replies in pieces further apart than a serial read waits
        // between bytes; "O" and "K" apart within it.
        b.splitPieces = read ? 3 : 2;
        b.splitPauseMs = param > 0 ? param : read ? 45 : 15;
        if (read) b.faultCount = 3;
        break;
      case LateReply:
        // One read reply later than the wait for it (it is asked for again);
        // every "OK" later than the longest wait for one.
        b.lateMs = read ? (tcp ? kTcpReplyWaitMs + 200 : 450) : 1000;
        if (read) b.faultCount = 1;
        break;
      case NoOk: b.noOk = {FakeExchange::Ack(param)}; break;
      case Drop: b.dropAfterFrames = param; break;
      case Abort:
        if (param / 100 == AtJudged) b.noReply = true;
        if (param / 100 == AtFrame && read) {
          // The reply to that request never comes: the press finds the read awaiting it.
          b.noReply = true;
          b.faultFrom = param % 100;
        }
        break;
    }

    // "Przerwij", pressed once at its point.
    QObject guard;
    bool pressed = false;
    auto press = [&pressed] {
      if (pressed) return;
      pressed = true;
      PressPrzerwij();
    };
    QTimer programmingPoll;
    if (fault == Abort) {
      const int at = param / 100, n = param % 100;
      switch (AbortAt(at)) {
        case AtFrame:
          connect(fake.get(), &FakeExchange::FrameReceived, &guard, [=](int i) {
            if (i == n) press();
          });
          break;
        case AtFirstBytes:
          connect(fake.get(), &FakeExchange::BytesArrived, &guard, [=](int) { press(); });
          break;
        case AtJudged: {
          auto judged = std::make_shared<int>(0);
          connect(Transmit->Engine(), &TransferEngine::StatusTextChanged, &guard, [=](const QString& text) {
            if (text.startsWith(QStringLiteral("Odebrano")) && (*judged)++ == n) press();
          });
          break;
        }
        case AtProgramming:
          connect(&programmingPoll, &QTimer::timeout, &guard, [=] {
            if (Transmit->Engine()->Step() >= 10) press();
          });
          programmingPoll.start(5);
          break;
      }
    }

    StandstillGuard standstill;
    standstill.Arm(fake.get());
    QElapsedTimer clock;
    clock.start();
    const int returned = RunTransfer(op, offset, 0, length);
    const qint64 ms = clock.elapsed();
    standstill.Disarm();
    programmingPoll.stop();
    g_timings.append({QString::fromLatin1(QTest::currentDataTag()), ms});

    // How it ended: by itself.
    QVERIFY2(!standstill.Fired(), "the transfer stood still");
    QCOMPARE(returned, result);
    QCOMPARE(TransferResult, result);
    QCOMPARE(Transmit->UserAbort(), aborted ? 1u : 0u);
    QCOMPARE(pressed, aborted);
    if (aborted) QCOMPARE(TransferRequest.operation, int(Aborted));
    const QList<UserPrompt::Shown>& shown = UserPrompt::ShownMessages();
    if (box.isEmpty()) {
      QVERIFY2(shown.isEmpty(), qPrintable(shown.isEmpty() ? QString() : shown[0].text));
    } else {
      QCOMPARE(shown.size(), 1);
      QCOMPARE(shown[0].caption, QStringLiteral(" "));
      QCOMPARE(shown[0].text, box);
    }

    // Nothing left open or waiting.
    QVERIFY(!Transmit->isVisible());
    QVERIFY(!Blad1->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(int(TransferBusy), 0);
    // A failure closes the serial port once the line has carried what went;
    // "Przerwij" leaves it open, since a close would drop what is still going.
    if (result != 0) QTRY_VERIFY(ComHandle == nullptr);
    if (aborted && result == 0) QCOMPARE(ComHandle != nullptr, !tcp);
    const bool frameCut = fault == Abort && AbortAt(param / 100) == AtFirstBytes;

    if (frames >= 0) QCOMPARE(int(fake->Frames().size()), frames);
    const bool complete = result == 0 && !aborted;
    if (read) {
      int first = 0, count = 0;
      ReadRange(op, &first, &count);
      QCOMPARE(int(TransferOk), complete ? 1 : 0);
      if (complete) {
        QCOMPARE(ImageRange(first, count), fake->Memory().mid(first, count));
        QCOMPARE(ImageRange(0, first), imageBefore.left(first));
        QCOMPARE(ImageRange(first + count, ConfigImageSize - first - count), imageBefore.mid(first + count));
      } else {
        // The first reply was stored before the fault: it is put back too.
        QVERIFY(ImageRange(0, ConfigImageSize) == imageBefore);
      }
      if (frames == kTenFailed) {
        // The failing unit asked for ten times, nothing after it; before it
        // only the first unit, whose reply was good. (On a busy machine that
        // reply may have come late and been asked for again, into the fault.)
        const QList<FakeExchange::Frame>& f = fake->Frames();
        const QList<QByteArray> once = RepeatsTakenOnce(f);
        const int firstUnit = first / Wire::UnitSize;
        QCOMPARE(once, ReadRequests(firstUnit, firstUnit + 4 * int(once.size()), 3));
        QCOMPARE(f.size(), once.size() + 9);
        for (qsizetype i = f.size() - 10; i < f.size(); ++i)
          QCOMPARE(f[i].bytes.toHex(), f.constLast().bytes.toHex());
      }
    } else if (op == WriteClock) {
      if (complete) QCOMPARE(fake->Clock(), ClockDigits);
      if (aborted) QVERIFY(FramesOf(*fake, Kind::ByteWrite) < ClockDigitCount);
    } else {
      if (complete) QCOMPARE(fake->Memory().mid(offset, length), ImageRange(offset, length));
      if (frameCut) {
        QVERIFY2(fake->Memory() == exchangeBefore, "an aborted block is not taken whole");
        QCOMPARE(FramesOf(*fake, Kind::BlockWrite), 0);
      }
      QCOMPARE(fake->ProgrammingCount(), op == WriteProgram && (complete || frames == 3) ? 1 : 0);
      if (fault == Abort && AbortAt(param / 100) == AtProgramming)
        QCOMPARE(Transmit->findChild<QLabel*>(QStringLiteral("Napis2"))->text(),
                 QStringLiteral("PROGRAMOWANIE"));
    }

    // The next transfer finds a clean line: nothing of this one's frames or
    // answers is left to spoil it. (A pseudo-terminal the exchange hung up
    // is gone for good.)
    if (fault == Drop && !tcp) return;
    fake->Behave() = FakeExchange::Behaviour();
    UserPrompt::ClearScript();
    ConfigImage.fill(kImageFill);
    const int next = RunTransfer(ReadDisplay, 0, 0, 1);
    QCOMPARE(UserPrompt::ShownMessages().size(), next == 0 ? 0 : 1);
    QCOMPARE(next, 0);
    QCOMPARE(ImageRange(0, 0x80), fake->Memory().left(0x80));
  }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
