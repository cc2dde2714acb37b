#pragma once
// One transfer with the exchange, as a state machine driven by a step timer:
// the block reads, the block and programming writes, the clock's single-byte
// writes and the modem commands. It reads TransferRequest and the link
// settings when started, and leaves TransferResult, TransferOk and the image
// behind. It owns no window: the transfer dialog shows what it reports.

#include "globals.h"
#include "linktransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class TransferEngine : public QObject {
  Q_OBJECT

 public:
  explicit TransferEngine(QObject* parent = nullptr);
  ~TransferEngine() override;

  // Starts the transfer TransferRequest describes. Finished follows once it
  // has ended (never from inside this call).
  void Start();
  // "Przerwij": marks the request Aborted and sets UserAbort; TransferResult
  // keeps its value. It cancels only what has not reached the exchange
  // whole. A frame of a block write that has gone whole (the block's last
  // piece, a programming frame) is not cut: its "OK" is read first (the
  // step's own bounded wait), and the transfer stops after it
  // (BlockStored() and ProgrammingTriggered() tell what the exchange took).
  // Otherwise the transfer stops at once. On the serial line nothing written
  // is dropped: a block write cut short is finished with filler and a check
  // byte that cannot match, so that the exchange drops it, every other frame
  // goes out whole; the port stays open and the next transfer waits for the
  // line first, unless the last frame's "OK" had been read.
  void Abort();
  // The end of every transfer, after Finished: clears the port's buffers,
  // closes the serial port after a failure, puts back the image range of a
  // read that did not finish, clears TransferBusy. After a failure or an
  // abort the line is left to be cleaned: the TCP connection is closed, so
  // the next transfer talks over a new one; the serial line is let fall
  // quiet by the next transfer before it sends anything.
  void End();

  bool IsRunning() const { return m_running; }
  std::uint32_t UserAbort() const { return m_userAbort; }
  int Step() const { return m_step; }
  int ErrorCount() const { return m_errorCount; }
  // The block write of this transfer was answered "OK": the exchange has it,
  // whatever failed or was stopped after. Set as the "OK" is read.
  bool BlockStored() const { return m_blockStored; }
  // The programming trigger of a programming write was answered "OK": the
  // exchange programs itself. Set as the "OK" is read.
  bool ProgrammingTriggered() const { return m_programmingTriggered; }

  // Test seam: divides every step interval (not the line's time-outs), so the
  // long programming wait and the write pacing run quickly in tests.
  static void SetIntervalDivisorForTest(int divisor);

 Q_SIGNALS:
  void CaptionChanged(const QString& caption);
  void PortTextChanged(const QString& text);    // the port or the connection
  void StatusTextChanged(const QString& text);  // the direction or the progress
  void GaugeRangeChanged(int minimum, int maximum);
  void GaugeChanged(int progress);  // always within the range
  // A text for a message box ("Brak polaczenia z serwerem"); the engine goes
  // on once the slot returns.
  void UserMessage(const QString& text);
  void Finished();

 private:
  enum class Wait { None, Connect, Settle, Reply, Drain, Ack };

  void OnConnectWaitEnded(bool connected, TcpLink::ConnectFailure failure);
  void ContinueStart();
  void Czas();       // one step
  void Nowypasek();  // the gauge
  void ReadBlockStep();
  void SendReadRequest(int preWaitMs);
  void StartReplyRead(int count, int extraWaitMs);
  void OnReply(const QByteArray& bytes);
  void StartDrain();
  void OnDrained();
  void WriteBlockStep();
  void SendProgrammingFrame(const QByteArray& imageBytes, int sent);
  void WriteByteStep();
  void ModemStep();
  void StartAck(int failCode, int okStep, int failStep, int attempts);
  void OnAck(const QByteArray& bytes);
  void OnReadFinished(const QByteArray& bytes);
  void StartSettle(int firstInterval);
  void DiscardStale();
  void SetInterval(int ms);
  void RestartTimer();
  void SetGaugeRange(int minimum, int maximum);
  bool FinishCutFrame();
  void StopAborted(bool answered);
  void SetStatus(const QString& text);
  void ShowSettleLeft();
  void Close();
  void StoreImageBytes(const QByteArray& reply, int dataSize);
  const ReadTimeouts& Row() const;
  int DataSize() const;
  int ReplySize() const;

  QTimer m_timer1;  // step timer
  QTimer m_timer2;  // gauge timer
  SerialTransport m_serial;
  TcpTransport m_tcp;
  LinkTransport* m_link = nullptr;

  bool m_running = false;
  bool m_closed = false;
  Wait m_wait = Wait::None;

  // The transfer's working state.
  int m_mode = 0;
  int m_nextUnit = 0;
  int m_length = 0;
  int m_start = 0;
  int m_writeAddress = 0;
  int m_programAfterWrite = 100;
  int m_writeTotal = 0;
  QByteArray m_writeData;  // the block as the write started
  int m_remainingData = 0;
  int m_clockIndex = 0;
  // The clock as its first frame went: the digits go out over many frames
  // while the clock dialog's timer keeps refilling ClockDigits, and every
  // frame must carry the same instant.
  std::array<std::uint8_t, ClockDigitCount> m_clockDigits{};
  int m_step = 0;
  int m_errorCount = 0;
  std::uint8_t m_runningXor = 0;
  int m_retryCount = 0;
  int m_bytesReceived = 0;
  QByteArray m_partial;  // bytes of a reply gathered so far
  std::uint32_t m_userAbort = 0;

  // A reply that went missing may still come in later and must not be taken
  // for the reply of the next unit.
  bool m_replyOutstanding = false;
  int m_failedSinceGood = 0;

  // Acknowledgement being awaited.
  int m_ackFailCode = 0;
  int m_ackOkStep = 0;
  int m_ackFailStep = 0;

  // The line was opened or connected for this transfer, so a failure or an
  // abort leaves it to be cleaned.
  bool m_lineUsed = false;
  int m_settleInterval = 0;  // the first step's interval, once the line is quiet
  QString m_status;          // what the status line shows
  QString m_statusAfterSettle;
  // "Przerwij" came once the whole block was on its way: the transfer stops
  // once its "OK" has been read.
  bool m_abortPending = false;
  bool m_blockStored = false;
  bool m_programmingTriggered = false;

  int m_firmware = 3;  // FirmwareVersion and ModemOn as the transfer started
  int m_modem = 0;
  QMetaObject::Connection m_connectWait;

  int m_gaugeMin = 0;
  int m_gaugeMax = 100;

  // The image range a read fills, as it was before the read, put back unless
  // the read ran to its end.
  bool m_isRead = false;
  int m_readFirst = 0;
  QByteArray m_readSaved;
};
