#include "lamppoll.h"

#include "configimage.h"
#include "cp1250.h"
#include "frames.h"
#include "globals.h"
#include "tcplink.h"

#include <QCoreApplication>
#include <QSerialPort>

#include <algorithm>
#include <utility>

namespace {
LampPoller* g_current = nullptr;

constexpr int kSubscriberNameSize = 16;
constexpr int kTrunkNameSize = 32;
constexpr int kStoppedIntervalMs = 20000;

QString NameAt(int address, int size) {
  const std::uint8_t* p = ConfigImage.data() + address;
  const auto end = std::find(p, p + size, std::uint8_t{0});
  return FromCp1250(p, static_cast<qsizetype>(end - p));
}
}  // namespace

namespace Lamps {

int NameBlockAddress(int block) {
  return block < 32 ? SubscriberNameAddress + 16 * block : TrunkNameAddress + 16 * (block - 32);
}

bool SubscriberBusy(int subscriber) {
  return (ConfigImage[LampAddress + subscriber / 8] >> (subscriber & 7)) & 1;
}

bool TrunkBusy(int line) { return (ConfigImage[0x55] >> (line - 1)) & 1; }

std::uint32_t LampColour(bool lampData, bool busy) { return busy && lampData ? Red : Grey; }

bool TrunkNameReceived(const std::array<bool, NameBlocks>& blocks, int line) {
  const auto first = static_cast<std::size_t>(32 + 2 * (line - 1));
  return blocks[first] && blocks[first + 1];
}

QString SubscriberName(int subscriber) {
  return NameAt(SubscriberNameAddress + kSubscriberNameSize * subscriber, kSubscriberNameSize);
}

QString TrunkName(int line) { return NameAt(TrunkNameAddress + kTrunkNameSize * (line - 1), kTrunkNameSize); }

}  // namespace Lamps

LampPoller* LampPoller::Current() { return g_current; }

void PauseLampPollForTransfer() {
  if (LampPoller* p = LampPoller::Current()) p->PauseForTransfer();
}

void ResumeLampPollAfterTransfer() {
  if (LampPoller* p = LampPoller::Current()) p->ResumeAfterTransfer();
}

LampPoller::LampPoller(QObject* parent)
    : QObject(parent), m_timer(this), m_lineWaitTimer(this), m_serial(this), m_tcp(this) {
  m_timer.setObjectName(QStringLiteral("Timer1"));
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  m_timer.setInterval(Lamps::SlowIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, &LampPoller::Czas);
  m_lineWaitTimer.setInterval(250);
  connect(&m_lineWaitTimer, &QTimer::timeout, this, &LampPoller::ShowLineWait);
  connect(&m_serial, &LinkTransport::ReadFinished, this, &LampPoller::OnReadFinished);
  connect(&m_tcp, &LinkTransport::ReadFinished, this, &LampPoller::OnReadFinished);
}

LampPoller::~LampPoller() {
  disconnect(m_connectWait);
  if (g_current == this) g_current = nullptr;
  m_serial.CancelRead();
  m_tcp.CancelRead();
}

int LampPoller::NormalInterval() const {
  return ModemOn == 1 ? Lamps::ModemIntervalMs : Lamps::DirectIntervalMs;
}

const ReadTimeouts& LampPoller::Row() const { return LampTimeouts[ModemOn == 1 ? 1 : 0]; }

void LampPoller::Start() {
  if (m_running) Stop();
  m_state = 0;
  m_replyCount = 0;
  m_nameBlock = 0;
  m_lampData = false;
  m_blocks.fill(false);
  m_paused = false;
  m_wait = Wait::None;
  m_settling = false;
  m_held = HeldReply();

  TcpLink* tcp = SharedTcpLink();
  if (tcp) tcp->ClearReceived();
  m_tcp.SetLink(tcp);
  m_running = true;
  g_current = this;

  if (TcpMode == 1) {
    m_link = &m_tcp;
    if (!tcp) {
      Stop();
      return;
    }
    if (!tcp->IsConnected()) {
      m_wait = Wait::Connect;
      m_connectWait = connect(tcp, &TcpLink::ConnectWaitEnded, this, &LampPoller::OnConnectWaitEnded);
      tcp->StartConnectWait();
      return;
    }
  } else {
    m_link = &m_serial;
    if (!ComHandle || !ComHandle->isOpen()) Q_EMIT Log(QStringLiteral("Inicjuje port"));
    // A port that cannot be opened is not reported: the poll then hears
    // nothing and the lamps stay grey.
    OpenOrReuseComHandle(LampPortBuffer);
  }
  BeginTicks();
}

void LampPoller::OnConnectWaitEnded(bool connected, TcpLink::ConnectFailure failure) {
  disconnect(m_connectWait);
  if (m_wait != Wait::Connect) return;
  m_wait = Wait::None;
  if (!connected) {
    // The window tells the user; without a connection no poll runs.
    for (const QString& text : ConnectFailureTexts(failure)) Q_EMIT UserMessage(text);
    Stop();
    return;
  }
  if (m_paused) return;  // the transfer that paused us has the line now
  BeginTicks();
}

void LampPoller::BeginTicks() {
  m_state = 0;
  Q_EMIT NamesArrived();
  if (m_link == &m_serial && SerialLineUnsettled()) {
    // A transfer failed or was cut on this line: its answers, or the end of
    // its cut frame, may still be on their way, and a request sent now
    // would queue behind them.
    Q_EMIT Log(QStringLiteral("Czekam na linie"));
    StartDrain(SerialLineSettleMs(), true);
    return;
  }
  m_timer.start(NormalInterval());
}

void LampPoller::Stop() {
  const bool was = m_running;
  m_running = false;
  m_paused = false;
  m_timer.stop();
  m_timer.setInterval(kStoppedIntervalMs);
  if (m_wait == Wait::Connect) {
    disconnect(m_connectWait);
    if (TcpLink* tcp = m_tcp.Link()) tcp->CancelConnectWait();
  }
  // A request is out and its reply may still come: whoever speaks on the
  // line next lets it fall quiet first, or takes that reply for its own.
  if (m_wait == Wait::Reply && m_link == &m_serial) MarkSerialLineUnsettled();
  m_wait = Wait::None;
  m_settling = false;
  EndLineWait();
  m_held = HeldReply();  // not yet known to be the answer it seemed
  m_serial.CancelRead();
  m_tcp.CancelRead();
  if (m_link) m_link->Discard();
  TransferBusy = 0;
  if (g_current == this) g_current = nullptr;
  if (was) Q_EMIT Stopped();
}

void LampPoller::Czas() {
  if (!m_running || m_paused) return;
  if (m_wait != Wait::None) return;  // a drain calls again once the line is quiet
  if (m_held.valid) {
    if (StaleBytes() > 0) {
      // More came after the reply: the line is out of step, and the reply
      // may have been another request's.
      m_held = HeldReply();
      Q_EMIT Log(QStringLiteral("Odpowiedz nie do pytania"));
      StartDrain(ResyncQuietMs(), false);
      m_timer.start(Lamps::SlowIntervalMs);
      return;
    }
    Commit();
  }
  // Whatever is in now cannot be the answer to the request about to go.
  m_link->Discard();
  if (m_state == 3) {
    Send(Wire::LampRequest(Lamps::NameBlockAddress(m_nameBlock)));
  } else {
    m_state = 1;
    Send(Wire::LampRequest(Lamps::LampAddress));
  }
}

void LampPoller::Send(const QByteArray& request) {
  m_link->Write(request);
  m_wait = Wait::Reply;
  // The reply is taken as soon as it is in; the tick's interval is added to
  // the line's own time-outs. Over TCP the wait is bounded as well.
  m_link->StartRead(Lamps::ReplySize, Row(), NormalInterval());
}

qint64 LampPoller::StaleBytes() const {
  if (m_link == &m_serial) return ComHandle && ComHandle->isOpen() ? ComHandle->bytesAvailable() : 0;
  const TcpLink* tcp = m_tcp.Link();
  return tcp ? tcp->ReceivedCount() : 0;
}

void LampPoller::Commit() {
  const HeldReply held = std::exchange(m_held, HeldReply());
  const int address = held.block < 0 ? Lamps::LampAddress : Lamps::NameBlockAddress(held.block);
  for (int i = 0; i < Lamps::LampBytes; ++i)
    ConfigImage[address + i] = static_cast<std::uint8_t>(held.data[i]);
  ++m_replyCount;
  if (held.block < 0) {
    m_lampData = true;
  } else {
    m_blocks[static_cast<std::size_t>(held.block)] = true;
    Q_EMIT NamesArrived();
    // The bar moves once a pair, after its name: a move per reply would
    // repaint it on every tick.
    Q_EMIT Heartbeat(m_replyCount & 15);
  }
}

// Everything that comes in is dropped until the line has been quiet for
// quietMs (at most four times that in all); then the poll goes on, at the
// slow tick's end if that is still to come.
void LampPoller::StartDrain(int quietMs, bool settlesLine) {
  m_wait = Wait::Drain;
  m_settling = settlesLine;
  m_link->StartDrain(quietMs, 4 * quietMs);
  if (settlesLine) {
    // It may take as long as the end of a cut frame: the window says so.
    ShowLineWait();
    m_lineWaitTimer.start();
  }
}

void LampPoller::ShowLineWait() {
  if (m_wait != Wait::Drain || !m_settling) return;
  const QString text = LineWaitText(m_link->DrainLeftMs());
  if (text == m_lineWait) return;
  m_lineWait = text;
  Q_EMIT LineWait(text);
}

void LampPoller::EndLineWait() {
  m_lineWaitTimer.stop();
  if (m_lineWait.isEmpty()) return;
  m_lineWait.clear();
  Q_EMIT LineWait(QString());
}

void LampPoller::OnDrained() {
  EndLineWait();
  if (std::exchange(m_settling, false)) SetSerialLineSettled();
  if (!m_running || m_paused) return;
  if (!m_timer.isActive()) Czas();
}

// After a reply that did not come whole or was not the answer: as long as
// an answer may take, and on the serial line as long as it takes to settle.
int LampPoller::ResyncQuietMs() const { return std::max(Lamps::SlowIntervalMs, SerialLineQuietMs()); }

void LampPoller::OnReadFinished(const QByteArray& bytes) {
  if (sender() != m_link) return;
  const Wait wait = std::exchange(m_wait, Wait::None);
  if (wait == Wait::Reply) OnReply(bytes);
  if (wait == Wait::Drain) OnDrained();
}

void LampPoller::OnReply(const QByteArray& reply) {
  const Wire::ReplyCheck check = Wire::CheckReadReply(reply, Lamps::LampBytes);
  // More came straight behind it: an earlier request's reply may have come
  // just before this one's, and this may be that one.
  const bool followed = m_link->MoreCame();
  const bool good = check == Wire::ReplyCheck::Good && !followed;
  if (good) m_held = {true, m_state == 3 ? m_nameBlock : -1, reply.mid(1, Lamps::LampBytes)};
  if (m_state == 3) {
    m_nameBlock = (m_nameBlock + 1) % Lamps::NameBlocks;
    // A good name reply moves the bar as it is stored.
    if (!good) Q_EMIT Heartbeat(m_replyCount & 15);
    m_state = 1;
  } else {
    m_state = 3;
  }
  if (!m_running || m_paused) return;
  if (followed) {
    Q_EMIT Log(QStringLiteral("Odpowiedz nie do pytania"));
    StartDrain(ResyncQuietMs(), false);
    m_timer.start(Lamps::SlowIntervalMs);
    return;
  }
  if (check != Wire::ReplyCheck::Good) {
    // Whatever still comes of it must not be taken for the next reply. A
    // reply that came whole but was wrong leaves nothing behind it; one that
    // did not come whole may yet come.
    Q_EMIT Log(QStringLiteral("Bledna odpowiedz"));
    StartDrain(reply.size() < Lamps::ReplySize ? ResyncQuietMs() : Lamps::SlowIntervalMs, false);
    m_timer.start(Lamps::SlowIntervalMs);
    return;
  }
  m_timer.start(NormalInterval());
}

void LampPoller::PauseForTransfer() {
  if (!m_running || m_paused) return;
  m_paused = true;
  m_timer.stop();
  // A request is out: its reply is taken before the transfer speaks, or it
  // would be read as the transfer's first reply. The read is bounded.
  while (m_wait == Wait::Reply && m_running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!m_running) return;
  if (m_held.valid) {
    if (StaleBytes() > 0)
      m_held = HeldReply();
    else
      Commit();
  }
  if (m_wait == Wait::Drain) {
    // A settle left unfinished is left to the transfer: the line stays unsettled.
    m_link->CancelRead();
    m_wait = Wait::None;
    m_settling = false;
    EndLineWait();
  }
  if (m_wait == Wait::Connect) {
    disconnect(m_connectWait);
    if (TcpLink* tcp = m_tcp.Link()) tcp->CancelConnectWait();
    m_wait = Wait::None;
  }
  m_link->Discard();
}

void LampPoller::ResumeAfterTransfer() {
  if (!m_running || !m_paused) return;
  m_paused = false;
  if (TcpMode == 1) {
    TcpLink* tcp = m_tcp.Link();
    if (tcp && !tcp->IsConnected()) {
      m_wait = Wait::Connect;
      m_connectWait = connect(tcp, &TcpLink::ConnectWaitEnded, this, &LampPoller::OnConnectWaitEnded);
      tcp->StartConnectWait();
      return;
    }
  } else {
    // A failed transfer closes the port: the poll opens it again.
    OpenOrReuseComHandle(LampPortBuffer);
  }
  m_link->Discard();
  if (m_link == &m_serial && SerialLineUnsettled()) {
    StartDrain(SerialLineSettleMs(), true);
    return;
  }
  m_timer.start(NormalInterval());
}
