#include "linktransport.h"

#include "frames.h"
#include "globals.h"
#include "tcplink.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
int g_tcpReplyWaitMs = 0;
bool g_serialUnsettled = false;
quint64 g_portUses = 0;  // every start of a transfer or of the lamp view on the port
constexpr int kTcpReplyWaitMs = 2000;
}  // namespace

int TcpReplyWaitMs() { return g_tcpReplyWaitMs > 0 ? g_tcpReplyWaitMs : kTcpReplyWaitMs; }
void SetTcpReplyWaitForTest(int ms) { g_tcpReplyWaitMs = ms; }

QSerialPort* OpenLinkPort(const QString& name, qint64 bufferSize) {
  auto* port = new QSerialPort;
  port->setPortName(name);
  if (!port->open(QIODevice::ReadWrite)) {
    delete port;
    return nullptr;
  }
  const bool modem = ModemOn == 1;
  const qint32 baud = (FirmwareVersion == 1 || FirmwareVersion == 2) ? 7200 : 4800;
  const bool lineSet =
      port->setBaudRate(baud) && port->setDataBits(QSerialPort::Data8) &&
      port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::TwoStop) &&
      port->setFlowControl(modem ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
  if (!lineSet) {
    // Talking at the wrong speed would only produce failed replies.
    delete port;
    return nullptr;
  }
  port->setReadBufferSize(bufferSize);
  port->clear(QSerialPort::AllDirections);
  // Modem lines: a pseudo-terminal or a bare adapter may not have them, which
  // does not keep the port from working.
  port->setDataTerminalReady(true);
  if (!modem) port->setRequestToSend(false);
  port->clearError();
  QObject::connect(port, &QSerialPort::errorOccurred, port, [port](QSerialPort::SerialPortError e) {
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError ||
        e == QSerialPort::UnsupportedOperationError)
      return;
    if (port->isOpen()) port->close();
  });
  return port;
}

bool OpenOrReuseComHandle(qint64 bufferSize) {
  ++g_portUses;
  if (ComHandle && ComHandle->isOpen()) {
    // What came in since is stale; what is still going out (the end of a
    // dial string) is left to go.
    ComHandle->clear(QSerialPort::Input);
    return true;
  }
  CloseComHandle();  // one that closed itself after an error is set up anew
  if (PortIndex < 0 || PortIndex >= SerialPortList.size()) return false;
  ComHandle = OpenLinkPort(SerialPortList.at(PortIndex), bufferSize);
  return ComHandle != nullptr;
}

namespace {
// The line's own clock, in microseconds, and when it is through with what
// was written so far.
QElapsedTimer g_lineClock;
qint64 g_lineFreeAtUs = 0;

qint64 LineNowUs() {
  if (!g_lineClock.isValid()) g_lineClock.start();
  return g_lineClock.nsecsElapsed() / 1000;
}
}  // namespace

void NoteSerialOutput(qsizetype bytes) {
  if (!ComHandle || bytes <= 0) return;
  constexpr qint64 kBitsPerByte = 11;  // start, 8 data, 2 stop
  const qint64 baud = std::max<qint64>(ComHandle->baudRate(), 300);
  g_lineFreeAtUs = std::max(LineNowUs(), g_lineFreeAtUs) + bytes * kBitsPerByte * 1000000 / baud;
}

int SerialLineBusyMs() {
  const qint64 left = g_lineFreeAtUs - LineNowUs();
  return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

void DropComHandle() {
  if (ComHandle && ComHandle->isOpen()) {
    g_serialUnsettled = true;
    // A close would drop what the line has not carried yet.
    if (SerialLineBusyMs() > 0 || ComHandle->bytesToWrite() > 0) {
      // The close comes once the line is through, unless the port has been
      // taken up again by then.
      const quint64 generation = g_portUses;
      QTimer::singleShot(SerialLineBusyMs() + LineTiming::kLineThroughMarginMs, ComHandle, [generation] {
        if (generation == g_portUses) DropComHandle();
      });
      return;
    }
  }
  CloseComHandle();
}

void FinishCutFrame(const QByteArray& rest) {
  if (!ComHandle || !ComHandle->isOpen()) return;
  ComHandle->write(rest);
  ComHandle->flush();
  NoteSerialOutput(rest.size());
  g_serialUnsettled = true;
}

void MarkSerialLineUnsettled() {
  if (ComHandle && ComHandle->isOpen()) g_serialUnsettled = true;
}

bool SerialLineUnsettled() { return g_serialUnsettled; }

int SerialLineSettleMs() { return g_serialUnsettled ? SerialLineQuietMs() : 0; }

int SerialLineQuietMs() {
  // The longest an answer may take after the frame it answers (a read reply
  // after its request and the wait before reading it, an "OK" after the last
  // piece of a block, a clock digit's "OK" over its attempts), and at least
  // the exchange's reset of an unfinished frame.
  using namespace LineTiming;
  const ReadTimeouts& row = LinkTimeouts[ModemOn == 1 ? 1 : 0];
  const int longestReply = std::max(Wire::ReadReplySize(0), Wire::ReadReplySize(3));
  const int reply = kLongestPreReadWaitMs + row.perByteMs * longestReply + row.constantMs;
  const int ack = row.perByteMs * kAckSize + row.constantMs;
  const int quiet = std::max({reply, kLastPieceWaitMs + ack, kClockAckAttempts * ack, kExchangeFrameResetMs});
  // What is still going out is reckoned from the writes; the line may carry
  // its end a little later than that.
  const int busy = SerialLineBusyMs();
  return quiet + kQuietMarginMs + busy + (busy > 0 ? kLineThroughMarginMs : 0);
}
QString LineWaitText(int leftMs) {
  return QStringLiteral("Czekam na wolna linie: %1 s").arg(std::max(1, (leftMs + 999) / 1000));
}

void SetSerialLineSettled() {
  g_serialUnsettled = false;
  g_lineFreeAtUs = std::min(g_lineFreeAtUs, LineNowUs());
}

// ---------------------------------------------------------------------------

LinkTransport::LinkTransport(QObject* parent) : QObject(parent) {
  m_total.setSingleShot(true);
  m_total.setTimerType(Qt::PreciseTimer);
  m_gap.setSingleShot(true);
  m_gap.setTimerType(Qt::PreciseTimer);
  connect(&m_total, &QTimer::timeout, this, &LinkTransport::Finish);
  connect(&m_gap, &QTimer::timeout, this, &LinkTransport::OnGap);
}

void LinkTransport::StartRead(int count, const ReadTimeouts& timeouts, int extraWaitMs, bool gather) {
  CancelRead();
  m_mode = Mode::Read;
  m_want = count;
  m_moreCame = false;
  if (!IsOpen()) {
    Finish();
    return;
  }
  BeginWatching();
  if (ExactReads()) {
    m_intervalMs = 0;
    m_total.start(TcpReplyWaitMs() + extraWaitMs);
  } else {
    m_intervalMs = gather ? 0 : timeouts.intervalMs;
    m_total.start(extraWaitMs + timeouts.perByteMs * count + timeouts.constantMs);
  }
  Collect();
}

void LinkTransport::StartDrain(int quietMs, int limitMs) {
  CancelRead();
  m_mode = Mode::Drain;
  m_moreCame = false;
  if (!IsOpen()) {
    Finish();
    return;
  }
  BeginWatching();
  m_quietMs = quietMs;
  m_sinceByte.start();
  m_gap.start(quietMs);
  m_total.start(limitMs);
  Collect();
}

int LinkTransport::DrainLeftMs() const {
  if (m_mode != Mode::Drain) return 0;
  const qint64 quiet = std::max<qint64>(0, m_quietMs - m_sinceByte.elapsed());
  return static_cast<int>(std::min<qint64>(quiet, std::max(0, m_total.remainingTime())));
}

void LinkTransport::CancelRead() {
  ++m_generation;  // a completion already on its way is dropped
  m_total.stop();
  m_gap.stop();
  if (m_mode != Mode::Idle) EndWatching();
  m_mode = Mode::Idle;
  m_got.clear();
}

void LinkTransport::OnArrival() {
  if (m_mode != Mode::Idle) Collect();
}

void LinkTransport::OnLineGone() {
  if (m_mode != Mode::Idle) Finish();
}

void LinkTransport::Collect() {
  if (m_mode == Mode::Drain) {
    const qint64 n = AvailableBytes();
    if (n > 0) {
      m_got += TakeBytes(n);
      ByteCame(m_quietMs);
    }
    return;
  }
  if (ExactReads()) {
    const qint64 available = AvailableBytes();
    if (Spoiled()) {
      TakeBytes(available);
      Finish();
    } else if (available >= m_want) {
      m_moreCame = available > m_want;
      m_got = TakeBytes(m_want);
      Finish();
    }
    return;
  }
  const qint64 n = qMin<qint64>(AvailableBytes(), m_want - m_got.size());
  if (n > 0) m_got += TakeBytes(n);
  if (m_got.size() >= m_want) {
    Finish();
  } else if (n > 0 && m_intervalMs > 0) {
    ByteCame(m_intervalMs);
  }
}

// At a slow line every byte comes on its own: the gap timer is only armed
// here when it is idle, and checks on expiry whether the gap really lasted.
void LinkTransport::ByteCame(int gapMs) {
  m_sinceByte.start();
  if (!m_gap.isActive()) m_gap.start(gapMs);
}

void LinkTransport::OnGap() {
  const int gapMs = m_mode == Mode::Drain ? m_quietMs : m_intervalMs;
  const qint64 silent = m_sinceByte.elapsed();
  if (silent < gapMs) {
    m_gap.start(int(gapMs - silent));
    return;
  }
  Finish();
}

void LinkTransport::Finish() {
  if (m_mode == Mode::Idle) return;
  m_total.stop();
  m_gap.stop();
  if (m_mode == Mode::Read && !ExactReads()) m_moreCame = AvailableBytes() > 0;
  EndWatching();
  m_mode = Mode::Idle;
  const QByteArray bytes = std::exchange(m_got, QByteArray());
  const quint64 generation = m_generation;
  // Always from the event loop, so a reader never re-enters itself.
  QMetaObject::invokeMethod(
      this,
      [this, bytes, generation] {
        if (generation == m_generation) Q_EMIT ReadFinished(bytes);
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------

SerialTransport::SerialTransport(QObject* parent) : LinkTransport(parent) {}

bool SerialTransport::IsOpen() const { return ComHandle && ComHandle->isOpen(); }

void SerialTransport::Write(const QByteArray& bytes) {
  if (!IsOpen()) return;
  ComHandle->write(bytes);
  ComHandle->flush();
  NoteSerialOutput(bytes.size());
}

void SerialTransport::Discard() {
  // Writes return before the line has carried them, so only what came in is
  // dropped: the output still on its way is part of what was sent.
  if (IsOpen()) ComHandle->clear(QSerialPort::Input);
}

void SerialTransport::BeginWatching() {
  m_port = ComHandle;
  m_readyRead = connect(m_port, &QSerialPort::readyRead, this, &SerialTransport::OnArrival);
  m_closing = connect(m_port, &QSerialPort::aboutToClose, this, &SerialTransport::OnLineGone);
}

void SerialTransport::EndWatching() {
  disconnect(m_readyRead);
  disconnect(m_closing);
  m_port = nullptr;
}

qint64 SerialTransport::AvailableBytes() const {
  QSerialPort* port = m_port.data();
  return port && port->isOpen() ? port->bytesAvailable() : 0;
}

QByteArray SerialTransport::TakeBytes(qint64 max) {
  QSerialPort* port = m_port.data();
  return port && port->isOpen() ? port->read(max) : QByteArray();
}

// ---------------------------------------------------------------------------

TcpTransport::TcpTransport(QObject* parent) : LinkTransport(parent) {}

void TcpTransport::SetLink(TcpLink* link) {
  if (m_link == link) return;
  CancelRead();
  m_link = link;
}

bool TcpTransport::IsOpen() const {
  const TcpLink* link = m_link.data();
  return link && link->IsConnected();
}

void TcpTransport::Write(const QByteArray& bytes) {
  if (TcpLink* link = m_link.data()) link->Send(bytes);
}

void TcpTransport::Discard() {
  if (TcpLink* link = m_link.data()) link->ClearReceived();
}

void TcpTransport::BeginWatching() {
  m_data = connect(m_link, &TcpLink::DataArrived, this, &TcpTransport::OnArrival);
  m_gone = connect(m_link, &TcpLink::Disconnected, this, &TcpTransport::OnLineGone);
}

void TcpTransport::EndWatching() {
  disconnect(m_data);
  disconnect(m_gone);
}

qint64 TcpTransport::AvailableBytes() const {
  const TcpLink* link = m_link.data();
  return link ? link->ReceivedCount() : 0;
}

QByteArray TcpTransport::TakeBytes(qint64 max) {
  TcpLink* link = m_link.data();
  return link ? link->TakeExact(max) : QByteArray();
}

bool TcpTransport::Spoiled() const {
  const TcpLink* link = m_link.data();
  return link && link->Overflowed();
}
