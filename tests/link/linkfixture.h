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

// Read requests for units first..end-1, as many as the reply size needs.
inline QByteArray ReadStream(int firstUnit, int endUnit, int firmware) {
  QByteArray s;
  const int step = Wire::ReadDataSize(firmware) / Wire::UnitSize;
  for (int u = firstUnit; u < endUnit; u += step) s += Wire::ReadRequest(u, firmware);
  return s;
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
