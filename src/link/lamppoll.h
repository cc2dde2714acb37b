#pragma once
// The busy-lamp poll: asks the exchange by itself, outside the transfer
// dialog, for its lamp states (16 bytes at 0x50) and, alternating with them,
// for the 48 name blocks (subscriber names at 0x3D00, trunk names at 0x3F00),
// one request per tick. It never gives up: a bad or missing reply drops what
// else comes in and slows the next tick to 500 ms. Every wait is bounded and
// none blocks the event loop.
//
// A reply does not say which address it holds, so it is only known to answer
// the request before it when nothing else is on the line: the poll lets the
// line fall quiet first where a transfer left it unsettled (the end of a cut
// frame included), drops what came in before each request, and keeps a good
// reply back until the next tick; only if nothing has come after it by then
// does it go into the image. A reply followed by more bytes, or one that did
// not come whole, is dropped, and the poll speaks again only once the line
// has been quiet as long as any answer may take.
//
// While a poll runs, a transfer must not share the line with it: RunTransfer
// pauses the running poll (its outstanding reply is taken first) and resumes
// it after the transfer.

#include "configimage.h"
#include "linktransport.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class TcpLink;

namespace Lamps {

inline constexpr int LampAddress = Area::LampState;
inline constexpr int LampBytes = 16;
inline constexpr int SubscriberNameAddress = Area::SubscriberNames;
inline constexpr int TrunkNameAddress = Area::TrunkNames;
inline constexpr int NameBlocks = 48;  // 32 subscriber names, 8 trunk names of two blocks
inline constexpr int ReplySize = 18;   // 'W', 16 data bytes, sum

inline constexpr int DirectIntervalMs = 50;
inline constexpr int ModemIntervalMs = 300;
inline constexpr int SlowIntervalMs = 500;  // after a bad reply

inline constexpr std::uint32_t Grey = 0x808080;  // $00BBGGRR colour values
inline constexpr std::uint32_t Red = 0x0000FF;

// Exchange address of name block 0..47.
int NameBlockAddress(int block);
// What the image says: subscriber 0..31 busy, trunk line 1..8 busy.
bool SubscriberBusy(int subscriber);
bool TrunkBusy(int line);
// A lamp's colour: red for a busy one once a good lamp reply has come, grey
// before that whatever the image holds, grey for a free one.
std::uint32_t LampColour(bool lampData, bool busy);
// A trunk line's name is whole once both of its blocks have come.
bool TrunkNameReceived(const std::array<bool, NameBlocks>& blocks, int line);
// Subscriber i's 16 and trunk line j's 32 name characters, up to a NUL.
QString SubscriberName(int subscriber);
QString TrunkName(int line);

}  // namespace Lamps

class LampPoller : public QObject {
  Q_OBJECT

 public:
  explicit LampPoller(QObject* parent = nullptr);
  ~LampPoller() override;

  // TLampki::Start: resets the poll's state, opens or reuses the line and
  // starts the ticks. Over TCP it first waits for a connection; without one
  // no poll runs (Stopped follows).
  void Start();
  // Ends the poll: no request goes out after this. The serial port stays open.
  void Stop();
  bool Running() const { return m_running; }

  // One tick of Timer1: sends the request the state calls for.
  void Czas();

  // RunTransfer's side: a paused poll sends nothing until resumed.
  void PauseForTransfer();
  void ResumeAfterTransfer();

  // The poll's state, as the window shows it.
  int PollState() const { return m_state; }  // 0 send the lamp request, 1 lamp reply, 3 name reply
  int ReplyCount() const { return m_replyCount; }
  int NameBlock() const { return m_nameBlock; }
  bool LampData() const { return m_lampData; }
  const std::array<bool, Lamps::NameBlocks>& BlocksReceived() const { return m_blocks; }
  int IntervalMs() const { return m_timer.interval(); }
  QTimer* Timer() { return &m_timer; }

  // The poll running now, if any.
  static LampPoller* Current();

 Q_SIGNALS:
  void NamesArrived();  // a good name reply: time to redraw
  // 0..15: the replies so far, once a lamp-and-name pair is through.
  void Heartbeat(int position);
  // While the poll waits for the serial line a transfer left unsettled: the
  // seconds left ("Czekam na wolna linie: N s"); empty once it is over.
  void LineWait(const QString& text);
  void Log(const QString& line);
  // A text for a message box ("Brak polaczenia z serwerem").
  void UserMessage(const QString& text);
  void Stopped();  // no connection, or Stop()

 private:
  enum class Wait { None, Connect, Reply, Drain };

  // A good reply, kept back until it is known to have answered its request.
  struct HeldReply {
    bool valid = false;
    int block = -1;  // name block 0..47, or -1 for the lamps
    QByteArray data;
  };

  void OnConnectWaitEnded(bool connected, TcpLink::ConnectFailure failure);
  void BeginTicks();
  void OnReadFinished(const QByteArray& bytes);
  void OnReply(const QByteArray& reply);
  void Send(const QByteArray& request);
  void Commit();
  qint64 StaleBytes() const;
  void StartDrain(int quietMs, bool settlesLine);
  void OnDrained();
  void ShowLineWait();
  void EndLineWait();
  int ResyncQuietMs() const;
  int NormalInterval() const;
  const ReadTimeouts& Row() const;

  QTimer m_timer;
  QTimer m_lineWaitTimer;  // the countdown while the line settles
  QString m_lineWait;
  SerialTransport m_serial;
  TcpTransport m_tcp;
  LinkTransport* m_link = nullptr;
  QMetaObject::Connection m_connectWait;

  bool m_running = false;
  bool m_paused = false;
  Wait m_wait = Wait::None;
  bool m_settling = false;  // the drain running lets a transfer's line settle
  HeldReply m_held;
  int m_state = 0;
  int m_replyCount = 0;
  int m_nameBlock = 0;
  bool m_lampData = false;
  std::array<bool, Lamps::NameBlocks> m_blocks{};
};

// RunTransfer's calls; nothing happens when no poll runs.
void PauseLampPollForTransfer();
void ResumeLampPollAfterTransfer();
