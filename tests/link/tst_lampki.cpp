// The busy-lamp window and its poll against the fake exchange: grey lamps
// until the first good reply, the 48 name blocks, the slow tick after a bad
// reply, bounded waits while the exchange is silent, the poll's end with the
// window, a transfer never sharing the line with it, and no reply stored for
// a request it did not answer.

#include "l_ampki.h"
#include "lamppoll.h"
#include "linkfixture.h"
#include "transfer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTcpServer>

#include <algorithm>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {

QByteArray Request(int address) { return Wire::LampRequest(address); }

// Longer than one 16-byte block.
QString TrunkName(int line) { return QStringLiteral("Linia %1 nazwa dluga na dwa bloki").arg(line); }

// The fake's memory: names, lamps, all else the link fixture's pattern.
void FillFake(FakeExchange& fake) {
  for (int i = 0; i < 32; ++i) fake.SetSubscriberName(i, QStringLiteral("Abonent %1").arg(10 + i).toLatin1());
  for (int j = 1; j <= 8; ++j) fake.SetTrunkName(j, TrunkName(j).toLatin1());
  fake.Memory().replace(0x50, 16, QByteArray(16, '\0'));
  for (int i : {0, 5, 17, 31}) fake.SetSubscriberBusy(i, true);
  for (int j : {2, 8}) fake.SetTrunkBusy(j, true);
}

}  // namespace

class TestLampki : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;
  TLampki* lampki = nullptr;

  TLampShape* Led(const QString& name) const { return lampki->findChild<TLampShape*>(name); }

  // A lamp's name and description, as a screen reader reads them.
  static QPair<QString, QString> Spoken(QWidget* lamp) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(lamp);
    return {a->text(QAccessible::Name), a->text(QAccessible::Description)};
  }
  // What was announced: the object's name and the kind of change.
  static inline QList<QPair<QString, int>> s_events;
  static void Record(QAccessibleEvent* event) {
    if (auto* lamp = qobject_cast<TLampShape*>(event->object()))
      s_events.append({lamp->objectName(), int(event->type())});
  }
  QLabel* Label(const QString& name) const { return lampki->findChild<QLabel*>(name); }

 private Q_SLOTS:
  void initTestCase() {
    CreateLinkForms();
    lampki = new TLampki;
  }
  void cleanupTestCase() {
    delete lampki;
    DeleteLinkForms();
  }
  void init() { StartTest(fake); }
  void cleanup() {
    lampki->close();
    EndTest(fake);
  }

  void pureRules() {
    // Grey whatever the image holds until a good lamp reply has come.
    QCOMPARE(Lamps::LampColour(false, true), Lamps::Grey);
    QCOMPARE(Lamps::LampColour(true, true), Lamps::Red);
    QCOMPARE(Lamps::LampColour(true, false), Lamps::Grey);
    std::array<bool, Lamps::NameBlocks> blocks{};
    blocks[32] = true;
    QVERIFY(!Lamps::TrunkNameReceived(blocks, 1));
    blocks[33] = true;
    QVERIFY(Lamps::TrunkNameReceived(blocks, 1));
    QVERIFY(!Lamps::TrunkNameReceived(blocks, 2));
    QCOMPARE(Lamps::NameBlockAddress(0), 0x3D00);
    QCOMPARE(Lamps::NameBlockAddress(31), 0x3EF0);
    QCOMPARE(Lamps::NameBlockAddress(32), 0x3F00);
    QCOMPARE(Lamps::NameBlockAddress(47), 0x3FF0);
    // The lamp request: 'Z' 05 00 05.
    QCOMPARE(Request(0x50), QByteArray::fromHex("5a050005"));
  }

  // Lamps and names as the exchange has them, one full cycle of the 48 name
  // blocks, with the reply of block 33 (the second half of trunk line 1's
  // name) bad: that trunk name stays disabled and the poll slows down once.
  void pollAgainstFake_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("pty") << "pty";
  }
  void pollAgainstFake() {
    QFETCH(QString, transport);
    FillFake(*fake);
    // Replies alternate lamps (even) and names (odd): name block k is reply 2k + 1.
    fake->Behave().noW = true;
    fake->Behave().faultFrom = 2 * 33 + 1;
    fake->Behave().faultCount = 1;
    QVERIFY(UseTransport(*fake, transport));
    // Busy bits already in the image count for nothing before a good reply.
    ConfigImage[0x50] = 0xFF;
    ConfigImage[0x55] = 0xFF;

    lampki->show();
    LampPoller* poll = lampki->Poller();
    QVERIFY(poll->Running());
    QCOMPARE(Led(QStringLiteral("Led1"))->BrushColor(), Lamps::Grey);
    QCOMPARE(Led(QStringLiteral("LM1"))->BrushColor(), Lamps::Grey);

    QTRY_VERIFY_WITH_TIMEOUT(poll->BlocksReceived()[47], 20000);
    QTRY_VERIFY(poll->NameBlock() == 0);  // the cycle is through

    for (int i = 0; i < 32; ++i) {
      QCOMPARE(Label(QStringLiteral("Opis%1").arg(i))->text(), QStringLiteral("Abonent %1").arg(10 + i));
      QVERIFY(Label(QStringLiteral("Opis%1").arg(i))->isEnabled());
      const bool busy = i == 0 || i == 5 || i == 17 || i == 31;
      QCOMPARE(Led(QStringLiteral("Led%1").arg(i))->BrushColor(), busy ? Lamps::Red : Lamps::Grey);
    }
    QVERIFY(!Label(QStringLiteral("OpisL1"))->isEnabled());
    for (int j = 2; j <= 8; ++j) {
      QVERIFY(Label(QStringLiteral("OpisL%1").arg(j))->isEnabled());
      QCOMPARE(Label(QStringLiteral("OpisL%1").arg(j))->text(), TrunkName(j));
    }
    for (int j = 1; j <= 8; ++j)
      QCOMPARE(Led(QStringLiteral("LM%1").arg(j))->BrushColor(), j == 2 || j == 8 ? Lamps::Red : Lamps::Grey);
    QCOMPARE(ImageRange(0x3D00, 512), fake->Memory().mid(0x3D00, 512));
    // The bar stands at the replies so far, or one behind: a lamp reply is
    // counted before its name reply moves the bar.
    const int bar = lampki->findChild<QProgressBar*>(QStringLiteral("Pasek"))->value();
    QVERIFY(((poll->ReplyCount() - bar) & 15) <= 1);

    // Lamp and name requests alternate, the names in block order; each
    // request waits at least the tick, and the one after the bad reply the
    // slow tick.
    const QList<FakeExchange::Frame> reads = ReadFrames(*fake);
    QVERIFY(reads.size() >= 96);
    for (int k = 0; k < 48; ++k) {
      QCOMPARE(reads[2 * k].bytes, Request(0x50));
      QCOMPARE(reads[2 * k + 1].bytes, Request(Lamps::NameBlockAddress(k)));
    }
    for (int r = 1; r < 96; ++r) {
      const double gap = reads[r].atMs - reads[r - 1].atMs;
      const double least = r == 2 * 33 + 2 ? Lamps::SlowIntervalMs : Lamps::DirectIntervalMs;
      QVERIFY2(gap >= least - 5, qPrintable(QStringLiteral("request %1 after %2 ms").arg(r).arg(gap)));
    }
  }

  // A silent exchange: every wait is bounded, so the requests go on (slowly),
  // the window stays usable, and closing it ends the poll.
  void silentExchange_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("pty") << "pty";
  }
  void silentExchange() {
    QFETCH(QString, transport);
    fake->Behave().noReply = true;
    QVERIFY(UseTransport(*fake, transport));
    ConfigImage[0x50] = 0xFF;

    lampki->show();
    bool served = false;
    QTimer::singleShot(10, lampki, [&served] { served = true; });
    QTRY_VERIFY(served);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFrames(*fake).size() >= 3, 10000);
    QCOMPARE(Led(QStringLiteral("Led0"))->BrushColor(), Lamps::Grey);
    QCOMPARE(lampki->Poller()->IntervalMs(), Lamps::SlowIntervalMs);

    // Losing the focus is not closing: the poll goes on.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(lampki, &deactivate);
    const qsizetype before = ReadFrames(*fake).size();
    QTRY_VERIFY_WITH_TIMEOUT(ReadFrames(*fake).size() > before, 5000);

    lampki->findChild<QAbstractButton*>(QStringLiteral("FlatButton1"))->click();
    QTRY_VERIFY(!lampki->isVisible());
    QVERIFY(!lampki->Poller()->Running());
    QVERIFY(LampPoller::Current() == nullptr);
    const qsizetype after = ReadFrames(*fake).size();
    QTest::qWait(3 * Lamps::SlowIntervalMs);
    QCOMPARE(ReadFrames(*fake).size(), after);
    // The serial port stays open for the next transfer.
    if (transport == QStringLiteral("pty")) QVERIFY(ComHandle && ComHandle->isOpen());
  }

  // What a screen reader is told of each lamp: whose it is (the name the
  // window shows beside it) and whether it is lit, as the screen shows it;
  // a lamp that lights or goes out, or whose name changes, says so.
  void lampsSpoken() {
    FillFake(*fake);
    fake->SetSubscriberName(6, QByteArray(16, ' '));  // a blank name: the lamp's number stands for it
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    ConfigImage[0x50] = 0xFF;  // counts for nothing before the first lamp reply
    lampki->show();
    for (int i = 0; i < 32; ++i)
      QCOMPARE(Spoken(Led(QStringLiteral("Led%1").arg(i))).second, QStringLiteral("wolny"));
    LampPoller* poll = lampki->Poller();
    QTRY_VERIFY_WITH_TIMEOUT(poll->BlocksReceived()[47], 20000);

    for (int i = 0; i < 32; ++i) {
      const bool busy = i == 0 || i == 5 || i == 17 || i == 31;
      const QString name = i == 6 ? QStringLiteral("Abonent 07") : QStringLiteral("Abonent %1").arg(10 + i);
      QCOMPARE(Spoken(Led(QStringLiteral("Led%1").arg(i))),
               qMakePair(name, busy ? QStringLiteral("zajęty") : QStringLiteral("wolny")));
    }
    for (int j = 1; j <= 8; ++j)
      QCOMPARE(
          Spoken(Led(QStringLiteral("LM%1").arg(j))),
          qMakePair(TrunkName(j), j == 2 || j == 8 ? QStringLiteral("zajęta") : QStringLiteral("wolna")));
    QCOMPARE(QAccessible::queryAccessibleInterface(Led(QStringLiteral("Led0")))->role(),
             QAccessible::StaticText);

    // Changes, as the poll brings them.
    s_events.clear();
    QAccessible::installUpdateHandler(&TestLampki::Record);
    fake->SetSubscriberBusy(3, true);
    fake->SetSubscriberBusy(5, false);
    fake->SetTrunkBusy(4, true);
    fake->SetSubscriberName(9, "Sekretariat");
    QTRY_VERIFY_WITH_TIMEOUT(Led(QStringLiteral("Led3"))->BrushColor() == Lamps::Red &&
                                 Label(QStringLiteral("Opis9"))->text() == QStringLiteral("Sekretariat"),
                             20000);
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(Spoken(Led(QStringLiteral("Led3"))).second, QStringLiteral("zajęty"));
    QCOMPARE(Spoken(Led(QStringLiteral("Led5"))).second, QStringLiteral("wolny"));
    QCOMPARE(Spoken(Led(QStringLiteral("LM4"))).second, QStringLiteral("zajęta"));
    QCOMPARE(Spoken(Led(QStringLiteral("Led9"))).first, QStringLiteral("Sekretariat"));
    // Each change is told once, and nothing of the lamps that stayed as they
    // were. Only a platform whose accessibility is on (a screen reader's
    // bus on a display) passes announcements on; offscreen none are made.
    if (!QAccessible::isActive()) return;
    QList<QPair<QString, int>> told = s_events;
    std::sort(told.begin(), told.end());
    const QList<QPair<QString, int>> expected = {
        {QStringLiteral("LM4"), int(QAccessible::DescriptionChanged)},
        {QStringLiteral("Led3"), int(QAccessible::DescriptionChanged)},
        {QStringLiteral("Led5"), int(QAccessible::DescriptionChanged)},
        {QStringLiteral("Led9"), int(QAccessible::NameChanged)}};
    QCOMPARE(told, expected);
  }

  // Through a modem the ticks are 300 ms apart.
  void modemInterval() {
    FillFake(*fake);
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    ModemOn = 1;
    lampki->show();
    QTRY_VERIFY(lampki->Poller()->ReplyCount() >= 3);
    QCOMPARE(lampki->Poller()->IntervalMs(), Lamps::ModemIntervalMs);
    const QList<FakeExchange::Frame> reads = ReadFrames(*fake);
    for (qsizetype r = 1; r < reads.size(); ++r)
      QVERIFY(reads[r].atMs - reads[r - 1].atMs >= Lamps::ModemIntervalMs - 5);
  }

  // No port at all: nothing is opened, the poll hears nothing, the lamps stay grey.
  void noPort() {
    TcpMode = 0;
    SetSerialPorts({});
    PortIndex = -1;
    lampki->show();
    QTest::qWait(200);
    QVERIFY(ComHandle == nullptr);
    QVERIFY(lampki->Poller()->Running());
    QVERIFY(!lampki->Poller()->LampData());
  }

  void noTcpConnection() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();  // nobody listens there now
    SetTcpPortForTest(port);
    TcpMode = 1;
    TcpAddress = QStringLiteral("127.0.0.1");

    lampki->show();
    QTRY_VERIFY(!lampki->Poller()->Running());
    bool told = false;
    for (const UserPrompt::Shown& s : UserPrompt::ShownMessages())
      told = told || s.text == QStringLiteral("Brak polaczenia z serwerem");
    QVERIFY(told);
  }

  // Replies the poll did not ask for, or not with the request they seem to
  // answer, are on the line: the end of a block write cut by "Przerwij" (the
  // requests would queue behind it and be answered in a burst), late answers
  // of an aborted read ('Z' replies look just like the poll's), or the
  // poll's own replies coming late. Whatever the poll stores is what the
  // exchange holds there, and the window shows the exchange's names.
  void storesOnlyItsOwnReplies_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("before");  // "cut write", "aborted read" or nothing
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("pace");          // baud of the line; 0 = none
    QTest::addColumn<int>("frameResetMs");  // how long the exchange keeps a cut frame
    QTest::addColumn<int>("lateMs");        // replies this late...
    QTest::addColumn<int>("lateFrom");      // ...from this one (counted from the window's opening)...
    QTest::addColumn<int>("lateCount");     // ...this many (-1: every one)
    QTest::newRow("cut write at 4800 baud") << "pty"
                                            << "cut write" << 3 << 4800 << 60000 << 0 << 0 << 0;
    QTest::newRow("aborted read's late replies") << "pty"
                                                 << "aborted read" << 0 << 0 << 0 << 150 << 0 << -1;
    // A lamp reply (even numbers) late enough to come while a name is awaited.
    QTest::newRow("pty, a reply 650 ms late") << "pty"
                                              << "" << 3 << 0 << 0 << 650 << 4 << 1;
    QTest::newRow("tcp, a reply 900 ms late") << "tcp"
                                              << "" << 3 << 0 << 0 << 900 << 4 << 1;
  }
  void storesOnlyItsOwnReplies() {
    QFETCH(QString, transport);
    QFETCH(QString, before);
    QFETCH(int, firmware);
    QFETCH(int, pace);
    QFETCH(int, frameResetMs);
    QFETCH(int, lateMs);
    QFETCH(int, lateFrom);
    QFETCH(int, lateCount);
    FirmwareVersion = firmware;
    FillFake(*fake);
    FakeExchange::Behaviour& b = fake->Behave();
    b.pace = pace;
    b.frameResetMs = frameResetMs;
    QVERIFY(UseTransport(*fake, transport));
    ConfigImage.fill(kImageFill);

    if (before == QStringLiteral("cut write")) {
      // "Przerwij" once the first piece is out: about 9 s of filler follow it.
      bool pressed = false;
      connect(fake.get(), &FakeExchange::BytesArrived, this, [&pressed](int total) {
        if (!pressed && total >= 8 + 64) {
          pressed = true;
          PressPrzerwij();
        }
      });
      QCOMPARE(RunTransfer(WriteBlock, 0x4000, 0, 4096), 0);
      disconnect(fake.get(), &FakeExchange::BytesArrived, this, nullptr);
      QCOMPARE(Transmit->UserAbort(), 1u);
    } else if (before == QStringLiteral("aborted read")) {
      b.lateMs = lateMs;
      connect(fake.get(), &FakeExchange::FrameReceived, this, [](int i) {
        if (i == 20) PressPrzerwij();
      });
      RunTransfer(ReadConfig);
      disconnect(fake.get(), &FakeExchange::FrameReceived, this, nullptr);
      QCOMPARE(Transmit->UserAbort(), 1u);
      b.lateMs = 0;
    } else {
      b.lateMs = lateMs;
      b.faultFrom = lateFrom;
      b.faultCount = lateCount;
    }
    fake->ClearLog();  // the late faults count from the window's first request

    lampki->show();
    LampPoller* poll = lampki->Poller();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(poll->BlocksReceived().begin(), poll->BlocksReceived().end(),
                                         [](bool received) { return received; }),
                             60000);
    QTRY_VERIFY(poll->LampData());
    lampki->close();

    if (before == QStringLiteral("cut write")) {
      // Nothing was asked while the end of the cut frame was on the line, and
      // not until the line had been quiet a while after it.
      const QList<FakeExchange::Frame>& frames = fake->Frames();
      QVERIFY(frames.size() > 1);
      QVERIFY(frames[0].kind == Kind::Bad);
      QVERIFY2(
          frames[1].atMs - frames[0].atMs >= 500,
          qPrintable(QStringLiteral("asked %1 ms after the cut frame").arg(frames[1].atMs - frames[0].atMs)));
    }

    QCOMPARE(ImageRange(0x50, 16), fake->Memory().mid(0x50, 16));
    QCOMPARE(ImageRange(0x3D00, 768), fake->Memory().mid(0x3D00, 768));
    QCOMPARE(ImageRange(0x60, 0x3D00 - 0x60), QByteArray(0x3D00 - 0x60, char(kImageFill)));
    for (int i = 0; i < 32; ++i)
      QCOMPARE(Label(QStringLiteral("Opis%1").arg(i))->text(), QStringLiteral("Abonent %1").arg(10 + i));
    for (int j = 1; j <= 8; ++j) QCOMPARE(Label(QStringLiteral("OpisL%1").arg(j))->text(), TrunkName(j));
    for (int i = 0; i < 32; ++i) {
      const bool busy = i == 0 || i == 5 || i == 17 || i == 31;
      QCOMPARE(Led(QStringLiteral("Led%1").arg(i))->BrushColor(), busy ? Lamps::Red : Lamps::Grey);
    }
  }

  // The reply of the request before comes just ahead of the current one's
  // (an answer later than the poll waited for it, and than the quiet after
  // it): whether the two come in one piece (TCP, a quick line) or one after
  // the other (4,800 baud), neither is stored at the other's address.
  void replyOfTheRequestBefore_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("pace");
    QTest::newRow("tcp") << "tcp" << 0;
    QTest::newRow("pty") << "pty" << 0;
    QTest::newRow("pty at 4800 baud") << "pty" << 4800;
  }
  void replyOfTheRequestBefore() {
    QFETCH(QString, transport);
    QFETCH(int, pace);
    FillFake(*fake);
    FakeExchange::Behaviour& b = fake->Behave();
    b.pace = pace;
    // The third lamp reply (replies alternate lamps and names) comes with
    // the name reply after it.
    b.holdToNext = true;
    b.faultFrom = 4;
    b.faultCount = 1;
    QVERIFY(UseTransport(*fake, transport));
    ConfigImage.fill(kImageFill);

    lampki->show();
    LampPoller* poll = lampki->Poller();
    // The held reply goes with the sixth request (the name block 2); a few
    // more replies after it.
    QTRY_VERIFY_WITH_TIMEOUT(ReadFrames(*fake).size() >= 12, 20000);
    lampki->close();

    QVERIFY(poll->LampData());
    QCOMPARE(ImageRange(0x50, 16), fake->Memory().mid(0x50, 16));
    for (int k = 0; k < Lamps::NameBlocks; ++k) {
      const int a = Lamps::NameBlockAddress(k);
      const bool received = poll->BlocksReceived()[std::size_t(k)];
      QCOMPARE(ImageRange(a, 16), received ? fake->Memory().mid(a, 16) : QByteArray(16, char(kImageFill)));
    }
    QCOMPARE(ImageRange(0x60, 0x3D00 - 0x60), QByteArray(0x3D00 - 0x60, char(kImageFill)));
    // The reply was seen to be out of step, not just missed.
    QVERIFY(lampki->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                ->toPlainText()
                .contains(QStringLiteral("Odpowiedz nie do pytania")));
  }

  // While the poll waits for the line a transfer left unsettled (the end of
  // a cut frame still going out), the window says so with the seconds left,
  // and stops saying it once the lamps are live.
  void lineWaitShown() {
    FillFake(*fake);
    fake->Behave().pace = 4800;
    fake->Behave().frameResetMs = 60000;
    QVERIFY(UseTransport(*fake, QStringLiteral("pty")));
    TransferEngine::SetIntervalDivisorForTest(1);
    bool pressed = false;
    connect(fake.get(), &FakeExchange::BytesArrived, this, [&pressed](int total) {
      if (!pressed && total >= 8 + 10) {
        pressed = true;
        PressPrzerwij();
      }
    });
    RunTransfer(WriteBlock, 0x4000, 0, 1024);  // about 2 s of filler follow the press
    disconnect(fake.get(), &FakeExchange::BytesArrived, this, nullptr);
    QCOMPARE(Transmit->UserAbort(), 1u);

    QLabel* wait = Label(QStringLiteral("Napis1"));
    QList<int> seconds;
    bool hidden = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
      const QString text = wait->text();
      static const QString prefix = QStringLiteral("Czekam na wolna linie: ");
      if (!text.startsWith(prefix)) return;
      hidden |= !wait->isVisible();
      const int s = text.mid(prefix.size()).chopped(2).toInt();
      if (seconds.isEmpty() || seconds.constLast() != s) seconds.append(s);
    });
    look.start(20);
    lampki->show();
    LampPoller* poll = lampki->Poller();
    QTRY_VERIFY_WITH_TIMEOUT(poll->LampData(), 30000);
    look.stop();

    QVERIFY2(seconds.size() >= 2, "the seconds left are shown and counted down");
    QVERIFY(std::is_sorted(seconds.rbegin(), seconds.rend()));
    QCOMPARE(seconds.constLast(), 1);
    QVERIFY(!hidden);
    QCOMPARE(wait->text(), QString());
  }

  // The bar is the poll's heartbeat: it moves once a lamp-and-name pair,
  // not on every reply (which would repaint it on every tick).
  void barMovesOncePerPair() {
    FillFake(*fake);
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    lampki->show();
    LampPoller* poll = lampki->Poller();
    QTRY_VERIFY(poll->ReplyCount() >= 2);
    auto* bar = lampki->findChild<QProgressBar*>(QStringLiteral("Pasek"));
    int moves = 0;
    bool inStep = true;
    const int from = poll->ReplyCount();
    QObject watch;
    connect(bar, &QProgressBar::valueChanged, &watch, [&](int value) {
      ++moves;
      inStep = inStep && value == (poll->ReplyCount() & 15);
    });
    QTRY_VERIFY_WITH_TIMEOUT(poll->ReplyCount() >= from + 40, 20000);
    lampki->close();
    const int pairs = (poll->ReplyCount() - from) / 2;
    QVERIFY2(moves >= pairs - 1 && moves <= pairs + 1,
             qPrintable(QStringLiteral("%1 moves for %2 pairs of replies").arg(moves).arg(pairs)));
    QVERIFY(inStep);
  }

  // A transfer started while the poll runs has the line to itself: no lamp
  // request goes out between its first and last frame, and what it reads is
  // the exchange's memory, not a lamp reply. The poll resumes afterwards.
  void transferPausesPoll_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("firmware");
    QTest::newRow("tcp") << "tcp" << 3;
    QTest::newRow("pty, 'Z' reads") << "pty" << 0;
  }
  void transferPausesPoll() {
    QFETCH(QString, transport);
    QFETCH(int, firmware);
    FirmwareVersion = firmware;
    FillFake(*fake);
    QVERIFY(UseTransport(*fake, transport));
    lampki->show();
    QTRY_VERIFY(lampki->Poller()->ReplyCount() >= 4);

    // At the transfer's own pace and a real line's speed, which leave the
    // poll room to speak.
    TransferEngine::SetIntervalDivisorForTest(1);
    fake->Behave().pace = 4800;
    int result = -1;
    QTimer::singleShot(7, lampki, [&result] { result = RunTransfer(ReadDisplay, 0, 0, 1); });
    QTRY_VERIFY_WITH_TIMEOUT(result != -1, 60000);
    QCOMPARE(result, 0);
    QCOMPARE(ImageRange(0, 0x80), fake->Memory().mid(0, 0x80));

    // The transfer's requests (units 0..7) form one run from its first unit to
    // its last, with no lamp request in it: one request a reply, and one
    // more for each reply that failed (on a busy machine a reply may come
    // late). The lamp request for 0x50 is the transfer's own for that unit
    // in 'Z' reads, so it is only told by the count.
    const QList<FakeExchange::Frame> reads = ReadFrames(*fake);
    const QByteArray lastUnit = ReadRequests(0, 8, firmware).constLast();
    qsizetype first = 0;
    while (first < reads.size() && reads[first].address != 0) ++first;
    qsizetype last = reads.size() - 1;
    while (last > first && reads[last].bytes != lastUnit) --last;
    QVERIFY(last > first);
    const QString asked = UnitsAskedInOrder(reads.mid(first, last - first + 1), 0, 8, firmware,
                                            Transmit->Engine()->ErrorCount());
    QVERIFY2(asked.isEmpty(), qPrintable(asked));

    QVERIFY(lampki->Poller()->Running());
    const int replies = lampki->Poller()->ReplyCount();
    QTRY_VERIFY_WITH_TIMEOUT(lampki->Poller()->ReplyCount() > replies + 2, 30000);
  }
};

QTEST_MAIN(TestLampki)
#include "tst_lampki.moc"
