// The flat edit and combo box: their frames and highlight, the edit's
// height and colours, the combo box's arrow button and selection.

#include "controlhost.h"
#include "flatcombobox.h"
#include "flatedit.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using ControlHost::Grab;
using ControlHost::kParentColor;
using ControlHost::PixelAt;
using ControlHost::Rgb;
using ControlHost::System;

// Each slot builds flat controls on the fixture's host_ and checks them in one of two ways:
// through their accessors, or by grabbing the painted widget and reading single pixels against
// expected colours.
class TestFlatFields : public ControlHost::Fixture {
  Q_OBJECT

  // Outer pixel and the two inside it, on the left edge halfway down, and
  // the text area beside them (the edit is empty).
  static void CheckEditFrame(TFlatEdit* e, Rgb background) {
    const QImage image = Grab(e);
    // Half the height keeps the sampled row clear of the corners, where the frame may be drawn
    // differently.
    const int y = e->height() / 2;
    // Column 0 and the last column must be ColorBorder. Columns 1 and 2, and a point 10 in from
    // the right, must be the fill, so the border is exactly one pixel wide and the fill reaches
    // the text area.
    QCOMPARE(PixelAt(image, 0, y), Rgb(e->ColorBorder()));
    QCOMPARE(PixelAt(image, e->width() - 1, y), Rgb(e->ColorBorder()));
    QCOMPARE(PixelAt(image, 1, y), background);
    QCOMPARE(PixelAt(image, 2, y), background);
    QCOMPARE(PixelAt(image, e->width() - 10, y), background);
  }

  // A shown drop-down-list combo box, 100 x 21, with two items.
  TFlatComboBox* NewListCombo() {
    // Parented to host_, so Qt deletes it with the host and callers do not free it; with width 100
    // and height 21, later arrow checks use x = 87 and y = 9.
    auto* c = new TFlatComboBox(host_.get());
    c->SetStyle(csDropDownList);
    c->addItems({"1 min.", "2 min."});
    c->resize(100, 21);
    c->show();
    return c;
  }

 private Q_SLOTS:
  // A default edit is 121 wide. Its colours are TColor integers. With ParentColor on, ColorFlat
  // equals the host's kParentColor, not a colour of its own.
  void editDefaults() {
    TFlatEdit e(host_.get());
    QCOMPARE(e.width(), 121);
    QCOMPARE(e.ColorFocused(), TColor(0xFFFFFF));
    QCOMPARE(e.ColorBorder(), TColor(0x8396A0));
    QVERIFY(e.ParentColor());
    QCOMPARE(Rgb(e.ColorFlat()), Rgb(kParentColor));
    QVERIFY(!e.UseAdvColors());
  }

  // The 40 asked for by setGeometry is overridden: the height becomes the font's line height plus
  // 6 and keeps tracking the font, while the width of 80 is kept as given.
  void editHeightFollowsFont() {
    auto* e = new TFlatEdit(host_.get());
    e->setGeometry(10, 10, 80, 40);  // as a form places it
    e->show();
    // For a font whose metrics report a 13-pixel line, this expects 19.
    QCOMPARE(e->height(), QFontMetrics(e->font()).height() + 6);
    QCOMPARE(e->width(), 80);
    QFont big = e->font();
    big.setPixelSize(30);
    e->setFont(big);
    QCOMPARE(e->height(), QFontMetrics(big).height() + 6);
  }

  void editFocusAndHover() {
    auto* first = new TFlatEdit(host_.get());
    auto* second = new TFlatEdit(host_.get());
    auto* button = new QPushButton(host_.get());
    second->move(0, 40);
    button->move(0, 80);
    // All three must be shown, or focus changes and mouse moves would not reach them.
    for (QWidget* w : std::initializer_list<QWidget*>{first, second, button}) w->show();
    CheckEditFrame(first, Rgb(kParentColor));

    // Focus alone is enough: the fill inside the border turns to ColorFocused, white here, without
    // the mouse over the edit.
    first->setFocus();
    QVERIFY(first->Highlighted());
    CheckEditFrame(first, Rgb(0xFFFFFF));
    // Over the second while the first has the focus: only the first shows.
    QTest::mouseMove(second, QPoint(20, 5));
    // Hover gives no highlight while another edit holds the focus.
    QVERIFY(!second->Highlighted());
    CheckEditFrame(second, Rgb(kParentColor));
    CheckEditFrame(first, Rgb(0xFFFFFF));

    // With the focus elsewhere, hovering highlights.
    QTest::mouseMove(host_.get(), QPoint(390, 290));
    // The mouse was first parked at (390, 290) on the host, right of both 121-wide edits, so
    // losing the focus to the button leaves the first edit with nothing to highlight it.
    button->setFocus();
    CheckEditFrame(first, Rgb(kParentColor));
    QTest::mouseMove(second, QPoint(20, 5));
    QVERIFY(second->Highlighted());
    CheckEditFrame(second, Rgb(0xFFFFFF));
    // Leaving the edit takes the hover highlight away again.
    QTest::mouseMove(host_.get(), QPoint(390, 290));
    QVERIFY(!second->Highlighted());
  }

  // ColorFlat tracks the host's Window colour only while ParentColor is set; an explicit
  // SetColorFlat clears it, and later palette changes no longer reach the edit.
  void editColorFlatLeavesParent() {
    auto* e = new TFlatEdit(host_.get());
    e->show();
    QPalette pal = host_->palette();
    pal.setColor(QPalette::Window, QColor(0x10, 0x20, 0x30));
    host_->setPalette(pal);
    // The palette colour is red 0x10, green 0x20, blue 0x30, and the test expects it back as
    // 0x302010, with red in the low byte.
    QCOMPARE(Rgb(e->ColorFlat()), Rgb(0x302010));  // follows the parent
    CheckEditFrame(e, Rgb(0x302010));
    e->SetColorFlat(0x0000FF);
    QVERIFY(!e->ParentColor());
    pal.setColor(QPalette::Window, QColor(0x40, 0x50, 0x60));
    host_->setPalette(pal);
    QCOMPARE(Rgb(e->ColorFlat()), Rgb(0x0000FF));
    CheckEditFrame(e, Rgb(0x0000FF));
  }

  // SetUseAdvColors switches ParentColor back on even after an explicit SetColorFlat. It then
  // derives ColorFocused as kParentColor lightened by 10 and ColorBorder as kParentColor darkened
  // by 50.
  void editAdvancedColors() {
    TFlatEdit e(host_.get());
    e.SetColorFlat(0x123456);
    e.SetUseAdvColors(true);  // takes the parent's colour again
    QVERIFY(e.ParentColor());
    QCOMPARE(Rgb(e.ColorFocused()), Rgb(CalcAdvancedColor(kParentColor, 0, 10, TColorCalcType::lighten)));
    QCOMPARE(Rgb(e.ColorBorder()), Rgb(CalcAdvancedColor(kParentColor, 0, 50, TColorCalcType::darken)));
    e.SetAdvColorBorder(0);  // 0 keeps what is there
    QCOMPARE(Rgb(e.ColorBorder()), Rgb(CalcAdvancedColor(kParentColor, 0, 50, TColorCalcType::darken)));
  }

  // Defaults: item height 13, editable csDropDown style, black arrow on 0xC5D6D9, and advanced
  // amounts of 50 for the border and 10 for the arrow background.
  void comboDefaults() {
    TFlatComboBox c(host_.get());
    QCOMPARE(c.ItemHeight(), 13);
    QCOMPARE(c.Style(), csDropDown);
    QCOMPARE(c.ColorArrow(), TColor(0));
    QCOMPARE(c.ColorArrowBackground(), TColor(0xC5D6D9));
    QCOMPARE(c.ColorBorder(), TColor(0x8396A0));
    QCOMPARE(c.AdvColorBorder(), 50);
    QCOMPARE(c.AdvColorArrowBackground(), 10);
    // Neither SetItemHeight(20) nor a 25-pixel font is expected to move ItemHeight off 13.
    c.SetItemHeight(20);
    QFont f = c.font();
    f.setPixelSize(25);
    c.setFont(f);
    QCOMPARE(c.ItemHeight(), 13);
  }

  // The editable style has a line edit at (3, 3), 120 - 11 - 8 = 101 wide and 21 - 6 = 15 high;
  // its right edge is at x = 103, short of the arrow button's frame at 120 - 13 = 107.
  void comboEditField() {
    auto* c = new TFlatComboBox(host_.get());
    c->resize(120, 21);
    c->show();
    QVERIFY(c->lineEdit());
    QCOMPARE(c->lineEdit()->geometry(), QRect(3, 3, 120 - 11 - 8, 21 - 6));
    c->addItems({"10 s", "15 s"});
    // Switching to csDropDownList after items exist removes the line edit and leaves the first
    // item, "10 s", current.
    c->SetStyle(csDropDownList);
    QVERIFY(!c->lineEdit());
    QCOMPARE(c->currentText(), QString("10 s"));
  }

  // The triangle of the arrow button: row `row` of it spans `from`..`to`
  // columns from its corner (x, y) when pointing down.
  void comboArrow_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("closed") << "closed";
    QTest::newRow("open") << "open";
    QTest::newRow("disabled") << "disabled";
  }
  void comboArrow() {
    QFETCH(QString, state);
    // A fresh combo per row, so the popup or disabled state of one row cannot carry into the next.
    TFlatComboBox* c = NewListCombo();
    if (state == "open") c->showPopup();
    if (state == "disabled") c->setEnabled(false);
    // The grab is taken while the popup is open so the open arrow is painted. The popup is then
    // hidden so it does not stay up after the row.
    const QImage image = Grab(c);
    if (state == "open") c->hidePopup();
    const int w = c->width(), h = c->height();
    // With w = 100 and h = 21: x = 87 is the button's left frame column and y = 9 is the
    // triangle's top row.
    const int x = w - 13, y = h / 2 - 1;
    const Rgb face = c->ColorArrowBackground(), border = c->ColorBorder();
    QCOMPARE(PixelAt(image, 0, h / 2), border);
    QCOMPARE(PixelAt(image, w - 1, h / 2), border);
    QCOMPARE(PixelAt(image, x, h / 2), border);  // the button's frame meets the border
    QCOMPARE(PixelAt(image, x + 2, 2), face);
    const bool up = state == "open";
    // Closed or disabled: the wide row is y = 9, covering x + 4 to x + 8, and the point is y + 2 =
    // 11 at x + 6. Open swaps the two rows, so the triangle points up.
    const int wide = up ? y + 2 : y, point = up ? y : y + 2;
    // When disabled, the triangle is grey 0x808080 whatever ColorArrow holds.
    const Rgb ink = state == "disabled" ? Rgb(0x808080) : Rgb(c->ColorArrow());
    QCOMPARE(PixelAt(image, x + 4, wide), ink);
    QCOMPARE(PixelAt(image, x + 8, wide), ink);
    QCOMPARE(PixelAt(image, x + 6, point), ink);
    // Column x + 4 on the point row is face colour, so the point row is narrower than the wide
    // one.
    QCOMPARE(PixelAt(image, x + 4, point), face);
    // The disabled arrow also gets a white copy one pixel right and one down: x + 9 is one past
    // the wide row's end. Nothing is drawn on the left at x + 3.
    if (state == "disabled") {
      QCOMPARE(PixelAt(image, x + 9, y + 1), Rgb(0xFFFFFF));  // the white one beneath
      QCOMPARE(PixelAt(image, x + 3, y), face);
    }
  }

  // A focused list-style combo paints the system highlight across its text area. The frame corner,
  // the button, and the unfocused state keep the SetColor colour.
  void comboSelection() {
    auto* c = new TFlatComboBox(host_.get());
    auto* other = new QPushButton(host_.get());
    other->move(0, 50);
    c->SetStyle(csDropDownList);
    c->SetColor(0xE1EAEB);
    c->addItems({"20 s", "40 s"});
    c->resize(100, 21);
    c->show();
    other->show();
    // The button takes the focus first, so the combo's first state is unfocused.
    other->setFocus();
    QCOMPARE(PixelAt(c, 4, 4), Rgb(0xE1EAEB));
    c->setFocus();
    const QImage image = Grab(c);
    QCOMPARE(PixelAt(image, 4, 4), System(c, clHighlight));
    // Columns 4 through 83 are highlighted and column 85 is already the plain colour, so the
    // highlight stops short of the button frame at x = 87.
    QCOMPARE(PixelAt(image, 100 - 17, 4), System(c, clHighlight));  // up to the button
    QCOMPARE(PixelAt(image, 100 - 15, 4), Rgb(0xE1EAEB));
    QCOMPARE(PixelAt(image, 1, 1), Rgb(0xE1EAEB));
  }

  // However the list closes, the triangle points down again and a focused
  // list style gets its highlight back.
  void comboListClosedOtherwise_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("click elsewhere") << "click";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("pick") << "pick";
  }
  // Each row opens the list of a focused list-style combo and closes it by one route. It then
  // expects ListOpen false, a downward arrow and the highlight restored.
  void comboListClosedOtherwise() {
    QFETCH(QString, how);
    TFlatComboBox* c = NewListCombo();
    c->setFocus();
    c->showPopup();
    // The popup lives in its own top-level window. Waiting for it to be exposed makes the key,
    // click and hide act on a really shown window.
    QWidget* list = c->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QVERIFY(c->ListOpen());
    // Escape on the view, hiding the window directly, clicking at (-50, -50) outside the list, or
    // Return, which picks the current item.
    if (how == "Esc")
      QTest::keyClick(c->view(), Qt::Key_Escape);
    else if (how == "hidden")
      list->hide();
    else if (how == "click")
      QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(-50, -50));
    else
      QTest::keyClick(c->view(), Qt::Key_Return);
    // Closing can finish only after the event loop runs, so QTRY_VERIFY polls for it.
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(!c->ListOpen());
    const QImage image = Grab(c);
    // Same geometry as comboArrow: the ink at (x + 4, y) and face colour at (x + 4, y + 2) mean
    // the wide row is on top, pointing down.
    const int x = c->width() - 13, y = c->height() / 2 - 1;
    QCOMPARE(PixelAt(image, x + 4, y), Rgb(c->ColorArrow()));  // wide row on top: down
    QCOMPARE(PixelAt(image, x + 4, y + 2), Rgb(c->ColorArrowBackground()));
    // The focus may come back only after the popup has gone, so it is polled before the highlight
    // is read.
    QTRY_VERIFY(c->hasFocus());
    QCOMPARE(PixelAt(c, 4, 4), System(c, clHighlight));
  }
};

// QTEST_MAIN supplies main() and runs each private slot in turn. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFlatFields)
#include "tst_flatfields.moc"
