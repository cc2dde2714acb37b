#include "transferengine.h"

#include "frames.h"
#include "globals.h"
#include "tcplink.h"

#include <QSerialPort>

#include <algorithm>
#include <utility>

namespace {
int g_intervalDivisor = 1;

using namespace LineTiming;

constexpr int kMaxFailedReplies = 10;  // the first request and nine repetitions
constexpr int kModemGuardTicks = 10;
// The results of a missing "OK" in a block write.
constexpr int kBlockAckFail = 400;
constexpr int kProgramModeAckFail = 401;
constexpr int kTriggerAckFail = 402;

int Scaled(int ms) { return std::max(1, ms / g_intervalDivisor); }

QByteArray ImageBytes(int offset, int count) {
  return QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + offset), count);
}
}  // namespace

void TransferEngine::SetIntervalDivisorForTest(int divisor) { g_intervalDivisor = std::max(1, divisor); }

TransferEngine::TransferEngine(QObject* parent)
    : QObject(parent), m_timer1(this), m_timer2(this), m_serial(this), m_tcp(this) {
  m_timer1.setObjectName(QStringLiteral("Timer1"));
  m_timer1.setTimerType(Qt::PreciseTimer);
  m_timer2.setObjectName(QStringLiteral("Timer2"));
  m_timer2.setInterval(500);
  connect(&m_timer1, &QTimer::timeout, this, &TransferEngine::Czas);
  connect(&m_timer2, &QTimer::timeout, this, &TransferEngine::Nowypasek);
  connect(&m_serial, &LinkTransport::ReadFinished, this, &TransferEngine::OnReadFinished);
  connect(&m_tcp, &LinkTransport::ReadFinished, this, &TransferEngine::OnReadFinished);
}

TransferEngine::~TransferEngine() {
  disconnect(m_connectWait);
  m_serial.CancelRead();
  m_tcp.CancelRead();
}

const ReadTimeouts& TransferEngine::Row() const { return LinkTimeouts[m_modem == 1 ? 1 : 0]; }
int TransferEngine::DataSize() const { return Wire::ReadDataSize(m_firmware); }
int TransferEngine::ReplySize() const { return Wire::ReadReplySize(m_firmware); }

void TransferEngine::SetStatus(const QString& text) {
  m_status = text;
  Q_EMIT StatusTextChanged(text);
}

void TransferEngine::SetInterval(int ms) { m_timer1.start(Scaled(ms)); }
void TransferEngine::RestartTimer() { m_timer1.start(); }

void TransferEngine::SetGaugeRange(int minimum, int maximum) {
  m_gaugeMin = minimum;
  m_gaugeMax = std::max(minimum, maximum);
  Q_EMIT GaugeRangeChanged(m_gaugeMin, m_gaugeMax);
}

// ---------------------------------------------------------------------------
// Start

void TransferEngine::Start() {
  if (m_running) return;
  m_running = true;
  m_closed = false;
  m_wait = Wait::None;

  TcpLink* tcp = SharedTcpLink();
  if (tcp) tcp->ClearReceived();
  m_partial.clear();
  m_userAbort = 0;
  m_abortPending = false;
  m_blockStored = false;
  m_programmingTriggered = false;
  // Nothing of the last transfer's progress stands under this one, also
  // while it connects, or when it ends before it could speak.
  SetStatus(QString());

  m_mode = TransferRequest.operation;
  m_length = TransferRequest.length;
  m_start = TransferRequest.offset;
  TransferGauge = 0;
  TransferOk = 0;
  TransferResult = 0;  // an abort while connecting must not show the last transfer's failure
  m_isRead = false;
  m_readSaved.clear();
  m_writeData.clear();
  m_firmware = FirmwareVersion;
  m_modem = ModemOn;

  m_tcp.SetLink(tcp);
  m_link = TcpMode == 1 ? static_cast<LinkTransport*>(&m_tcp) : &m_serial;
  m_lineUsed = false;
  // Level 6 works without an exchange: the first step refuses the transfer,
  // and nothing is connected or opened before it.
  if (TcpMode == 1 && AccessLevel != 6) {
    if (!tcp) {
      TransferResult = 1;
      Close();
      return;
    }
    if (!tcp->IsConnected()) {
      Q_EMIT PortTextChanged(QStringLiteral("Nawiazywanie polaczenia z serwerem"));
      m_wait = Wait::Connect;
      m_connectWait = connect(tcp, &TcpLink::ConnectWaitEnded, this, &TransferEngine::OnConnectWaitEnded);
      tcp->StartConnectWait();
      return;
    }
  }
  ContinueStart();
}

void TransferEngine::OnConnectWaitEnded(bool connected, TcpLink::ConnectFailure failure) {
  disconnect(m_connectWait);
  if (m_wait != Wait::Connect) return;
  m_wait = Wait::None;
  if (!connected) {
    for (const QString& text : ConnectFailureTexts(failure)) Q_EMIT UserMessage(text);
    // Without a connection nothing can be sent; the transfer ends here.
    TransferResult = 1;
    Close();
    return;
  }
  ContinueStart();
}

void TransferEngine::ContinueStart() {
  m_programAfterWrite = 100;
  if (m_mode == WriteProgram) {
    m_mode = WriteBlock;
    m_programAfterWrite = 101;
  }
  TransferResult = 0;

  if (TcpMode == 1) {
    Q_EMIT PortTextChanged(QStringLiteral("Port TCP"));
  } else if (SerialPortLabels.value(PortIndex) == QStringLiteral("USB")) {
    Q_EMIT PortTextChanged(QStringLiteral("Port USB"));
  } else {
    Q_EMIT PortTextChanged(QStringLiteral("Port %1").arg(SerialPortList.value(PortIndex)));
  }

  if (TcpMode != 1 && AccessLevel != 6) {
    if (!OpenOrReuseComHandle(LinkPortBuffer)) {
      // Nothing can go out through a port that is not open.
      TransferResult = 1;
      Close();
      return;
    }
  }
  m_lineUsed = AccessLevel != 6;

  m_step = 0;
  m_errorCount = 0;
  m_retryCount = 0;
  m_replyOutstanding = false;
  m_failedSinceGood = 0;
  int firstInterval = 100;

  auto setUpRead = [this](int position, int firstUnit, int endUnit) {
    ReadImagePosition = static_cast<std::uint32_t>(position);
    m_nextUnit = firstUnit;
    ReadEndUnit = static_cast<std::uint32_t>(endUnit);
    m_bytesReceived = 0;
    // Keep what the range holds now: it comes back unless the read completes.
    const int unitsPerReply = DataSize() / Wire::UnitSize;
    const int replies = (endUnit - firstUnit + unitsPerReply - 1) / unitsPerReply;
    const int last = std::min(ConfigImageSize, position + replies * DataSize());
    m_isRead = true;
    m_readFirst = position;
    m_readSaved = ImageBytes(position, std::max(0, last - position));
  };

  switch (m_mode) {
    case ReadConfig:
      Q_EMIT CaptionChanged(QStringLiteral("Odbieram konfiguracje..."));
      SetGaugeRange(0, 29696);
      setUpRead(0x1000, 256, 2112);
      firstInterval = 180;
      break;
    case ReadCalls:
      Q_EMIT CaptionChanged(QStringLiteral("Odbieram rozmowy..."));
      SetGaugeRange(0, 16 * CallCount + 16);
      setUpRead(0x8000, 2048, 2048 + CallCount + 16);
      firstInterval = 180;
      break;
    case WriteBlock:
      Q_EMIT CaptionChanged(QStringLiteral("Wysylam dane .."));
      SetStatus(QStringLiteral("Wysylam do centrali KRT40"));
      if (m_start < 0 || m_length < 0 || m_start > 0xFFFF || m_length >= 0xFFFF ||
          m_start + m_length > ConfigImageSize) {
        Q_ASSERT_X(false, "TransferEngine", "block write outside the image");
        TransferResult = 1;
        Close();
        return;
      }
      SetGaugeRange(0, m_length);
      m_writeTotal = m_length;
      m_writeAddress = m_start;
      // The pieces go out over a second or more: all of them carry what the
      // image held when the write started.
      m_writeData = ImageBytes(m_start, m_length);
      m_remainingData = m_length + 1;
      firstInterval = 20;
      break;
    case WriteClock:
      Q_EMIT CaptionChanged(QStringLiteral("Wysylam dane.."));
      SetGaugeRange(0, ClockDigitCount);
      m_remainingData = ClockDigitCount;
      m_clockIndex = 0;
      firstInterval = 20;
      break;
    case ReadCodesA:
    case ReadCodesB:
      Q_EMIT CaptionChanged(QStringLiteral("Odbieram konfiguracje..."));
      SetStatus(QStringLiteral("Odbieram konfiguracje z KRT40"));
      SetGaugeRange(0, 1280);
      if (m_mode == ReadCodesA)
        setUpRead(0x0700, 112, 176);
      else
        setUpRead(0x1B00, 432, 496);
      firstInterval = 80;
      break;
    case ReadDisplay:
      Q_EMIT CaptionChanged(QStringLiteral("Odbieram wyswietlacz..."));
      SetStatus(QStringLiteral("Odbieram stan wyswietlacza"));
      SetGaugeRange(0, 80);
      setUpRead(0, 0, 8);
      m_mode = ReadConfig;
      firstInterval = 80;
      break;
    default:  // the modem, or no operation of this dialog
      break;
  }

  TransferGauge = 0;
  m_timer2.start();
  Q_EMIT GaugeChanged(m_gaugeMin);
  if (TcpMode != 1 && m_lineUsed && SerialLineUnsettled()) {
    StartSettle(firstInterval);
    return;
  }
  SetInterval(firstInterval);
}

// The serial line after a failed or aborted transfer: answers to it may still
// be coming. Whatever comes is dropped until the line has stayed silent for
// longer than any answer may take; only then does the first step send. (Over
// TCP the failed transfer closed the connection, so nothing old can come.)
void TransferEngine::StartSettle(int firstInterval) {
  m_settleInterval = firstInterval;
  m_wait = Wait::Settle;
  m_timer1.stop();
  // What is still going out (the end of a cut frame) is not quiet yet.
  const int quiet = SerialLineSettleMs();
  m_link->StartDrain(quiet, 4 * quiet);
  m_statusAfterSettle = m_status;
  ShowSettleLeft();
}

// The wait for the line, shown with the seconds it still takes: after a cut
// routing table it may last twenty.
void TransferEngine::ShowSettleLeft() {
  const QString text = LineWaitText(m_link->DrainLeftMs());
  if (text != m_status) SetStatus(text);
}

// Before a frame that is answered: whatever is in already cannot be its answer.
void TransferEngine::DiscardStale() { m_link->Discard(); }

// ---------------------------------------------------------------------------
// Steps

void TransferEngine::Czas() {
  if (!m_running || m_closed || m_wait != Wait::None) return;
  if (AccessLevel == 6) {
    TransferResult = 19;
    Close();
    return;
  }
  switch (m_mode) {
    case WriteBlock: WriteBlockStep(); break;
    case ReadConfig:
    case ReadCalls:
    case ReadCodesA:
    case ReadCodesB: ReadBlockStep(); break;
    case WriteClock: WriteByteStep(); break;
    case Modem: ModemStep(); break;
    default:
      // No operation of this dialog: end rather than tick forever.
      Close();
      break;
  }
}

void TransferEngine::Nowypasek() {
  if (m_wait == Wait::Settle) ShowSettleLeft();
  const auto value = static_cast<int>(std::min<std::uint32_t>(TransferGauge, 0x7FFFFFFF));
  Q_EMIT GaugeChanged(std::clamp(value, m_gaugeMin, m_gaugeMax));
}

void TransferEngine::ReadBlockStep() {
  SetInterval(100);
  switch (m_step) {
    case 0:
      m_partial.clear();
      SendReadRequest(m_firmware == 3 ? 45 * m_modem + 100 : 45 * m_modem + 45);
      break;
    case 1:  // a reply is being read
      break;
    case 2:
      ++m_errorCount;
      ++m_retryCount;
      if (m_retryCount >= kMaxFailedReplies) {
        m_step = 500;  // the failure code stays
        break;
      }
      TransferResult = 0;
      m_partial.clear();
      m_link->Discard();  // what came of the failed reply must not start the next one
      SendReadRequest(100);
      break;
    default:
      Close();
      TransferBusy = 0;
      break;
  }
}

void TransferEngine::SendReadRequest(int preWaitMs) {
  if (m_nextUnit < static_cast<int>(ReadEndUnit)) {
    DiscardStale();
    m_link->Write(Wire::ReadRequest(m_nextUnit, m_firmware));
    m_step = 1;
    // The reply is taken as soon as it is in; the wait before the read
    // only lengthens the time it may take.
    StartReplyRead(ReplySize(), Scaled(preWaitMs));
  } else {
    m_step = 500;
    TransferResult = 0;
    TransferOk = 1;
    SetInterval(preWaitMs);
  }
}

void TransferEngine::StartReplyRead(int count, int extraWaitMs) {
  m_wait = Wait::Reply;
  m_timer1.stop();
  m_link->StartRead(count, Row(), extraWaitMs);
}

void TransferEngine::OnReadFinished(const QByteArray& bytes) {
  if (sender() != m_link || m_closed) return;
  const Wait wait = std::exchange(m_wait, Wait::None);
  switch (wait) {
    case Wait::Reply: OnReply(bytes); break;
    case Wait::Drain: OnDrained(); break;
    case Wait::Settle:
      SetSerialLineSettled();
      SetStatus(m_statusAfterSettle);
      SetInterval(m_settleInterval);
      break;
    case Wait::Ack: OnAck(bytes); break;
    default: break;
  }
}

void TransferEngine::OnReply(const QByteArray& bytes) {
  SetStatus(QString::asprintf("Odebrano : %6d (%03d) ", m_bytesReceived, m_errorCount));
  const int nextTick = m_firmware == 3 ? 45 * m_modem + 100 : 40 * m_modem + 30;
  m_partial += bytes;
  if (m_partial.size() < ReplySize() && !bytes.isEmpty()) {
    // Part of it is in: gather the rest, allowing the pause a step would
    // leave before the next read on top of that read's own time-outs.
    StartReplyRead(ReplySize() - static_cast<int>(m_partial.size()), nextTick);
    return;
  }
  const QByteArray reply = std::exchange(m_partial, QByteArray());
  switch (Wire::CheckReadReply(reply, DataSize())) {
    case Wire::ReplyCheck::BadReply:
      m_step = 2;
      TransferResult = 501;
      if (reply.size() < ReplySize()) {
        m_replyOutstanding = true;
        ++m_failedSinceGood;
      }
      SetInterval(nextTick);
      return;
    case Wire::ReplyCheck::BadSum:
      m_step = 2;
      TransferResult = 500;
      SetInterval(nextTick);
      return;
    case Wire::ReplyCheck::Good: break;
  }
  StoreImageBytes(reply, DataSize());
  TransferResult = 0;
  m_retryCount = 0;
  m_nextUnit += DataSize() / Wire::UnitSize;
  m_bytesReceived += DataSize();
  TransferGauge = static_cast<std::uint32_t>(m_bytesReceived);
  if (m_replyOutstanding) {
    StartDrain();
    return;
  }
  SendReadRequest(45 * m_modem + 45);
}

void TransferEngine::StoreImageBytes(const QByteArray& reply, int dataSize) {
  Wire::StoreReplyData(reply, dataSize, ReadImagePosition);
}

// A reply that did not come in time may still arrive, and would then be taken
// for the reply of the next unit: the replies carry no address. So after such
// a failure, the next unit is asked for only once the line has stayed silent
// for longer than a reply may take.
void TransferEngine::StartDrain() {
  const int window = TcpMode == 1 ? TcpReplyWaitMs() + kLongestPreReadWaitMs
                                  : kLongestPreReadWaitMs + Row().perByteMs * ReplySize() + Row().constantMs;
  const int quiet = window + kQuietMarginMs;
  const int outstanding = std::exchange(m_failedSinceGood, 0);
  m_replyOutstanding = false;
  m_wait = Wait::Drain;
  m_timer1.stop();
  m_link->StartDrain(quiet, quiet * (outstanding + 1));
}

void TransferEngine::OnDrained() { SendReadRequest(45 * m_modem + 45); }

void TransferEngine::StartAck(int failCode, int okStep, int failStep, int attempts) {
  m_ackFailCode = failCode;
  m_ackOkStep = okStep;
  m_ackFailStep = failStep;
  m_wait = Wait::Ack;
  m_timer1.stop();
  const ReadTimeouts& row = Row();
  // Several attempts gather the two bytes: a pause between them ends none.
  m_link->StartRead(kAckSize, row, (attempts - 1) * (row.perByteMs * kAckSize + row.constantMs),
                    attempts > 1);
}

void TransferEngine::OnAck(const QByteArray& bytes) {
  const bool ok = Wire::IsReplyOk(bytes);
  if (ok) {
    m_step = m_ackOkStep;
    if (m_mode == WriteClock) TransferResult = 0;
    // What the exchange took counts from its "OK", not from the next tick: a
    // "Przerwij" or a failure in between must not undo it.
    if (m_ackFailCode == kBlockAckFail) m_blockStored = true;
    if (m_ackFailCode == kTriggerAckFail) m_programmingTriggered = true;
  } else {
    TransferResult = m_ackFailCode;
    m_step = m_ackFailStep;
  }
  if (m_mode == WriteClock) TransferGauge = static_cast<std::uint32_t>(m_clockIndex);
  RestartTimer();
}

void TransferEngine::WriteBlockStep() {
  switch (m_step) {
    case 0: {
      const QByteArray header = Wire::BlockWriteHeader(m_writeAddress, m_length + 1);
      m_link->Write(header);
      m_runningXor = static_cast<std::uint8_t>(header[7]);
      m_remainingData = m_length;
      m_step = 1;
      SetInterval(m_modem == 1 ? 120 : 10);
      break;
    }
    case 1: {
      const int count = std::min(m_remainingData, Wire::WritePieceSize);
      QByteArray piece = m_writeData.mid(m_writeAddress - m_start, count);
      m_writeAddress += count;
      m_runningXor = Wire::BlockWriteCheck(m_runningXor, piece);
      if (m_remainingData > Wire::WritePieceSize) {
        m_remainingData -= Wire::WritePieceSize;
        m_link->Write(piece);
        SetInterval(200);
      } else {
        piece.append(static_cast<char>(m_runningXor));
        DiscardStale();
        m_link->Write(piece);
        m_step = 2;
        SetInterval(kLastPieceWaitMs);
      }
      TransferGauge = static_cast<std::uint32_t>(m_writeTotal - m_remainingData + Wire::WritePieceSize);
      break;
    }
    case 2:
      SetInterval(100);
      StartAck(kBlockAckFail, 3, 500, 1);
      break;
    case 3:
      TransferGauge = static_cast<std::uint32_t>(m_writeTotal);
      if (m_abortPending) {
        StopAborted(true);
      } else if (m_programAfterWrite == 100) {
        TransferResult = 0;
        m_step = 500;
      } else {
        m_step = 4;
      }
      break;
    case 4:
      SendProgrammingFrame(Wire::ProgrammingModeData(), 4);
      m_step = 5;
      SetInterval(600);
      break;
    case 5:
      TransferGauge = 0;
      StartAck(kProgramModeAckFail, 6, 500, 1);
      break;
    case 6:
      if (m_abortPending) {
        StopAborted(true);
        break;
      }
      SendProgrammingFrame(Wire::ProgrammingTriggerData(), 2);
      m_step = 8;
      SetInterval(500);
      break;
    case 8:
      TransferGauge = 0;
      StartAck(kTriggerAckFail, 9, 500, 1);
      break;
    case 9:
      if (m_abortPending) {
        // Programming has begun: the wait for it may end at once.
        StopAborted(true);
        break;
      }
      // The exchange programs itself now; it needs the full wait.
      Q_EMIT PortTextChanged(QStringLiteral("PROGRAMOWANIE"));
      SetStatus(QStringLiteral("*************"));
      SetGaugeRange(10, 40);
      TransferGauge = 10;
      m_step = 10;
      break;
    case 40: m_step = 500; break;
    case 500:
      Close();
      TransferBusy = 0;
      break;
    default:
      if (m_step > 9 && m_step < 40) {
        ++m_step;
        TransferGauge = static_cast<std::uint32_t>(m_step);
      }
      break;
  }
}

// The programming frames go out of the image: their data is put at 118.. first.
void TransferEngine::SendProgrammingFrame(const QByteArray& imageBytes, int sent) {
  TransferGauge = 0;
  std::copy(imageBytes.begin(), imageBytes.end(), ConfigImage.begin() + Wire::ProgrammingAddress);
  DiscardStale();
  m_link->Write(Wire::BlockWriteFrame(Wire::ProgrammingAddress, ImageBytes(Wire::ProgrammingAddress, sent)));
}

void TransferEngine::WriteByteStep() {
  switch (m_step) {
    case 0:
      // The time is taken as its first digit goes: a settle wait of the
      // serial line before it would set the exchange's clock behind.
      if (m_clockIndex == 0) m_clockDigits = ClockDigits;
      DiscardStale();
      m_link->Write(Wire::ByteWriteFrame(m_start, m_clockDigits[static_cast<std::size_t>(m_clockIndex)]));
      ++m_start;
      ++m_clockIndex;
      --m_remainingData;
      m_step = 2;
      break;
    case 2: StartAck(201, 9, 6, kClockAckAttempts); break;
    case 9: m_step = m_remainingData > 0 ? 0 : 6; break;
    case 6: m_step = 500; break;
    case 500: Close(); break;
    default: m_step = 0; break;
  }
}

void TransferEngine::ModemStep() {
  switch (m_step) {
    case 0:
      if (m_start == 1) {
        m_step = 1;
      } else {
        if (m_start == 0) m_link->Write(Wire::ModemDialString(ModemInitString, DialMode, DialNumber));
        m_step = 100;  // a sub-mode of neither kind ends without sending
      }
      break;
    case 1:
      m_link->Write(Wire::ModemEscape());
      ModemTickCount = 0;
      m_step = 2;
      break;
    case 2:
      if (++ModemTickCount >= kModemGuardTicks) m_step = 3;
      break;
    case 3:
      m_link->Write(Wire::ModemHangUp());
      m_step = 100;
      break;
    default: Close(); break;
  }
}

// ---------------------------------------------------------------------------
// Abort and end

// A block write cut between its header and its check byte leaves the
// exchange waiting for the rest of the count its header announced: the next
// frames on a serial line would be taken for it, however long the exchange
// keeps an unfinished frame. So the frame is finished at once with filler
// and a check byte that cannot match, and the exchange drops it. (Over TCP
// the connection is renewed instead.)
bool TransferEngine::FinishCutFrame() {
  if (m_link != &m_serial || m_mode != WriteBlock || m_step != 1 || !m_serial.IsOpen()) return false;
  // Zero filler leaves the running check as it is; its complement cannot match.
  QByteArray rest(m_remainingData, '\0');
  rest.append(static_cast<char>(~m_runningXor));
  ::FinishCutFrame(rest);
  return true;
}

void TransferEngine::Close() {
  if (m_closed) return;
  m_closed = true;
  m_timer1.stop();
  m_timer2.stop();
  if (m_wait == Wait::Connect) {
    disconnect(m_connectWait);
    if (TcpLink* tcp = m_tcp.Link()) tcp->CancelConnectWait();
  }
  m_wait = Wait::None;
  if (m_link) m_link->CancelRead();
  Nowypasek();
  QMetaObject::invokeMethod(this, &TransferEngine::Finished, Qt::QueuedConnection);
}

void TransferEngine::Abort() {
  if (!m_running || m_closed || m_abortPending) return;
  m_userAbort = 1;
  TransferRequest.operation = Aborted;
  if (m_mode == WriteBlock && (m_step == 2 || m_step == 5 || m_step == 8)) {
    // A frame that has gone whole (the block, a programming frame) is acted
    // on by the exchange whatever is done now: the transfer reads its "OK"
    // before it stops, so it knows whether the exchange took it.
    m_abortPending = true;
    return;
  }
  // Between the frames of a write whose block was answered: the last "OK"
  // has been read and nothing is on its way.
  StopAborted(m_mode == WriteBlock && m_blockStored);
}

// `answered`: the last frame's answer has been read, nothing else is on its way.
void TransferEngine::StopAborted(bool answered) {
  if (m_link) m_link->CancelRead();
  // A wait for the line ends here; what it waited for goes on going out.
  if (m_link == &m_serial && m_lineUsed && !answered && !FinishCutFrame()) MarkSerialLineUnsettled();
  m_userAbort = 1;
  m_step = 5;
  TransferRequest.operation = Aborted;
  Close();
}

void TransferEngine::End() {
  if (!m_running) return;
  if (!m_closed) Close();
  m_serial.Discard();
  if (m_isRead && TransferOk != 1) {
    // A read that did not complete leaves the image as it found it.
    std::copy(m_readSaved.begin(), m_readSaved.end(), ConfigImage.begin() + m_readFirst);
  }
  m_readSaved.clear();
  m_writeData.clear();
  m_isRead = false;
  if (TransferResult != 0) DropComHandle();
  if (m_lineUsed && (TransferResult != 0 || m_userAbort != 0) && TcpMode == 1) {
    // A reply or an "OK" still on its way would be taken by the next
    // transfer: that one talks over a new connection instead.
    if (TcpLink* tcp = m_tcp.Link()) tcp->Deactivate();
  }
  TransferBusy = 0;
  m_timer1.stop();
  m_timer2.stop();
  m_running = false;
}
