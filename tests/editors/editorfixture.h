#pragma once
// What the editor tests that send to the fake exchange share: the link set up
// over TCP for each test, the block writes the exchange received, and the
// rows of the tests that check which controls an access level enables.

#include "../link/linkfixture.h"
#include "configimage.h"
#include "editorcommon.h"
#include "editortest.h"
#include "testsupport.h"

#include <QList>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace EditorFixture {

// One block the exchange received: where it went and how long it was.
struct Block {
  int address;
  int length;
  bool operator==(const Block&) const = default;
};

// The block writes the exchange received, without the programming frames.
inline QList<Block> BlockWrites(const FakeExchange& fake) {
  QList<Block> writes;
  for (const FakeExchange::Frame& f : fake.Frames())
    if (f.kind == FakeExchange::Frame::Kind::BlockWrite && f.address != Area::ProgrammingTrigger)
      writes.append({f.address, static_cast<int>(f.bytes.size()) - 9});
  return writes;
}

// A test that sends: the fake exchange on TCP, every level allowed, and an
// image in which a stray write shows. False when the fake could not listen.
inline bool StartSendTest(std::unique_ptr<FakeExchange>& fake) {
  LinkFixture::StartTest(fake);
  if (!LinkFixture::UseTransport(*fake, QStringLiteral("tcp"))) return false;
  AccessLevel = 3;
  EditorTest::FillImagePattern();
  return true;
}

// A test that edits without sending: the start-up state, level 3, the
// pattern image, and subscribers numbered 20 up so typed numbers resolve.
inline void StartEditTest() {
  TestSupport::ResetState();
  AccessLevel = 3;
  EditorTest::FillImagePattern();
  for (int t = 0; t < TerminalCount; ++t) SetSubscriberDirNumber(t, 20 + t);
}

// A control that an access level enables from `from` on; its column is named `column`.
struct Gate {
  const char* column;
  int from;
};

// Rows "level N" for each level: the level, then for each gate whether it is enabled.
inline void LevelGateRows(std::initializer_list<int> levels, std::initializer_list<Gate> gates) {
  QTest::addColumn<int>("level");
  for (const Gate& g : gates) QTest::addColumn<bool>(g.column);
  for (int level : levels) {
    QTestData& row = QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
    for (const Gate& g : gates) row << (level >= g.from);
  }
}

}  // namespace EditorFixture
