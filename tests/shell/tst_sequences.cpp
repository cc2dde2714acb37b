// The main window's transfer sequences and code reads against the fake
// exchange over TCP: which blocks go out, in which order, with which bytes,
// and where a sequence stops.

#include "../link/linkfixture.h"

#include "accesscodes.h"
#include "configimage.h"
#include "czas.h"
#include "dode50v.h"
#include "files.h"
#include "ktory_l.h"
#include "lcr.h"
#include "nowy_kod.h"
#include "resets.h"
#include "zmianakodu.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

using LinkFixture::FramesOf;
using Kind = FakeExchange::Frame::Kind;

namespace {

// Calls `action` on the first modal dialog named `name` that shows up.
void WhenShown(const QString& name, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == name && modal->isVisible()) {
      timer->deleteLater();
      timer->stop();
      action(modal);
    }
  });
  timer->start();
}

// The block writes the exchange received: address and data length.
QList<QPair<int, int>> BlockWrites(const FakeExchange& fake) {
  QList<QPair<int, int>> writes;
  for (const FakeExchange::Frame& f : fake.Frames()) {
    // the programming frames at 118 belong to the block before them
    if (f.kind == Kind::BlockWrite && f.address != Area::ProgrammingTrigger)
      writes.append({f.address, static_cast<int>(f.bytes.size()) - 9});
  }
  return writes;
}

QByteArray Memory(const FakeExchange& fake, int address, int count) {
  return fake.Memory().mid(address, count);
}

}  // namespace

class TestSequences : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;
  std::unique_ptr<DODE50V> w;

  // Calls held as if loaded from a file: header and records of a pattern the
  // exchange's memory does not have, their count and their status.
  void HoldCalls(int count) {
    for (int i = 0; i < 16 * (count + 1); ++i)
      ConfigImage[Area::CallBufferHeader + i] = static_cast<std::uint8_t>(0xA0 ^ i);
    CallCount = count;
    w->SetNapisek(QStringLiteral("Ilosc rozmów : %1   rozmowy.r40").arg(count, 4, 10, QLatin1Char('0')));
  }

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }

  void init() {
    LinkFixture::StartTest(fake);
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
    new TKod(w.get());
    new TKtoryL(w.get());
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 4;
  }
  void cleanup() {
    w.reset();
    LinkFixture::EndTest(fake);
  }

  void fullSend() {
    UserPrompt::QueueButton(QMessageBox::Ok);
    ConfigImage[Area::LcrTable + 5] = 0x12;  // the table changed since its checksum
    w->OnFullConfig();
    const QList<QPair<int, int>> expected = {{0x0800, 96}, {0x1B60, 256},  {0x3C00, 1024}, {0x2000, 1024},
                                             {0x25C0, 24}, {0x05B0, 16},   {0x1000, 4080}, {0x2400, 480},
                                             {0x25A0, 16}, {0x25F0, 3605}, {0x6000, 8146}, {0x5200, 256}};
    QCOMPARE(BlockWrites(*fake), expected);
    QCOMPARE(FramesOf(*fake, Kind::ByteWrite), 13);  // the clock between them
    QCOMPARE(fake->ProgrammingCount(), 5);
    QVERIFY(LcrCrcMatches());
    QCOMPARE(Memory(*fake, 0x6000, 8146), LinkFixture::ImageRange(0x6000, 8146));
  }

  // The clock dialog, created at start-up, keeps the digits current, so the
  // full send sets the exchange's clock to the computer's time.
  void fullSendSetsTheClock() {
    new TData(w.get());
    UserPrompt::QueueButton(QMessageBox::Ok);
    const QDateTime before = QDateTime::currentDateTime();
    w->OnFullConfig();
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(FramesOf(*fake, Kind::ByteWrite), 13);
    bool matches = false;
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
      matches = matches || fake->Clock() == ClockDigitsFor(t);
    QVERIFY2(matches, "the exchange's clock is not the computer's time");
  }

  void fullSendStopsAtTheFirstFailure() {
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    UserPrompt::QueueButton(QMessageBox::Ok);
    w->OnFullConfig();
    QCOMPARE(BlockWrites(*fake).size(), 1);
    QVERIFY(LinkFixture::BoxShown(QStringLiteral("Brak potwierdzenia\n(po przeslaniu)")));
  }

  // The program closed right after "Przerwij" cut a block on a serial line
  // at 4,800 baud, whose port drops on its close what the line has not
  // carried: the window waits, saying so, until the end of the cut frame is
  // through, and only then lets the port go.
  void closingRightAfterACutBlock() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("pty")));
    TransferEngine::SetIntervalDivisorForTest(1);
    FirmwareVersion = 3;
    FakeExchange::Behaviour& b = fake->Behave();
    b.pace = 4800;
    b.frameResetMs = 60000;
    b.closeFlushes = true;
    bool pressed = false;
    connect(fake.get(), &FakeExchange::BytesArrived, w.get(), [&pressed](int total) {
      if (pressed || total < 8 + 10) return;
      pressed = true;
      LinkFixture::PressPrzerwij();
    });
    UserPrompt::QueueButton(QMessageBox::Ok);
    w->OnFullConfig();
    QVERIFY(Transmit->UserAbort());
    QVERIFY2(!fake->LineIdle(), "the end of the cut block is still going out");

    QString shown;
    QTimer look;
    connect(&look, &QTimer::timeout, &look, [&shown] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->objectName() == QStringLiteral("LineDrain"))
        shown = static_cast<QProgressDialog*>(modal)->labelText();
    });
    look.start(10);
    w->close();
    look.stop();

    QVERIFY(ComHandle == nullptr);
    QTRY_COMPARE(fake->PortCloses().size(), 1);
    QCOMPARE(fake->PortCloses()[0].onTheWay, 0);
    QCOMPARE(fake->FlushedBytes(), 0);
    QVERIFY(fake->LineIdle());
    QVERIFY2(shown.startsWith(QStringLiteral("Koncze wysylanie do centrali: ")), qPrintable(shown));
    // The cut block went whole, with a check byte that cannot match.
    QCOMPARE(FramesOf(*fake, Kind::Bad), 1);
    QCOMPARE(FramesOf(*fake, Kind::BlockWrite), 0);
  }

  void cancelledConfirmationSendsNothing() {
    w->OnFullConfig();  // Cancel is the default
    w->ZerujBuf();
    w->Zerowaniecentrali1Click();
    QVERIFY(fake->Frames().isEmpty());
    QCOMPARE(UserPrompt::ShownMessages().size(), 3);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QStringLiteral("..UWAGA.."));
  }

  void levelSixSendsNothing() {
    AccessLevel = 6;
    UserPrompt::QueueButton(QMessageBox::Ok);
    w->OnFullConfig();
    QCOMPARE(TransferResult, 19);
    QVERIFY(fake->Frames().isEmpty());
  }

  void receiveCalls() {
    fake->Memory()[0x5FF0] = static_cast<char>(7000 & 0xFF);
    fake->Memory()[0x5FF1] = static_cast<char>(7000 >> 8);
    fake->Memory()[0x5FCF] = 0x31;
    w->zcentraliR();
    QCOMPARE(CallCount, 6000);
    QCOMPARE(w->NapisekText(), QStringLiteral("Ilosc rozmów : 6000    ( Dane z centrali )"));
    int callUnits = 0;
    for (const FakeExchange::Frame& f : fake->Frames())
      if (f.kind == Kind::Read && f.address >= 0x8000) callUnits += 4;
    // the configuration read covers 0x8000..0x83FF too (64 units)
    QCOMPARE(callUnits, 64 + 6016);
    QCOMPARE(LinkFixture::ImageRange(0x8000 + 16 * 6015, 16), Memory(*fake, 0x8000 + 16 * 6015, 16));
    const UserPrompt::Shown& version = UserPrompt::ShownMessages().constLast();
    QCOMPARE(version.caption, QStringLiteral("Uwaga"));
    QVERIFY(version.text.contains(QStringLiteral("Wersja programu centrali 3.01")));
    QVERIFY(version.text.endsWith(QStringLiteral("W programie ustawiona wersja od  3.0")));
  }

  // Whatever goes wrong in a call receive, the image stays as it was: the
  // calls held before (also the first records, which the configuration read
  // covers), their count bytes, and the configuration that prices them; with
  // the count and the status that tell of them.
  void failedReceiveKeepsTheCalls_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("fromFile");        // the calls were loaded from a "*.r40"
    QTest::addColumn<bool>("configReceived");  // the configuration read completed
    QTest::newRow("no exchange answers") << "no reply" << false << false;
    QTest::newRow("no server") << "no server" << false << false;
    QTest::newRow("configuration read aborted") << "abort config" << false << false;
    QTest::newRow("call read fails") << "calls fail" << false << true;
    QTest::newRow("call read aborted") << "abort calls" << false << true;
    QTest::newRow("calls from a file, call read fails") << "calls fail" << true << true;
    QTest::newRow("calls from a file, call read aborted") << "abort calls" << true << true;
  }
  void failedReceiveKeepsTheCalls() {
    QFETCH(QString, fault);
    QFETCH(bool, fromFile);
    QFETCH(bool, configReceived);
    QTemporaryDir dir;
    if (fromFile) {
      // 37 calls and a configuration of their own, saved and loaded back.
      for (int a = 0; a < ConfigImageSize; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 11 + 3);
      ConfigImage[Area::CallBufferControl] = 37;
      ConfigImage[Area::CallBufferControl + 1] = 0;
      CallCount = 37;
      const QString path = dir.filePath(QStringLiteral("base.r40"));
      QString error;
      QVERIFY2(SaveImageFile(path, CallFileLength(), &error), qPrintable(error));
      ConfigImage.fill(0x55);
      CallCount = 0;
      QVERIFY(w->LoadCallFile(path));
      QCOMPARE(CallCount, 37);
    } else {
      HoldCalls(50);
    }
    const int count = CallCount;
    const QByteArray image = LinkFixture::ImageRange(0, ConfigImageSize);
    const QString status = w->NapisekText();
    fake->Memory()[0x5FF0] = 100;  // the exchange has calls of its own
    fake->Memory()[0x5FCF] = 0x31;
    // The faults of the call read hit it from its fourth request on.
    QObject faults;
    qsizetype callsFrom = -1;  // the exchange's frames when the call read began
    connect(Transmit->Engine(), &TransferEngine::CaptionChanged, &faults, [&](const QString& caption) {
      if (caption == QStringLiteral("Odbieram rozmowy...")) callsFrom = fake->Frames().size();
    });
    if (fault == QStringLiteral("no reply")) {
      fake->Behave().noReply = true;
    } else if (fault == QStringLiteral("no server")) {
      fake.reset();  // nobody listens on the port any more
    } else {
      connect(fake.get(), &FakeExchange::FrameReceived, &faults, [&](int i) {
        if (fault == QStringLiteral("abort config") ? i == 100 : callsFrom >= 0 && i == callsFrom + 3) {
          if (fault == QStringLiteral("calls fail"))
            fake->Behave().noReply = true;
          else
            LinkFixture::PressPrzerwij();
        }
      });
    }

    w->zcentraliR();

    QCOMPARE(CallCount, count);
    QVERIFY2(LinkFixture::ImageRange(0, ConfigImageSize) == image, "the image is not the one held before");
    QCOMPARE(w->NapisekText(), status);
    const QString version = UserPrompt::ShownMessages().constLast().text;
    if (configReceived) {
      // The exchange's version came with its configuration, which is gone again.
      QVERIFY2(version.contains(QStringLiteral("Wersja programu centrali 3.01")), qPrintable(version));
      QVERIFY(callsFrom >= 0);  // the call read had begun
    } else {
      QCOMPARE(version, QStringLiteral("Wersja nieznana"));
      if (fake) {
        for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address < 0x8400);  // no call read
      }
    }
  }

  // The configuration receive writes over the first call records: once it has
  // completed, no calls are counted, as the status says.
  void configurationReceiveAndHeldCalls_data() {
    QTest::addColumn<bool>("answers");
    QTest::newRow("completed") << true;
    QTest::newRow("no exchange answers") << false;
  }
  void configurationReceiveAndHeldCalls() {
    QFETCH(bool, answers);
    HoldCalls(50);
    const QByteArray records = LinkFixture::ImageRange(Area::CallBufferHeader, 16 * 51);
    const QString status = w->NapisekText();
    fake->Behave().noReply = !answers;

    w->zcentrali();

    if (answers) {
      QCOMPARE(CallCount, 0);
      QCOMPARE(w->NapisekText(), QStringLiteral("Brak rozmów   ( Dane z centrali )"));
      QCOMPARE(LinkFixture::ImageRange(0x1000, 0x7400), Memory(*fake, 0x1000, 0x7400));
    } else {
      // Nothing came: the image was put back, so the calls are still whole.
      QCOMPARE(CallCount, 50);
      QCOMPARE(w->NapisekText(), status);
      QCOMPARE(LinkFixture::ImageRange(Area::CallBufferHeader, 16 * 51), records);
    }
  }

  void setBufferFromDescription() {
    UserPrompt::QueueButton(QMessageBox::Ok);
    std::memcpy(ConfigImage.data() + Area::ExchangeDescription, "12ab", 4);
    w->UstawBuf3();
    QCOMPARE(BlockWrites(*fake), (QList<QPair<int, int>>{{0x5FF0, 16}}));
    QCOMPARE(fake->Memory()[0x5FF0], char(12));
    QCOMPARE(fake->Memory()[0x5FF1], char(0));
  }

  // The billing round: calls received, the exchange's buffer reset, the calls
  // saved. The reset leaves in the image the count the exchange was sent;
  // the file says how many records it carries, so it loads back whole.
  void callsSavedAfterABufferReset_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<int>("sent");  // the count the exchange was given
    QTest::newRow("buffer emptied") << "ZerujBuf" << QByteArray("KRT ") << 0;
    QTest::newRow("buffer set below the calls held") << "UstawBuf3" << QByteArray("12ab") << 12;
    QTest::newRow("buffer set above the calls held") << "UstawBuf3" << QByteArray("0250") << 250;
  }
  void callsSavedAfterABufferReset() {
    QFETCH(QString, command);
    QFETCH(QByteArray, description);
    QFETCH(int, sent);
    constexpr int held = 100;
    HoldCalls(held);
    ConfigImage[Area::CallBufferControl] = held;  // as the receive left them
    ConfigImage[Area::CallBufferControl + 1] = 0;
    std::memcpy(ConfigImage.data() + Area::ExchangeDescription, description.constData(), 4);
    const QByteArray records = LinkFixture::ImageRange(Area::CallBufferHeader, 16 * (held + 1));

    UserPrompt::QueueButton(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(w.get(), command.toLatin1().constData()));
    QByteArray count;
    count.append(char(sent & 0xFF)).append(char(sent >> 8));
    QCOMPARE(Memory(*fake, Area::CallBufferControl, 2).toHex(), count.toHex());
    QCOMPARE(LinkFixture::ImageRange(Area::CallBufferControl, 2).toHex(), count.toHex());
    QCOMPARE(CallCount, held);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("miesiac.r40"));
    UserPrompt::QueueFileName(path);
    w->zapiszR();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    QCOMPARE(file.size(), Area::CallRecords + 16 * held);
    const int fileCount = (std::uint8_t(file[Area::CallBufferControl]) ^ 0xF0) |
                          (std::uint8_t(file[Area::CallBufferControl + 1]) ^ 0xF1) << 8;
    QCOMPARE(fileCount, held);
    // The image keeps what the exchange was sent.
    QCOMPARE(LinkFixture::ImageRange(Area::CallBufferControl, 2).toHex(), count.toHex());

    ConfigImage.fill(0x55);
    CallCount = 0;
    UserPrompt::QueueFileName(path);
    w->ladujR();
    QCOMPARE(CallCount, held);
    QVERIFY(w->NapisekText().startsWith(QStringLiteral("Ilosc rozmów : 0100 ")));
    QVERIFY(LinkFixture::ImageRange(Area::CallBufferHeader, 16 * (held + 1)) == records);
  }

  void meterOfOneSubscriber() {
    SetSubscriberDirNumber(4, 104);
    WhenShown(QStringLiteral("KtoryL"), [](QWidget* d) {
      d->findChild<QLineEdit*>(QStringLiteral("Numer"))->setText(QStringLiteral("104"));
      d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    w->ZerujLx();
    QCOMPARE(BlockWrites(*fake), (QList<QPair<int, int>>{{0x07F0, 16}}));
    QCOMPARE(Memory(*fake, 0x7F3, 5), QByteArray("\x04\x00\x21\xC3\x47", 5));
  }

  void meterPromptCancelledOrUnknown() {
    WhenShown(QStringLiteral("KtoryL"),
              [](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); });
    w->ZerujLx();
    QVERIFY(fake->Frames().isEmpty());
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    WhenShown(QStringLiteral("KtoryL"), [](QWidget* d) {
      d->findChild<QLineEdit*>(QStringLiteral("Numer"))->setText(QStringLiteral("555"));
      d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    w->ZerujLx();
    QVERIFY(fake->Frames().isEmpty());
    QCOMPARE(UserPrompt::ShownMessages().constLast().text, QStringLiteral("Brak abonenta o takim numerze !"));
  }

  void resets_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("start");  // the first bytes the exchange holds afterwards
    QTest::newRow("buffer") << "ZerujBuf" << 0x5FF0 << 16 << QByteArray("\x00\x00", 2);
    QTest::newRow("meters") << "ZerujLiczniki" << 0x07F0 << 16 << QByteArray();
    QTest::newRow("statistics") << "ZerStat" << 0x5FD0 << 16 << QByteArray(16, '\0');
    QTest::newRow("individual codes") << "Zerujkody" << 0x2700 << 192 << QByteArray("\x85\x17\x85\x17", 4);
  }
  void resets() {
    QFETCH(QString, command);
    QFETCH(int, address);
    QFETCH(int, length);
    QFETCH(QByteArray, start);
    UserPrompt::QueueButton(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(w.get(), command.toLatin1().constData()));
    QCOMPARE(BlockWrites(*fake), (QList<QPair<int, int>>{{address, length}}));
    QCOMPARE(Memory(*fake, address, length), LinkFixture::ImageRange(address, length));
    QCOMPARE(Memory(*fake, address, static_cast<int>(start.size())), start);
  }

  void exchangeReset() {
    for (int i = 0; i < 3; ++i) UserPrompt::QueueButton(QMessageBox::Ok);
    w->Zerowaniecentrali1Click();
    QCOMPARE(BlockWrites(*fake), (QList<QPair<int, int>>{{0x6000, 8146}, {0x5200, 256}, {0x0780, 16}}));
    QCOMPARE(Memory(*fake, 0x780, 3), QByteArray("E\x04\x12"));
  }

  void exchangeResetStopsOnAbort() {
    for (int i = 0; i < 3; ++i) UserPrompt::QueueButton(QMessageBox::Ok);
    WhenShown(QStringLiteral("Transmit"), [](QWidget* d) {
      QTimer::singleShot(100, d,
                         [d] { d->findChild<QAbstractButton*>(QStringLiteral("Przerwij"))->click(); });
    });
    w->Zerowaniecentrali1Click();
    QVERIFY(Transmit->UserAbort());
    for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address != 0x5200 && f.address != 0x0780);
  }

  // A reset the exchange did not take leaves no trace in the image: every
  // byte as it was, so a later save or full send cannot carry it. Of the
  // exchange reset's three blocks, each one the exchange took keeps its bytes.
  void failedResetLeavesTheImage_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("taken");  // blocks of the exchange reset that reached the exchange
    const QStringList none;
    for (const char* command : {"Zerujkody", "Zerowaniecentrali1Click", "ZerStat", "ZerujBuf",
                                "ZerujLiczniki", "ZerujLx", "UstawBuf3"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, no OK").arg(QLatin1String(command))))
          << command << "no OK" << none;
      QTest::newRow(qPrintable(QStringLiteral("%1, no server").arg(QLatin1String(command))))
          << command << "no server" << none;
    }
    QTest::newRow("ZerujBuf, Przerwij as it goes") << "ZerujBuf"
                                                   << "abort" << none;
    QTest::newRow("Zerujkody, Przerwij as it goes") << "Zerujkody"
                                                    << "abort" << none;
    QTest::newRow("Zerowaniecentrali1Click, Przerwij in the table") << "Zerowaniecentrali1Click"
                                                                    << "abort" << none;
    QTest::newRow("Zerowaniecentrali1Click, names not taken")
        << "Zerowaniecentrali1Click"
        << "second fails" << QStringList{QStringLiteral("table"), QStringLiteral("command")};
    // The codes taken, their programming not confirmed: they stay, and the
    // box says the exchange has them.
    QTest::newRow("Zerujkody, programming mode unanswered")
        << "Zerujkody"
        << "no programming OK" << QStringList{QStringLiteral("codes")};
    QTest::newRow("Zerujkody, trigger unanswered") << "Zerujkody"
                                                   << "no trigger OK" << QStringList{QStringLiteral("codes")};
  }
  void failedResetLeavesTheImage() {
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(QStringList, taken);
    // Every byte differs from what the resets write: codes, blocked bits,
    // counts, statistics, table, names, commands.
    for (int a = 0; a < 0x8000; ++a) ConfigImage[a] = static_cast<std::uint8_t>(a * 11 + 3);
    SetSubscriberDirNumber(4, 104);
    const auto before = ConfigImage;
    auto expected = before;
    if (!taken.isEmpty()) {
      if (taken.contains(QStringLiteral("table"))) PrepareRoutingTableReset();
      if (taken.contains(QStringLiteral("command"))) PrepareExchangeResetCommand();
      if (taken.contains(QStringLiteral("codes"))) {
        PrepareIndividualCodeReset();
        // The programming frame that went last, as the image carries it.
        const char* frame = fault == QStringLiteral("no trigger OK") ? "WR\x10\x00" : "\x00\x00\x10\x00";
        std::copy_n(frame, 4, ConfigImage.begin() + Area::ProgrammingTrigger);
      }
      expected = ConfigImage;
      ConfigImage = before;
    }

    FakeExchange::Behaviour& b = fake->Behave();
    QObject faults;
    if (fault == QStringLiteral("no OK")) {
      b.noOk = {FakeExchange::Ack::Block, FakeExchange::Ack::ProgramMode, FakeExchange::Ack::Trigger};
    } else if (fault == QStringLiteral("no server")) {
      fake.reset();  // nobody listens on the port any more
    } else if (fault == QStringLiteral("no programming OK")) {
      b.noOk = {FakeExchange::Ack::ProgramMode};
    } else if (fault == QStringLiteral("no trigger OK")) {
      b.noOk = {FakeExchange::Ack::Trigger};
    } else if (fault == QStringLiteral("second fails")) {
      b.acksToo = true;
      b.noReply = true;
      b.faultFrom = 1;
      b.faultCount = 1;
    } else {
      b.lateOkMs = 2000;  // the press finds a short block at the latest awaiting its "OK"
      connect(
          fake.get(), &FakeExchange::BytesArrived, &faults, [] { LinkFixture::PressPrzerwij(); },
          Qt::SingleShotConnection);
    }
    if (command == QStringLiteral("ZerujLx")) {
      WhenShown(QStringLiteral("KtoryL"), [](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("Numer"))->setText(QStringLiteral("104"));
        d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
      });
    }
    for (int i = 0; i < 3; ++i) UserPrompt::QueueButton(QMessageBox::Ok);

    QVERIFY(QMetaObject::invokeMethod(w.get(), command.toLatin1().constData()));

    QCOMPARE(Transmit->UserAbort(), fault == QStringLiteral("abort") ? 1u : 0u);
    if (fault != QStringLiteral("abort")) QVERIFY(TransferResult != 0 || !taken.isEmpty());
    if (fake) QVERIFY(!fake->Received().isEmpty());  // the reset was sent, not refused before
    int differs = -1;
    for (int a = 0; a < ConfigImageSize && differs < 0; ++a)
      if (ConfigImage[a] != expected[a]) differs = a;
    QCOMPARE(differs, -1);
    if (taken.contains(QStringLiteral("table"))) {
      QVERIFY(LcrCrcMatches());
      QCOMPARE(Memory(*fake, 0x6000, 8146), LinkFixture::ImageRange(0x6000, 8146));
    }
    if (taken.contains(QStringLiteral("codes"))) {
      QCOMPARE(Memory(*fake, Area::BlockingCodes, 192), LinkFixture::ImageRange(Area::BlockingCodes, 192));
      QVERIFY(LinkFixture::BoxShown(
          QString::fromUtf8("Brak potwierdzenia programowania\n(centrala przyjęła dane)")));
    }
  }

  void codePrompt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    QTest::newRow("level 2 from the exchange's codes") << "55555555" << 2;
    QTest::newRow("wrong code") << "12121212" << 0;
  }
  void codePrompt() {
    QFETCH(QString, typed);
    QFETCH(int, level);
    const CodeDigits factory = FactoryStoredCode();
    for (int i = 0; i < 8; ++i) {
      fake->Memory()[Area::StoredAccessCode + i] = static_cast<char>(factory[static_cast<std::size_t>(i)]);
      fake->Memory()[Area::AccessCodes + 8 + i] = 5;  // level 2: 55555555
    }
    AccessLevel = 0;
    ConfigImage[0x0700] = 0x77;
    const auto before = ConfigImage;
    WhenShown(QStringLiteral("Kod"), [typed](QWidget* d) {
      d->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(typed);
      d->findChild<QAbstractButton*>(QStringLiteral("FlatButton2"))->click();
    });
    w->zmienKod();
    QCOMPARE(AccessLevel, level);
    QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("kluczyk"))->text(),
             QStringLiteral("Poziom %1").arg(level));
    QVERIFY(ConfigImage == before);  // the codes were read for the check only
    if (level == 0)
      QCOMPARE(UserPrompt::ShownMessages().constLast().text, QStringLiteral("Podano zly kod !"));
  }

  // The code reads bring the exchange's reset and display commands, prices,
  // codes, MSN table, hours, holidays, bells and restrictions; they serve the
  // code check and the code dialog only. Whatever the prompt or the dialog
  // gives, the image keeps its own bytes, except the four codes as the code
  // dialog leaves them.
  void codeReadsLeaveTheImage_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how");
    QTest::newRow("prompt closed") << "zmienKod"
                                   << "close";
    QTest::newRow("wrong code") << "zmienKod"
                                << "12121212";
    QTest::newRow("right code") << "zmienKod"
                                << "55555555";
    QTest::newRow("code dialog sent") << "dostepClick"
                                      << "send";
    QTest::newRow("code dialog closed") << "dostepClick"
                                        << "close";
    QTest::newRow("code read fails") << "dostepClick"
                                     << "no reply";
  }
  void codeReadsLeaveTheImage() {
    QFETCH(QString, command);
    QFETCH(QString, how);
    new TZmiana_kodu(w.get());
    const CodeDigits factory = FactoryStoredCode();
    for (int i = 0; i < 8; ++i) {
      fake->Memory()[Area::StoredAccessCode + i] = static_cast<char>(factory[static_cast<std::size_t>(i)]);
      fake->Memory()[Area::AccessCodes + 8 + i] = 5;  // level 2: 55555555
    }
    // The image differs from the exchange in every byte.
    for (int a = 0; a < 0x8000; ++a) ConfigImage[a] = static_cast<std::uint8_t>(fake->Memory()[a] ^ 0xA5);
    auto expected = ConfigImage;
    QByteArray codes = Memory(*fake, Area::AccessCodes, 32);
    codes.replace(8, 8, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));  // kod2 as typed
    if (command == QStringLiteral("dostepClick") && how != QStringLiteral("no reply"))
      std::copy(codes.begin(), codes.end(), expected.begin() + Area::AccessCodes);
    if (how == QStringLiteral("send")) {
      const char trigger[] = {'W', 'R', 0x10, 0x00};  // the programming step's bytes
      std::copy(trigger, trigger + 4, expected.begin() + Area::ProgrammingTrigger);
    }

    if (command == QStringLiteral("zmienKod")) {
      AccessLevel = 0;
      WhenShown(QStringLiteral("Kod"), [how](QWidget* d) {
        if (how == QStringLiteral("close")) {
          d->findChild<QAbstractButton*>(QStringLiteral("FlatButton1"))->click();
          return;
        }
        d->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(how);
        d->findChild<QAbstractButton*>(QStringLiteral("FlatButton2"))->click();
      });
      w->zmienKod();
      QCOMPARE(AccessLevel, how == QStringLiteral("55555555") ? 2 : 0);
    } else {
      if (how == QStringLiteral("no reply")) {
        fake->Behave().noReply = true;
      } else {
        WhenShown(QStringLiteral("Zmiana_kodu"), [how](QWidget* d) {
          auto* kod2 = d->findChild<QLineEdit*>(QStringLiteral("kod2"));
          kod2->setText(QStringLiteral("12345678"));
          Q_EMIT kod2->editingFinished();  // the field is left
          const char* button = how == QStringLiteral("send") ? "FlatButton2" : "FlatButton1";
          d->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
          if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        });
      }
      w->dostepClick();
      if (how == QStringLiteral("send"))
        QCOMPARE(Memory(*fake, Area::AccessCodes, 32).toHex(), codes.toHex());
    }

    int differs = -1;
    for (int a = 0; a < ConfigImageSize && differs < 0; ++a)
      if (ConfigImage[a] != expected[a]) differs = a;
    QCOMPARE(differs, -1);
  }

  void failedCodeReadLeavesNoMarks() {
    fake->Behave().noReply = true;
    AccessLevel = 0;
    const auto before = ConfigImage;
    WhenShown(QStringLiteral("Kod"),
              [](QWidget* d) { d->findChild<QAbstractButton*>(QStringLiteral("FlatButton1"))->click(); });
    w->zmienKod();
    QVERIFY(ConfigImage == before);  // no 0xFE left at 0x1B10, 0x1B18, 0x1B20, 0x1B28
  }

  void restoreCodesLevel() {
    AccessLevel = 0;
    WhenShown(QStringLiteral("Kod"), [](QWidget* d) {
      d->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(RestoreCodesCode());
      d->findChild<QAbstractButton*>(QStringLiteral("FlatButton2"))->click();
    });
    w->zmienKod();
    QCOMPARE(AccessLevel, 0);
    QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("kluczyk"))->text(), QStringLiteral("Poziom 0"));
    QCOMPARE(BlockWrites(*fake), (QList<QPair<int, int>>{{0x1B10, 32}}));
    QCOMPARE(Memory(*fake, 0x1B10, 8), QByteArray(8, '\x01'));
    QCOMPARE(Memory(*fake, 0x1B28, 8), QByteArray(8, '\x04'));
  }
};

QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
