/*
 * Wraps one TCP socket. Received bytes are appended to a buffer of fixed size, and an overflow
 * flag marks it when arrivals no longer fit. A connection wait begins with StartConnectWait. Three
 * things can end it: the connected signal, a socket error (reported queued), or the wait timer.
 * Each of them checks m_waiting, so only the first reaches EndWait, which aborts the socket on
 * failure and emits ConnectWaitEnded once. CancelConnectWait clears the flag without any report.
 */
#include "tcplink.h"

#include "globals.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {
int g_testPort = 0;
}  // namespace

// A positive test override wins; 0 falls back to the configured TcpPort.
int LinkTcpPort() { return g_testPort > 0 ? g_testPort : TcpPort; }
void SetTcpPortForTest(int port) { g_testPort = port; }

TcpLink::TcpLink(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this)) {
  m_socket->setObjectName(QStringLiteral("ClientSocket1"));
  m_received.reserve(ReceiveBufferSize);
  m_waitTimer.setSingleShot(true);
  connect(m_socket, &QTcpSocket::connected, this, [this] {
    // Frames are a few bytes each, every one waited for: none may sit in
    // the socket waiting for more to join it.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Q_EMIT Connected();
    // Connected is emitted first, so the settings window's label changes before the waiter hears
    // the result.
    if (m_waiting) EndWait(ConnectFailure::None);
  });
  connect(m_socket, &QTcpSocket::disconnected, this, &TcpLink::Disconnected);
  connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    Q_EMIT SocketError();
    // A refused or unreachable server will not connect later in this attempt.
    // The report waits for the socket to finish its signal.
    if (m_waiting && m_socket->state() != QAbstractSocket::ConnectedState) {
      // Queued and checked again when it runs, because by then the wait may have been cancelled or
      // the socket may have connected after all.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (m_waiting && !IsConnected()) EndWait(ConnectFailure::NoServer);
          },
          Qt::QueuedConnection);
    }
  });
  connect(m_socket, &QTcpSocket::readyRead, this, &TcpLink::OnReadyRead);
  connect(&m_waitTimer, &QTimer::timeout, this, [this] {
    if (m_waiting) EndWait(ConnectFailure::NoServer);
  });
}

bool TcpLink::IsConnected() const { return m_socket->state() == QAbstractSocket::ConnectedState; }
bool TcpLink::IsActive() const { return m_socket->state() != QAbstractSocket::UnconnectedState; }

bool TcpLink::Activate(const QString& address) {
  // A QHostAddress built from text parses literals only: a host name such as "localhost" gives a
  // null address, and the call returns false.
  const QHostAddress host(address.trimmed());
  if (host.isNull()) return false;
  m_socket->connectToHost(host, static_cast<quint16>(LinkTcpPort()));
  return true;
}

void TcpLink::Deactivate() { m_socket->abort(); }

void TcpLink::StartConnectWait() {
  m_waiting = true;
  // The report is queued even here, so it never comes from inside the call, before the caller is
  // ready for it.
  if (IsConnected()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (m_waiting) EndWait(ConnectFailure::None);
        },
        Qt::QueuedConnection);
    return;
  }
  // A closing socket still counts as active; aborting it lets Activate below start a fresh
  // connection.
  if (m_socket->state() == QAbstractSocket::ClosingState) m_socket->abort();
  // A socket that is already connecting is left alone, and the wait simply covers it.
  if (!IsActive() && !Activate(TcpAddress)) {
    // Nothing was started, so nothing can connect: waiting would only delay the report.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (m_waiting) EndWait(ConnectFailure::BadAddress);
        },
        Qt::QueuedConnection);
    return;
  }
  m_waitTimer.start(ConnectWaitMs);
}

void TcpLink::CancelConnectWait() {
  if (!m_waiting) return;
  m_waiting = false;
  m_waitTimer.stop();
  // A connection still being made is abandoned; one already made stays open.
  if (!IsConnected()) m_socket->abort();
}

void TcpLink::EndWait(ConnectFailure failure) {
  m_waiting = false;
  m_waitTimer.stop();
  const bool connected = failure == ConnectFailure::None;
  if (!connected) m_socket->abort();
  Q_EMIT ConnectWaitEnded(connected, failure);
}

QStringList ConnectFailureTexts(TcpLink::ConnectFailure failure) {
  switch (failure) {
    case TcpLink::ConnectFailure::None: return {};
    case TcpLink::ConnectFailure::BadAddress:
      return {QStringLiteral("  Wpisz poprawnie parametry polaczenia  "),
              QStringLiteral("Brak polaczenia z serwerem")};
    case TcpLink::ConnectFailure::NoServer: break;
  }
  return {QStringLiteral("Brak polaczenia z serwerem")};
}

void TcpLink::Send(const QByteArray& bytes) {
  if (!IsConnected()) return;
  m_socket->write(bytes);
  m_socket->flush();
}

void TcpLink::OnReadyRead() {
  const QByteArray bytes = m_socket->readAll();
  // For example, with 6000 bytes held and 200 arriving, room is 97: those 97 are kept, the other
  // 103 are dropped and the buffer is marked overflowed.
  const qsizetype room = ReceiveBufferSize - m_received.size();
  if (bytes.size() > room) {
    m_received.append(bytes.constData(), room);
    m_overflow = true;
  } else {
    m_received.append(bytes);
  }
  Q_EMIT DataArrived();
}

QByteArray TcpLink::TakeExact(qsizetype n) {
  // Fewer than n held gives all of them; the overflow flag is reset along with the buffer.
  QByteArray out = m_received.left(n);
  ClearReceived();
  return out;
}

void TcpLink::ClearReceived() {
  m_received.clear();
  m_overflow = false;
}
