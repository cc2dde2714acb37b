// The keys a keyboard user goes through the editors with: the period tabs
// change on Ctrl+Tab and its kin from anywhere in the dialog.

#include "configimage.h"
#include "editorcommon.h"
#include "editordialogs.h"
#include "editorfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>

using namespace EditorFixture;
using namespace EditorTest;

namespace {

// A key pressed where the focus is, as the user presses it.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus);
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// The dialog made the active window, so that it has a focus to move.
bool Activate(QWidget* d) {
  d->activateWindow();
  return QTest::qWaitForWindowActive(d);
}

}  // namespace

class TestDialogKeys : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
    FillImagePattern();
    for (int t = 0; t < TerminalCount; ++t) SetSubscriberDirNumber(t, 20 + t);
  }

  // The tab keys change the period from a control inside the page, which
  // keeps the focus; the control then edits the period shown (Space on the
  // box stores into the new period's record, not into the first one's).
  void periodTabs_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("period0");  // the box's byte in period 0's record
    QTest::addColumn<int>("periodStep");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("field");  // a field above the tabs
    const int subscriberStep = SubscriberRecordOffset(1, 0) - SubscriberRecordOffset(0, 0);
    const int trunkStep = TrunkRecordOffset(1, 0) - TrunkRecordOffset(0, 0);
    QTest::newRow("subscriber rights, LM1")
        << "UprAb"
        << "LM1" << SubscriberRecordOffset(0, 0) << subscriberStep << 0 << "Numer";
    QTest::newRow("trunk-line rights, gr1") << "Linie"
                                            << "gr1" << TrunkRecordOffset(0, 0) + 7 << trunkStep << 4 << "Px";
  }
  void periodTabs() {
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(int, period0);
    QFETCH(int, periodStep);
    QFETCH(int, bit);
    QFETCH(QString, field);
    const auto d = MakeEditor(dialog);
    QByteArray before;
    ExecWith(d.get(), [&] {
      QVERIFY(Activate(d.get()));
      auto* pora = Child<QTabBar>(d.get(), QStringLiteral("Pora"));
      auto* b = Child<QCheckBox>(d.get(), box);
      b->setFocus();
      QVERIFY(b->hasFocus());
      const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int period;
      } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                   {Qt::Key_PageDown, Qt::ControlModifier, 2},
                   {Qt::Key_Tab, Qt::ControlModifier, 3},
                   {Qt::Key_Tab, Qt::ControlModifier, 0},  // round to the first
                   {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3},
                   {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},  // as X11 sends it
                   {Qt::Key_PageUp, Qt::ControlModifier, 1}};
      for (const auto& s : steps) {
        Press(s.key, s.modifiers);
        QCOMPARE(pora->currentIndex(), s.period);
        QVERIFY(b->hasFocus());
      }
      // The box shows period 1 now, and Space changes period 1.
      QCOMPARE(b->isChecked(), ImageBit(period0 + periodStep, bit));
      before = Image(0, Area::ExchangeMemorySize);
      Press(Qt::Key_Space);
      // From a text field outside the page too.
      auto* f = Child<QLineEdit>(d.get(), field);
      f->setFocus();
      Press(Qt::Key_PageDown, Qt::ControlModifier);
      QCOMPARE(pora->currentIndex(), 2);
      QVERIFY(f->hasFocus());
    });
    QVERIFY(!before.isEmpty());
    QByteArray expected = before;
    expected[period0 + periodStep] = static_cast<char>(expected[period0 + periodStep] ^ (1 << bit));
    QCOMPARE(Image(0, Area::ExchangeMemorySize).toHex(), expected.toHex());
  }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
