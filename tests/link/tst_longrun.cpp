// A long session against the stand-in exchange: 200 receives and sends in a
// row over TCP, a fault every fifth transfer. Every transfer must return,
// leave no window open and report each failure in exactly one error box; the
// transfers between the faults must go through untouched by them; and the
// program must not grow: neither in live objects nor in resident memory.

#include "blad.h"
#include "linkfixture.h"
#include "transfer.h"
#include "transmit.h"
#include "userprompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>

#include <unistd.h>

// Qt's table of hooks for debugging tools; slots 3 and 4 are called as each
// QObject is made and destroyed. It counts every object, also one nobody
// owns, which no walk of object trees would find.
extern Q_CORE_EXPORT quintptr qtHookData[];

#if defined(__SANITIZE_ADDRESS__)
#define VE40_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VE40_ASAN 1
#endif
#endif

using namespace LinkFixture;

namespace {

constexpr int kTransfers = 200;
constexpr int kWarmUp = 40;
constexpr int kFaultEvery = 5;
constexpr int kCallCount = 5;
// Resident memory may move with the allocator's whims; a leak of anything a
// transfer holds (buffers, a port, a socket) over 160 transfers would not.
constexpr qint64 kRssSlackBytes = 8 * 1024 * 1024;
constexpr qint64 kObjectSlack = 8;

constexpr int kHookAddQObject = 3;
constexpr int kHookRemoveQObject = 4;
using ObjectHook = void (*)(QObject*);

std::atomic<qint64> g_liveObjects{0};
quintptr g_chainedAdd = 0;
quintptr g_chainedRemove = 0;

void OnObjectAdded(QObject* o) {
  ++g_liveObjects;
  if (g_chainedAdd) reinterpret_cast<ObjectHook>(g_chainedAdd)(o);
}
void OnObjectRemoved(QObject* o) {
  --g_liveObjects;
  if (g_chainedRemove) reinterpret_cast<ObjectHook>(g_chainedRemove)(o);
}

qint64 ResidentBytes() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// What deleteLater and the exchange's dropped lines leave behind, gone.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

enum Fault {
  None,
  BadSum,
  NoW,
  NoReply,
  DropRead,
  AbortRead,
  NoOk,
  ShortAck,
  LateAck,
  DropWrite,
  AbortWrite
};

struct Planned {
  int op = 0;
  int offset = 0;
  int length = 0;
  Fault fault = None;
};

// Receives and sends in turn; every fifth transfer faulted, the faults of
// each direction taken in turn.
Planned Plan(int i) {
  Planned p;
  const bool faulted = i % kFaultEvery == kFaultEvery - 1;
  const int k = i / (2 * kFaultEvery);
  if (i % 2 == 0) {
    static const int kReadOps[] = {ReadCodesA, ReadDisplay, ReadCalls, ReadCodesB};
    p.op = kReadOps[(i / 2) % 4];
    p.length = p.op == ReadDisplay ? 1 : 0;
    static const Fault kReadFaults[] = {BadSum, NoW, AbortRead, DropRead, BadSum, NoReply};
    if (faulted) p.fault = kReadFaults[k % 6];
  } else {
    if (i % 50 == 25) {
      p.op = WriteProgram;
      p.offset = 0x05B0;
      p.length = 16;
    } else if ((i / 2) % 3 == 1) {
      p.op = WriteClock;
    } else {
      p.op = WriteBlock;
      p.offset = 0x0800 + (i * 16) % 0x400;
      p.length = 16 + (i * 7) % 190;
    }
    static const Fault kWriteFaults[] = {NoOk, AbortWrite, DropWrite, ShortAck, NoOk, LateAck};
    if (faulted) p.fault = kWriteFaults[k % 6];
  }
  return p;
}

void ReadRange(int op, int* first, int* count) {
  switch (op) {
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

QString ExpectedBox(const Planned& p) {
  switch (p.fault) {
    case BadSum: return QStringLiteral("Blad odczytu\n(blad CRC)");
    case NoW:
    case NoReply:
    case DropRead: return QStringLiteral("Blad odczytu\n(brak odpowiedzi 2)");
    case NoOk:
    case ShortAck:
    case LateAck:
    case DropWrite:
      return p.op == WriteClock ? QStringLiteral("Blad transmisji\n(brak odpowiedzi)")
                                : QStringLiteral("Brak potwierdzenia\n(po przeslaniu)");
    default: return QString();
  }
}

}  // namespace

class TestLongRun : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  void initTestCase() {
    g_chainedAdd = std::exchange(qtHookData[kHookAddQObject], reinterpret_cast<quintptr>(&OnObjectAdded));
    g_chainedRemove =
        std::exchange(qtHookData[kHookRemoveQObject], reinterpret_cast<quintptr>(&OnObjectRemoved));
    CreateLinkForms();
  }
  void cleanupTestCase() {
    DeleteLinkForms();
    qtHookData[kHookAddQObject] = g_chainedAdd;
    qtHookData[kHookRemoveQObject] = g_chainedRemove;
  }
  void init() { StartTest(fake); }
  void cleanup() { EndTest(fake); }

  void receivesAndSends() {
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    FirmwareVersion = 3;
    CallCount = kCallCount;

    qint64 objectsAfterWarmUp = 0, rssAfterWarmUp = 0;
    int faults = 0, boxes = 0, aborts = 0;
    QElapsedTimer total;
    total.start();
    // One guard for the whole run: objects made per transfer would count as growth.
    StandstillGuard standstill;

    for (int i = 0; i < kTransfers; ++i) {
      const Planned p = Plan(i);
      const QByteArray tag = QStringLiteral("transfer %1 (operation %2, fault %3)")
                                 .arg(i)
                                 .arg(p.op)
                                 .arg(int(p.fault))
                                 .toLatin1();
      const bool read = p.op != WriteBlock && p.op != WriteProgram && p.op != WriteClock;

      // Fresh data each time: a read finds a marker in its range, a send
      // carries bytes the exchange does not hold yet.
      int first = 0, count = 0;
      if (read) {
        ReadRange(p.op, &first, &count);
        std::fill_n(ConfigImage.begin() + first, count, static_cast<std::uint8_t>(i));
      } else {
        for (int a = p.offset; a < p.offset + p.length; ++a)
          ConfigImage[a] = static_cast<std::uint8_t>(a * 31 + i);
        for (std::size_t d = 0; d < ClockDigits.size(); ++d)
          ClockDigits[d] = static_cast<std::uint8_t>(d + static_cast<std::size_t>(i));
      }
      const QByteArray before = ImageRange(first, count);

      fake->ClearLog();
      FakeExchange::Behaviour& b = fake->Behave();
      b = FakeExchange::Behaviour();
      b.acksToo = true;
      b.faultFrom = 1;  // a read stores its first reply before the fault
      switch (p.fault) {
        case None: break;
        case BadSum: b.badSum = true; break;
        case NoW: b.noW = true; break;
        case NoReply: b.noReply = true; break;
        case DropRead: b.dropAfterFrames = 2; break;
        case AbortRead: b.noReply = true; break;
        case NoOk:
          b.noOk = {FakeExchange::Ack::Block, FakeExchange::Ack::ProgramMode, FakeExchange::Ack::Trigger,
                    FakeExchange::Ack::Byte};
          break;
        case ShortAck:
          b.faultFrom = 0;
          b.shortReply = true;
          break;
        case LateAck:
          b.faultFrom = 0;
          b.lateMs = 1000;
          break;
        case DropWrite: b.dropAfterFrames = 1; break;
        case AbortWrite: break;
      }

      QObject guard;
      if (p.fault == AbortRead) {
        connect(fake.get(), &FakeExchange::FrameReceived, &guard, [](int n) {
          if (n == 1) PressPrzerwij();
        });
      } else if (p.fault == AbortWrite) {
        // Pressed once the exchange has the whole frame: one cut short is
        // left half-taken there and spoils the next transfer, the fault
        // matrix's expected failure.
        connect(fake.get(), &FakeExchange::FrameReceived, &guard, [](int n) {
          if (n == 0) PressPrzerwij();
        });
      }
      standstill.Arm(fake.get());
      const qsizetype shownBefore = UserPrompt::ShownMessages().size();

      const int result = RunTransfer(p.op, p.offset, 0, p.length);
      standstill.Disarm();

      QVERIFY2(!standstill.Fired(), tag.constData());
      for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), tag.constData());
      QVERIFY2(QApplication::activeModalWidget() == nullptr, tag.constData());

      const QString box = ExpectedBox(p);
      const QList<UserPrompt::Shown>& shown = UserPrompt::ShownMessages();
      const bool aborted = p.fault == AbortRead || p.fault == AbortWrite;
      QVERIFY2(Transmit->UserAbort() == (aborted ? 1u : 0u), tag.constData());
      if (box.isEmpty()) {
        QVERIFY2(result == 0, tag.constData());
        QVERIFY2(shown.size() == shownBefore, tag.constData());
      } else {
        QVERIFY2(result != 0, tag.constData());
        QVERIFY2(shown.size() == shownBefore + 1, tag.constData());
        QVERIFY2(shown.last().text == box,
                 qPrintable(QString::fromLatin1(tag) + QLatin1Char(' ') + shown.last().text));
      }
      faults += p.fault != None ? 1 : 0;
      boxes += int(shown.size() - shownBefore);
      aborts += aborted ? 1 : 0;

      const bool complete = p.fault == None;
      if (read) {
        const QByteArray expected = complete ? fake->Memory().mid(first, count) : before;
        QVERIFY2(ImageRange(first, count) == expected, tag.constData());
        QVERIFY2(int(TransferOk) == (complete ? 1 : 0), tag.constData());
      } else if (complete && p.op == WriteClock) {
        QVERIFY2(fake->Clock() == ClockDigits, tag.constData());
      } else if (complete) {
        QVERIFY2(fake->Memory().mid(p.offset, p.length) == ImageRange(p.offset, p.length), tag.constData());
      }

      if (i == kWarmUp - 1) {
        Settle();
        objectsAfterWarmUp = g_liveObjects;
        rssAfterWarmUp = ResidentBytes();
      }
    }
    const qint64 elapsed = total.elapsed();

    Settle();
    const qint64 objects = g_liveObjects;
    const qint64 rss = ResidentBytes();
    qInfo(
        "%d transfers in %lld ms; %d faulted (%d aborted), %d error boxes; live objects %lld -> %lld; "
        "resident %lld -> %lld KiB",
        kTransfers, elapsed, faults, aborts, boxes, objectsAfterWarmUp, objects, rssAfterWarmUp / 1024,
        rss / 1024);
    QCOMPARE(faults, kTransfers / kFaultEvery);
    QCOMPARE(boxes, faults - aborts);
    QVERIFY2(objects <= objectsAfterWarmUp + kObjectSlack,
             qPrintable(QStringLiteral("%1 live objects after the warm-up, %2 at the end")
                            .arg(objectsAfterWarmUp)
                            .arg(objects)));
#ifndef VE40_ASAN
    // Under the address sanitizer freed memory is held back on purpose.
    QVERIFY(rssAfterWarmUp > 0);
    QVERIFY2(rss <= rssAfterWarmUp + kRssSlackBytes,
             qPrintable(QStringLiteral("resident %1 KiB after the warm-up, %2 KiB at the end")
                            .arg(rssAfterWarmUp / 1024)
                            .arg(rss / 1024)));
#endif
  }
};

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
