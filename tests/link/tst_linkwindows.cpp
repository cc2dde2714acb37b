// The link's windows and what they show: the error box, the transfer
// dialog's texts, the TCP settings window; and the two transports' edges.

#include "blad.h"
#include "flatbutton.h"
#include "linkfixture.h"
#include "transfer.h"
#include "transmit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace LinkFixture;

class TestLinkWindows : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;

  static QString Text(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }

 private Q_SLOTS:
  void initTestCase() { CreateLinkForms(); }
  void cleanupTestCase() { DeleteLinkForms(); }
  void init() { StartTest(fake); }
  void cleanup() { EndTest(fake); }

  // --- Error box ------------------------------------------------------------

  void errorBoxLines_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("1") << 1 << "Blad transmisji"
                       << "(brak odpowiedzi)";
    QTest::newRow("19") << 19 << "Poziom 6 przeznaczony jest"
                        << "do pracy bez centarli";
    QTest::newRow("201") << 201 << "Blad transmisji"
                         << "(brak odpowiedzi)";
    QTest::newRow("300") << 300 << "Blad odczytu"
                         << "(brak odpowiedzi 1)";
    QTest::newRow("301") << 301 << "Blad odczytu"
                         << "Bledna odpowiedz";
    QTest::newRow("302") << 302 << "Blad odczytu"
                         << "Blad CRC";
    QTest::newRow("303") << 303 << "Odczyt przerwany"
                         << "";
    QTest::newRow("400") << 400 << "Brak potwierdzenia"
                         << "(po przeslaniu)";
    // A programming frame unanswered: the block before it was taken.
    QTest::newRow("401") << 401 << "Brak potwierdzenia programowania"
                         << "(centrala przyjęła dane)";
    QTest::newRow("402") << 402 << "Brak potwierdzenia programowania"
                         << "(centrala przyjęła dane)";
    QTest::newRow("500") << 500 << "Blad odczytu"
                         << "(blad CRC)";
    QTest::newRow("501") << 501 << "Blad odczytu"
                         << "(brak odpowiedzi 2)";
    QTest::newRow("505") << 505 << "Blad odczytu"
                         << "(brak odpowiedzi 40)";
    QTest::newRow("-7") << -7 << "Blad transmisji"
                        << "(brak odpowiedzi)";
  }
  void errorBoxLines() {
    QFETCH(int, result);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    const ErrorBoxText text = ErrorBoxLines(result);
    QCOMPARE(text.line1, line1);
    QCOMPARE(text.line2, line2);

    // The box reads TransferResult anew each time it is shown.
    TransferResult = result;
    Blad1->ShowForResult();
    QCOMPARE(Text(Blad1, "Napis1"), line1);
    QCOMPARE(Text(Blad1, "Napis2"), line2);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QStringLiteral(" "));
    QCOMPARE(UserPrompt::ShownMessages()[0].text, line1 + QLatin1Char('\n') + line2);
  }

  // The box has no control to take the focus: the keys reach the box
  // itself. Esc, Return, Enter and Space close it as "Zamknij" does; other
  // keys leave it open.
  void errorBoxKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
  }
  void errorBoxKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    TransferResult = 201;
    bool closed = false;
    QTimer::singleShot(0, Blad1, [&] {
      Blad1->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(Blad1));
      QTest::keyClick(Blad1->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCoreApplication::processEvents();
      closed = !Blad1->isVisible();
      if (!closed) Blad1->reject();
    });
    QTimer::singleShot(10000, Blad1, &QDialog::reject);  // a failed check must not leave it open
    QCOMPARE(Blad1->exec(), int(QDialog::Rejected));
    QCOMPARE(closed, closes);
  }

  // The box opens at the size of its lines, also after a shorter message.
  void errorBoxFitsItsLines() {
    for (const int result : {201, 401, 19}) {
      TransferResult = result;
      int shortBy = -1;
      QTimer::singleShot(0, Blad1, [&shortBy] {
        auto* line1 = Blad1->findChild<QLabel*>(QStringLiteral("Napis1"));
        auto* line2 = Blad1->findChild<QLabel*>(QStringLiteral("Napis2"));
        shortBy =
            std::max(line1->sizeHint().width() - line1->width(), line2->sizeHint().width() - line2->width());
        Blad1->reject();
      });
      QTimer guard;  // a failed check must not leave it open
      guard.setSingleShot(true);
      connect(&guard, &QTimer::timeout, Blad1, &QDialog::reject);
      guard.start(10000);
      Blad1->exec();
      QVERIFY2(shortBy <= 0,
               qPrintable(QStringLiteral("result %1: a line %2 px short").arg(result).arg(shortBy)));
    }
  }

  // --- Transfer dialog --------------------------------------------------------

  void dialogTexts_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("napis1");
    QTest::newRow("tcp, codes") << "tcp"
                                << "" << int(ReadCodesA) << "Odbieram konfiguracje..."
                                << "Odebrano :    960 (000) ";
    QTest::newRow("serial port") << "pty"
                                 << "" << int(ReadDisplay) << "Odbieram wyswietlacz..."
                                 << "Odebrano :     64 (000) ";
    QTest::newRow("USB bridge") << "pty"
                                << "USB" << int(WriteBlock) << "Wysylam dane .."
                                << "Wysylam do centrali KRT40";
    QTest::newRow("clock") << "tcp"
                           << "" << int(WriteClock) << "Wysylam dane.."
                           << "";
  }
  void dialogTexts() {
    QFETCH(QString, transport);
    QFETCH(QString, label);
    QFETCH(int, op);
    QFETCH(QString, caption);
    QFETCH(QString, napis1);
    QVERIFY(UseTransport(*fake, transport));
    if (!label.isEmpty()) SetSerialPorts({{fake->PtyPath(), label}});

    QCOMPARE(RunTransfer(op, 0x800, 0, 16), 0);

    QCOMPARE(Transmit->windowTitle(), caption);
    const QString port = transport == QStringLiteral("tcp") ? QStringLiteral("Port TCP")
                         : label.isEmpty()                  ? QStringLiteral("Port ") + fake->PtyPath()
                                                            : QStringLiteral("Port USB");
    QCOMPARE(Text(Transmit, "Napis2"), port);
    QCOMPARE(Text(Transmit, "Napis1"), napis1);

    // A modem command keeps the caption of the transfer before it.
    QCOMPARE(RunTransfer(Modem, 1), 0);
    QCOMPARE(Transmit->windowTitle(), caption);
  }

  // Each transfer starts with an empty progress line, also one that ends
  // before it could speak: the last transfer's count must not stand under it.
  void progressLineClearedAtStart() {
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QCOMPARE(Text(Transmit, "Napis1"), QStringLiteral("Odebrano :     64 (000) "));
    Disconnect();
    fake.reset();  // nobody listens any more

    QCOMPARE(RunTransfer(ReadConfig), 1);

    QCOMPARE(UserPrompt::ShownMessages().constFirst().text, QStringLiteral("Brak polaczenia z serwerem"));
    QCOMPARE(Text(Transmit, "Napis1"), QString());
  }

  void closingTheDialogAborts() {
    QVERIFY(UseTransport(*fake, QStringLiteral("pty")));
    fake->Behave().noReply = true;
    QTimer::singleShot(300, Transmit, [] { Transmit->reject(); });  // Esc, or the window's close

    RunTransfer(ReadConfig);

    QCOMPARE(Transmit->UserAbort(), 1u);
    QCOMPARE(TransferRequest.operation, int(Aborted));
    QVERIFY(!Transmit->Engine()->IsRunning());
    QVERIFY(!Transmit->isVisible());
  }

  // "Przerwij" while the connection is still being made ends the wait: it
  // is called off, not waited out (which would report a failure).
  void abortWhileConnecting() {
    // A server whose queue of connections is full leaves the next one pending.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0);
    QVERIFY(::listen(listener, 0) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0);
    const quint16 port = ntohs(addr.sin_port);
    QTcpSocket filler[2];
    for (QTcpSocket& f : filler) f.connectToHost(QHostAddress::LocalHost, port);
    QTest::qWait(200);

    SetTcpPortForTest(port);
    TcpMode = 1;
    TcpAddress = QStringLiteral("127.0.0.1");
    TransferResult = 501;  // left by an earlier transfer
    QTimer::singleShot(300, Transmit, [] {
      QCOMPARE(Text(Transmit, "Napis2"), QStringLiteral("Nawiazywanie polaczenia z serwerem"));
      Transmit->findChild<TFlatButton*>(QStringLiteral("Przerwij"))->click();
    });
    QSignalSpy waitEnded(SharedTcpLink(), &TcpLink::ConnectWaitEnded);

    QCOMPARE(RunTransfer(ReadConfig), 0);

    QVERIFY(!SharedTcpLink()->ConnectWaitRunning());
    QCOMPARE(waitEnded.size(), 0);
    QCOMPARE(Transmit->UserAbort(), 1u);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QVERIFY(!SharedTcpLink()->IsActive());
    ::close(listener);
  }

  // --- TCP settings window ----------------------------------------------------

  void tcpFormConnects() {
    QVERIFY(fake->ListenTcp());
    SetTcpPortForTest(fake->TcpPort());
    TcpAddress = QStringLiteral("10.0.0.9");
    TCPForm->show();
    auto* edit = TCPForm->findChild<QLineEdit*>(QStringLiteral("Edit_IP"));
    QCOMPARE(edit->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(TcpAddress, QStringLiteral("10.0.0.9"));  // filling it wrote nothing back

    edit->setText(QStringLiteral("127.0.0.1"));
    QCOMPARE(TcpAddress, QStringLiteral("127.0.0.1"));
    TCPForm->findChild<QPushButton*>(QStringLiteral("PolaczButton"))->click();
    QTRY_COMPARE(Text(TCPForm, "Label2"), QStringLiteral("Jest polaczenie"));
    QVERIFY(SharedTcpLink()->IsConnected());
    QTRY_VERIFY_WITH_TIMEOUT(!TCPForm->isVisible(), 30000);  // closes itself 1.5 s after

    fake->DropConnection();
    QTRY_COMPARE(Text(TCPForm, "Label2"), QStringLiteral("Brak polaczenia"));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());

    // A transfer connects again by itself.
    TcpMode = 1;
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QCOMPARE(Text(TCPForm, "Label2"), QStringLiteral("Jest polaczenie"));
  }

  void tcpFormRejectsAnAddress() {
    TCPForm->show();
    TCPForm->findChild<QLineEdit*>(QStringLiteral("Edit_IP"))->setText(QStringLiteral("centrala"));
    TCPForm->findChild<QPushButton*>(QStringLiteral("PolaczButton"))->click();
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].text,
             QStringLiteral("  Wpisz poprawnie parametry polaczenia   "));
    QVERIFY(!SharedTcpLink()->IsActive());
    TCPForm->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QVERIFY(!TCPForm->isVisible());
  }

  // --- Transports ---------------------------------------------------------------

  // A connection that cannot be made is reported, not shown: the link opens
  // no window, and its owner has the texts to show.
  void tcpLinkReportsAFailedConnection_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("nobody listening") << "127.0.0.1" << int(TcpLink::ConnectFailure::NoServer)
                                      << QStringList{QStringLiteral("Brak polaczenia z serwerem")};
    QTest::newRow("not an address") << "abc" << int(TcpLink::ConnectFailure::BadAddress)
                                    << QStringList{QStringLiteral("  Wpisz poprawnie parametry polaczenia  "),
                                                   QStringLiteral("Brak polaczenia z serwerem")};
  }
  void tcpLinkReportsAFailedConnection() {
    QFETCH(QString, address);
    QFETCH(int, failure);
    QFETCH(QStringList, texts);
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    SetTcpPortForTest(probe.serverPort());
    probe.close();
    TcpAddress = address;
    TcpLink link;
    QSignalSpy ended(&link, &TcpLink::ConnectWaitEnded);

    link.StartConnectWait();
    QVERIFY(ended.wait(3 * TcpLink::ConnectWaitMs));

    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended[0][0].toBool(), false);
    QCOMPARE(int(ended[0][1].value<TcpLink::ConnectFailure>()), failure);
    QCOMPARE(ConnectFailureTexts(TcpLink::ConnectFailure(failure)), texts);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QVERIFY(!link.IsActive());
  }

  // More than the receive buffer holds: the rest is dropped and the read fails.
  void tcpReceiveBufferCannotOverflow() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
      QTcpSocket* s = server.nextPendingConnection();
      s->write(QByteArray(7000, 'W'));
    });
    SetTcpPortForTest(server.serverPort());
    TcpLink* link = SharedTcpLink();
    QVERIFY(link->Activate(QStringLiteral("127.0.0.1")));
    QTRY_VERIFY(link->Overflowed());
    QCOMPARE(link->ReceivedCount(), TcpLink::ReceiveBufferSize);

    TcpTransport transport;
    transport.SetLink(link);
    QSignalSpy done(&transport, &LinkTransport::ReadFinished);
    transport.StartRead(66, LinkTimeouts[0]);
    QVERIFY(done.wait(30000));
    QVERIFY(done.first().first().toByteArray().isEmpty());
    QCOMPARE(link->ReceivedCount(), 0);
    QVERIFY(!link->Overflowed());
  }

  // A serial read ends as soon as its count is in (long before the minute it
  // is allowed), and gives what came when the line stays silent; a vanished
  // line closes the port by itself.
  void serialReadsAndHangUp() {
    QVERIFY(fake->OpenPty());
    QSerialPort* port = OpenLinkPort(fake->PtyPath(), LinkPortBuffer);
    QVERIFY(port);
    std::unique_ptr<QSerialPort> owner(port);
    ComHandle = port;
    SerialTransport transport;
    QSignalSpy done(&transport, &LinkTransport::ReadFinished);

    transport.Write(Wire::ReadRequest(0, 3));
    transport.StartRead(66, LinkTimeouts[0], 60000);
    QVERIFY(done.wait(30000));
    QCOMPARE(done.takeFirst().first().toByteArray().size(), 66);

    transport.Write(Wire::ReadRequest(0, 0));
    transport.StartRead(66, LinkTimeouts[0]);
    QVERIFY(done.wait(30000));
    QCOMPARE(done.takeFirst().first().toByteArray().size(), 18);

    fake->DropConnection();
    QTRY_VERIFY(!port->isOpen());
    ComHandle = nullptr;
  }
};

QTEST_MAIN(TestLinkWindows)
#include "tst_linkwindows.moc"
