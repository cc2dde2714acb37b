/*
 * A modal settings window for the program's one TCP connection: it builds its controls, owns the
 * TcpLink that SharedTcpLink() hands to other windows, and registers itself in the global TCPForm.
 * The address field is mirrored into the global TcpAddress, which the link's connection wait reads
 * later. "Polacz" drops any socket that is still active and starts a new connection. The link's
 * signals drive the status label. A connection made while the window is shown arms a one-shot
 * timer that closes the window.
 */
#include "tcpform.h"

#include "globals.h"
#include "tcplink.h"
#include "userprompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

// Set by the constructor and cleared by the destructor, so it is null before the window exists and
// after it is gone.
TTCPForm* TCPForm = nullptr;

// Null whenever TCPForm is: a transfer then has no link and ends with result 1.
TcpLink* SharedTcpLink() { return TCPForm ? TCPForm->Link() : nullptr; }

namespace {
const QString kCaption = QStringLiteral("Ve40");
}

TTCPForm::TTCPForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_link(new TcpLink(this)) {
  TCPForm = this;
  setObjectName(QStringLiteral("TCPForm"));
  setWindowTitle(QStringLiteral("Ustawienia TCP"));

  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  // The default text is replaced by TcpAddress each time the window is shown.
  Edit_IP = new QLineEdit(QStringLiteral("127.0.0.1"), this);
  Edit_IP->setObjectName(QStringLiteral("Edit_IP"));
  Edit_IP->setMaxLength(TcpAddressMax);
  Edit_IP->setAccessibleName(QStringLiteral("Numer IP:"));
  Label2 = label("Label2", QStringLiteral("Brak polaczenia"));
  PolaczButton = new QPushButton(QStringLiteral("Polacz"), this);
  PolaczButton->setObjectName(QStringLiteral("PolaczButton"));
  Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1500);
  Timer1->setSingleShot(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label("Label1", QStringLiteral("Numer IP:")), 0, 0);
  grid->addWidget(Edit_IP, 0, 1);
  grid->addWidget(label("Label3", QStringLiteral("Numer Portu:")), 1, 0);
  grid->addWidget(label("Label4", QStringLiteral("5001")), 1, 1);
  grid->addWidget(Label2, 2, 0, 1, 2, Qt::AlignCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PolaczButton);
  buttons->addWidget(Button1);
  grid->addLayout(buttons, 3, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(Edit_IP, &QLineEdit::textChanged, this, &TTCPForm::Edit_IPChange);
  connect(PolaczButton, &QPushButton::clicked, this, &TTCPForm::PolaczButtonClick);
  connect(Button1, &QPushButton::clicked, this, &TTCPForm::Button1Click);
  connect(Timer1, &QTimer::timeout, this, &TTCPForm::Timer1Timer);
  connect(m_link, &TcpLink::Connected, this, &TTCPForm::ClientSocket1Connect);
  connect(m_link, &TcpLink::Disconnected, this, &TTCPForm::ClientSocket1Disconnect);
  connect(m_link, &TcpLink::SocketError, this, &TTCPForm::ClientSocket1Error);
}

TTCPForm::~TTCPForm() {
  // Cleared only if it still points here, so a form constructed later keeps its registration.
  if (TCPForm == this) TCPForm = nullptr;
}

void TTCPForm::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TTCPForm::FormActivate() {
  // Without the blocker, setText would fire Edit_IPChange and write TcpAddress back to itself, cut
  // to TcpAddressMax.
  const QSignalBlocker block(Edit_IP);
  Edit_IP->setText(TcpAddress);
}

// Every edit goes straight into TcpAddress, so a later transfer's connection wait uses it even if
// "Polacz" was never pressed.
void TTCPForm::Edit_IPChange(const QString& text) { TcpAddress = text.left(TcpAddressMax); }

void TTCPForm::PolaczButtonClick() {
  // A socket that is connecting, connected or closing is aborted first. Even when the new text
  // turns out to be no address, the old connection is already gone by then.
  if (m_link->IsActive()) m_link->Deactivate();
  if (!m_link->Activate(Edit_IP->text())) {
    UserPrompt::Message(this, kCaption, QStringLiteral("  Wpisz poprawnie parametry polaczenia   "));
  }
}

void TTCPForm::Button1Click() { close(); }

void TTCPForm::ClientSocket1Connect() {
  Label2->setText(QStringLiteral("Jest polaczenie"));
  // This runs only while the window is shown, so a connection made by a transfer's wait while the
  // window is hidden arms no close.
  if (isVisible()) Timer1->start();  // the window closes itself once connected
}

void TTCPForm::ClientSocket1Disconnect() { Label2->setText(QStringLiteral("Brak polaczenia")); }

void TTCPForm::ClientSocket1Error() { Label2->setText(QStringLiteral("Brak polaczenia")); }

void TTCPForm::Timer1Timer() {
  Timer1->stop();
  close();
}
