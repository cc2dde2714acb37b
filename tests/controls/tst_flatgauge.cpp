// The progress gauge: its range and progress stay consistent whatever order
// they are set in, and it draws bar, background and percentage.

#include "controlhost.h"
#include "flatgauge.h"

#include <QtTest>

using ControlHost::Grab;
using ControlHost::PixelAt;
using ControlHost::Rgb;

// The gauge's value rules are checked through accessors without showing it; its drawing is checked
// by grabbing a shown instance.
class TestFlatGauge : public ControlHost::Fixture {
  Q_OBJECT

 private Q_SLOTS:
  // A default-constructed gauge is 145 x 25 with range 0..100 and progress 25. Its colour is its
  // own, since ParentColor is off.
  void defaults() {
    TFlatGauge g;
    QCOMPARE(g.size(), QSize(145, 25));
    QCOMPARE(g.MinValue(), 0);
    QCOMPARE(g.MaxValue(), 100);
    QCOMPARE(g.Progress(), 25);
    QVERIFY(g.ShowText());
    QVERIFY(!g.ParentColor());
    QCOMPARE(g.Color(), TColor(0xE0E9EF));
    QCOMPARE(g.BorderColor(), TColor(0x555E66));
    QCOMPARE(g.BarColor(), TColor(0x996633));
  }

  // Each step is "min", "max" or "progress" with a value; after all of
  // them the gauge holds `min`..`max` and `progress`.
  void range_data() {
    // Each step string is a setter name and a value separated by one space.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("progress");
    QTest::newRow("progress above max") << QStringList{"progress 150"} << 0 << 100 << 100;
    QTest::newRow("progress below min") << QStringList{"progress -5"} << 0 << 100 << 0;
    // Lowering max below the progress pulls the progress down with it: 60 becomes 40.
    QTest::newRow("max pulls progress down") << QStringList{"progress 60", "max 40"} << 0 << 40 << 40;
    QTest::newRow("min pushes progress up") << QStringList{"progress 20", "min 30"} << 30 << 100 << 30;
    // A min of 200 above the max of 100 is stopped at 100, and the progress is lifted to 100 with
    // it.
    QTest::newRow("min above max stops at max") << QStringList{"min 200"} << 100 << 100 << 100;
    // A max of 5 below the min of 10 is stopped at 10.
    QTest::newRow("max below min stops at min") << QStringList{"min 10", "max 5"} << 10 << 10 << 10;
    // Progress set first, then the range widened, then progress inside it: the later max lets 1024
    // stand.
    QTest::newRow("transfer sets its range")
        << QStringList{"progress 0", "max 4096", "progress 1024"} << 0 << 4096 << 1024;
  }
  void range() {
    QFETCH(QStringList, steps);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, progress);
    TFlatGauge g;
    for (const QString& step : steps) {
      // parts[1].toInt parses the sign as well, so "-5" arrives as -5.
      const QStringList parts = step.split(' ');
      const int v = parts[1].toInt();
      if (parts[0] == "min") g.SetMinValue(v);
      if (parts[0] == "max") g.SetMaxValue(v);
      if (parts[0] == "progress") g.SetProgress(v);
    }
    QCOMPARE(g.MinValue(), min);
    QCOMPARE(g.MaxValue(), max);
    QCOMPARE(g.Progress(), progress);
  }

  void percent_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("percent");
    // Exact integer percent: 29 of 100 must not lose one to rounding.
    QTest::newRow("29 of 100 is 29, not 28") << 0 << 100 << 29 << 29;
    // 2 of 3 is 66.67 %, and the fractional part is dropped.
    QTest::newRow("truncated") << 0 << 3 << 2 << 66;
    QTest::newRow("at the top") << 0 << 7 << 7 << 100;
    // (150 - 100) / (200 - 100) gives 50 %.
    QTest::newRow("offset range") << 100 << 200 << 150 << 50;
    // A range of zero width reports 0 %.
    QTest::newRow("empty range") << 5 << 5 << 5 << 0;
    // max - min is 4,000,000,000, which does not fit in an int, and the gauge must still give 50.
    QTest::newRow("wide range") << -2000000000 << 2000000000 << 0 << 50;
  }
  void percent() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, progress);
    QFETCH(int, percent);
    TFlatGauge g;
    g.SetMaxValue(max);
    g.SetMinValue(min);
    g.SetProgress(progress);
    QCOMPARE(g.PercentDone(), percent);
  }

  // Left and right ends of the inner area, well away from the centred text.
  void bar_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("leftIsBar");
    QTest::addColumn<bool>("rightIsBar");
    QTest::newRow("0 %") << 100 << 0 << false << false;
    QTest::newRow("50 %") << 100 << 50 << true << false;
    QTest::newRow("100 %") << 100 << 100 << true << true;
    QTest::newRow("max = min") << 0 << 0 << false << false;
  }
  void bar() {
    QFETCH(int, max);
    QFETCH(int, progress);
    QFETCH(bool, leftIsBar);
    QFETCH(bool, rightIsBar);
    auto* g = new TFlatGauge(host_.get());
    g->show();
    g->SetMaxValue(max);
    g->SetProgress(progress);
    const QImage image = Grab(g);
    // With the default width of 145, right = 140 and column 4 are the inner area's ends; column 1
    // sits in the margin.
    const int y = g->height() / 2, right = g->width() - 5;
    const Rgb bar = g->BarColor(), back = g->Color();
    QCOMPARE(PixelAt(image, 0, y), Rgb(g->BorderColor()));
    QCOMPARE(PixelAt(image, g->width() - 1, y), Rgb(g->BorderColor()));
    // Column 1 is background even at 100 %, so the bar never touches the border.
    QCOMPARE(PixelAt(image, 1, y), back);  // the bar stays inside its margin
    QCOMPARE(PixelAt(image, 4, y), leftIsBar ? bar : back);
    QCOMPARE(PixelAt(image, right, y), rightIsBar ? bar : back);
  }

  // With the text off, every pixel three or more in from the edge must be bar or background, so
  // any other colour in the first grab came from the percentage text.
  void textOnlyWhenShown() {
    auto* g = new TFlatGauge(host_.get());
    g->show();
    g->SetProgress(50);
    const QImage withText = Grab(g);
    g->SetShowText(false);
    const QImage without = Grab(g);
    QVERIFY(withText != without);
    int others = 0;
    for (int y = 3; y < g->height() - 3; ++y)
      for (int x = 3; x < g->width() - 3; ++x) {
        const Rgb c = PixelAt(without, x, y);
        // Counts pixels matching neither the bar colour nor the background.
        others += !(c == Rgb(g->BarColor())) && !(c == Rgb(g->Color()));
      }
    QCOMPARE(others, 0);
  }
};

QTEST_MAIN(TestFlatGauge)
#include "tst_flatgauge.moc"
