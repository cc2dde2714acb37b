#include "fakeexchange.h"

#include "files.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <deque>
#include <utility>

#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// ptysettings.cpp: the kernel's termios2 cannot share a unit with <termios.h>.
bool ReadPtySpeed(int fd, int* baud, int* dataBits, int* stopBits, bool* parity);

namespace {
constexpr double kBitsPerByte = 11.0;
constexpr int kIdleResetMs = 1000;  // a frame left unfinished this long is dropped, unless told otherwise
constexpr int kLongestModemCommand = 64;

std::uint8_t U8(char c) { return static_cast<std::uint8_t>(c); }
}  // namespace

struct FakeExchange::Channel {
  QPointer<QTcpSocket> socket;
  int master = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  QByteArray inbuf;
  std::deque<std::pair<double, char>> rx;  // bytes on their way in, with the time each is through
  std::deque<std::pair<double, char>> tx;  // bytes on their way out
  double rxLast = 0;
  double txLast = 0;
  double inputTime = 0;  // when the bytes being parsed were through the line
  QTimer pump;
  QTimer idle;
  bool dropped = false;
  QByteArray heldReply;  // a reply held back for the next request (holdToNext)
  int closes = -1;       // inotify on the pseudo-terminal: the program's closes
  std::unique_ptr<QSocketNotifier> closeNotifier;

  ~Channel() {
    closeNotifier.reset();
    if (closes >= 0) ::close(closes);
    notifier.reset();
    if (master >= 0) ::close(master);
    if (socket) {
      socket->abort();
      socket->deleteLater();
    }
  }
};

FakeExchange::FakeExchange(QObject* parent) : QObject(parent), m_memory(MemorySize, '\0') {
  m_clockTimer.start();
}

FakeExchange::~FakeExchange() {
  m_feed.reset();
  m_tcp.reset();
  m_pty.reset();
  if (m_ptySlave >= 0) ::close(m_ptySlave);
}

double FakeExchange::NowMs() const { return double(m_clockTimer.nsecsElapsed()) / 1e6; }
double FakeExchange::ByteTimeMs() const {
  return m_behaviour.pace > 0 ? kBitsPerByte * 1000.0 / m_behaviour.pace : 0.0;
}

void FakeExchange::ClearLog() {
  m_received.clear();
  m_arrivals.clear();
  m_frames.clear();
  m_readReplies = 0;
  m_acks = 0;
  m_programmings = 0;
  m_flushed = 0;
  m_portCloses.clear();
}

bool FakeExchange::LineIdle() const {
  for (const Channel* ch : {m_tcp.get(), m_pty.get()})
    if (ch && !ch->rx.empty()) return false;
  return true;
}

bool FakeExchange::LoadFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  QByteArray bytes = f.read(MemorySize);
  OffsetXor(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  std::copy(bytes.begin(), bytes.end(), m_memory.begin());
  return true;
}

void FakeExchange::SetSubscriberBusy(int subscriber, bool busy) {
  char& byte = m_memory[0x50 + subscriber / 8];
  const char bit = static_cast<char>(1 << (subscriber & 7));
  byte = static_cast<char>(busy ? (byte | bit) : (byte & ~bit));
}

void FakeExchange::SetTrunkBusy(int line, bool busy) {
  char& byte = m_memory[0x55];
  const char bit = static_cast<char>(1 << (line - 1));
  byte = static_cast<char>(busy ? (byte | bit) : (byte & ~bit));
}

void FakeExchange::SetSubscriberName(int subscriber, const QByteArray& name) {
  m_memory.replace(0x3D00 + 16 * subscriber, 16, name.left(16).leftJustified(16, '\0'));
}

void FakeExchange::SetTrunkName(int line, const QByteArray& name) {
  m_memory.replace(0x3F00 + 32 * (line - 1), 32, name.left(32).leftJustified(32, '\0'));
}

void FakeExchange::SetDisplayText(const QByteArray& line1, const QByteArray& line2) {
  m_memory.replace(0, 40, line1.left(40).leftJustified(40, ' '));
  m_memory.replace(40, 40, line2.left(40).leftJustified(40, ' '));
}

// ---------------------------------------------------------------------------
// Lines

bool FakeExchange::ListenTcp(quint16 port) {
  m_server = new QTcpServer(this);
  if (!m_server->listen(QHostAddress::LocalHost, port)) return false;
  connect(m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
      // The program has one connection; a new one replaces the old.
      DropChannel(m_tcp);
      m_tcp = std::make_unique<Channel>();
      m_tcp->socket = s;
      s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      Channel* ch = m_tcp.get();
      connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (Channel* c = ChannelOf(s)) OnInput(*c, s->readAll());
      });
      connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (m_tcp && m_tcp->socket == s) DropChannel(m_tcp);
      });
      connect(&ch->pump, &QTimer::timeout, this, [this, ch] { Pump(*ch); });
      connect(&ch->idle, &QTimer::timeout, this, [this, ch] { OnIdle(*ch); });
    }
  });
  return true;
}

quint16 FakeExchange::TcpPort() const { return m_server ? m_server->serverPort() : 0; }

FakeExchange::Channel* FakeExchange::ChannelOf(QObject* socket) {
  if (m_tcp && !m_tcp->dropped && m_tcp->socket == socket) return m_tcp.get();
  return nullptr;
}

bool FakeExchange::OpenPty() {
  DropChannel(m_pty);
  if (m_ptySlave >= 0) ::close(m_ptySlave);
  int master = -1;
  char name[256] = {};
  if (::openpty(&master, &m_ptySlave, name, nullptr, nullptr) != 0) return false;
  // Raw from the start: no echo, no line editing, before the program opens it.
  termios t{};
  ::tcgetattr(m_ptySlave, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(m_ptySlave, TCSANOW, &t);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  // Packet mode: a flush of the program's output shows up as a status byte.
  int packets = 1;
  ::ioctl(master, TIOCPKT, &packets);
  m_ptyPath = QString::fromLocal8Bit(name);
  m_pty = std::make_unique<Channel>();
  Channel* ch = m_pty.get();
  ch->master = master;
  ch->notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
  connect(ch->notifier.get(), &QSocketNotifier::activated, this, [this, ch] { ReadPty(*ch); });
  // The program's closes of its end: the only opener of the terminal's path
  // besides the program is none (ours came with the pair).
  ch->closes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (ch->closes >= 0 && ::inotify_add_watch(ch->closes, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) >= 0) {
    ch->closeNotifier = std::make_unique<QSocketNotifier>(ch->closes, QSocketNotifier::Read);
    connect(ch->closeNotifier.get(), &QSocketNotifier::activated, this, [this, ch] {
      alignas(inotify_event) char buf[4096];
      bool closed = false;
      while (::read(ch->closes, buf, sizeof buf) > 0) closed = true;
      if (closed) OnPortClosed(*ch);
    });
  }
  connect(&ch->pump, &QTimer::timeout, this, [this, ch] { Pump(*ch); });
  connect(&ch->idle, &QTimer::timeout, this, [this, ch] { OnIdle(*ch); });
  return true;
}

QString FakeExchange::PtyPath() const { return m_ptyPath; }

FakeExchange::LineSettings FakeExchange::PtyLineSettings() const {
  LineSettings s;
  if (m_ptySlave >= 0) ReadPtySpeed(m_ptySlave, &s.baud, &s.dataBits, &s.stopBits, &s.parity);
  return s;
}

void FakeExchange::DropConnection() {
  DropChannel(m_tcp);
  if (m_pty) {
    DropChannel(m_pty);
    // Without any open slave the program's port sees the line hang up.
    if (m_ptySlave >= 0) ::close(m_ptySlave);
    m_ptySlave = -1;
  }
}

void FakeExchange::Feed(const QByteArray& bytes) {
  if (!m_feed) m_feed = std::make_unique<Channel>();
  OnInput(*m_feed, bytes);
}

void FakeExchange::DropChannel(std::unique_ptr<Channel>& ch) {
  if (!ch) return;
  ch->dropped = true;
  ch->pump.stop();
  ch->idle.stop();
  if (ch->notifier) ch->notifier->setEnabled(false);
  if (ch->closeNotifier) ch->closeNotifier->setEnabled(false);
  if (ch->socket) ch->socket->abort();
  // It may be the channel whose input is being handled right now.
  Channel* dead = ch.release();
  QTimer::singleShot(0, this, [dead] { delete dead; });
}

// ---------------------------------------------------------------------------
// Input, pacing and output

void FakeExchange::OnInput(Channel& ch, const QByteArray& bytes) {
  if (ch.dropped) return;
  const double bt = ByteTimeMs();
  if (bt <= 0) {
    m_received += bytes;
    m_arrivals.append({NowMs(), bytes});
    Q_EMIT BytesArrived(int(m_received.size()));
    if (ch.dropped) return;
    ch.inputTime = NowMs();
    ch.inbuf += bytes;
    Parse(ch);
    return;
  }
  const double now = NowMs();
  for (char c : bytes) {
    ch.rxLast = std::max(now, ch.rxLast) + bt;
    ch.rx.emplace_back(ch.rxLast, c);
  }
  Pump(ch);
}

void FakeExchange::ReadPty(Channel& ch) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(ch.master, buf, sizeof buf);
    if (n > 0) {
      // Each read is one packet: a status byte, data behind a zero one.
      if (buf[0] == TIOCPKT_DATA) {
        if (n > 1) OnInput(ch, QByteArray(buf + 1, static_cast<qsizetype>(n - 1)));
      } else if (buf[0] & TIOCPKT_FLUSHWRITE) {
        OnOutputFlushed(ch);
      }
      if (ch.dropped) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
}

// What the program wrote before it closed is taken first: it was in the
// driver. Then a close that flushes drops what the line has not carried.
void FakeExchange::OnPortClosed(Channel& ch) {
  ReadPty(ch);
  if (ch.dropped) return;
  const double now = NowMs();
  const int onTheWay = static_cast<int>(
      std::count_if(ch.rx.begin(), ch.rx.end(), [now](const auto& byte) { return byte.first > now; }));
  m_portCloses.append({now, onTheWay});
  if (m_behaviour.closeFlushes) OnOutputFlushed(ch);
}

// A UART's flush: the byte on the wire goes on, those behind it are gone.
void FakeExchange::OnOutputFlushed(Channel& ch) {
  const double bt = ByteTimeMs();
  if (bt <= 0) return;
  const double now = NowMs();
  while (!ch.rx.empty() && ch.rx.back().first > now + bt) {
    ch.rx.pop_back();
    ++m_flushed;
  }
  ch.rxLast = ch.rx.empty() ? now : ch.rx.back().first;
}

void FakeExchange::Send(Channel& ch, const QByteArray& bytes, double notBeforeMs) {
  const double bt = ByteTimeMs();
  for (char c : bytes) {
    ch.txLast = std::max(notBeforeMs, ch.txLast) + bt;
    ch.tx.emplace_back(ch.txLast, c);
  }
  Pump(ch);
}

void FakeExchange::Pump(Channel& ch) {
  if (ch.dropped) return;
  // Timers fire on whole milliseconds: take what is due within half of one.
  const double now = NowMs() + 0.5;
  QByteArray in;
  while (!ch.rx.empty() && ch.rx.front().first <= now) {
    in += ch.rx.front().second;
    ch.inputTime = ch.rx.front().first;
    ch.rx.pop_front();
  }
  QByteArray out;
  while (!ch.tx.empty() && ch.tx.front().first <= now) {
    out += ch.tx.front().second;
    ch.tx.pop_front();
  }
  if (!out.isEmpty()) {
    if (ch.socket) {
      ch.socket->write(out);
      ch.socket->flush();
    } else if (ch.master >= 0) {
      // A full line drops what does not fit, as a real one would.
      const ssize_t n = ::write(ch.master, out.constData(), static_cast<size_t>(out.size()));
      Q_UNUSED(n);
    }
  }
  if (!in.isEmpty()) {
    // What came in is logged as it is through the line.
    m_received += in;
    m_arrivals.append({NowMs(), in});
    Q_EMIT BytesArrived(int(m_received.size()));
    if (ch.dropped) return;
    // Answers start when the request was through, not when the timer came.
    ch.inbuf += in;
    Parse(ch);
    if (ch.dropped) return;
    if (!ch.tx.empty() && ch.tx.front().first <= now) {
      Pump(ch);
      return;
    }
  }
  double next = -1;
  if (!ch.rx.empty()) next = ch.rx.front().first;
  if (!ch.tx.empty()) next = next < 0 ? ch.tx.front().first : std::min(next, ch.tx.front().first);
  if (next >= 0) {
    ch.pump.setTimerType(Qt::PreciseTimer);
    ch.pump.setSingleShot(true);
    ch.pump.start(std::max(0, int(std::lround(next - NowMs()))));
  }
}

// ---------------------------------------------------------------------------
// Frames

void FakeExchange::Parse(Channel& ch) {
  QByteArray& b = ch.inbuf;
  while (!b.isEmpty() && !ch.dropped) {
    const char c = b[0];
    if (c == 'V' || c == 'Z') {
      if (b.size() < 4) break;
      const QByteArray frame = b.left(4);
      if (((U8(b[1]) + U8(b[2])) & 0xFF) == U8(b[3])) {
        b.remove(0, 4);
        HandleRead(ch, frame, U8(frame[1]) | ((U8(frame[2]) & 0x3F) << 8), c == 'V' ? 64 : 16);
      } else {
        LogFrame(Frame::Kind::Bad, b.left(1), 0);
        b.remove(0, 1);
      }
      continue;
    }
    if (c == 'A') {
      // A modem command runs to its CR; the NUL a dial string ends with goes too.
      if (b.size() < 2) break;
      if (b[1] == 'T') {
        const qsizetype cr = b.indexOf('\r');
        if (cr < 0 && b.size() < kLongestModemCommand) break;
        const qsizetype end = cr < 0 ? b.size() : cr + 1;
        LogFrame(Frame::Kind::Modem, b.left(end), 0);
        b.remove(0, end);
        if (!b.isEmpty() && b[0] == '\0') b.remove(0, 1);
        continue;
      }
    }
    if (c == '+') {
      if (b.startsWith("+++")) {
        LogFrame(Frame::Kind::Modem, b.left(3), 0);
        b.remove(0, 3);
        continue;
      }
      if (QByteArray("++").startsWith(b)) break;
    }
    if (c == 'R') {
      if (b.size() < 3) {
        if (QByteArray("RS").startsWith(b)) break;  // may still become a frame
        b.remove(0, 1);
        continue;
      }
      if (b.startsWith("RSE")) {
        if (b.size() < 8) break;
        const bool headerOk = (U8(b[3]) ^ U8(b[4]) ^ U8(b[5]) ^ U8(b[6])) == U8(b[7]);
        const int count = U8(b[5]) | (U8(b[6]) << 8);
        if (!headerOk || count < 1) {
          LogFrame(Frame::Kind::Bad, b.left(1), 0);
          b.remove(0, 1);
          continue;
        }
        if (b.size() < 8 + count) break;
        const QByteArray frame = b.left(8 + count);
        b.remove(0, 8 + count);
        HandleBlockWrite(ch, frame);
        continue;
      }
      if (b.startsWith("RSI")) {
        if (b.size() < 6) break;
        const QByteArray frame = b.left(6);
        if ((U8(frame[3]) ^ U8(frame[4])) == U8(frame[5])) {
          b.remove(0, 6);
          HandleByteWrite(ch, frame);
        } else {
          LogFrame(Frame::Kind::Bad, b.left(1), 0);
          b.remove(0, 1);
        }
        continue;
      }
    }
    b.remove(0, 1);  // not the start of anything the exchange knows
  }
  if (!b.isEmpty() && !ch.dropped)
    ch.idle.start(m_behaviour.frameResetMs > 0 ? m_behaviour.frameResetMs : kIdleResetMs);
}

void FakeExchange::OnIdle(Channel& ch) {
  // A dial string without a number has no CR: it is whole once the line is quiet.
  if (ch.inbuf.startsWith("AT")) LogFrame(Frame::Kind::Modem, ch.inbuf, 0);
  ch.inbuf.clear();
}

void FakeExchange::LogFrame(Frame::Kind kind, const QByteArray& bytes, int address) {
  m_frames.append({kind, bytes, address, NowMs()});
  if (m_verbose) {
    static const char* const kNames[] = {"read", "block write", "byte write", "bad", "modem"};
    std::fprintf(stderr, "%10.1f ms  %-11s  %s\n", m_frames.last().atMs, kNames[int(kind)],
                 bytes.left(16).toHex(' ').constData());
  }
  Q_EMIT FrameReceived(int(m_frames.size()) - 1);
}

// True when the connection was dropped after this frame.
static bool DropDue(const FakeExchange::Behaviour& b, qsizetype frames) {
  return b.dropAfterFrames >= 0 && frames >= b.dropAfterFrames;
}

void FakeExchange::HandleRead(Channel& ch, const QByteArray& frame, int unit, int dataSize) {
  const int address = unit * 16;
  LogFrame(Frame::Kind::Read, frame, address);
  if (DropDue(m_behaviour, m_frames.size())) {
    DropConnection();
    return;
  }
  // A reply held back goes before this one's, as if it had been this late.
  if (!ch.heldReply.isEmpty()) Send(ch, std::exchange(ch.heldReply, QByteArray()), ch.inputTime);
  const bool faulty = Faulty(m_readReplies++);
  if (faulty && m_behaviour.noReply) return;

  QByteArray reply;
  reply.append('W');
  // A 64-byte read of the last three units runs past the memory; what lies
  // beyond it reads as zeros, so every reply carries its full count.
  reply.append(m_memory.mid(address, dataSize).leftJustified(dataSize, '\0'));
  std::uint8_t sum = 0;
  for (int i = 1; i <= dataSize; ++i) sum = static_cast<std::uint8_t>(sum + U8(reply[i]));
  reply.append(static_cast<char>(sum));
  if (faulty && m_behaviour.holdToNext) {
    ch.heldReply = reply;
    return;
  }
  SendShaped(ch, reply, dataSize + 1, faulty);
}

bool FakeExchange::Faulty(int index) const {
  const Behaviour& bh = m_behaviour;
  return index >= bh.faultFrom && (bh.faultCount < 0 || index < bh.faultFrom + bh.faultCount);
}

// An answer as the faults shape it; sumIndex < 0 for one without a sum.
void FakeExchange::SendShaped(Channel& ch, QByteArray answer, int sumIndex, bool faulty, double delayMs) {
  const Behaviour& bh = m_behaviour;
  double start = ch.inputTime + delayMs;
  int pieces = 1;
  int pause = 0;
  if (faulty) {
    if (bh.noW) answer[0] = 'X';
    if (bh.badSum && sumIndex >= 0) answer[sumIndex] = static_cast<char>(answer[sumIndex] + 1);
    if (bh.shortReply) answer.truncate(answer.size() / 2);
    start += bh.lateMs;
    if (bh.splitPieces > 1) {
      pieces = bh.splitPieces;
      pause = bh.splitPauseMs;
    }
  }
  const qsizetype pieceSize = (answer.size() + pieces - 1) / pieces;
  for (int i = 0; i < pieces; ++i) {
    const QByteArray piece = answer.mid(i * pieceSize, pieceSize);
    if (!piece.isEmpty()) Send(ch, piece, start + i * pause);
  }
}

void FakeExchange::HandleBlockWrite(Channel& ch, const QByteArray& frame) {
  const int address = U8(frame[3]) | (U8(frame[4]) << 8);
  const QByteArray data = frame.mid(8, frame.size() - 9);
  std::uint8_t x = U8(frame[7]);
  for (char c : data) x ^= U8(c);
  if (x != U8(frame.back())) {
    LogFrame(Frame::Kind::Bad, frame, address);
    return;  // a damaged block is neither stored nor answered
  }
  LogFrame(Frame::Kind::BlockWrite, frame, address);
  std::copy(data.begin(), data.end(), m_memory.begin() + address);
  Ack kind = Ack::Block;
  if (address == 118 && data == QByteArray("\x00\x00\x10\x00", 4)) {
    kind = Ack::ProgramMode;
  } else if (address == 118 && data == QByteArray("WR")) {
    kind = Ack::Trigger;
    ++m_programmings;
  }
  if (DropDue(m_behaviour, m_frames.size())) {
    DropConnection();
    return;
  }
  Acknowledge(ch, kind);
}

void FakeExchange::HandleByteWrite(Channel& ch, const QByteArray& frame) {
  const int index = U8(frame[3]);
  LogFrame(Frame::Kind::ByteWrite, frame, index);
  if (index < ClockSize) m_clock[static_cast<std::size_t>(index)] = U8(frame[4]);
  if (DropDue(m_behaviour, m_frames.size())) {
    DropConnection();
    return;
  }
  Acknowledge(ch, Ack::Byte);
}

void FakeExchange::Acknowledge(Channel& ch, Ack kind) {
  if (m_behaviour.noOk.contains(kind)) return;
  const bool faulty = m_behaviour.acksToo && Faulty(m_acks++);
  if (faulty && m_behaviour.noReply) return;
  SendShaped(ch, QByteArrayLiteral("OK"), -1, faulty, m_behaviour.lateOkMs);
}
