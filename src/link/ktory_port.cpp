#include "ktory_port.h"

#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "tcpform.h"
#include "transfer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

TKtoryPort* KtoryPort = nullptr;

namespace {
TKtoryPort::PortSource g_portSource = nullptr;
constexpr int kHeight = 196;

// A disabled edit shows the button face; one being edited the window colour.
void SetEditing(QLineEdit* edit, bool editing) {
  edit->setEnabled(editing);
  QPalette p = edit->palette();
  const QPalette app = QApplication::palette();
  p.setColor(QPalette::All, QPalette::Base,
             editing ? app.color(QPalette::Base) : app.color(QPalette::Button));
  edit->setPalette(p);
}
}  // namespace

void TKtoryPort::SetPortSourceForTest(PortSource source) { g_portSource = source; }

TKtoryPort::TKtoryPort(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  KtoryPort = this;
  setObjectName(QStringLiteral("KtoryPort"));
  setWindowTitle(QStringLiteral("Ustawienia portów"));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  Image1->setGeometry(8, 8, 32, 32);
  auto* caption = new QLabel(QStringLiteral("Port:"), this);
  caption->setGeometry(48, 16, 120, 20);

  Porty = new QComboBox(this);
  Porty->setObjectName(QStringLiteral("Porty"));
  Porty->setGeometry(8, 48, 167, 26);
  caption->setBuddy(Porty);
  Modem_on = new QCheckBox(QStringLiteral("modem"), this);
  Modem_on->setObjectName(QStringLiteral("Modem_on"));
  Modem_on->setGeometry(8, 84, 80, 22);
  TCPCheck = new QCheckBox(QStringLiteral("TCP"), this);
  TCPCheck->setObjectName(QStringLiteral("TCPCheck"));
  TCPCheck->setGeometry(96, 84, 80, 22);
  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Zamknij"));
  FlatButton1->SetModalResult(mrCancel);
  FlatButton1->move(43, kHeight - 33 - 12);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(NarrowWidth, 8, WideWidth - NarrowWidth - 8, kHeight - 16);

  m_pStrEdit = new QLineEdit(Panel1);
  m_pStrEdit->setObjectName(QStringLiteral("m_pStrEdit"));
  m_pStrEdit->setGeometry(8, 8, 226, 24);
  // No caption shows what this field holds; say it.
  m_pStrEdit->setAccessibleName(QStringLiteral("Inicjalizacja modemu"));
  SetEditing(m_pStrEdit, false);
  m_pChange = new QPushButton(QStringLiteral("Zmień"), Panel1);
  m_pChange->setObjectName(QStringLiteral("m_pChange"));
  m_pChange->setGeometry(242, 8, 80, 24);
  Label1 = new QLabel(QStringLiteral("Wybierz:"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 44, 64, 24);
  Numer = new QLineEdit(QStringLiteral("Numer"), Panel1);
  Numer->setObjectName(QStringLiteral("Numer"));
  Numer->setGeometry(72, 44, 150, 24);
  Label1->setBuddy(Numer);
  Button1 = new QPushButton(QStringLiteral("69"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(230, 44, 44, 24);
  Button2 = new QPushButton(QStringLiteral("699"), Panel1);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(278, 44, 44, 24);

  pulsuj = new QGroupBox(QStringLiteral("Wybieranie"), Panel1);
  pulsuj->setObjectName(QStringLiteral("pulsuj"));
  pulsuj->setGeometry(8, 80, 150, 84);
  m_dialModes = new QButtonGroup(this);
  auto* radios = new QVBoxLayout(pulsuj);
  const char* const items[] = {"impulsowe", "tonowe"};
  for (int i = 0; i < 2; ++i) {
    auto* r = new GroupRadioButton(QString::fromLatin1(items[i]), pulsuj);
    r->setObjectName(QString::fromLatin1(items[i]));
    m_dialModes->addButton(r, i);
    radios->addWidget(r);
  }
  Button3 = new QPushButton(QStringLiteral("Połącz"), Panel1);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setGeometry(172, 90, 150, 28);
  Button4 = new QPushButton(QStringLiteral("Rozłącz"), Panel1);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setGeometry(172, 126, 150, 28);

  // Every change of state is stored, whatever made it (a click, the keys,
  // the accessibility interface); a switch toggles two buttons, and the one
  // that becomes checked is the choice. A port chosen any way closes the one
  // open, or the next transfer would go out through it; choosing the same
  // port again in the list closes it as well.
  connect(Porty, &QComboBox::currentIndexChanged, this, &TKtoryPort::ZmianaCom);
  connect(Porty, &QComboBox::activated, this, &TKtoryPort::ZmianaCom);
  connect(Modem_on, &QCheckBox::toggled, this, &TKtoryPort::ModemONOFF);
  connect(TCPCheck, &QCheckBox::toggled, this, &TKtoryPort::TCPCheckClick);
  connect(m_dialModes, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) Ustaw_wyb(id);
  });
  connect(Numer, &QLineEdit::textChanged, this, [this] { m_numberTyped = true; });
  connect(Numer, &QLineEdit::editingFinished, this, &TKtoryPort::OdzcytNumeru);
  connect(m_pStrEdit, &QLineEdit::editingFinished, this, &TKtoryPort::OnStrChange);
  connect(m_pChange, &QPushButton::clicked, this, &TKtoryPort::ChangeStr);
  connect(Button1, &QPushButton::clicked, this, &TKtoryPort::Wyb69);
  connect(Button2, &QPushButton::clicked, this, &TKtoryPort::Wyb699);
  connect(Button3, &QPushButton::clicked, this, &TKtoryPort::PolaczN);
  connect(Button4, &QPushButton::clicked, this, &TKtoryPort::RozlaczN);

  SetPanelShown(false);
}

TKtoryPort::~TKtoryPort() {
  if (KtoryPort == this) KtoryPort = nullptr;
}

void TKtoryPort::SetPanelShown(bool shown) { setFixedSize(shown ? WideWidth : NarrowWidth, kHeight); }

void TKtoryPort::showEvent(QShowEvent* event) {
  Ustaw();
  QDialog::showEvent(event);
}

void TKtoryPort::Ustaw() {
  const QString chosen = SerialPortList.value(PortIndex);
  SetSerialPorts(g_portSource ? g_portSource() : EnumerateSerialPorts());
  // PortIndex indexes the new list: a port open under another name there
  // is not the one chosen any more.
  if (SerialPortList.value(PortIndex) != chosen) CloseSerialPortWhenSent(this);
  {
    const QSignalBlocker b1(Porty), b2(Modem_on), b3(TCPCheck), b4(m_dialModes), b5(Numer), b6(m_pStrEdit);
    Porty->clear();
    Porty->addItems(SerialPortLabels);
    Porty->setCurrentIndex(PortIndex >= 0 && PortIndex < Porty->count() ? PortIndex : -1);
    Modem_on->setChecked(ModemOn == 1);
    TCPCheck->setChecked(false);
    if (QAbstractButton* b = m_dialModes->button(DialMode == 1 ? 1 : 0)) b->setChecked(true);
    Numer->setText(DialNumber);
    m_numberTyped = false;
    // The edit holds the string in use, so that "Zmień" and leaving the edit
    // keep it unless it is changed.
    m_pStrEdit->setText(ModemInitString);
    SetEditing(m_pStrEdit, false);
  }
  SetPanelShown(ModemOn == 1);
  if (TcpMode == 1) TCPCheck->setChecked(true);  // its handler shows the TCP window
}

void TKtoryPort::Ustaw2() { PortIndex = Porty->currentIndex(); }

void TKtoryPort::done(int result) {
  // Leaving the dialog leaves its edits too.
  if (m_pStrEdit->isEnabled()) OnStrChange();
  OdzcytNumeru();
  Ustaw2();
  QDialog::done(result);
}

void TKtoryPort::ZmianaCom(int index) {
  // The next transfer opens the newly chosen port.
  CloseSerialPortWhenSent(this);
  PortIndex = index;
}

void TKtoryPort::ModemONOFF(bool checked) {
  // The line settings differ with a modem: the port is set up anew.
  if ((ModemOn == 1) != checked) CloseSerialPortWhenSent(this);
  SetPanelShown(checked);
  if (checked) {
    ModemOn = 1;
    TCPCheck->setChecked(false);
  } else {
    ModemOn = 0;
  }
}

void TKtoryPort::TCPCheckClick(bool checked) {
  if (checked) {
    if (TCPForm) {
      // Shown beside this modal dialog, it must belong to it to take input.
      if (TCPForm->parentWidget() != this) TCPForm->setParent(this, TCPForm->windowFlags());
      TCPForm->show();
    }
    TcpMode = 1;
    Modem_on->setChecked(false);
  } else {
    if (TCPForm && TCPForm->isVisible()) TCPForm->hide();
    TcpMode = 0;
  }
}

void TKtoryPort::Ustaw_wyb(int item) { DialMode = item == 1 ? 1 : 0; }

void TKtoryPort::TakeNumber() {
  DialNumber = Numer->text().left(DialNumberMax);
  m_numberTyped = false;
}

// Leaving the edit takes what was typed in it. An edit left as it was takes
// nothing, so the number "69" or "699" dialled stays chosen.
void TKtoryPort::OdzcytNumeru() {
  if (m_numberTyped) TakeNumber();
}

void TKtoryPort::PolaczN() {
  TakeNumber();
  RunTransfer(Modem, 0, 0, 0);
  ModemOn = 1;
}

void TKtoryPort::RozlaczN() { RunTransfer(Modem, 1, 0, 0); }

void TKtoryPort::DialChosen(const QString& number) {
  OdzcytNumeru();  // a number being typed is left first
  DialNumber = number;
  RunTransfer(Modem, 0, 0, 0);
}

void TKtoryPort::Wyb69() { DialChosen(QStringLiteral("69")); }

void TKtoryPort::Wyb699() { DialChosen(QStringLiteral("699")); }

void TKtoryPort::ChangeStr() {
  SetEditing(m_pStrEdit, true);
  m_pStrEdit->setFocus();
}

void TKtoryPort::OnStrChange() {
  if (!m_pStrEdit->isEnabled()) return;
  ModemInitString = m_pStrEdit->text();
  SetEditing(m_pStrEdit, false);
}
