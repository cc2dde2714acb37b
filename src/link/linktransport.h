#pragma once
// The byte pipe between the program and the exchange, over the serial port
// (ComHandle) or over the TCP connection (TcpLink). Writes go out at once;
// reads are started and report once through ReadFinished, so nothing ever
// blocks the one GUI thread and nothing polls.
//
// A serial read ends as soon as the bytes asked for are in, when no byte has
// come for the row's interval after the first one, or when the row's total
// time (per byte x count + constant, plus any extra wait the caller adds) has
// passed; it returns what arrived, possibly fewer bytes. A TCP read waits for
// the whole count and returns it exactly (bytes beyond it are dropped), or
// nothing once its bound passes or the connection is gone.

#include "tcplink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

struct ReadTimeouts {
  int intervalMs;  // longest gap between two bytes once the first has come
  int perByteMs;
  int constantMs;
};

// Rows chosen by ModemOn: the transfer dialog's and the lamp view's.
inline constexpr ReadTimeouts LinkTimeouts[2] = {{30, 3, 10}, {5, 5, 100}};
inline constexpr ReadTimeouts LampTimeouts[2] = {{30, 3, 10}, {10, 10, 100}};

// The serial port's driver buffers: the transfer dialog's and the lamp view's.
inline constexpr qint64 LinkPortBuffer = 35000;
inline constexpr qint64 LampPortBuffer = 3500;

// How long a TCP read waits for its whole count before it counts as missing.
int TcpReplyWaitMs();
void SetTcpReplyWaitForTest(int ms);  // 0 restores 2000

// Opens a serial port by name with the exchange's line settings: 4800 baud
// for firmware ranges 0 and 3, 7200 for 1 and 2; 8 data bits, no parity, two
// stop bits; hardware flow control with a modem, none without, DTR raised.
// A port that does not take DTR/RTS control (a pseudo-terminal) still opens.
// After the set-up the port closes itself at its first error, so a vanished
// adapter cannot flood the event loop. nullptr when it cannot be opened or
// will not take the line settings.
QSerialPort* OpenLinkPort(const QString& name, qint64 bufferSize);

// The start of every serial transfer and of the lamp view: reuses ComHandle
// while it is open (what came in is dropped, settings untouched), else opens
// the port of PortIndex into ComHandle. False when there is no port to use.
bool OpenOrReuseComHandle(qint64 bufferSize);
// A failure on the serial line: answers to what was sent may still come in,
// so the line is marked unsettled and the next transfer lets it fall quiet
// before it sends. What was written is never dropped: a frame cut on the wire
// would make the exchange take the next frames for its rest. So ComHandle is
// closed (and set up anew by the next transfer) only once the line has
// carried all of it; a transfer that starts before that reuses it.
void DropComHandle();
// "Przerwij" cut a block write on the serial line: the exchange still counts
// the bytes its header announced, and would take the next frames for them.
// `rest` (the frame's end: filler and a check byte that cannot match) goes
// out behind what is still on its way, and ComHandle stays open, since a
// close drops what has not gone out. The line is marked unsettled.
void FinishCutFrame(const QByteArray& rest);
// "Przerwij" on the serial line: what is on its way goes out whole, the port
// stays open, and the next transfer waits for the line first.
void MarkSerialLineUnsettled();

// Whether the serial line is settled, for whoever speaks on it next (a
// transfer, the lamp poll): unsettled after a failed or aborted transfer,
// until a wait has let it fall quiet.
bool SerialLineUnsettled();
void SetSerialLineSettled();
// How long the exchange may take to answer, in the transfers' steps and in
// the wait that settles the line, which must outlast every one of them.
namespace LineTiming {
inline constexpr int kAckSize = 2;
inline constexpr int kClockAckAttempts = 20;
inline constexpr int kLongestPreReadWaitMs = 145;  // 45k + 100 with a modem
inline constexpr int kLastPieceWaitMs = 800;  // the exchange checks and stores the block before it answers
inline constexpr int kExchangeFrameResetMs = 1000;  // the exchange drops an unfinished frame
inline constexpr int kQuietMarginMs = 200;
// What the line carries is reckoned from the writes; the port may start on
// them a little later. A close, and the quiet after it, wait this long
// beyond the reckoning.
inline constexpr int kLineThroughMarginMs = 200;
}  // namespace LineTiming

// What a window shows while the serial line settles: the seconds left.
QString LineWaitText(int leftMs);

// The wait that settles it: 0 when the line is settled; otherwise how long a
// drain (StartDrain's quietMs) must find the line silent before the next
// frame may go: the time it still carries what was written (the end of a cut
// frame's filler included) and then the longest an answer or the exchange's
// reset of an unfinished frame may take. The drain then calls
// SetSerialLineSettled().
int SerialLineSettleMs();
// The same wait whether or not the line is settled: for whoever has just
// seen a reply that was not the answer and must let the line fall quiet.
int SerialLineQuietMs();
// How long the serial line still carries what was written to it (the end of
// a cut frame's filler included): every write through SerialTransport (and
// FinishCutFrame) counts its bytes at the port's speed, 11 bits a byte. 0
// when all of it is through; an estimate a held line (flow control) outlasts.
int SerialLineBusyMs();
// Counts `bytes` just written to ComHandle into SerialLineBusyMs().
void NoteSerialOutput(qsizetype bytes);

class LinkTransport : public QObject {
  Q_OBJECT

 public:
  explicit LinkTransport(QObject* parent = nullptr);

  virtual bool IsOpen() const = 0;
  virtual void Write(const QByteArray& bytes) = 0;
  // Drops what has been received and not read.
  virtual void Discard() = 0;

  // Reads up to `count` bytes (see the top of this file). One ReadFinished
  // follows, never from inside this call. `gather`: a gap between bytes does
  // not end the read, only the count or the total time does, as when the
  // caller would read again until the count is in (the clock's "OK").
  void StartRead(int count, const ReadTimeouts& timeouts, int extraWaitMs = 0, bool gather = false);
  // Drops every byte that arrives until none has come for quietMs, or
  // limitMs have passed; then ReadFinished with the dropped bytes.
  void StartDrain(int quietMs, int limitMs);
  void CancelRead();
  bool Reading() const { return m_mode != Mode::Idle; }
  // More bytes had come than the last read took: over TCP the read dropped
  // them, on the serial line they wait in the port. A reply followed so
  // closely by more may not be the answer it seems.
  bool MoreCame() const { return m_moreCame; }
  // While a drain runs: how long until it ends if nothing more comes.
  int DrainLeftMs() const;

 Q_SIGNALS:
  void ReadFinished(const QByteArray& bytes);

 protected:
  enum class Mode { Idle, Read, Drain };

  // Implementations report arrivals and the end of the line through these.
  void OnArrival();
  void OnLineGone();

  // What the implementations supply to the reads.
  virtual void BeginWatching() = 0;  // arrivals and loss start calling back
  virtual void EndWatching() = 0;
  virtual bool ExactReads() const = 0;  // TCP: all or nothing
  virtual qint64 AvailableBytes() const = 0;
  virtual QByteArray TakeBytes(qint64 max) = 0;   // exact readers empty their buffer
  virtual bool Spoiled() const { return false; }  // bytes were lost on the way in

  Mode m_mode = Mode::Idle;

 private:
  void Collect();
  void ByteCame(int gapMs);
  void OnGap();
  void Finish();
  void FinishSoon();

  int m_want = 0;
  bool m_moreCame = false;
  QByteArray m_got;
  int m_quietMs = 0;
  int m_intervalMs = 0;
  quint64 m_generation = 0;
  QTimer m_total;
  QTimer m_gap;  // the interval since the last byte; re-armed lazily, not per byte
  QElapsedTimer m_sinceByte;
};

// Over ComHandle as it stands at each call.
class SerialTransport : public LinkTransport {
  Q_OBJECT

 public:
  explicit SerialTransport(QObject* parent = nullptr);
  bool IsOpen() const override;
  void Write(const QByteArray& bytes) override;
  void Discard() override;

 protected:
  void BeginWatching() override;
  void EndWatching() override;
  bool ExactReads() const override { return false; }
  qint64 AvailableBytes() const override;
  QByteArray TakeBytes(qint64 max) override;

 private:
  QPointer<QSerialPort> m_port;
  QMetaObject::Connection m_readyRead;
  QMetaObject::Connection m_closing;
};

// Over a TcpLink (the TCP settings window's).
class TcpTransport : public LinkTransport {
  Q_OBJECT

 public:
  explicit TcpTransport(QObject* parent = nullptr);
  void SetLink(TcpLink* link);
  TcpLink* Link() const { return m_link; }
  bool IsOpen() const override;
  void Write(const QByteArray& bytes) override;
  void Discard() override;

 protected:
  void BeginWatching() override;
  void EndWatching() override;
  bool ExactReads() const override { return true; }
  qint64 AvailableBytes() const override;
  QByteArray TakeBytes(qint64 max) override;
  bool Spoiled() const override;

 private:
  QPointer<TcpLink> m_link;
  QMetaObject::Connection m_data;
  QMetaObject::Connection m_gone;
};
