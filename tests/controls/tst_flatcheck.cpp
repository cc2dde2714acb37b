// The flat check box and radio button: what changes their state and what
// they report, and how their mark looks.

#include "controlhost.h"
#include "flatcheckbox.h"
#include "flatradiobutton.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using ControlHost::CountNear;
using ControlHost::Grab;
using ControlHost::kParentColor;
using ControlHost::PixelAt;
using ControlHost::Rgb;
using ControlHost::System;

class TestFlatCheck : public ControlHost::Fixture {
  Q_OBJECT

  static void ClickAt(QWidget* w, QPoint at = QPoint(5, 8)) { ControlHost::ClickAt(w, at); }

 private Q_SLOTS:
  void defaults() {
    TFlatCheckBox box(host_.get());
    QCOMPARE(box.size(), QSize(121, 17));
    QVERIFY(!box.Checked());
    QVERIFY(box.TabStop());
    QCOMPARE(box.Layout(), checkboxLeft);
    QCOMPARE(box.ColorFocused(), TColor(0xFFFFFF));
    QCOMPARE(box.ColorCheck(), TColor(0));
    TFlatRadioButton radio(host_.get());
    QCOMPARE(radio.size(), QSize(121, 17));
    QVERIFY(!radio.TabStop());
    QCOMPARE(radio.GroupIndex(), 0);
    QCOMPARE(radio.Layout(), radioLeft);
  }

  void checkedFromCode() {
    for (FlatCheckButton* b : std::initializer_list<FlatCheckButton*>{new TFlatCheckBox(host_.get()),
                                                                      new TFlatRadioButton(host_.get())}) {
      QSignalSpy toggled(b, &QAbstractButton::toggled);
      QSignalSpy clicked(b, &QAbstractButton::clicked);
      b->SetChecked(false);  // the value it has: nothing at all
      QCOMPARE(toggled.count() + clicked.count(), 0);
      b->SetChecked(true);  // a change fires the click handlers too
      QCOMPARE(toggled.count(), 1);
      QCOMPARE(clicked.count(), 1);
      b->SetChecked(true);
      QCOMPARE(clicked.count(), 1);
      QVERIFY(b->setProperty("Checked", false));
      // A check box unchecks; a radio button is unchecked only by checking
      // another one of its group.
      QCOMPARE(b->Checked(), qobject_cast<TFlatRadioButton*>(b) != nullptr);
      delete b;
    }
  }

  void signalsBlockedWhileFilling() {
    TFlatCheckBox box(host_.get());
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    {
      const QSignalBlocker blocker(&box);
      box.SetChecked(true);
    }
    QVERIFY(box.Checked());
    QCOMPARE(clicked.count(), 0);
  }

  void clickToggles() {
    auto* box = new TFlatCheckBox(host_.get());
    box->show();
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    ClickAt(box);
    QVERIFY(box->Checked());
    ClickAt(box, QPoint(100, 10));  // on the caption
    QVERIFY(!box->Checked());
    QCOMPARE(clicked.count(), 2);
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 8));
    QVERIFY(!box->Checked());
  }

  // Pressed over the control and released elsewhere: no change, also when
  // the mouse is still over it as far as the hover look knows.
  void releaseOutsideDoesNotToggle() {
    auto* box = new TFlatCheckBox(host_.get());
    auto* radio = new TFlatRadioButton(host_.get());
    radio->move(0, 40);
    for (FlatCheckButton* b : std::initializer_list<FlatCheckButton*>{box, radio}) {
      b->show();
      QSignalSpy clicked(b, &QAbstractButton::clicked);
      QTest::mouseMove(b, QPoint(5, 8));
      QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 8));
      QCOMPARE(PixelAt(b, 5, 5), Rgb(b->ColorDown()));
      QTest::mouseMove(b, QPoint(300, 8));
      QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 8));
      QVERIFY(!b->Checked());
      QCOMPARE(clicked.count(), 0);
      QTest::mouseMove(host_.get(), QPoint(390, 290));
      b->clearFocus();
      QCOMPARE(PixelAt(b, 3, 8), Rgb(kParentColor));  // hover look gone
    }
  }

  void keyboard() {
    auto* box = new TFlatCheckBox(host_.get());
    box->setText(QStringLiteral("&taryfy"));
    auto* other = new TFlatCheckBox(host_.get());
    other->move(0, 40);
    box->show();
    other->show();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Space);  // Space toggles the focused one only
    QVERIFY(other->Checked());
    QVERIFY(!box->Checked());
    QTest::keyClick(host_.get(), Qt::Key_T, Qt::AltModifier);  // accelerator: focus and toggle
    QVERIFY(box->Checked());
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->Checked());
    QVERIFY(other->Checked());
  }

  // What assistive technologies are told: the radio button's role and its
  // caption without the accelerator's mark; the check box stays a check box.
  void accessibleRoles() {
    auto* radio = new TFlatRadioButton(host_.get());
    radio->setText(QStringLiteral("Zawsze od &1 LM"));
    auto* box = new TFlatCheckBox(host_.get());
    QAccessibleInterface* r = QAccessible::queryAccessibleInterface(radio);
    QVERIFY(r);
    QCOMPARE(r->role(), QAccessible::RadioButton);
    QCOMPARE(r->text(QAccessible::Name), QStringLiteral("Zawsze od 1 LM"));
    QVERIFY(r->state().checkable);
    QVERIFY(!r->state().checked);
    radio->SetChecked(true);
    QVERIFY(r->state().checked);
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(box);
    QVERIFY(b && b->actionInterface());
    QCOMPARE(b->role(), QAccessible::CheckBox);
    // Its toggle action changes the state and says so with toggled().
    QSignalSpy toggled(box, &QAbstractButton::toggled);
    b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(box->Checked());
    QCOMPARE(toggled.count(), 1);
  }

  // However a flat radio button becomes checked, the one checked before in
  // its group (same parent, same GroupIndex) is unchecked, and both tell it
  // with toggled(); other groups, other parents and plain radio buttons are
  // left alone. Only SetChecked and a click also fire clicked().
  void radioExclusiveByAnyPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("clicks");
    QTest::newRow("SetChecked") << "SetChecked" << 1;
    QTest::newRow("setChecked") << "setChecked" << 0;
    QTest::newRow("setChecked, signals blocked") << "blocked" << 0;
    QTest::newRow("toggle") << "toggle" << 0;
    QTest::newRow("click") << "click" << 1;
    QTest::newRow("QAbstractButton::click") << "base click" << 1;
    QTest::newRow("accessible toggle") << "Toggle" << 1;
    QTest::newRow("accessible press") << "Press" << 1;
  }
  void radioExclusiveByAnyPath() {
    QFETCH(QString, path);
    QFETCH(int, clicks);
    auto* od1 = new TFlatRadioButton(host_.get());
    auto* od2 = new TFlatRadioButton(host_.get());
    auto* otherGroup = new TFlatRadioButton(host_.get());
    auto* plain = new QRadioButton(host_.get());
    auto* elsewhere = new TFlatRadioButton(new QWidget(host_.get()));
    otherGroup->SetGroupIndex(1);
    for (TFlatRadioButton* b : {od1, otherGroup, elsewhere}) b->SetChecked(true);
    plain->setChecked(true);
    QSignalSpy toggled1(od1, &QAbstractButton::toggled);
    QSignalSpy toggled2(od2, &QAbstractButton::toggled);
    QSignalSpy clicked1(od1, &QAbstractButton::clicked);
    QSignalSpy clicked2(od2, &QAbstractButton::clicked);

    if (path == QStringLiteral("SetChecked")) {
      od2->SetChecked(true);
    } else if (path == QStringLiteral("setChecked")) {
      od2->setChecked(true);
    } else if (path == QStringLiteral("blocked")) {
      const QSignalBlocker block1(od1);
      const QSignalBlocker block2(od2);
      od2->setChecked(true);
    } else if (path == QStringLiteral("toggle")) {
      od2->toggle();
    } else if (path == QStringLiteral("click")) {
      od2->click();
    } else if (path == QStringLiteral("base click")) {
      static_cast<QAbstractButton*>(od2)->click();
    } else {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(od2);
      QVERIFY(a && a->actionInterface());
      const QString action = path == QStringLiteral("Toggle") ? QAccessibleActionInterface::toggleAction()
                                                              : QAccessibleActionInterface::pressAction();
      QVERIFY(a->actionInterface()->actionNames().contains(action));
      a->actionInterface()->doAction(action);
      // Acting on it again leaves it checked, as a click on it would.
      a->actionInterface()->doAction(action);
    }
    QVERIFY(od2->Checked());
    QVERIFY(!od1->Checked());
    QVERIFY(otherGroup->Checked());
    QVERIFY(elsewhere->Checked());
    QVERIFY(plain->isChecked());
    // Only the checked button of a group is on the Tab chain.
    QVERIFY(od2->TabStop());
    QVERIFY(!od1->TabStop());
    const bool signalled = path != QStringLiteral("blocked");
    QCOMPARE(toggled1.count(), signalled ? 1 : 0);
    QCOMPARE(toggled2.count(), signalled ? 1 : 0);
    if (signalled) {
      QCOMPARE(toggled1[0][0].toBool(), false);
      QCOMPARE(toggled2[0][0].toBool(), true);
    }
    QCOMPARE(clicked1.count(), 0);  // unchecking does not click
    QCOMPARE(clicked2.count(), clicks);
  }

  // Nothing but checking another button of its group unchecks a checked
  // radio button: whoever asks, it stays checked and says nothing, and the
  // group goes on switching as before.
  void radioStaysCheckedUnlessAnotherIs_data() {
    QTest::addColumn<QString>("path");
    for (const char* path : {"SetChecked(false)", "setChecked(false)", "setChecked(false), signals blocked",
                             "toggle()", "Checked property", "click()", "QAbstractButton::click()"})
      QTest::newRow(path) << path;
  }
  void radioStaysCheckedUnlessAnotherIs() {
    QFETCH(QString, path);
    auto* od1 = new TFlatRadioButton(host_.get());
    auto* od2 = new TFlatRadioButton(host_.get());
    od1->SetChecked(true);
    QSignalSpy toggled(od1, &QAbstractButton::toggled);
    if (path == QStringLiteral("SetChecked(false)")) {
      od1->SetChecked(false);
    } else if (path == QStringLiteral("setChecked(false)")) {
      od1->setChecked(false);
    } else if (path == QStringLiteral("setChecked(false), signals blocked")) {
      const QSignalBlocker block(od1);
      od1->setChecked(false);
    } else if (path == QStringLiteral("toggle()")) {
      od1->toggle();
    } else if (path == QStringLiteral("Checked property")) {
      QVERIFY(od1->setProperty("Checked", false));
    } else if (path == QStringLiteral("click()")) {
      od1->click();
    } else {
      static_cast<QAbstractButton*>(od1)->click();
    }
    QVERIFY(od1->Checked());
    QVERIFY(od1->TabStop());
    QCOMPARE(toggled.count(), 0);
    od2->setChecked(true);
    QVERIFY(!od1->Checked());
    QVERIFY(!od1->TabStop());
    QCOMPARE(toggled.count(), 1);
    od1->toggle();  // an unchecked one is checked by it, as by any other way
    QVERIFY(od1->Checked());
    QVERIFY(!od2->Checked());
  }

  // Tab reaches only the checked button of a group; the arrows check and
  // focus the next (Right, Down) or the previous one (Left, Up), passing
  // over those that cannot take the focus and those of another group, and
  // stop at the group's ends. Plain radio buttons under the same parent stay
  // as they are.
  void radioArrowKeys() {
    auto* before = new QLineEdit(host_.get());
    auto* a = new TFlatRadioButton(host_.get());
    auto* other = new TFlatRadioButton(host_.get());
    auto* b = new TFlatRadioButton(host_.get());
    auto* off = new TFlatRadioButton(host_.get());
    auto* c = new TFlatRadioButton(host_.get());
    auto* plain = new QRadioButton(host_.get());
    other->SetGroupIndex(1);
    off->setEnabled(false);
    int y = 30;
    for (QWidget* w : std::initializer_list<QWidget*>{a, other, b, off, c, plain}) {
      w->move(0, y);
      y += 20;
    }
    for (QWidget* w : host_->findChildren<QWidget*>()) w->show();
    plain->setChecked(true);
    b->SetChecked(true);
    QSignalSpy clickedA(a, &QAbstractButton::clicked);
    QSignalSpy clickedC(c, &QAbstractButton::clicked);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Right);  // over the disabled one
    QVERIFY(c->Checked() && c->hasFocus());
    QVERIFY(!b->Checked());
    QCOMPARE(clickedC.count(), 1);
    QTest::keyClick(c, Qt::Key_Down);  // the last one: nothing
    QVERIFY(c->Checked() && c->hasFocus());
    QTest::keyClick(c, Qt::Key_Up);
    QVERIFY(b->Checked() && b->hasFocus());
    QTest::keyClick(b, Qt::Key_Left);  // over the other group's
    QVERIFY(a->Checked() && a->hasFocus());
    QCOMPARE(clickedA.count(), 1);
    QVERIFY(!b->Checked() && !c->Checked());
    QVERIFY(!other->Checked());
    QVERIFY(plain->isChecked());
    QVERIFY(a->TabStop() && !b->TabStop() && !c->TabStop());
  }

  void radioClicks() {
    auto* a = new TFlatRadioButton(host_.get());
    auto* b = new TFlatRadioButton(host_.get());
    a->setText(QStringLiteral("&Kolejno"));
    b->move(0, 40);
    a->show();
    b->show();
    QSignalSpy clicks(a, &QAbstractButton::clicked);
    ClickAt(a);
    ClickAt(a);  // a checked radio button stays checked and stays quiet
    QVERIFY(a->Checked());
    QCOMPARE(clicks.count(), 1);
    ClickAt(b);
    QVERIFY(!a->Checked());
    QTest::keyClick(host_.get(), Qt::Key_K, Qt::AltModifier);  // focuses, does not check
    QVERIFY(a->hasFocus());
    QVERIFY(!a->Checked());
    QTest::keyClick(a, Qt::Key_Space);
    QVERIFY(!a->Checked());
  }

  // Box fill (read inside the box, off the tick) and the tick's colour.
  void checkBoxLooks_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<TColor>("fill");
    QTest::addColumn<TColor>("tick");
    const TColor none = 0xFFFFFFFF;
    QTest::newRow("idle") << "idle" << false << kParentColor << none;
    QTest::newRow("idle, checked") << "idle" << true << kParentColor << TColor(0);
    QTest::newRow("hovered") << "hovered" << false << TColor(0xFFFFFF) << none;
    QTest::newRow("focused") << "focused" << true << TColor(0xFFFFFF) << TColor(0);
    QTest::newRow("pressed") << "pressed" << false << TColor(0xC5D6D9) << none;
    QTest::newRow("disabled, checked") << "disabled" << true << kParentColor << clBtnShadow;
    QTest::newRow("right, checked") << "right" << true << kParentColor << TColor(0);
  }
  void checkBoxLooks() {
    QFETCH(QString, state);
    QFETCH(bool, checked);
    QFETCH(TColor, fill);
    QFETCH(TColor, tick);
    auto* box = new TFlatCheckBox(host_.get());
    box->setText(QStringLiteral("LCR wlaczony"));
    box->show();
    box->SetChecked(checked);
    if (state == "hovered") QTest::mouseMove(box, QPoint(100, 8));
    if (state == "focused") box->setFocus();
    if (state == "pressed") QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 8));
    if (state == "disabled") box->setEnabled(false);
    if (state == "right") box->SetLayout(checkboxRight);
    const QImage image = Grab(box);
    const int left = state == "right" ? box->width() - 12 : 1;  // the box's left edge
    QCOMPARE(PixelAt(image, left, 8), Rgb(box->ColorBorder()));
    QCOMPARE(PixelAt(image, left + 10, 8), Rgb(box->ColorBorder()));
    QCOMPARE(PixelAt(image, left + 5, 3), Rgb(box->ColorBorder()));
    QCOMPARE(PixelAt(image, left + 2, 5), Rgb(fill));
    const Rgb tickColour = tick == clBtnShadow ? System(box, clBtnShadow) : Rgb(tick);
    QCOMPARE(PixelAt(image, left + 3, 8), tick == 0xFFFFFFFF ? Rgb(fill) : tickColour);
    QCOMPARE(PixelAt(image, left + 8, 6), tick == 0xFFFFFFFF ? Rgb(fill) : tickColour);
    QCOMPARE(PixelAt(image, 0, 0), Rgb(kParentColor));
    if (state == "pressed") QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(100, 8));
  }

  void captionSides() {
    auto* box = new TFlatCheckBox(host_.get());
    box->resize(200, 17);
    box->setText(QStringLiteral("MM"));
    box->show();
    const Rgb ink = FromQColor(box->palette().color(QPalette::WindowText));
    QVERIFY(CountNear(Grab(box), QRect(16, 0, 30, 17), ink) > 5);
    box->SetLayout(checkboxRight);  // right-aligned, 16 pixels short of the edge
    QImage image = Grab(box);
    QCOMPARE(CountNear(image, QRect(16, 0, 30, 17), ink), 0);
    QVERIFY(CountNear(image, QRect(200 - 50, 0, 34, 17), ink) > 5);
    QCOMPARE(CountNear(image, QRect(200 - 15, 0, 2, 17), ink), 0);
    box->setEnabled(false);
    image = Grab(box);
    QCOMPARE(CountNear(image, QRect(140, 0, 45, 17), ink), 0);
    QVERIFY(CountNear(image, QRect(140, 0, 45, 17), System(box, clBtnShadow)) > 5);
  }

  void radioLooks_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<TColor>("fill");
    QTest::addColumn<TColor>("dot");
    QTest::newRow("idle") << "idle" << false << kParentColor << kParentColor;
    QTest::newRow("checked") << "idle" << true << kParentColor << TColor(0);
    QTest::newRow("hovered") << "hovered" << true << TColor(0xFFFFFF) << TColor(0);
    QTest::newRow("pressed") << "pressed" << false << TColor(0xC5D6D9) << TColor(0xC5D6D9);
    QTest::newRow("disabled, checked") << "disabled" << true << kParentColor << clBtnShadow;
  }
  void radioLooks() {
    QFETCH(QString, state);
    QFETCH(bool, checked);
    QFETCH(TColor, fill);
    QFETCH(TColor, dot);
    auto* radio = new TFlatRadioButton(host_.get());
    radio->setText(QStringLiteral("Kolejno"));
    radio->show();
    radio->SetChecked(checked);
    if (state == "hovered") QTest::mouseMove(radio, QPoint(100, 8));
    if (state == "pressed") QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(100, 8));
    if (state == "disabled") radio->setEnabled(false);
    const QImage image = Grab(radio);
    // The circle's box is (1, 3) to (10, 12); its middle row is 7 and 8.
    QCOMPARE(PixelAt(image, 1, 8), Rgb(radio->ColorBorder()));
    QCOMPARE(PixelAt(image, 10, 8), Rgb(radio->ColorBorder()));
    QCOMPARE(PixelAt(image, 5, 3), Rgb(radio->ColorBorder()));
    QCOMPARE(PixelAt(image, 3, 8), Rgb(fill));
    QCOMPARE(PixelAt(image, 5, 7), dot == clBtnShadow ? System(radio, clBtnShadow) : Rgb(dot));
    QCOMPARE(PixelAt(image, 0, 0), Rgb(kParentColor));
    if (state == "pressed") QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(100, 8));
  }
};

QTEST_MAIN(TestFlatCheck)
#include "tst_flatcheck.moc"
