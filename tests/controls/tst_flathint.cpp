// The program's tooltips: where the box goes, how big it is, what it shows
// and how it looks.

#include "controlhost.h"
#include "flathint.h"

#include <QHelpEvent>
#include <QtTest>

using ControlHost::Grab;
using ControlHost::PixelAt;
using ControlHost::Rgb;

// The hint's placement and sizing are tested as free functions. Its display is tested through a
// TFlatHint instance, its window and its pause timing.
class TestFlatHint : public ControlHost::Fixture {
  Q_OBJECT

 private Q_SLOTS:
  // HintArrowPos chooses the screen quarter holding the cursor, and HintWindowRect places the 100
  // x 30 box for that quarter.
  void placement_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QRect>("rect");
    const QSize s(100, 30);
    // Cursor + 12 on both axes gives (112, 112).
    QTest::newRow("top left: right of and below, 12 away")
        << QPoint(100, 100) << int(TArrowPos::NW) << QRect(112, 112, 100, 30);
    // The right edge ends 5 left of the cursor: 1000 - 100 - 5 = 895. The top is 5 below it: 105.
    QTest::newRow("top right: to the left")
        << QPoint(1000, 100) << int(TArrowPos::NE) << QRect(895, 105, 100, 30);
    // The bottom ends 5 above the cursor: 900 - 30 - 5 = 865. The left is 5 right of it: 105.
    QTest::newRow("bottom left: above") << QPoint(100, 900) << int(TArrowPos::SW) << QRect(105, 865, 100, 30);
    QTest::newRow("bottom right: above, to the left")
        << QPoint(1000, 900) << int(TArrowPos::SE) << QRect(895, 865, 100, 30);
    // (640, 512) is the exact centre of 1280 x 1024 and counts as SE, giving 640 - 105 = 535 and
    // 512 - 35 = 477.
    QTest::newRow("middle belongs to the right and lower halves")
        << QPoint(640, 512) << int(TArrowPos::SE) << QRect(535, 477, 100, 30);
  }
  void placement() {
    QFETCH(QPoint, cursor);
    QFETCH(int, pos);
    QFETCH(QRect, rect);
    const QRect screen(0, 0, 1280, 1024);
    QCOMPARE(int(HintArrowPos(cursor, screen)), pos);
    QCOMPARE(HintWindowRect(cursor, rect.size(), TArrowPos(pos)), rect);
    // A second screen to the right: quarters are its own.
    QCOMPARE(int(HintArrowPos(cursor + QPoint(1280, 0), screen.translated(1280, 0))), pos);
  }

  void size() {
    QFont font;
    const QFontMetrics fm(font);
    const QString shortHint = QStringLiteral("Kod centrali");
    // Text is wrapped at 200 - 22 = 178 and then widened by 22. The height is the text height plus
    // 6, so a one-line hint is one font line plus 6.
    QCOMPARE(HintWindowSize(font, 200, shortHint),
             QSize(fm.boundingRect(QRect(0, 0, 178, 0), Qt::TextWordWrap, shortHint).width() + 22,
                   fm.height() + 6));
    const QString longHint = QStringLiteral("Minimalny czas Flash ktory bedzie akceptowany przez centrale");
    const QSize wrapped = HintWindowSize(font, 200, longHint);
    // The long text must wrap onto two or more lines and still fit within 200.
    QVERIFY(wrapped.width() <= 200);
    QVERIFY(wrapped.height() >= 2 * fm.height() + 6);
  }

  // Constructing a TFlatHint makes it the Installed() one. ShowHintFor takes the control's toolTip
  // and places the window as for the NW quarter: (100, 100) gives (112, 112).
  void showsToolTipText() {
    TFlatHint hint;
    QCOMPARE(TFlatHint::Installed(), &hint);
    auto* control = new QWidget(host_.get());
    control->setToolTip(QStringLiteral("Liczniki abonenckie"));
    QVERIFY(hint.ShowHintFor(control, QPoint(100, 100)));
    QVERIFY(hint.Window()->isVisible());
    QCOMPARE(hint.Window()->Text(), QStringLiteral("Liczniki abonenckie"));
    QCOMPARE(hint.Window()->pos(), QPoint(112, 112));
    hint.HideHint();
    QVERIFY(!hint.Window()->isVisible());

    // OnShowHint receives the text by reference and may change it, or may clear canShow to refuse.
    // Refused, ShowHintFor returns false and the window stays hidden.
    hint.OnShowHint = [](QString& text, bool&) { text += QStringLiteral("!"); };
    QVERIFY(hint.ShowHintFor(control, QPoint(100, 100)));
    QCOMPARE(hint.Window()->Text(), QStringLiteral("Liczniki abonenckie!"));
    hint.HideHint();
    hint.OnShowHint = [](QString&, bool& canShow) { canShow = false; };
    QVERIFY(!hint.ShowHintFor(control, QPoint(100, 100)));
    QVERIFY(!hint.Window()->isVisible());

    control->setToolTip(QString());
    hint.OnShowHint = nullptr;
    // An empty tooltip with no handler gives nothing to show.
    QVERIFY(!hint.ShowHintFor(control, QPoint(100, 100)));
  }

  // A resting cursor shows the hint after a pause, so QTRY polls for it; a click hides it at once.
  void showsAfterRestingOnControl() {
    TFlatHint hint;
    auto* control = new QWidget(host_.get());
    control->setGeometry(10, 10, 50, 50);
    control->setToolTip(QStringLiteral("Kod centrali"));
    control->show();
    QTest::mouseMove(control, QPoint(20, 20));
    QTRY_VERIFY(hint.Window()->isVisible());
    QCOMPARE(hint.Window()->Text(), QStringLiteral("Kod centrali"));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!hint.Window()->isVisible());
    // The platform's own tooltip is not asked for.
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), control->mapToGlobal(QPoint(20, 20)));
    // sendEvent returns true, which means the ToolTip event was reported handled.
    QVERIFY(QCoreApplication::sendEvent(control, &help));
  }

  // From one control's hint straight onto the next (the tool bar's buttons
  // touch): the next one waits the short pause, not the long one; after a
  // click, or coming from nowhere, the long one.
  void nextHintFollowsAtOnce() {
    // a spans x 10..34 and b starts at 35, so the cursor goes straight from one to the other.
    TFlatHint hint;
    QWidget* a = new QWidget(host_.get());
    QWidget* b = new QWidget(host_.get());
    a->setGeometry(10, 10, 25, 25);
    b->setGeometry(35, 10, 25, 25);
    a->setToolTip(QStringLiteral("Odbierz konfigurację"));
    b->setToolTip(QStringLiteral("Wyślij konfigurację"));
    a->show();
    b->show();
    QTest::mouseMove(a, QPoint(20, 12));
    // Arriving from nowhere queues the long HintPause.
    QCOMPARE(hint.PendingPause(), TFlatHint::HintPause);
    QTRY_VERIFY(hint.Window()->isVisible());
    QTest::mouseMove(b, QPoint(5, 12));
    // Moving from a shown hint onto b queues only HintShortPause; the window stays up while its
    // text changes.
    QCOMPARE(hint.PendingPause(), TFlatHint::HintShortPause);
    QTRY_COMPARE(hint.Window()->Text(), QStringLiteral("Wyślij konfigurację"));
    QVERIFY(hint.Window()->isVisible());
    // The click ends the chain, so the next control waits the long pause again.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 12));
    QTest::mouseMove(a, QPoint(20, 12));
    QCOMPARE(hint.PendingPause(), TFlatHint::HintPause);
  }

  void looks_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("stripLeft");
    QTest::addColumn<bool>("arrowTop");
    // A cursor near the top left puts the strip on the left and the arrow at the top; SE mirrors
    // both.
    QTest::newRow("NW") << QPoint(50, 50) << true << true;
    QTest::newRow("SE") << QPoint(700, 500) << false << false;
  }
  void looks() {
    QFETCH(QPoint, cursor);
    QFETCH(bool, stripLeft);
    QFETCH(bool, arrowTop);
    TFlatHint hint;
    auto* control = new QWidget(host_.get());
    control->setToolTip(QStringLiteral("Odczyt rozmów z dysku"));
    QVERIFY(hint.ShowHintFor(control, cursor));
    TFlatHintWindow* window = hint.Window();
    const QImage image = Grab(window);
    const int w = image.width(), h = image.height();
    // The top-left and bottom-right corner pixels are black.
    QCOMPARE(PixelAt(image, 0, 0), Rgb(0));
    QCOMPARE(PixelAt(image, w - 1, h - 1), Rgb(0));
    // Strip column 7 from its side (w - 8 when on the right); the text area's outer column is w -
    // 2, or 1 on the other side.
    const int stripX = stripLeft ? 7 : w - 8, textX = stripLeft ? w - 2 : 1;
    // The strip is sampled at the end away from the arrow, so it shows plain strip colour
    // 0x53D2FF.
    QCOMPARE(PixelAt(image, stripX, arrowTop ? h - 3 : 2), Rgb(0x53D2FF));  // off the arrow
    QCOMPARE(PixelAt(image, textX, h - 2), Rgb(0xFFFFFF));
    // The arrow starts two pixels in from the strip's corner.
    const int ax = stripLeft ? 3 : w - 4, ay = arrowTop ? 3 : h - 4;
    // Two black pixels six apart on the arrow's first row, and strip colour five along two rows
    // in, so the arrow narrows away from its corner.
    QCOMPARE(PixelAt(image, ax, ay), Rgb(0));
    QCOMPARE(PixelAt(image, ax + (stripLeft ? 6 : -6), ay), Rgb(0));
    QCOMPARE(PixelAt(image, ax + (stripLeft ? 5 : -5), ay + (arrowTop ? 2 : -2)), Rgb(0x53D2FF));
  }
};

QTEST_MAIN(TestFlatHint)
#include "tst_flathint.moc"
