#pragma once
// A stand-in for the exchange, for tests and for trying the program by hand.
// It holds the exchange's memory (configuration and call records), answers
// block reads (also the busy-lamp poll), block writes, the programming frames
// and single-byte writes, checks every check byte it receives (a bad frame
// gets no answer), takes modem commands ("AT..." to CR, "+++") without
// answering them, as a modem on the line would be heard by it, and can
// be told to misbehave. It serves TCP on loopback and a pseudo-terminal, and
// can imitate the pace of a real line. Everything runs on the thread it was
// made on, driven by that thread's event loop.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTcpServer;

class FakeExchange : public QObject {
  Q_OBJECT

 public:
  // Every unit a read request can name (14 bits); configuration below
  // 0x8000, call records from 0x8000.
  static constexpr int MemorySize = 0x40000;
  static constexpr int ClockSize = 13;

  enum class Ack { Block, ProgramMode, Trigger, Byte };

  struct Behaviour {
    bool noReply = false;     // read requests get no answer
    bool noW = false;         // replies begin with 'X'
    bool badSum = false;      // the sum byte is one off
    bool shortReply = false;  // only the first half of a reply goes out
    int splitPieces = 0;      // more than 1: a reply goes out in this many pieces...
    int splitPauseMs = 0;     // ...with this pause before each further piece
    int lateMs = 0;           // replies go out this late
    // The read faults above hit read replies faultFrom .. faultFrom+faultCount-1
    // (counted from 0 since the log was cleared); faultCount -1 = all from faultFrom.
    int faultFrom = 0;
    int faultCount = -1;
    // The faults above that make sense for "OK" (no reply, no 'W' = a wrong
    // first byte, short = "O" alone, split, late) hit acknowledgements too,
    // counted on their own from faultFrom.
    bool acksToo = false;
    QSet<Ack> noOk;            // acknowledgements left out
    int lateOkMs = 0;          // acknowledgements go out this late
    int dropAfterFrames = -1;  // the connection is dropped when this many frames have come
    // Baud (11 bits a byte) of the imitated line; 0 = none. On the
    // pseudo-terminal the line then is a UART's: the program's bytes go out
    // one at a time at this speed, and a flush of its output drops those
    // that have not started on the wire.
    int pace = 0;
    // A frame left unfinished is dropped after this long without a byte; 0 =
    // 1000 ms. A real exchange may keep one longer.
    int frameResetMs = 0;
    // A faulty read reply is held back until the next read request has come,
    // and goes out just before that one's reply: an answer so late that it
    // arrives as the next one's.
    bool holdToNext = false;
    // The program's close of the pseudo-terminal drops what it has not
    // carried yet, as a flush does (some serial drivers purge on close).
    bool closeFlushes = false;
  };

  struct Frame {
    enum class Kind { Read, BlockWrite, ByteWrite, Bad, Modem };
    Kind kind = Kind::Bad;
    QByteArray bytes;  // the whole frame as received
    int address = 0;   // exchange address (reads, block writes) or index (byte writes)
    double atMs = 0;   // when its last byte came in
  };

  explicit FakeExchange(QObject* parent = nullptr);
  ~FakeExchange() override;

  // TCP on 127.0.0.1; port 0 takes any free one.
  bool ListenTcp(quint16 port = 0);
  quint16 TcpPort() const;
  // A new pseudo-terminal; the program opens PtyPath() as its serial port.
  bool OpenPty();
  QString PtyPath() const;
  struct LineSettings {
    int baud = 0;
    int dataBits = 0;
    int stopBits = 0;
    bool parity = false;
  };
  // As the program left the pseudo-terminal's line settings.
  LineSettings PtyLineSettings() const;

  QByteArray& Memory() { return m_memory; }
  const QByteArray& Memory() const { return m_memory; }
  // A "*.k40" or "*.r40" file, decoded into memory from address 0.
  bool LoadFile(const QString& path, QString* error);
  const std::array<std::uint8_t, ClockSize>& Clock() const { return m_clock; }

  // What the lamp view and the display window read, put into memory.
  void SetSubscriberBusy(int subscriber, bool busy);                      // 0..31
  void SetTrunkBusy(int line, bool busy);                                 // 1..8
  void SetSubscriberName(int subscriber, const QByteArray& name);         // 16 bytes, NUL-padded
  void SetTrunkName(int line, const QByteArray& name);                    // 32 bytes, NUL-padded
  void SetDisplayText(const QByteArray& line1, const QByteArray& line2);  // 40 each, blank-padded

  Behaviour& Behave() { return m_behaviour; }

  // What came in: every byte in order, each read of the line with its time,
  // and the frames made of them.
  struct Arrival {
    double atMs;
    QByteArray bytes;
  };
  const QByteArray& Received() const { return m_received; }
  const QList<Arrival>& Arrivals() const { return m_arrivals; }
  const QList<Frame>& Frames() const { return m_frames; }
  int ProgrammingCount() const { return m_programmings; }
  // Bytes of the program's output its flushes dropped before they reached
  // the line (a paced pseudo-terminal only).
  int FlushedBytes() const { return m_flushed; }
  // Each time the program closed the pseudo-terminal: when, and how many of
  // its bytes the line had not carried yet (a paced line only).
  struct PortClose {
    double atMs;
    int onTheWay;
  };
  const QList<PortClose>& PortCloses() const { return m_portCloses; }
  // Whether the program's bytes are all through the line.
  bool LineIdle() const;
  void ClearLog();
  double NowMs() const;

  // Ends the current TCP connection and the pseudo-terminal.
  void DropConnection();

  // Takes bytes as if they had come over a line whose answers go nowhere: the
  // frame reassembly on its own, for the fuzz target (unpaced: leave pace 0).
  void Feed(const QByteArray& bytes);

  // Logs every frame to standard error.
  void SetVerbose(bool verbose) { m_verbose = verbose; }

 Q_SIGNALS:
  void FrameReceived(int index);
  void BytesArrived(int total);  // after each read of the line, with all bytes so far

 private:
  struct Channel;

  void OnInput(Channel& ch, const QByteArray& bytes);
  void ReadPty(Channel& ch);
  void OnPortClosed(Channel& ch);
  void OnOutputFlushed(Channel& ch);
  void Parse(Channel& ch);
  void HandleRead(Channel& ch, const QByteArray& frame, int unit, int dataSize);
  void HandleBlockWrite(Channel& ch, const QByteArray& frame);
  void HandleByteWrite(Channel& ch, const QByteArray& frame);
  void Acknowledge(Channel& ch, Ack kind);
  bool Faulty(int index) const;
  // `delayMs` holds the answer back from the request's arrival (a late "OK").
  void SendShaped(Channel& ch, QByteArray answer, int sumIndex, bool faulty, double delayMs = 0);
  void OnIdle(Channel& ch);
  void LogFrame(Frame::Kind kind, const QByteArray& bytes, int address);
  void Send(Channel& ch, const QByteArray& bytes, double notBeforeMs);
  void Pump(Channel& ch);
  double ByteTimeMs() const;
  void DropChannel(std::unique_ptr<Channel>& ch);
  Channel* ChannelOf(QObject* socket);

  QByteArray m_memory;
  std::array<std::uint8_t, ClockSize> m_clock{};
  Behaviour m_behaviour;
  QByteArray m_received;
  QList<Arrival> m_arrivals;
  QList<Frame> m_frames;
  int m_readReplies = 0;
  int m_acks = 0;
  int m_programmings = 0;
  int m_flushed = 0;
  QList<PortClose> m_portCloses;
  bool m_verbose = false;
  QElapsedTimer m_clockTimer;

  QTcpServer* m_server = nullptr;
  std::unique_ptr<Channel> m_tcp;
  std::unique_ptr<Channel> m_pty;
  std::unique_ptr<Channel> m_feed;
  QString m_ptyPath;
  int m_ptySlave = -1;  // held open, so the line stays up between the program's opens
};
