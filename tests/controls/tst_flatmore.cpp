// The flat controls no window of the program places: tab control, list box,
// progress bar, sound and the minimize hook.

#include "controlhost.h"
#include "flatanimwnd.h"
#include "flatlistbox.h"
#include "flatprogressbar.h"
#include "flatsound.h"
#include "flattabcontrol.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using ControlHost::Grab;
using ControlHost::kParentColor;
using ControlHost::PixelAt;
using ControlHost::Rgb;

// Controls under test are parented to host_ and checked by accessors and grabbed pixels; the sound
// player is swapped for a recorder.
class TestFlatMore : public ControlHost::Fixture {
  Q_OBJECT

 private Q_SLOTS:
  // The player is reset after each test, because soundPerEvent installs a lambda that refers to a
  // local list and must not outlive it.
  void cleanup() {
    Fixture::cleanup();
    TFlatSound::SetPlayer({});
  }

  // --- progress bar ---------------------------------------------------------

  // Blocks of a new bar (147 x 16: 16 blocks, 6 % each) lit per position.
  void progressBlocks_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lit");
    // 50 % of 16 blocks lights 8.
    QTest::newRow("half") << 0 << 100 << 50 << 8;
    QTest::newRow("full") << 0 << 100 << 100 << 16;
    // A position past max lights all 16 and below min lights none.
    QTest::newRow("beyond") << 0 << 100 << 150 << 16;
    QTest::newRow("below") << 0 << 100 << -5 << 0;
    // One block stands for 6 %, so 6 lights exactly one.
    QTest::newRow("one block's share") << 0 << 100 << 6 << 1;
    // (200 - 100) / (300 - 100) = 50 %, which lights 8.
    QTest::newRow("by min and max") << 100 << 300 << 200 << 8;
    // A zero-width or inverted range lights nothing.
    QTest::newRow("empty range") << 50 << 50 << 50 << 0;
    QTest::newRow("upside down") << 100 << 0 << 50 << 0;
  }
  void progressBlocks() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, position);
    QFETCH(int, lit);
    auto* bar = new TFlatProgressBar(host_.get());
    bar->show();
    QCOMPARE(bar->size(), QSize(147, 16));
    QCOMPARE(bar->BlockCount(), 16);
    bar->SetMax(max);
    bar->SetMin(min);
    bar->SetPosition(position);
    QCOMPARE(bar->LitBlocks(), lit);
    const QImage image = Grab(bar);
    const Rgb element(bar->ColorElement());
    for (int i = 0; i < 16; ++i) {
      // Block i starts at x = 2 + 9 * i. Its column + 4 is inside the block and its column + 8 is
      // the gap; for block 3 those are x = 33 and 37.
      QCOMPARE(PixelAt(image, 2 + 9 * i + 4, 8), i < lit ? element : Rgb(kParentColor));
      QCOMPARE(PixelAt(image, 2 + 9 * i + 8, 8), Rgb(kParentColor));  // gap between blocks
    }
    QCOMPARE(PixelAt(image, 0, 0), Rgb(bar->ColorBorder()));
  }

  void progressLongBarDoesNotDivideByZero() {
    auto* bar = new TFlatProgressBar(host_.get());
    // Integer 100 / 133 is 0, so a per-block share worked that way would be zero. The test still
    // expects 50 lit blocks and a paint that completes.
    bar->resize(1203, 16);  // 133 blocks: each block is one percent
    bar->SetPosition(50);
    QCOMPARE(bar->BlockCount(), 133);
    QCOMPARE(bar->LitBlocks(), 50);
    bar->show();
    QVERIFY(!Grab(bar).isNull());
  }

  // Without smooth mode the width snaps to whole 9-pixel blocks plus 3: 100 becomes 93, and 5
  // rises to one block, 12.
  void progressSizeAndSteps() {
    auto* shown = new TFlatProgressBar(host_.get());
    shown->show();  // sizes are settled on the shown control
    TFlatProgressBar& bar = *shown;
    bar.resize(100, 16);
    QCOMPARE(bar.width(), 93);  // whole blocks: 10 of 9 pixels and 3
    bar.resize(5, 16);
    QCOMPARE(bar.width(), 12);
    // Smooth mode drops the snapping, so 100 stays 100.
    bar.SetSmooth(true);
    bar.resize(100, 16);
    QCOMPARE(bar.width(), 100);
    // Turning vertical swaps width and height.
    bar.SetOrientation(pbVertical);
    QCOMPARE(bar.size(), QSize(16, 100));
    bar.SetPosition(95);
    // Stepping from 95 is expected to stop at the max of 100.
    bar.StepIt();
    QCOMPARE(bar.Position(), 100);
    bar.SetPosition(10);
    // StepBy adds its argument: 10 + 25 = 35.
    bar.StepBy(25);
    QCOMPARE(bar.Position(), 35);
  }

  void progressSmooth_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << int(pbHorizontal);
    QTest::newRow("vertical") << int(pbVertical);
  }
  // A smooth bar 102 long at 50 % fills from the start edge: columns 2..49 across, or rows 99 up
  // to 51 vertically.
  void progressSmooth() {
    QFETCH(int, orientation);
    auto* bar = new TFlatProgressBar(host_.get());
    bar->SetSmooth(true);
    bar->resize(102, 20);
    if (orientation == pbVertical) bar->SetOrientation(pbVertical);
    bar->SetPosition(50);
    bar->show();
    const QImage image = Grab(bar);
    const Rgb element(bar->ColorElement()), back(kParentColor);
    if (orientation == pbHorizontal) {
      QCOMPARE(PixelAt(image, 2, 10), element);
      QCOMPARE(PixelAt(image, 49, 10), element);  // (102 - 2) * 50 % = 50, exclusive
      QCOMPARE(PixelAt(image, 50, 10), back);
    } else {
      // Vertical bars grow from the bottom row upwards.
      QCOMPARE(PixelAt(image, 10, 99), element);
      QCOMPARE(PixelAt(image, 10, 100 - 49), element);  // 100 - 49 = top
      QCOMPARE(PixelAt(image, 10, 100 - 50), back);
    }
  }

  // --- tab control ------------------------------------------------------------

  void tabs() {
    // A default tab control is 289 x 193. With no tabs, SetActiveTab has nothing to pick.
    auto* tabs = new TFlatTabControl(host_.get());
    QCOMPARE(tabs->size(), QSize(289, 193));
    QSignalSpy changed(tabs, &TFlatTabControl::TabChanged);
    tabs->SetActiveTab(3);  // no tabs: stays 0, says nothing
    QCOMPARE(tabs->ActiveTab(), 0);
    QCOMPARE(changed.count(), 0);
    // SetTabs trims spaces and tab characters but keeps the & accelerator marks.
    tabs->SetTabs({QStringLiteral("  &Abonenci\t"), QStringLiteral("&Linie"), QStringLiteral("Inne ")});
    QCOMPARE(tabs->Tabs(), (QStringList{"&Abonenci", "&Linie", "Inne"}));
    const QFontMetrics fm(tabs->font());
    const QList<QRect>& r = tabs->TabRects();
    QCOMPARE(r.size(), 3);
    // The first tab is its caption's width without the & plus 20, and 16 high.
    QCOMPARE(r[0], QRect(0, 0, fm.horizontalAdvance(QStringLiteral("Abonenci")) + 20, 16));
    // The next tab starts 4 pixels after the previous one ends.
    QCOMPARE(r[1].left(), r[0].right() + 1 + 4);
    // 7 is clamped to the last index, 2, and emits one TabChanged.
    tabs->SetActiveTab(7);
    QCOMPARE(tabs->ActiveTab(), 2);
    QCOMPARE(changed.count(), 1);
    // Replacing the tabs with a shorter list brings ActiveTab back to 0.
    tabs->SetTabs({QStringLiteral("Jeden")});
    QCOMPARE(tabs->ActiveTab(), 0);
    // Spacing is clamped to at least 1 and height to at least 0.
    tabs->SetTabSpacing(-3);
    QCOMPARE(tabs->TabSpacing(), 1);
    tabs->SetTabHeight(-1);
    QCOMPARE(tabs->TabHeight(), 0);
  }

  void tabsByMouseAndKey() {
    auto* tabs = new TFlatTabControl(host_.get());
    tabs->SetTabs({QStringLiteral("&Abonenci"), QStringLiteral("&Linie")});
    tabs->show();
    QSignalSpy changed(tabs, &TFlatTabControl::TabChanged);
    // A click on a tab's centre activates it. Clicking the already active tab emits nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRects()[1].center());
    QCOMPARE(tabs->ActiveTab(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRects()[1].center());
    QCOMPARE(changed.count(), 1);  // the active tab again: nothing
    // Alt plus the accelerator letter, sent to the host, reaches the tab marked &Abonenci.
    QTest::keyClick(host_.get(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(tabs->ActiveTab(), 0);
    QCOMPARE(changed.count(), 2);
  }

  // Ctrl+Tab and Ctrl+PgDn pick the next tab, Ctrl+Shift+Tab and Ctrl+PgUp
  // the one before, round the ends, from any control of the window, which
  // keeps the focus; each change says so as a click does. Disabled or
  // hidden, the control answers none of them.
  void tabsByCtrlKeys() {
    auto* tabs = new TFlatTabControl(host_.get());
    tabs->SetTabs({QStringLiteral("Dzień"), QStringLiteral("Noc"), QStringLiteral("Weekend")});
    auto* field = new QLineEdit(host_.get());
    field->move(0, 200);
    tabs->show();
    field->show();
    field->setFocus();
    QSignalSpy changed(tabs, &TFlatTabControl::TabChanged);
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int tab;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::ControlModifier, 2},
                 {Qt::Key_Tab, Qt::ControlModifier, 0},
                 {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, 0}};
    for (const auto& s : steps) {
      QTest::keyClick(field, s.key, s.modifiers);
      QCOMPARE(tabs->ActiveTab(), s.tab);
      QVERIFY(field->hasFocus());
    }
    QCOMPARE(changed.count(), 6);
    // Disabled for one key, then hidden for another: neither moves the tab or adds a signal.
    tabs->setEnabled(false);
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    tabs->setEnabled(true);
    tabs->hide();
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(tabs->ActiveTab(), 0);
    QCOMPARE(changed.count(), 6);
  }

  // Inactive tabs in their own colour with the caption in the page's; the
  // active one in the page's colour and open towards the page.
  void tabLooks() {
    auto* tabs = new TFlatTabControl(host_.get());
    tabs->SetTabs({QStringLiteral("Abonenci"), QStringLiteral("Linie")});
    tabs->show();
    const QImage image = Grab(tabs);
    const QRect a = tabs->TabRects()[0], b = tabs->TabRects()[1];
    const Rgb page(kParentColor), border(tabs->ColorBorder()), unselected(tabs->ColorUnselectedTab());
    // The active first tab is filled with the page colour; the second with ColorUnselectedTab.
    QCOMPARE(PixelAt(image, a.left() + 2, a.top() + 2), page);
    QCOMPARE(PixelAt(image, b.left() + 2, b.top() + 2), unselected);
    QCOMPARE(PixelAt(image, a.left(), a.top() + 5), border);
    QCOMPARE(PixelAt(image, a.left() + 5, a.top()), border);
    // Row 16 lies just below the 16-high tabs: under the active tab it is page colour, under the
    // other it is border.
    QCOMPARE(PixelAt(image, a.left() + 5, 16), page);  // open towards the page
    QCOMPARE(PixelAt(image, b.left() + 5, 16), border);
    // The page frame runs down column 0 and along row 192, the last of 193.
    QCOMPARE(PixelAt(image, 0, 100), border);
    QCOMPARE(PixelAt(image, 100, 192), border);
  }

  // Moving the tabs to the bottom shifts children up by the tab height, 30 - 16 = 14. The tabs
  // then start at 193 - 16 = 177, and moving back restores the children.
  void tabPositionMovesChildren() {
    auto* tabs = new TFlatTabControl(host_.get());
    auto* child = new QWidget(tabs);
    child->move(10, 30);
    tabs->SetTabPosition(tpBottom);
    QCOMPARE(child->pos(), QPoint(10, 14));
    tabs->SetTabs({QStringLiteral("X")});
    QCOMPARE(tabs->TabRects()[0].top(), 193 - 16);
    tabs->SetTabPosition(tpTop);
    QCOMPARE(child->pos(), QPoint(10, 30));
  }

  // --- list box ------------------------------------------------------------------

  void listBoxSlots() {
    // Default 137 x 99 with 5 slots, 17 high at a pitch of 19, starting at (3, 3).
    auto* shown = new TFlatListBox(host_.get());
    shown->show();  // sizes are settled on the shown control
    TFlatListBox& list = *shown;
    QCOMPARE(list.size(), QSize(137, 99));
    QCOMPARE(list.VisibleCount(), 5);
    QCOMPARE(list.SlotRects()[0], QRect(3, 3, 137 - 6, 17));
    QCOMPARE(list.SlotRects()[1].top(), 3 + 19);
    // Scroll bars make the box 20 taller, 119, and push the first slot down to 13, still showing
    // 5.
    list.SetScrollBars(true);
    QCOMPARE(list.height(), 119);
    QCOMPARE(list.VisibleCount(), 5);
    QCOMPARE(list.SlotRects()[0].top(), 13);
    // 150 snaps to 6 whole slots: 19 * 6 + 24 = 138.
    list.resize(137, 150);  // snaps to whole slots
    QCOMPARE(list.height(), 19 * 6 + 24);
    // An item height of 0 is raised to 1.
    list.SetItemsHeight(0);
    QCOMPARE(list.ItemHeight(), 1);
  }

  void listBoxItems() {
    TFlatListBox list(host_.get());
    QStringList many;
    for (int i = 0; i < 257; ++i) many << QStringLiteral(" %1 ").arg(i);
    // 257 items are refused and the list stays empty; 256 are taken.
    list.SetItems(many);
    QVERIFY(list.Items().isEmpty());
    many.removeLast();
    const QStringList callers = many;
    list.SetItems(many);
    QCOMPARE(list.Items().size(), 256);
    // Items are trimmed: " 7 " is stored as "7".
    QCOMPARE(list.Items()[7], QStringLiteral("7"));
    QCOMPARE(many, callers);  // the caller's list is left as it was

    list.SetSelected(3, true);
    // In single-select mode GetSelCount gives -1. The selection of 3 made then still counts after
    // switching to multi-select.
    QCOMPARE(list.GetSelCount(), -1);
    list.SetMultiSelect(true);
    list.SetSelected(5, true);
    // Index 300 is past the 256 items, so it is neither selected nor counted.
    list.SetSelected(300, true);  // beyond the set: ignored
    QCOMPARE(list.GetSelCount(), 2);
    QVERIFY(list.GetSelected(3) && list.GetSelected(5) && !list.GetSelected(300));
    // Sorting clears the selection. As text the order begins "0", "1", "10", so index 2 is "10".
    list.SetSorted(true);
    QCOMPARE(list.GetSelCount(), 0);
    QCOMPARE(list.Items()[2], QStringLiteral("10"));
    list.SetSelected(1, true);
    // New items clear the selection as well.
    list.SetItems({QStringLiteral("a")});
    QCOMPARE(list.GetSelCount(), 0);
  }

  // A sorted list box orders as a Polish reader does, without regard to
  // case, also when the program runs under another language; items equal
  // but for case keep the order they came in. Setting the items, sorting
  // them afterwards and adding them one by one give the same order.
  void listBoxSorted_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("mixed case") << QStringList{"beta", "Bartek", "adam", "Alpha"}
                                << QStringList{"adam", "Alpha", "Bartek", "beta"};
    // Each accented letter sorts after all words with its plain letter, whatever the case.
    QTest::newRow("a, ą") << QStringList{"ąb", "ac", "Ąa", "ad"} << QStringList{"ac", "ad", "Ąa", "ąb"};
    QTest::newRow("c, ć; e, ę") << QStringList{"ćma", "cyna", "ęb", "ez"}
                                << QStringList{"cyna", "ćma", "ez", "ęb"};
    QTest::newRow("l, ł") << QStringList{"Łódź", "lura", "łabędź", "Lwów", "mak"}
                          << QStringList{"lura", "Lwów", "łabędź", "Łódź", "mak"};
    QTest::newRow("n, ń; o, ó") << QStringList{"ńa", "nz", "ór", "oz"} << QStringList{"nz", "ńa", "oz", "ór"};
    QTest::newRow("s, ś") << QStringList{"Świnoujście", "Szczecin", "sz", "środa", "t"}
                          << QStringList{"sz", "Szczecin", "środa", "Świnoujście", "t"};
    QTest::newRow("z, ź, ż") << QStringList{"żaba", "Źrebię", "zebra", "Żyrardów", "Zenon", "źdźbło"}
                             << QStringList{"zebra", "Zenon", "źdźbło", "Źrebię", "żaba", "Żyrardów"};
    // Items equal but for case stay in their input order.
    QTest::newRow("equal but for case") << QStringList{"nowak", "Kowalski", "Nowak", "NOWAK", "kowalski"}
                                        << QStringList{"Kowalski", "kowalski", "nowak", "Nowak", "NOWAK"};
    // Digits compare as text, so "10" comes before "2".
    QTest::newRow("digits as text") << QStringList{"10", "2", "1", "0"} << QStringList{"0", "1", "10", "2"};
    QTest::newRow("none") << QStringList{} << QStringList{};
  }
  void listBoxSorted() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, sorted);
    // The default locale is set to US English for this test. The scope guard restores it even when
    // a failing QCOMPARE returns early.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });

    // Three routes must agree: sorted before setting, sorted after setting, and added one by one.
    TFlatListBox set(host_.get());
    set.SetSorted(true);
    set.SetItems(items);
    QCOMPARE(set.Items(), sorted);

    TFlatListBox later(host_.get());
    later.SetItems(items);
    QCOMPARE(later.Items(), items);  // unsorted: as given
    later.SetSorted(true);
    QCOMPARE(later.Items(), sorted);

    TFlatListBox added(host_.get());
    added.SetSorted(true);
    for (const QString& item : items) added.AddItem(item);
    QCOMPARE(added.Items(), sorted);
  }

  void listBoxClicks() {
    auto* list = new TFlatListBox(host_.get());
    list->SetItems({QStringLiteral("Jan"), QStringLiteral("Anna")});
    list->show();
    // In single-select mode a click moves the selection to the clicked item.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[1].center());
    QVERIFY(list->GetSelected(1));
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[0].center());
    QVERIFY(list->GetSelected(0) && !list->GetSelected(1));
    // An empty slot below the last item selects nothing.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[3].center());
    QVERIFY(list->GetSelected(0) && !list->GetSelected(3));
    list->SetMultiSelect(true);
    // Multi-select adds item 1 and ignores the empty slot, giving 2; clicking item 0 again
    // deselects it, giving 1.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[1].center());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[3].center());
    QCOMPARE(list->GetSelCount(), 2);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->SlotRects()[0].center());  // toggles
    QCOMPARE(list->GetSelCount(), 1);

    const QImage image = Grab(list);
    const QRect slot = list->SlotRects()[1];
    // The selected slot is filled ColorItemsSelect inside a ColorBorder left edge; an unselected
    // one is ColorItemsRect.
    QCOMPARE(PixelAt(image, slot.right() - 2, slot.center().y()), Rgb(list->ColorItemsSelect()));
    QCOMPARE(PixelAt(image, slot.left(), slot.center().y()), Rgb(list->ColorBorder()));
    const QRect other = list->SlotRects()[0];
    QCOMPARE(PixelAt(image, other.right() - 2, other.center().y()), Rgb(list->ColorItemsRect()));
  }

  // Holding the down arrow: one item at once, the next after 600 ms, then
  // every 100 ms, up to the last page.
  void listBoxArrowRepeats() {
    auto* list = new TFlatListBox(host_.get());
    QStringList items;
    for (int i = 0; i < 9; ++i) items << QStringLiteral("item %1").arg(i);
    list->SetItems(items);
    list->SetScrollBars(true);
    list->show();
    // The down arrow is in the 5-pixel-high band at the bottom edge.
    const QPoint down(60, list->height() - 5);
    QImage image = Grab(list);
    const int x0 = list->width() / 2 - 6;
    // The arrow's centre is x0 + 6. The up arrow is grey because the list is already at its top.
    QCOMPARE(PixelAt(image, x0 + 6, 4), Rgb(0x808080));  // up: cannot act
    QCOMPARE(PixelAt(image, x0 + 6, list->height() - 7 + 2), Rgb(list->ColorArrow()));
    QTest::mousePress(list, Qt::LeftButton, {}, down);
    // The press scrolls one item at once.
    QCOMPARE(list->TopIndex(), 1);
    // 300 ms in, still inside the 600 ms first delay.
    QTest::qWait(300);
    QCOMPARE(list->TopIndex(), 1);
    // 9 items with 5 shown puts the last page's top at 4, which repetition must reach.
    QTRY_COMPARE_WITH_TIMEOUT(list->TopIndex(), 4, 3000);  // 9 items, 5 shown
    // Held longer, the repeat goes no further than 4.
    QTest::qWait(250);
    QCOMPARE(list->TopIndex(), 4);
    QTest::mouseRelease(list, Qt::LeftButton, {}, down);
    image = Grab(list);
    // At the last page the down arrow turns grey.
    QCOMPARE(PixelAt(image, x0 + 6, list->height() - 7), Rgb(0x808080));
    // A click on the up arrow scrolls back one.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(60, 4));
    QCOMPARE(list->TopIndex(), 3);
  }

  void listBoxWheel() {
    auto* list = new TFlatListBox(host_.get());
    QStringList items;
    for (int i = 0; i < 20; ++i) items << QString::number(i);
    list->SetItems(items);
    list->show();
    // One notch of 120 scrolls wheelScrollLines items. 20 items with 5 shown cap the top index at
    // 15.
    const int lines = QApplication::wheelScrollLines();
    auto turn = [&](int delta) {
      QWheelEvent e(QPointF(20, 20), list->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(list, &e);
    };
    turn(-120);
    QCOMPARE(list->TopIndex(), std::min(lines, 15));
    for (int i = 0; i < 10; ++i) turn(-120);
    QCOMPARE(list->TopIndex(), 15);  // the last page
    // Half notches add up: the first 60 does nothing and the second completes one notch upwards.
    turn(60);
    QCOMPARE(list->TopIndex(), 15);  // half a notch
    turn(60);
    QCOMPARE(list->TopIndex(), 15 - lines);
  }

  // --- sound -------------------------------------------------------------------------

  void soundPerEvent() {
    QList<QByteArray> played;
    // The recorder replaces real playback, so each play just appends its wave bytes.
    TFlatSound::SetPlayer([&](const QByteArray& wave) { played << wave; });
    TFlatSound sound;
    QCOMPARE(sound.Event(), seBtnClick);
    // Each event from seBtnClick to sePanelExpand is named "ENC_001"; 5 gets no name.
    for (int e = seBtnClick; e <= sePanelExpand; ++e)
      QCOMPARE(TFlatSound::SoundOf(e), QStringLiteral("ENC_001"));
    QVERIFY(TFlatSound::SoundOf(5).isEmpty());
    const QByteArray wave = TFlatSound::Wave(QStringLiteral("ENC_001"));
    // Wave returns the whole 4918-byte file with the RIFF header, and "WAVE" at byte 8.
    QCOMPARE(wave.size(), 4918);
    QVERIFY(wave.startsWith("RIFF") && wave.mid(8, 4) == "WAVE");

    // SetEvent alone plays nothing.
    sound.SetEvent(seMenuClick);
    QVERIFY(played.isEmpty());  // setting plays nothing
    sound.Play();
    // PlayThis plays the given event without changing Event(). Event 9 has no sound, so only two
    // waves are recorded.
    sound.PlayThis(sePanelExpand);
    QCOMPARE(sound.Event(), seMenuClick);
    sound.PlayThis(TSoundEvent(9));
    QCOMPARE(played, (QList<QByteArray>{wave, wave}));
  }

  // --- minimize hook ------------------------------------------------------------------

  void animHook() {
    QWidget form;
    // Only one hook per form: a second on the same form throws std::invalid_argument.
    auto* hook = new TFlatAnimWnd(&form);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TFlatAnimWnd second(&form));
    QSignalSpy minimized(hook, &TFlatAnimWnd::OnMinimize);
    QSignalSpy restored(hook, &TFlatAnimWnd::OnRestore);
    form.show();
    // Minimize and a restored window state each emit their signal, after the event loop has run.
    hook->Minimize();
    QTRY_COMPARE(minimized.count(), 1);
    form.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(restored.count(), 1);
    delete hook;
    // Once the first hook is deleted, the form accepts a new one.
    TFlatAnimWnd again(&form);  // the form is free once more
  }
};

// QTEST_MAIN supplies main() and runs each private slot, calling cleanup after each.
QTEST_MAIN(TestFlatMore)
#include "tst_flatmore.moc"
