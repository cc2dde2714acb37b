// The keys a keyboard user goes through the editors with: the period tabs
// change on Ctrl+Tab and its kin from anywhere in the dialog; Tab enters a
// radio group on its checked button and the arrows move the check, which
// stores as a click does; Tab goes round the routing windows in the order
// their controls stand and gets out of the routing table.

#include "addlcr.h"
#include "configimage.h"
#include "editorcommon.h"
#include "editordialogs.h"
#include "editorfixture.h"
#include "lcr.h"
#include "lcrtable.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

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

// The control Tab comes from into `first` (going forwards) or Shift+Tab
// into `last` (backwards): the nearest one outside the group that Tab stops
// at.
QWidget* Neighbour(QWidget* from, bool before, const QList<QAbstractButton*>& group) {
  QWidget* w = from;
  for (int i = 0; i < 200; ++i) {
    w = before ? w->previousInFocusChain() : w->nextInFocusChain();
    const bool inGroup = group.contains(qobject_cast<QAbstractButton*>(w));
    if (!inGroup && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !w->isWindow())
      return w;
  }
  return nullptr;
}

}  // namespace

class TestDialogKeys : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { EditorFixture::StartEditTest(); }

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

  // Tab and Shift+Tab enter the group on its checked button; the arrows
  // check the next or previous button, and the image follows each move.
  void radioGroups_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("buttons");  // in the group's order
    QTest::addColumn<QList<int>>("values");    // each one's value in the field
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");  // checked when the dialog opens
    QTest::addColumn<int>("nextKey");
    const int subscriber = SubscriberRecordOffset(0, 0);
    const int trunk = TrunkRecordOffset(0, 0);
    QTest::newRow("trunk lines, \"Operator\"")
        << "Linie" << QStringList{"Konsola0", "Konsola1", "Konsola2"} << QList<int>{0, 1, 2} << trunk + 6 << 0
        << 2 << 1 << int(Qt::Key_Right);
    QTest::newRow("subscribers, ACM") << "UprAb" << QStringList{"Zwykle", "Zwloka"} << QList<int>{0, 1}
                                      << subscriber + 3 << 2 << 1 << 1 << int(Qt::Key_Right);
    QTest::newRow("subscribers, flat Od1/Od2") << "UprAb" << QStringList{"Od1", "Od2"} << QList<int>{1, 0}
                                               << subscriber + 7 << 6 << 1 << 1 << int(Qt::Key_Right);
    QTest::newRow("school bells, Kiedy")
        << "Dzwonki" << QStringList{"Kiedy0", "Kiedy1", "Kiedy2", "Kiedy3"} << QList<int>{0, 1, 2, 3}
        << 0x1CA0 << 0 << 2 << 2 << int(Qt::Key_Down);
    QTest::newRow("system phones, KKK")
        << "Aparat" << QStringList{"KKK0", "KKK1", "KKK2", "KKK3"} << QList<int>{0, 1, 2, 3} << 0x3404 << 0
        << 2 << 1 << int(Qt::Key_Right);
    QTest::newRow("other settings, Hotel")
        << "Inne" << QStringList{"Hotel0", "Hotel1", "Hotel2", "Hotel3"} << QList<int>{0, 1, 2, 3} << 0x25A4
        << 2 << 2 << 2 << int(Qt::Key_Down);
  }
  void radioGroups() {
    QFETCH(QString, dialog);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, values);
    QFETCH(int, offset);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(int, nextKey);
    const int previousKey = nextKey == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Up;
    SetImageBits(offset, first, count, values[start]);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      QVERIFY(Activate(d.get()));
      QList<QAbstractButton*> group;
      for (const QString& name : buttons) group << Child<QAbstractButton>(d.get(), name);
      QVERIFY(group[start]->isChecked());
      const auto checkedIs = [&](int index) {
        for (int i = 0; i < group.size(); ++i) QCOMPARE(group[i]->isChecked(), i == index);
        QVERIFY2(group[index]->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        QCOMPARE(ImageBits(offset, first, count), values[index]);
      };
      // Into the group from either side: the checked button.
      QWidget* before = Neighbour(group.first(), true, group);
      QWidget* after = Neighbour(group.last(), false, group);
      QVERIFY(before && after);
      before->setFocus();
      Press(Qt::Key_Tab);
      checkedIs(start);
      after->setFocus();
      Press(Qt::Key_Tab, Qt::ShiftModifier);
      checkedIs(start);
      // The arrows move the check and store it.
      Press(previousKey);
      checkedIs(start - 1);
      Press(nextKey);
      checkedIs(start);
      if (start + 1 < group.size()) {
        Press(nextKey);
        checkedIs(start + 1);
      }
      // Leaving and coming back finds the button the arrows checked.
      const int now = std::min(start + 1, int(group.size()) - 1);
      Press(Qt::Key_Tab);
      QVERIFY(!group.contains(qobject_cast<QAbstractButton*>(QApplication::focusWidget())));
      Press(Qt::Key_Tab, Qt::ShiftModifier);
      checkedIs(now);
    });
  }

  // The routing table is a list of rows: the arrows move the row, and Tab
  // and Shift+Tab go round the window's controls and back, so the switch
  // "LCR wlaczony" is reached; Space turns routing on. (The flat buttons
  // are no Tab stops anywhere: they answer the mouse and their accelerators.)
  void lcrWindowLetsTabOut() {
    const auto d = MakeEditor(QStringLiteral("LCRForm"));  // which empties the table
    ConfigImage[Area::LcrFlags] = 0;
    for (const char* prefix : {"12", "34", "56"})
      QCOMPARE(
          LcrStoreEntry(LcrFirstEmptyEntry(), {QString::fromLatin1(prefix), {}, {}, LcrNoGroup, LcrNoGroup}),
          LcrStoreResult::Stored);
    LcrSort();
    LcrStoreCrc();
    ExecWith(d.get(), [&] {
      QVERIFY(Activate(d.get()));
      auto* grid = Child<QTableView>(d.get(), QStringLiteral("LCRTab"));
      grid->setFocus();
      QVERIFY(grid->hasFocus());
      const int row = grid->currentIndex().row();
      Press(Qt::Key_Down);
      QCOMPARE(grid->currentIndex().row(), row + 1);
      QCOMPARE(TestSupport::TabStops(), QStringList({"LCR_CB", "LCRTab"}));
      QCOMPARE(TestSupport::TabStops(true), QStringList({"LCR_CB", "LCRTab"}));
      QCOMPARE(grid->currentIndex().row(), row + 1);  // Tab moved no row
      Press(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("LCR_CB"));
      Press(Qt::Key_Space);
      QCOMPARE(ConfigImage[Area::LcrFlags] & 1, 1);
    });
  }

  // "Edycja linii LCR": Tab follows the fields as they stand, top to
  // bottom, and round to the first.
  void lcrLineTabOrder() {
    LcrFullReset();
    LcrEditMode = 1;
    LcrEditIndex = 0;
    TAdd_LCR d;
    ExecWith(&d, [&] {
      QVERIFY(Activate(&d));
      QVERIFY(Child<QWidget>(&d, QStringLiteral("NumWyb1"))->hasFocus());
      const QStringList order{"NumWyb2", "Wiaz1", "NumWyb3", "Wiaz2", "NumWyb1"};
      QCOMPARE(TestSupport::TabStops(), order);
      QStringList back(order.rbegin() + 1, order.rend());
      back << QStringLiteral("NumWyb1");
      QCOMPARE(TestSupport::TabStops(true), back);
    });
  }

  // A fill (another record shown, signals blocked) moves the Tab stop with
  // the check.
  void radioTabStopFollowsTheFill() {
    const int other = TrunkRecordOffset(0, 1) + 6;
    SetImageBits(TrunkRecordOffset(0, 0) + 6, 0, 2, 1);
    SetImageBits(other, 0, 2, 2);
    TLinie d;
    ExecWith(&d, [&] {
      QVERIFY(Activate(&d));
      QList<QAbstractButton*> group;
      for (const char* name : {"Konsola0", "Konsola1", "Konsola2"})
        group << Child<QAbstractButton>(&d, QString::fromLatin1(name));
      Choose(&d, QStringLiteral("Linia"), 1);
      QVERIFY(group[2]->isChecked());
      Neighbour(group.first(), true, group)->setFocus();
      Press(Qt::Key_Tab);
      QVERIFY(group[2]->hasFocus());
      Choose(&d, QStringLiteral("Linia"), 0);
      Neighbour(group.first(), true, group)->setFocus();
      Press(Qt::Key_Tab);
      QVERIFY(group[1]->hasFocus());
    });
  }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
