// The flat push button and speed button: their look in each state, the
// press-drag-release state machine, latching groups, the modal result and
// the accelerator.

#include "controlhost.h"
#include "flatbutton.h"
#include "flatspeedbutton.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using ControlHost::CountNear;
using ControlHost::Grab;
using ControlHost::kParentColor;
using ControlHost::PixelAt;
using ControlHost::Rgb;
using ControlHost::System;

class TestFlatButton : public ControlHost::Fixture {
  Q_OBJECT

  static void ClickAt(QWidget* w) { ControlHost::ClickAt(w, QPoint(10, 10)); }

 private Q_SLOTS:
  void defaults() {
    TFlatButton button(host_.get());
    QCOMPARE(button.size(), QSize(97, 33));
    QCOMPARE(button.Layout(), blGlyphLeft);
    QCOMPARE(button.Spacing(), 4);
    QCOMPARE(button.Margin(), -1);
    QCOMPARE(button.ModalResult(), mrNone);
    QVERIFY(!button.TabStop());
    QCOMPARE(button.focusPolicy(), Qt::ClickFocus);
    QVERIFY(button.ParentColor());
    QCOMPARE(Rgb(button.Color()), Rgb(kParentColor));

    TFlatSpeedButton speed(host_.get());
    QCOMPARE(speed.size(), QSize(25, 25));
    QCOMPARE(speed.Layout(), blGlyphTop);
    QCOMPARE(speed.focusPolicy(), Qt::NoFocus);
    // Properties answer by name too, for forms built from tables.
    QVERIFY(speed.setProperty("ColorDown", QVariant::fromValue<TColor>(0x123456)));
    QCOMPARE(speed.ColorDown(), TColor(0x123456));
    QCOMPARE(speed.property("Layout").value<TButtonLayout>(), blGlyphTop);
  }

  // Frame (left edge / right edge) and face per state, read away from the
  // caption, which an empty button does not have anyway.
  void looks_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<TColor>("left");
    QTest::addColumn<TColor>("right");
    QTest::addColumn<TColor>("face");
    const TColor focused = 0xE1EAEB, down = 0xC5D6D9, border = 0x8396A0;
    const TColor light = 0xFFFFFF, dark = 0x000000;
    QTest::newRow("up") << "up" << border << border << kParentColor;
    QTest::newRow("hovered") << "hovered" << light << dark << focused;
    QTest::newRow("pressed") << "pressed" << dark << light << down;
    QTest::newRow("disabled") << "disabled" << border << border << kParentColor;
    QTest::newRow("latched") << "latched" << dark << light << down;
    QTest::newRow("latched, hovered") << "latched hovered" << dark << light << focused;
  }
  void looks() {
    QFETCH(QString, state);
    QFETCH(TColor, left);
    QFETCH(TColor, right);
    QFETCH(TColor, face);
    for (FlatPushButton* b : {static_cast<FlatPushButton*>(new TFlatButton(host_.get())),
                              static_cast<FlatPushButton*>(new TFlatSpeedButton(host_.get()))}) {
      b->show();
      if (state.startsWith("latched")) {
        b->SetGroupIndex(1);
        b->SetDown(true);
      }
      if (state.endsWith("hovered")) QTest::mouseMove(b, QPoint(5, 5));
      if (state == "pressed") QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
      if (state == "disabled") b->setEnabled(false);
      const QImage image = Grab(b);
      const int mid = b->height() / 2;
      QCOMPARE(PixelAt(image, 0, mid), Rgb(left));
      QCOMPARE(PixelAt(image, mid, 0), Rgb(left));
      QCOMPARE(PixelAt(image, b->width() - 1, mid), Rgb(right));
      QCOMPARE(PixelAt(image, mid, b->height() - 1), Rgb(right));
      QCOMPARE(PixelAt(image, 3, mid), Rgb(face));
      if (state == "pressed") QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
      delete b;
    }
  }

  void dragOutDoesNotClick() {
    TFlatButton b(host_.get());
    b.show();
    QSignalSpy clicks(&b, &QAbstractButton::clicked);
    QTest::mouseMove(&b, QPoint(10, 10));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(PixelAt(&b, 3, 3), Rgb(b.ColorDown()));
    QTest::mouseMove(&b, QPoint(200, 200));
    QCOMPARE(PixelAt(&b, 3, 3), Rgb(b.ColorFocused()));  // up, still hovered while held
    QTest::mouseMove(&b, QPoint(20, 20));
    QCOMPARE(PixelAt(&b, 3, 3), Rgb(b.ColorDown()));  // back in: pressed again
    QTest::mouseMove(&b, QPoint(200, 200));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(PixelAt(&b, 3, 3), Rgb(kParentColor));  // neither pressed nor hovered
    QCOMPARE(PixelAt(&b, 0, 10), Rgb(b.ColorBorder()));

    ClickAt(&b);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(PixelAt(&b, 3, 3), Rgb(b.ColorFocused()));  // released over it: hovered
  }

  // A click whose handler runs a modal dialog while the mouse goes
  // elsewhere: once the click is over the button is not hovered, and stays
  // so as the mouse moves on.
  void hoverFollowsMouseAfterDialogClick() {
    auto* b = new TFlatSpeedButton(host_.get());
    auto* other = new TFlatSpeedButton(host_.get());
    other->move(200, 100);
    b->show();
    other->show();
    connect(b, &QAbstractButton::clicked, this, [&] {
      QDialog dialog(host_.get());
      dialog.resize(60, 40);
      QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseMove(host_.get(), QPoint(300, 250));
        dialog.reject();
      });
      dialog.exec();
    });
    ClickAt(b);
    QCOMPARE(PixelAt(b, 3, 3), Rgb(kParentColor));
    host_->activateWindow();  // the platform would give it back
    QVERIFY(QTest::qWaitForWindowActive(host_.get()));
    QTest::mouseMove(host_.get(), QPoint(310, 260));
    QTest::mouseMove(other, QPoint(5, 5));
    QCOMPARE(PixelAt(b, 3, 3), Rgb(kParentColor));
    QCOMPARE(PixelAt(other, 3, 3), Rgb(other->ColorFocused()));
  }

  // A dialog's "Zamknij" that closed it shows no hover when the dialog
  // opens again with the mouse away.
  void closeButtonNotHoveredWhenReopened() {
    QDialog dialog(host_.get());
    auto* b = new TFlatButton(&dialog);
    b->SetModalResult(mrCancel);
    QTimer::singleShot(0, b, [b] { ClickAt(b); });
    QCOMPARE(dialog.exec(), mrCancel);
    QTest::mouseMove(host_.get(), QPoint(390, 290));
    dialog.move(host_->mapToGlobal(QPoint(0, 0)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(PixelAt(b, 3, 3), Rgb(b->Color()));
  }

  // Qt tells a control nothing when the mouse leaves it for a window that
  // opens over it; the 100 ms check ends the hover all the same.
  void hoverEndsWhenWindowCoversButton() {
    auto* b = new TFlatButton(host_.get());
    b->show();
    QTest::mouseMove(b, QPoint(10, 10));
    QCOMPARE(PixelAt(b, 3, 3), Rgb(b->ColorFocused()));
    QWidget cover;
    cover.setGeometry(QRect(host_->mapToGlobal(QPoint(0, 0)), QSize(150, 100)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTest::mouseMove(&cover, QPoint(12, 12));
    QTRY_COMPARE(PixelAt(b, 3, 3), Rgb(kParentColor));
  }

  void rightButtonDoesNothing() {
    TFlatButton b(host_.get());
    b.show();
    QSignalSpy clicks(&b, &QAbstractButton::clicked);
    QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 0);
  }

  // Clicks on two buttons of one group; `expected` is the Down state of
  // both after each click.
  void groupLatching_data() {
    QTest::addColumn<bool>("allowAllUp");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one stays down") << false << "AAB" << QStringList{"10", "10", "01"};
    QTest::newRow("all may go up") << true << "AAB" << QStringList{"10", "00", "01"};
    QTest::newRow("other raises first") << true << "ABB" << QStringList{"10", "01", "00"};
  }
  void groupLatching() {
    QFETCH(bool, allowAllUp);
    QFETCH(QString, clicks);
    QFETCH(QStringList, expected);
    auto* a = new TFlatButton(host_.get());
    auto* b = new TFlatButton(host_.get());
    b->move(0, 50);
    for (auto* x : {a, b}) {
      x->SetGroupIndex(3);
      x->show();
    }
    a->SetAllowAllUp(allowAllUp);  // handed on to the whole group
    QCOMPARE(b->AllowAllUp(), allowAllUp);
    QSignalSpy aClicks(a, &QAbstractButton::clicked);
    for (int i = 0; i < clicks.size(); ++i) {
      ClickAt(clicks[i] == 'A' ? a : b);
      const QString state = QString::number(a->Down()) + QString::number(b->Down());
      QCOMPARE(state, expected[i]);
    }
    QCOMPARE(aClicks.count(), int(clicks.count('A')));  // a latched button still clicks
  }

  void downNeedsGroup() {
    TFlatSpeedButton b(host_.get());
    b.SetDown(true);
    QVERIFY(!b.Down());
    b.SetGroupIndex(1);
    b.SetDown(true);
    QVERIFY(b.Down());
    b.SetDown(false);  // alone in its group without AllowAllUp: stays down
    QVERIFY(b.Down());
  }

  void groupsStayWithinOneKind() {
    auto* flat = new TFlatButton(host_.get());
    auto* speed = new TFlatSpeedButton(host_.get());
    auto* other = new TFlatSpeedButton(host_.get());
    auto* elsewhere = new TFlatSpeedButton(new QWidget(host_.get()));
    for (FlatPushButton* x : std::initializer_list<FlatPushButton*>{flat, speed, other, elsewhere}) {
      x->SetGroupIndex(2);
      x->SetAllowAllUp(true);
    }
    flat->SetDown(true);
    speed->SetDown(true);
    elsewhere->SetDown(true);
    QVERIFY(flat->Down());       // a flat button is not in the speed buttons' group
    QVERIFY(elsewhere->Down());  // nor is a button of another parent
    other->SetDown(true);
    QVERIFY(!speed->Down());
    QVERIFY(flat->Down());
  }

  void doubleClickOnlyWhenDown() {
    TFlatSpeedButton b(host_.get());
    b.show();
    QSignalSpy doubles(&b, &FlatPushButton::doubleClicked);
    QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubles.count(), 0);
    b.SetGroupIndex(1);
    b.SetDown(true);
    QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubles.count(), 1);
  }

  void modalResultClosesDialogAfterHandlers() {
    QDialog dialog(host_.get());
    auto* b = new TFlatButton(&dialog);
    b->SetModalResult(mrCancel);
    bool openDuringHandler = false;
    connect(b, &QAbstractButton::clicked, &dialog, [&] { openDuringHandler = dialog.isVisible(); });
    QTimer::singleShot(0, b, [b] { ClickAt(b); });
    QCOMPARE(dialog.exec(), mrCancel);
    QVERIFY(openDuringHandler);

    // No modal result leaves the dialog open; neither closes a dialog that
    // is not modal.
    b->SetModalResult(mrNone);
    dialog.open();
    b->click();
    QVERIFY(dialog.isVisible());
    dialog.hide();
    dialog.setModal(false);
    dialog.show();
    b->SetModalResult(mrOk);
    b->click();
    QVERIFY(dialog.isVisible());
  }

  void clickThroughTheBaseClassClosesToo() {
    QDialog dialog(host_.get());
    auto* b = new TFlatButton(&dialog);
    b->SetModalResult(mrOk);
    QAbstractButton* base = b;
    QTimer::singleShot(0, b, [base] { base->click(); });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // a failure must not hang
    QCOMPARE(dialog.exec(), mrOk);
  }

  void handlerMayDeleteButton() {
    QDialog dialog(host_.get());
    auto* b = new TFlatButton(&dialog);
    b->SetModalResult(mrOk);
    connect(b, &QAbstractButton::clicked, &dialog, [b] { delete b; });
    dialog.open();
    ClickAt(b);                   // nothing of the button is touched after its handlers
    QVERIFY(dialog.isVisible());  // the result went with the button
  }

  void accelerator() {
    auto* b = new TFlatButton(host_.get());
    b->setText(QStringLiteral("&Zamknij"));
    b->show();
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    QTest::keyClick(host_.get(), Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
    QTest::keyClick(host_.get(), Qt::Key_Space);  // no keyboard click otherwise
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    b->setEnabled(false);
    QTest::keyClick(host_.get(), Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
  }

  void glyphStrip_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("numGlyphs");
    QTest::newRow("four images") << QSize(64, 16) << 4;
    QTest::newRow("five is too many") << QSize(80, 16) << 1;
    QTest::newRow("not a whole multiple") << QSize(50, 16) << 3;
    QTest::newRow("square") << QSize(16, 16) << 1;
  }
  void glyphStrip() {
    QFETCH(QSize, size);
    QFETCH(int, numGlyphs);
    TFlatButton b;
    b.SetNumGlyphs(3);
    QImage glyph(size, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    b.SetGlyph(glyph);
    QCOMPARE(b.NumGlyphs(), numGlyphs);
  }

  void marginBelowMinusOneIsRefused() {
    TFlatButton b;
    b.SetMargin(3);
    b.SetMargin(-5);
    QCOMPARE(b.Margin(), 3);
    b.SetMargin(-1);
    QCOMPARE(b.Margin(), -1);
  }

  // A black square on white, white being transparent: enabled it shows
  // black on the face; disabled it shows the shadow colour with a highlight
  // one pixel down and right.
  void glyphDrawing() {
    auto* b = new TFlatButton(host_.get());
    b->show();
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 12; ++x) glyph.setPixel(x, y, qRgb(0, 0, 0));
    b->SetGlyph(glyph);
    const QPoint at((97 - 16 + 1) / 2, (33 - 16 + 1) / 2);  // centred, no caption
    QImage image = Grab(b);
    QCOMPARE(PixelAt(image, at.x() + 6, at.y() + 6), Rgb(0));
    QCOMPARE(PixelAt(image, at.x() + 1, at.y() + 1), Rgb(kParentColor));  // transparent
    b->setEnabled(false);
    image = Grab(b);
    QCOMPARE(PixelAt(image, at.x() + 6, at.y() + 6), System(b, clBtnShadow));
    QCOMPARE(PixelAt(image, at.x() + 12, at.y() + 12), System(b, clBtnHighlight));
    QCOMPARE(PixelAt(image, at.x() + 1, at.y() + 1), Rgb(kParentColor));
  }

  void captionIsDrawnAndEmbossedWhenDisabled() {
    auto* b = new TFlatButton(host_.get());
    b->setText(QStringLiteral("MMMM"));
    b->show();
    const QRect face = b->rect().adjusted(2, 2, -2, -2);
    const Rgb ink = FromQColor(b->palette().color(QPalette::ButtonText));
    QVERIFY(CountNear(Grab(b), face, ink) > 10);
    b->setEnabled(false);
    const QImage image = Grab(b);
    QCOMPARE(CountNear(image, face, ink), 0);
    QVERIFY(CountNear(image, face, System(b, clBtnShadow)) > 10);
    QVERIFY(CountNear(image, face, System(b, clBtnHighlight)) > 10);
  }

  void advancedColorsFollowParent() {
    TFlatButton b(host_.get());
    b.SetColorBorder(0x010203);
    b.SetUseAdvColors(true);
    QVERIFY(b.ParentColor());
    const TColor parent = b.Color();
    QCOMPARE(Rgb(b.ColorBorder()), Rgb(CalcAdvancedColor(parent, 0, 50, TColorCalcType::darken)));
    QCOMPARE(Rgb(b.ColorFocused()), Rgb(CalcAdvancedColor(parent, 0, 10, TColorCalcType::lighten)));
    QPalette pal = host_->palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    host_->setPalette(pal);
    QCOMPARE(Rgb(b.Color()), Rgb(0x604020));
    QCOMPARE(Rgb(b.ColorDown()), Rgb(CalcAdvancedColor(0x604020, 0, 10, TColorCalcType::darken)));
  }
};

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
