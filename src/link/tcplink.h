#pragma once
// The TCP connection to the server that relays frames to the exchange. One
// socket serves the transfer dialog, the lamp view and the TCP settings
// window; it stays connected between transfers. Received bytes gather in a
// receive buffer of fixed size from which the readers take exact counts.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QTcpSocket;

// The server's port: 5001. Tests move it so that parallel runs never meet.
int LinkTcpPort();
void SetTcpPortForTest(int port);  // 0 restores 5001

class TcpLink;
// The link of the TCP settings window; nullptr before that window exists.
TcpLink* SharedTcpLink();

class TcpLink : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype ReceiveBufferSize = 6097;
  static constexpr int ConnectWaitMs = 1000 * 10;  // 1000 slices of 10 ms

  explicit TcpLink(QObject* parent = nullptr);

  QTcpSocket* Socket() const { return m_socket; }
  bool IsConnected() const;
  bool IsActive() const;  // connecting, connected or closing

  // Starts connecting to `address` (dotted IPv4/IPv6 text). False, with
  // nothing started, when the text is no address.
  bool Activate(const QString& address);
  void Deactivate();

  // Why a connection wait ended without a connection.
  enum class ConnectFailure {
    None,
    NoServer,    // nobody answered within the wait, or the server refused
    BadAddress,  // TcpAddress is no address, so nothing was tried
  };
  Q_ENUM(ConnectFailure)

  // The wait of a transfer or of the lamp view: connects to TcpAddress unless
  // the socket is already active, then waits until the connection is made,
  // fails, or ConnectWaitMs pass. ConnectWaitEnded always follows (queued,
  // also when already connected). The link opens no window: whoever waits
  // shows ConnectFailureTexts(failure) to the user.
  void StartConnectWait();
  void CancelConnectWait();  // ends the wait without a report or a signal
  bool ConnectWaitRunning() const { return m_waiting; }

  void Send(const QByteArray& bytes);

  // The receive buffer. Bytes that arrive while it is full are dropped and
  // mark it overflowed, so the reply they belonged to fails its check.
  qsizetype ReceivedCount() const { return m_received.size(); }
  bool Overflowed() const { return m_overflow; }
  // The first n bytes; the whole buffer is emptied (bytes beyond n are dropped).
  QByteArray TakeExact(qsizetype n);
  void ClearReceived();

 Q_SIGNALS:
  void Connected();
  void Disconnected();
  void SocketError();
  void DataArrived();
  void ConnectWaitEnded(bool connected, TcpLink::ConnectFailure failure);

 private:
  void OnReadyRead();
  void EndWait(ConnectFailure failure);

  QTcpSocket* m_socket;
  QByteArray m_received;
  bool m_overflow = false;
  bool m_waiting = false;
  QTimer m_waitTimer;
};

// What the user is told, box after box, when a connection wait failed.
QStringList ConnectFailureTexts(TcpLink::ConnectFailure failure);
