#pragma once
// What the link's tests share: a stand-in exchange with known memory, and the
// program's link settings pointed at it over TCP or a pseudo-terminal.

#include "blad.h"
#include "fakeexchange.h"
#include "frames.h"
#include "globals.h"
#include "linktransport.h"
#include "serialports.h"
#include "tcpform.h"
#include "tcplink.h"
#include "testsupport.h"
#include "transferengine.h"
#include "transmit.h"
#include "userprompt.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace LinkFixture {

// Transfers run with step intervals divided by this; the line's own time-outs stay.
inline constexpr int kIntervalDivisor = 20;
inline constexpr int kTcpReplyWaitMs = 300;
inline constexpr std::uint8_t kImageFill = 0xEE;

inline std::uint8_t MemoryByte(int address) {
  return static_cast<std::uint8_t>(address * 7 + (address >> 8) * 13 + 1);
}

// A fake exchange whose memory holds a pattern no address repeats nearby.
inline std::unique_ptr<FakeExchange> MakeFake() {
  auto fake = std::make_unique<FakeExchange>();
  for (int a = 0; a < FakeExchange::MemorySize; ++a) fake->Memory()[a] = static_cast<char>(MemoryByte(a));
  return fake;
}

// Points the link settings at the fake: "tcp" or "pty".
inline bool UseTransport(FakeExchange& fake, const QString& transport) {
  if (transport == QStringLiteral("tcp")) {
    if (!fake.ListenTcp()) return false;
    SetTcpPortForTest(fake.TcpPort());
    TcpMode = 1;
    TcpAddress = QStringLiteral("127.0.0.1");
    return true;
  }
  if (!fake.OpenPty()) return false;
  TcpMode = 0;
  SetSerialPorts({{fake.PtyPath(), fake.PtyPath()}});
  PortIndex = 0;
  return true;
}

inline QByteArray ImageRange(int first, int count) {
  return QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + first), count);
}

// The requests of a read of units firstUnit..endUnit-1, one a reply.
inline QList<QByteArray> ReadRequests(int firstUnit, int endUnit, int firmware) {
  QList<QByteArray> requests;
  const int step = Wire::ReadDataSize(firmware) / Wire::UnitSize;
  for (int u = firstUnit; u < endUnit; u += step) requests.append(Wire::ReadRequest(u, firmware));
  return requests;
}

// The frames' bytes, a frame repeated straight after itself taken once.
inline QList<QByteArray> RepeatsTakenOnce(const QList<FakeExchange::Frame>& frames) {
  QList<QByteArray> once;
  for (const FakeExchange::Frame& f : frames)
    if (once.isEmpty() || once.constLast() != f.bytes) once.append(f.bytes);
  return once;
}

// Whether the read requests `requests` (in the order the exchange took them)
// ask for units firstUnit..endUnit-1 in order, each as often as the transfer
// needed: once, and once more after each failed reply of it, so `failures`
// (the transfer's ErrorCount) requests beyond one a reply. On a loaded
// machine a reply may come late and its unit be asked for again; that is a
// retry, not a fault. Empty when they do; otherwise what differs.
inline QString UnitsAskedInOrder(const QList<FakeExchange::Frame>& requests, int firstUnit, int endUnit,
                                 int firmware, int failures) {
  const QList<QByteArray> expected = ReadRequests(firstUnit, endUnit, firmware);
  const QList<QByteArray> once = RepeatsTakenOnce(requests);
  if (once != expected)
    return QStringLiteral("%1 different requests, %2 expected").arg(once.size()).arg(expected.size());
  if (requests.size() != expected.size() + failures)
    return QStringLiteral("%1 requests for %2 replies and %3 failed replies")
        .arg(requests.size())
        .arg(expected.size())
        .arg(failures);
  return QString();
}

inline QList<FakeExchange::Frame> ReadFrames(const FakeExchange& fake) {
  QList<FakeExchange::Frame> reads;
  for (const FakeExchange::Frame& f : fake.Frames())
    if (f.kind == FakeExchange::Frame::Kind::Read) reads.append(f);
  return reads;
}

// When the byte numbered `index` of all received came in; -1 if it has not.
inline double ByteArrivalMs(const FakeExchange& fake, qsizetype index) {
  qsizetype seen = 0;
  for (const FakeExchange::Arrival& a : fake.Arrivals()) {
    seen += a.bytes.size();
    if (index < seen) return a.atMs;
  }
  return -1;
}

inline bool BoxShown(const QString& text) {
  for (const UserPrompt::Shown& s : UserPrompt::ShownMessages())
    if (s.caption == QStringLiteral(" ") && s.text == text) return true;
  return false;
}

inline int FramesOf(const FakeExchange& fake, FakeExchange::Frame::Kind kind) {
  int n = 0;
  for (const FakeExchange::Frame& f : fake.Frames()) n += f.kind == kind ? 1 : 0;
  return n;
}

// "Przerwij" on the transfer dialog, pressed from the event loop.
inline void PressPrzerwij() {
  QMetaObject::invokeMethod(
      Transmit, [] { Transmit->findChild<QAbstractButton*>(QStringLiteral("Przerwij"))->click(); },
      Qt::QueuedConnection);
}

// Presses "Przerwij" on a transfer that stands still: nothing has reached the
// exchange and the transfer has taken no step for StillMs. Only a hang does
// that: a busy machine slows a transfer down, it does not stop it, so no
// bound is set on how long a transfer may take.
class StandstillGuard : public QObject {
 public:
  static constexpr int StillMs = 20000;  // far beyond the longest quiet wait of a transfer

  StandstillGuard() {
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, [this] {
      const QPair<qsizetype, int> now{m_fake ? m_fake->Received().size() : 0, Transmit->Engine()->Step()};
      if (now != m_last) {
        m_last = now;
        m_still.restart();
      } else if (m_still.elapsed() > StillMs && !m_fired) {
        m_fired = true;
        if (Transmit->isVisible()) PressPrzerwij();
      }
    });
  }
  // Watches the transfer that runs next, against `fake`.
  void Arm(const FakeExchange* fake) {
    m_fake = fake;
    m_fired = false;
    m_last = {-1, -1};
    m_still.start();
    m_poll.start();
  }
  void Disarm() { m_poll.stop(); }
  bool Fired() const { return m_fired; }

 private:
  QTimer m_poll;
  QElapsedTimer m_still;
  const FakeExchange* m_fake = nullptr;
  QPair<qsizetype, int> m_last{-1, -1};
  bool m_fired = false;
};

// Closes what a test left connected, so the next one starts from nothing.
inline void Disconnect() {
  CloseComHandle();
  SetSerialLineSettled();  // the next test's line is a new one
  if (SharedTcpLink()) SharedTcpLink()->Deactivate();
}

// The link's windows for a whole test program, with quick step intervals.
inline void CreateLinkForms() {
  TransferEngine::SetIntervalDivisorForTest(kIntervalDivisor);
  SetTcpReplyWaitForTest(kTcpReplyWaitMs);
  new TTCPForm;
  new TBlad1;
  new TTransmit;
}
inline void DeleteLinkForms() {
  delete Transmit;
  delete Blad1;
  delete TCPForm;
}

// Each test: a known state and a fresh exchange; afterwards nothing left open.
inline void StartTest(std::unique_ptr<FakeExchange>& fake) {
  TestSupport::ResetState();
  Disconnect();
  fake = MakeFake();
}
inline void EndTest(std::unique_ptr<FakeExchange>& fake) {
  Disconnect();
  fake.reset();
  TransferEngine::SetIntervalDivisorForTest(kIntervalDivisor);
  SetTcpReplyWaitForTest(kTcpReplyWaitMs);
}

}  // namespace LinkFixture
