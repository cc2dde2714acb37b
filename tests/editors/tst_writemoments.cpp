// A write stopped by "Przerwij", or ended by a frame the exchange did not
// answer, at each moment of its frames: as a single write (a reset that puts
// its bytes into the image first) and as an editor's chain of sends, over TCP
// and over a serial line at 4,800 baud. Whatever the moment, the image's
// range holds what the exchange's memory holds, the transfer tells what the
// exchange took, and the messages name only what it did not take.

#include "../link/linkfixture.h"

#include "editorcommon.h"
#include "transfer.h"

#include <QAbstractButton>
#include <QtTest>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {

enum Moment {
  BlockCut,          // "Przerwij" while the block is still going out
  BlockOkAwaited,    // "Przerwij" once the block is whole, its "OK" not read yet
  BlockOkRead,       // "Przerwij" just after its "OK" was read
  ProgramOkAwaited,  // the same for the programming-mode frame...
  ProgramOkRead,
  TriggerOkAwaited,  // ...and for the trigger
  TriggerOkRead,
  ProgramUnanswered,  // the programming-mode frame gets no "OK"
  TriggerUnanswered,  // the trigger gets no "OK"
};

const char* const kMomentNames[] = {
    "Przerwij in the block",
    "Przerwij awaiting the block's OK",
    "Przerwij just after the block's OK",
    "Przerwij awaiting programming mode's OK",
    "Przerwij just after programming mode's OK",
    "Przerwij awaiting the trigger's OK",
    "Przerwij just after the trigger's OK",
    "programming mode unanswered",
    "trigger unanswered",
};

bool Pressed(Moment m) { return m != ProgramUnanswered && m != TriggerUnanswered; }

// The individual codes: a programming write of three pieces.
constexpr int kProgramOffset = 0x2700;
constexpr int kProgramLength = 192;
// The display command: a plain write of two pieces.
constexpr int kPlainOffset = 0x0800;
constexpr int kPlainLength = 96;
// A chain's second area.
constexpr int kNextOffset = 0x25C0;
constexpr int kNextLength = 24;

const QString kProgramBox = QString::fromUtf8("Brak potwierdzenia programowania\n(centrala przyjęła dane)");

// Bytes unlike both the image's and the exchange's.
void Pattern(int offset, int length) {
  for (int a = offset; a < offset + length; ++a) ConfigImage[a] = static_cast<std::uint8_t>(0xA5 ^ (a * 3));
}

void ClickPrzerwij() { Transmit->findChild<QAbstractButton*>(QStringLiteral("Przerwij"))->click(); }

}  // namespace

class TestWriteMoments : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

  static void Rows(const char* way, int operation, std::initializer_list<Moment> moments) {
    for (const char* transport : {"tcp", "pty"}) {
      for (Moment m : moments) {
        const bool program = operation == WriteProgram;
        const bool stored = m != BlockCut;
        const bool triggered = m == TriggerOkAwaited || m == TriggerOkRead;
        const int result = m == ProgramUnanswered ? 401 : m == TriggerUnanswered ? 402 : 0;
        QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3, %4")
                                     .arg(QLatin1String(transport), QLatin1String(way),
                                          QLatin1String(program ? "programming write" : "write"),
                                          QLatin1String(kMomentNames[m]))))
            << QString::fromLatin1(transport) << QString::fromLatin1(way) << operation << int(m) << result
            << stored << triggered;
      }
    }
  }

 private Q_SLOTS:
  void initTestCase() { CreateLinkForms(); }
  void cleanupTestCase() { DeleteLinkForms(); }
  void init() { StartTest(fake); }
  void cleanup() { EndTest(fake); }

  void imageKeepsWhatTheExchangeTook_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("way");  // "single" (a reset) or "chain" (an editor's send)
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("moment");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("triggered");
    const auto all = {BlockCut,         BlockOkAwaited, BlockOkRead,       ProgramOkAwaited, ProgramOkRead,
                      TriggerOkAwaited, TriggerOkRead,  ProgramUnanswered, TriggerUnanswered};
    Rows("single", WriteProgram, all);
    Rows("single", WriteBlock, {BlockOkAwaited, BlockOkRead});
    Rows("chain", WriteProgram, all);
    Rows("chain", WriteBlock, {BlockOkAwaited, BlockOkRead});
  }
  void imageKeepsWhatTheExchangeTook() {
    QFETCH(QString, transport);
    QFETCH(QString, way);
    QFETCH(int, operation);
    QFETCH(int, moment);
    QFETCH(int, result);
    QFETCH(bool, stored);
    QFETCH(bool, triggered);
    const auto m = Moment(moment);
    const bool pty = transport == QStringLiteral("pty");
    const bool program = operation == WriteProgram;
    const int offset = program ? kProgramOffset : kPlainOffset;
    const int length = program ? kProgramLength : kPlainLength;
    QVERIFY(UseTransport(*fake, transport));
    FirmwareVersion = 3;
    // A serial line at its real speed takes the steps at their own pace; so
    // does a block to be cut while it goes out.
    if (pty) fake->Behave().pace = 4800;
    if (pty || m == BlockCut) TransferEngine::SetIntervalDivisorForTest(1);
    if (m == ProgramUnanswered) fake->Behave().noOk = {FakeExchange::Ack::ProgramMode};
    if (m == TriggerUnanswered) fake->Behave().noOk = {FakeExchange::Ack::Trigger};

    // The image as a read of the exchange leaves it.
    std::copy_n(fake->Memory().constData(), ConfigImageSize, reinterpret_cast<char*>(ConfigImage.data()));
    const QByteArray exchangeBefore = fake->Memory();
    const QByteArray held = ImageRange(offset, length);

    // The press, at its moment: once the block is partly out; once a frame
    // is whole at the exchange (its "OK" not read yet); or right as the
    // transfer has read an "OK", before its next step.
    QObject watch;
    bool pressed = false;
    if (m == BlockCut) {
      connect(fake.get(), &FakeExchange::BytesArrived, &watch, [&pressed](int total) {
        if (pressed || total < 8 + 10) return;
        pressed = true;
        ClickPrzerwij();
      });
    } else if (m == BlockOkAwaited || m == ProgramOkAwaited || m == TriggerOkAwaited) {
      const QByteArray frame = m == ProgramOkAwaited   ? Wire::ProgrammingModeFrame()
                               : m == TriggerOkAwaited ? Wire::ProgrammingTriggerFrame()
                                                       : QByteArray();
      connect(fake.get(), &FakeExchange::FrameReceived, &watch, [this, frame, offset, &pressed](int i) {
        const FakeExchange::Frame& f = fake->Frames()[i];
        if (pressed ||
            (frame.isEmpty() ? f.kind != Kind::BlockWrite || f.address != offset : f.bytes != frame))
          return;
        pressed = true;
        QCOMPARE(Transmit->Engine()->Step(), frame.isEmpty()                         ? 2
                                             : frame == Wire::ProgrammingModeFrame() ? 5
                                                                                     : 8);
        ClickPrzerwij();
      });
    } else if (Pressed(m)) {
      const int step = m == BlockOkRead ? 3 : m == ProgramOkRead ? 6 : 9;
      // Connected after the transfer's own handler: this runs once it has
      // taken the "OK" and moved on to the next step, which has not run yet.
      for (LinkTransport* t : Transmit->Engine()->findChildren<LinkTransport*>()) {
        connect(t, &LinkTransport::ReadFinished, &watch, [step, &pressed] {
          if (pressed || Transmit->Engine()->Step() != step) return;
          pressed = true;
          ClickPrzerwij();
        });
      }
    }
    bool programming = false;
    connect(Transmit->Engine(), &TransferEngine::PortTextChanged, &watch,
            [&programming](const QString& text) { programming |= text == QStringLiteral("PROGRAMOWANIE"); });

    const QList<AreaSend> areas = {{operation, offset, length, "pierwszy obszar"},
                                   {WriteBlock, kNextOffset, kNextLength, "drugi obszar"}};
    qsizetype sent = -1;
    int returned = -1;
    QByteArray prepared;
    if (way == QStringLiteral("single")) {
      returned = RunPreparedWrite(operation, offset, length, [&] {
        Pattern(offset, length);
        prepared = ImageRange(offset, length);
      });
    } else {
      // What the editor's user typed, and has not sent yet.
      Pattern(offset, length);
      Pattern(kNextOffset, kNextLength);
      prepared = ImageRange(offset, length);
      sent = SendAreas(nullptr, areas);
      returned = TransferResult;
    }
    if (pty) QTRY_VERIFY(fake->LineIdle());
    QCOMPARE(pressed, Pressed(m));

    // How the transfer ended and what it says the exchange took.
    const TransferEngine* engine = Transmit->Engine();
    QCOMPARE(returned, result);
    QCOMPARE(Transmit->UserAbort(), Pressed(m) ? 1u : 0u);
    QCOMPARE(engine->BlockStored(), stored);
    QCOMPARE(engine->ProgrammingTriggered(), triggered);
    QCOMPARE(fake->ProgrammingCount(), triggered || m == TriggerUnanswered ? 1 : 0);
    QVERIFY2(!programming, "Przerwij ends the wait for the programming");

    // The image's range holds what the exchange holds.
    const QByteArray exchange = fake->Memory().mid(offset, length);
    QCOMPARE(exchange, stored ? prepared : exchangeBefore.mid(offset, length));
    if (way == QStringLiteral("single")) QCOMPARE(ImageRange(offset, length), exchange);
    QCOMPARE(fake->Memory().mid(kNextOffset, kNextLength), exchangeBefore.mid(kNextOffset, kNextLength));
    if (program) QCOMPARE(ImageRange(118, 4), fake->Memory().mid(118, 4));

    // What the user is told: the box of a failure, and a chain's areas that
    // did not go. An area went once the exchange took it: a plain write its
    // block, a programming write its trigger. A programming write whose block
    // the exchange took without an answered trigger is named apart, as data
    // the exchange holds unconfirmed, never as one not sent.
    QStringList expected;
    if (result != 0) expected << kProgramBox;
    if (way == QStringLiteral("chain")) {
      const qsizetype went = stored && (!program || triggered) ? 1 : 0;
      QCOMPARE(sent, went);
      const bool unconfirmed = program && stored && !triggered;
      expected << NotSentText(areas, went, unconfirmed);
      if (unconfirmed)
        QVERIFY(expected.last().startsWith(QString::fromUtf8("Centrala przyjęła dane")) &&
                expected.last().indexOf(QStringLiteral("pierwszy")) <
                    expected.last().indexOf(QString::fromUtf8("nie przesłano")));
    }
    QStringList shown;
    for (const UserPrompt::Shown& s : UserPrompt::ShownMessages()) shown << s.text;
    QCOMPARE(shown, expected);

    // "Przerwij" after an "OK" was read leaves a settled line: the next
    // transfer need not wait for it.
    if (pty && Pressed(m)) QCOMPARE(SerialLineUnsettled(), !stored);
  }
};

QTEST_MAIN(TestWriteMoments)
#include "tst_writemoments.moc"
