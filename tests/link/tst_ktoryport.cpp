// The port settings dialog: the port list and its choice, no port at all,
// modem and TCP excluding each other, the init string kept unless changed,
// the settings saved and read back, and the modem strings on the line.

#include "ktory_port.h"
#include "linkfixture.h"
#include "settings.h"
#include "transfer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSettings>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

namespace {
QList<SerialPortEntry> g_ports;
QList<SerialPortEntry> TestPorts() { return g_ports; }
}  // namespace

class TestKtoryPort : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeExchange> fake;
  TKtoryPort* dialog = nullptr;

  template <typename T>
  T* Child(const char* name) const {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
  QComboBox* Porty() const { return Child<QComboBox>("Porty"); }
  QCheckBox* Modem() const { return Child<QCheckBox>("Modem_on"); }
  QCheckBox* Tcp() const { return Child<QCheckBox>("TCPCheck"); }
  QLineEdit* InitEdit() const { return Child<QLineEdit>("m_pStrEdit"); }

  // The fake's pty as the only port of the list.
  void UsePty() {
    QVERIFY(UseTransport(*fake, QStringLiteral("pty")));
    g_ports = {{fake->PtyPath(), fake->PtyPath()}};
  }

  // The dialog opened with the modem on, its init string "ATL3", on the fake's pty.
  void OpenWithModem(int dialMode, const QString& number) {
    UsePty();
    ModemInitString = QStringLiteral("ATL3");
    ModemOn = 1;
    DialMode = dialMode;
    DialNumber = number;
    dialog->show();
  }

  QList<QByteArray> ModemCommands() const {
    QList<QByteArray> commands;
    for (const FakeExchange::Frame& f : fake->Frames())
      if (f.kind == Kind::Modem) commands.append(f.bytes);
    return commands;
  }

 private Q_SLOTS:
  void initTestCase() {
    CreateLinkForms();
    dialog = new TKtoryPort;
    TKtoryPort::SetPortSourceForTest(&TestPorts);
  }
  void cleanupTestCase() {
    TKtoryPort::SetPortSourceForTest(nullptr);
    delete dialog;
    DeleteLinkForms();
  }
  void init() {
    StartTest(fake);
    g_ports.clear();
  }
  void cleanup() {
    dialog->close();
    if (TCPForm) TCPForm->hide();
    EndTest(fake);
  }

  void portList() {
    g_ports = {{QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
               {QStringLiteral("ttyUSB0"), QStringLiteral("USB")}};
    PortIndex = 1;
    dialog->show();
    QCOMPARE(Porty()->count(), 2);
    QCOMPARE(Porty()->itemText(0), QStringLiteral("ttyS0"));
    QCOMPARE(Porty()->itemText(1), QStringLiteral("USB"));
    QCOMPARE(Porty()->currentIndex(), 1);
    QCOMPARE(SerialPortList, (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(dialog->width(), TKtoryPort::NarrowWidth);
  }

  // A port index the list does not have: nothing is chosen, PortIndex -1,
  // and the next transfer opens nothing.
  void noPortSelected() {
    PortIndex = 3;
    dialog->show();
    QCOMPARE(Porty()->currentIndex(), -1);
    dialog->close();
    QCOMPARE(PortIndex, -1);
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 1);
    QVERIFY(ComHandle == nullptr);
  }

  // Another port chosen while one is open: it is closed, and the next
  // transfer opens and names the new one, whether the choice came from the
  // list's own click or from elsewhere (the accessibility interface sets the
  // current item without one).
  void changingPortClosesIt_data() {
    QTest::addColumn<bool>("clicked");
    QTest::newRow("chosen in the list") << true;
    QTest::newRow("current item set") << false;
  }
  void changingPortClosesIt() {
    QFETCH(bool, clicked);
    UsePty();
    auto second = MakeFake();
    QVERIFY(second->OpenPty());
    g_ports = {{fake->PtyPath(), fake->PtyPath()}, {second->PtyPath(), second->PtyPath()}};
    SetSerialPorts(g_ports);
    PortIndex = 0;
    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QVERIFY(ComHandle && ComHandle->isOpen());

    dialog->show();
    Porty()->setCurrentIndex(1);
    if (clicked) Q_EMIT Porty()->activated(1);
    QVERIFY(ComHandle == nullptr);
    QCOMPARE(PortIndex, 1);
    dialog->close();

    QCOMPARE(RunTransfer(ReadDisplay, 0, 0, 1), 0);
    QVERIFY(second->PtyPath().endsWith(QLatin1Char('/') + ComHandle->portName()));
    QVERIFY(!second->Frames().isEmpty());
  }

  void modemAndTcpExclude() {
    dialog->show();
    Modem()->click();
    QCOMPARE(ModemOn, 1);
    QCOMPARE(dialog->width(), TKtoryPort::WideWidth);

    Tcp()->click();  // unticks the modem, narrows the form, shows the TCP window
    QCOMPARE(TcpMode, 1);
    QCOMPARE(ModemOn, 0);
    QVERIFY(!Modem()->isChecked());
    QCOMPARE(dialog->width(), TKtoryPort::NarrowWidth);
    QVERIFY(TCPForm->isVisible());

    Modem()->click();
    QCOMPARE(TcpMode, 0);
    QVERIFY(!Tcp()->isChecked());
    QVERIFY(!TCPForm->isVisible());
    QCOMPARE(ModemOn, 1);
    dialog->close();

    // Opened again in TCP mode, the TCP window shows with it.
    TcpMode = 1;
    ModemOn = 0;
    dialog->show();
    QVERIFY(Tcp()->isChecked());
    QVERIFY(TCPForm->isVisible());
  }

  // Every change of state is stored, not only a click: the accessibility
  // interface and code toggle the boxes without one. Opening the dialog
  // stores nothing.
  void choicesStoredOnEveryChange_data() {
    QTest::addColumn<QString>("control");
    // ModemOn, TcpMode and DialMode as the dialog opens, and after the toggle.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("modem on") << "Modem_on" << QList<int>{0, 0, 0} << QList<int>{1, 0, 0};
    QTest::newRow("modem off") << "Modem_on" << QList<int>{1, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("TCP on, modem off") << "TCPCheck" << QList<int>{1, 0, 0} << QList<int>{0, 1, 0};
    QTest::newRow("TCP off") << "TCPCheck" << QList<int>{0, 1, 0} << QList<int>{0, 0, 0};
    QTest::newRow("tone") << "tonowe" << QList<int>{1, 0, 0} << QList<int>{1, 0, 1};
    QTest::newRow("pulse") << "impulsowe" << QList<int>{1, 0, 1} << QList<int>{1, 0, 0};
  }
  void choicesStoredOnEveryChange() {
    QFETCH(QString, control);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    ModemOn = before[0];
    TcpMode = before[1];
    DialMode = before[2];
    dialog->show();
    QCOMPARE((QList<int>{ModemOn, TcpMode, DialMode}), before);

    dialog->findChild<QAbstractButton*>(control)->toggle();

    QCOMPARE((QList<int>{ModemOn, TcpMode, DialMode}), after);
    QCOMPARE(dialog->width(), after[0] == 1 ? TKtoryPort::WideWidth : TKtoryPort::NarrowWidth);
    QCOMPARE(TCPForm->isVisible(), after[1] == 1);
    dialog->close();
    QCOMPARE((QList<int>{ModemOn, TcpMode, DialMode}), after);
  }

  // "Zmień" starts from the string in use: leaving the edit unchanged keeps
  // it; a new text, even an empty one, replaces it.
  void initString() {
    ModemInitString = QStringLiteral("ATL3S30=30");
    ModemOn = 1;
    dialog->show();
    QCOMPARE(InitEdit()->text(), ModemInitString);
    QVERIFY(!InitEdit()->isEnabled());

    Child<QPushButton>("m_pChange")->click();
    QVERIFY(InitEdit()->isEnabled());
    Q_EMIT InitEdit()->editingFinished();
    QCOMPARE(ModemInitString, QStringLiteral("ATL3S30=30"));
    QVERIFY(!InitEdit()->isEnabled());

    Child<QPushButton>("m_pChange")->click();
    InitEdit()->clear();
    Q_EMIT InitEdit()->editingFinished();
    QCOMPARE(ModemInitString, QString());
  }

  // Every choice of the dialog through the settings store and back.
  void choicesSavedAndReadBack() {
    g_ports = {{QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
               {QStringLiteral("ttyS1"), QStringLiteral("ttyS1")}};
    dialog->show();
    Porty()->setCurrentIndex(1);
    Q_EMIT Porty()->activated(1);
    Modem()->click();
    Child<QRadioButton>("tonowe")->click();
    Child<QLineEdit>("Numer")->setText(QStringLiteral("0123456789012345678901234567"));
    Q_EMIT Child<QLineEdit>("Numer")->editingFinished();
    Child<QPushButton>("m_pChange")->click();
    InitEdit()->setText(QStringLiteral("ATZ"));
    dialog->close();  // leaving the dialog leaves the edit

    QCOMPARE(DialNumber, QStringLiteral("0123456789012345678901234"));
    QCOMPARE(ModemInitString, QStringLiteral("ATZ"));
    {
      const std::unique_ptr<QSettings> s = OpenSettings();
      QString error;
      QVERIFY(WriteSettings(*s, false, &error));
    }
    ResetGlobals();
    SetSerialPorts(g_ports);
    {
      const std::unique_ptr<QSettings> s = OpenSettings();
      ReadSettings(*s);
    }
    QCOMPARE(PortIndex, 1);
    QCOMPARE(ModemOn, 1);
    QCOMPARE(DialMode, 1);
    QCOMPARE(DialNumber, QStringLiteral("0123456789012345678901234"));
    QCOMPARE(ModemInitString, QStringLiteral("ATZ"));
    QCOMPARE(TcpMode, 0);

    dialog->show();
    QCOMPARE(Porty()->currentIndex(), 1);
    QVERIFY(Modem()->isChecked());
    QVERIFY(Child<QRadioButton>("tonowe")->isChecked());
    QCOMPARE(Child<QLineEdit>("Numer")->text(), DialNumber);
    QCOMPARE(InitEdit()->text(), QStringLiteral("ATZ"));
  }

  // The modem strings on the line, as a modem on the pty would hear them.
  void modemStrings_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("dialMode");
    QTest::addColumn<QString>("numer");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Połącz, tone") << "Button3" << 1 << "69" << QByteArray("ATL3DT69\r\0", 10);
    QTest::newRow("Połącz, pulse") << "Button3" << 0 << "123" << QByteArray("ATL3DP123\r\0", 11);
    QTest::newRow("Połącz, 'p' ends it") << "Button3" << 1 << "12p34" << QByteArray("ATL3DT12");
    QTest::newRow("69") << "Button1" << 1 << "" << QByteArray("ATL3DT69\r\0", 10);
    QTest::newRow("699") << "Button2" << 0 << "" << QByteArray("ATL3DP699\r\0", 11);
    QTest::newRow("Rozłącz") << "Button4" << 0 << "" << QByteArray("+++ATH0\r");
  }
  void modemStrings() {
    QFETCH(QString, button);
    QFETCH(int, dialMode);
    QFETCH(QString, numer);
    QFETCH(QByteArray, bytes);
    OpenWithModem(dialMode, numer);

    dialog->findChild<QPushButton*>(button)->click();

    QTRY_COMPARE(fake->Received(), bytes);
    QTRY_VERIFY(!ModemCommands().isEmpty());
    if (button == QStringLiteral("Button4")) {
      QTRY_COMPARE(ModemCommands(), (QList<QByteArray>{"+++", "ATH0\r"}));
    } else {
      QCOMPARE(ModemCommands().size(), 1);
    }
    QCOMPARE(ModemOn, 1);
    QCOMPARE(TransferResult, 0);
  }

  // "69" and "699" dial a number of their own, and it stays the chosen one:
  // closing the dialog does not put back the number Numer shows. A number
  // typed afterwards is taken as ever.
  void dialButtonKeepsItsNumber_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typedBefore");  // typed in Numer, not left, before the button
    QTest::addColumn<QString>("typedAfter");   // typed in Numer after it, then the dialog closed
    QTest::addColumn<QString>("dialled");
    QTest::addColumn<QString>("kept");
    auto row = [](const char* name, const char* button, const char* before, const char* after,
                  const char* dialled, const char* kept) {
      QTest::newRow(name) << QString::fromLatin1(button) << QString::fromLatin1(before)
                          << QString::fromLatin1(after) << QString::fromLatin1(dialled)
                          << QString::fromLatin1(kept);
    };
    row("69", "Button1", "", "", "69", "69");
    row("699", "Button2", "", "", "699", "699");
    row("typed, then 69", "Button1", "555", "", "69", "69");
    row("69, then typed", "Button1", "", "777", "69", "777");
  }
  void dialButtonKeepsItsNumber() {
    QFETCH(QString, button);
    QFETCH(QString, typedBefore);
    QFETCH(QString, typedAfter);
    QFETCH(QString, dialled);
    QFETCH(QString, kept);
    OpenWithModem(1, QStringLiteral("123"));
    QLineEdit* numer = Child<QLineEdit>("Numer");
    if (!typedBefore.isEmpty()) numer->setText(typedBefore);

    dialog->findChild<QPushButton*>(button)->click();
    QTRY_COMPARE(ModemCommands(), QList<QByteArray>{"ATL3DT" + dialled.toLatin1() + '\r'});
    QCOMPARE(DialNumber, dialled);

    if (!typedAfter.isEmpty()) numer->setText(typedAfter);
    dialog->close();
    QCOMPARE(DialNumber, kept);
    dialog->show();
    QCOMPARE(numer->text(), kept);
  }

  void emptyNumberSendsInitStringOnly() {
    UsePty();
    ModemInitString = QStringLiteral("ATL3");
    ModemOn = 0;
    dialog->show();
    Child<QLineEdit>("Numer")->clear();
    Child<QPushButton>("Button3")->click();
    QTRY_COMPARE(ModemCommands(), QList<QByteArray>{"ATL3"});
    QCOMPARE(fake->Received(), QByteArray("ATL3"));
    QCOMPARE(ModemOn, 1);  // dialling marks the modem as on
  }
};

QTEST_MAIN(TestKtoryPort)
#include "tst_ktoryport.moc"
