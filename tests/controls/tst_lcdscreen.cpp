// The dot-matrix screen as a control: it takes the size of its grid, refuses
// an empty grid, scrolls on its timer and draws its dots where they belong.

#include "lcdscreen.h"
#include "testsupport.h"

#include <QTimer>
#include <QtTest>

namespace {

// Refusal texts collect here instead of being shown, so each test can compare the exact messages a
// setter raised; init empties the list before every test.
QStringList refused;
void RecordRefusal(QWidget*, const QString& text) { refused << text; }

// The main window's clock: 1 x 5, 2x2 dots, border space 4, yellow on olive
// on black.
void MakeClock(TLCDScreen& lcd) {
  // With 2x2 dots and border 4 this is the "clock" row of sizeFollowsGrid: 2*4 + 5*14 + 4 gaps + 2
  // = 84 wide, 2*4 + 20 + 2 = 30 high.
  lcd.SetNoOfChars(5);
  lcd.SetBorderSpace(4);
  // Colours are read with the low byte as red: 0x00FFFF draws as QColor(255, 255, 0) and 0x008080
  // as (128, 128, 0) in the pixel checks.
  lcd.SetPixelOn(0x00FFFF);
  lcd.SetPixelOff(0x008080);
  lcd.SetColor(0x000000);
  lcd.AddLine(QStringLiteral("12:34"));
}

QImage Shot(TLCDScreen& lcd) {
  const QImage image = lcd.grab().toImage();
  // Every pixel position below assumes one image pixel per widget pixel, so any other ratio stops
  // the run.
  if (image.devicePixelRatio() != 1.0) qFatal("the pixel checks need a device pixel ratio of 1");
  return image;
}

}  // namespace

class TestLcdScreen : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    refused.clear();
    // Installed again after ResetState, so a refusal is recorded in the list rather than shown.
    TLCDScreen::SetRefusalHandler(&RecordRefusal);
  }

  void sizeFollowsGrid_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("matrix");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("border");
    QTest::addColumn<QSize>("size");
    // Worked size for 2x2 dots: a cell is 5 dots of 2 plus 4 gaps = 14 wide and 7*2 + 6 = 20 high;
    // width = 2*3 border + 10*14 + 9 gaps between cells + 2 = 157, height = 6 + 20 + 2 = 28.
    QTest::newRow("new screen") << 1 << 10 << int(Lcd::mat5x7) << int(Lcd::pix2x2) << 3 << QSize(157, 28);
    QTest::newRow("clock") << 1 << 5 << int(Lcd::mat5x7) << int(Lcd::pix2x2) << 4 << QSize(84, 30);
    QTest::newRow("about box") << 1 << 38 << int(Lcd::mat5x7) << int(Lcd::pix2x2) << 4 << QSize(579, 30);
    // Hitachi2 with 1x1 dots gives cells 9 wide and 19 high: 6 + 40*9 + 39 + 2 = 407 and 6 + 2*19
    // + 1 gap between lines + 2 = 47.
    QTest::newRow("exchange display")
        << 2 << 40 << int(Lcd::Hitachi2) << int(Lcd::pix1x1) << 3 << QSize(407, 47);
  }
  void sizeFollowsGrid() {
    QFETCH(int, lines);
    QFETCH(int, chars);
    QFETCH(int, matrix);
    QFETCH(int, pixels);
    QFETCH(int, border);
    QFETCH(QSize, size);
    TLCDScreen lcd;
    lcd.SetNoOfLines(quint8(lines));
    lcd.SetNoOfChars(quint8(chars));
    lcd.SetDotMatrix(Lcd::TDotMatrix(matrix));
    lcd.SetPixelSize(Lcd::TPixelSize(pixels));
    lcd.SetBorderSpace(quint8(border));
    // Both the actual size and the hint must follow the grid, so the setters resize the widget
    // themselves.
    QCOMPARE(lcd.size(), size);
    QCOMPARE(lcd.sizeHint(), size);
  }

  void resizeChangesGrid_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QSize>("size");
    // The grid shrinks to whole cells: 19 chars need 6 + 19*14 + 18 + 2 = 292 <= 300, while 20
    // would need 307; 2 lines need 49 <= 50, while 3 would need 70.
    QTest::newRow("wider and taller") << QSize(300, 50) << 19 << 2 << QSize(292, 49);
    // The grid never drops below one cell, so the widget grows past the asked size to 6 + 14 + 2 =
    // 22 by 28.
    QTest::newRow("too small for a cell") << QSize(10, 10) << 1 << 1 << QSize(22, 28);
  }
  void resizeChangesGrid() {
    QFETCH(QSize, asked);
    QFETCH(int, chars);
    QFETCH(int, lines);
    QFETCH(QSize, size);
    TLCDScreen lcd;
    lcd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lcd));
    lcd.resize(asked);
    QCOMPARE(int(lcd.NoOfChars()), chars);
    QCOMPARE(int(lcd.NoOfLines()), lines);
    QCOMPARE(lcd.size(), size);
  }

  // A size given before the screen is shown counts at the next setting.
  void resizeBeforeShowCounts() {
    TLCDScreen lcd;
    lcd.resize(84, 30);
    lcd.SetBorderSpace(4);
    // 84 wide with border 4 holds exactly 5 cells (8 + 70 + 4 + 2), so the stored size is turned
    // into a grid once the border changes.
    QCOMPARE(int(lcd.NoOfChars()), 5);
    QCOMPARE(lcd.size(), QSize(84, 30));
  }

  void emptyGridIsRefused() {
    TLCDScreen lcd;
    lcd.SetNoOfChars(0);
    lcd.SetNoOfLines(0);
    // Both zero counts are refused and the defaults of 10 chars and 1 line stay.
    QCOMPARE(int(lcd.NoOfChars()), 10);
    QCOMPARE(int(lcd.NoOfLines()), 1);
    QCOMPARE(refused, (QStringList{"Brak znaków", "Display needs at least one line!"}));
  }

  void customDotSize() {
    TLCDScreen lcd;
    // While the size is not pixCustom, the width setter leaves the dot at the size the enum gives.
    lcd.SetPixelWidth(5);  // ignored: the dot size comes from PixelSize
    QCOMPARE(int(lcd.PixelWidth()), 2);
    lcd.SetPixelSize(Lcd::pixCustom);
    lcd.SetPixelWidth(0);
    lcd.SetPixelHeight(0);
    // Zero is refused in custom mode, once for width and once for height, each with its own
    // message.
    QCOMPARE(refused, (QStringList{"szerokosc minimum 1", "min 1"}));
    lcd.SetPixelWidth(3);
    QCOMPARE(lcd.Model().Cell().width, 5 * 3 + 4);
    // 3-pixel dots make a 5*3 + 4 = 19 wide cell; the default 10 chars and border 3 give 6 + 190 +
    // 9 + 2 = 207.
    QCOMPARE(lcd.width(), 2 * 3 + 10 * 19 + 9 + 2);
    // Leaving custom mode overwrites both custom dimensions with the enum's size.
    lcd.SetPixelSize(Lcd::pix4x4);
    QCOMPARE(int(lcd.PixelWidth()), 4);
    QCOMPARE(int(lcd.PixelHeight()), 4);
  }

  // The timer runs exactly while scrolling is on; each tick moves the text.
  void scrollTimer() {
    TLCDScreen lcd;
    lcd.SetNoOfChars(5);
    lcd.SetScrollHorz(-1);
    lcd.AddLine(QStringLiteral("abcdef"));
    // The screen owns its timer as a child, so it is found without any accessor.
    QTimer* timer = lcd.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    lcd.SetScrollSpeed(120);
    lcd.SetScrollActive(true);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 120);
    // Called by name, as a timeout would call it; with SetScrollHorz(-1) one tick moves the text
    // one column left.
    QVERIFY(QMetaObject::invokeMethod(&lcd, "TimerOnTimer"));
    QCOMPARE(lcd.Model().DisplayText().first(), QByteArray("bcdef"));
    lcd.SetScrollActive(false);
    QVERIFY(!timer->isActive());
    // Switching scrolling prepares the text again from the lines.
    QCOMPARE(lcd.Model().DisplayText().first(), QByteArray("abcde"));
  }

  void linesOfBytes() {
    TLCDScreen lcd;
    lcd.SetNoOfChars(4);
    lcd.SetNoOfLines(2);
    lcd.AddRawLine(QByteArray("\xC2\xDF", 2));
    lcd.AddLine(QStringLiteral("zł"));
    // A character the line encoding cannot hold becomes '?', while raw bytes are kept as given.
    QCOMPARE(lcd.Lines(), (QByteArrayList{QByteArray("\xC2\xDF"), QByteArray("z?")}));
    // Display rows are padded with spaces to NoOfChars; ClearLines keeps one blank row per line.
    QCOMPARE(lcd.Model().DisplayText(), (QByteArrayList{QByteArray("\xC2\xDF  "), QByteArray("z?  ")}));
    lcd.ClearLines();
    QCOMPARE(lcd.Model().DisplayText(), (QByteArrayList{"    ", "    "}));
  }

  void propertiesByName() {
    TLCDScreen lcd;
    // setProperty returns true only for declared properties, so this also checks that the enum
    // type is registered.
    QVERIFY(lcd.setProperty("DotMatrix", QVariant::fromValue(Lcd::Hitachi2)));
    QCOMPARE(lcd.DotMatrix(), Lcd::Hitachi2);
    QVERIFY(lcd.setProperty("NoOfChars", QVariant::fromValue(quint8(40))));
    QCOMPARE(int(lcd.NoOfChars()), 40);
    QCOMPARE(lcd.property("About").toString(), QStringLiteral("About LCDScreen"));
    lcd.SetAbout(QStringLiteral("x"));
    // About has a setter that leaves the text unchanged.
    QCOMPARE(lcd.About(), QStringLiteral("About LCDScreen"));
  }

  // "12:34" on the clock: the first cell starts at (5, 5), dots are 2x2 with
  // one pixel between them.
  void drawsDots_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    const QColor lit(255, 255, 0), unlit(128, 128, 0), background(0, 0, 0);
    // Dots are 2 wide with 1 pixel between them, so dot n of a cell starts at 5 + 3*(n-1): dot 3
    // starts at 11.
    QTest::newRow("'1', row 1, dot 3 lit") << QPoint(11, 5) << lit;
    QTest::newRow("same dot, lower right pixel") << QPoint(12, 6) << lit;
    QTest::newRow("'1', row 1, dot 1 unlit") << QPoint(5, 5) << unlit;
    QTest::newRow("between dots") << QPoint(7, 5) << background;
    // Cells are 14 wide plus 1 gap, so the third character, ':', starts at 5 + 2*15 = 35; dot 2
    // and row 2 each add 3.
    QTest::newRow("':', row 2, dot 2 lit") << QPoint(35 + 3, 5 + 3) << lit;
    QTest::newRow("':', row 1, dot 2 unlit") << QPoint(35 + 3, 5) << unlit;
    // The fifth character starts at 5 + 4*15 = 65; dot 4 adds 9 and row 7 adds 18.
    QTest::newRow("'4', row 7, dot 4 lit") << QPoint(65 + 9, 5 + 18) << lit;
  }
  void drawsDots() {
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    TLCDScreen lcd;
    MakeClock(lcd);
    QCOMPARE(Shot(lcd).pixelColor(at), colour);
  }

  void drawsTallCells() {
    TLCDScreen lcd;
    lcd.SetDotMatrix(Lcd::Hitachi2);
    lcd.SetPixelSize(Lcd::pix1x1);
    lcd.SetPixelOn(0x0000FF);
    lcd.SetPixelOff(0x00FF00);
    lcd.AddRawLine(QByteArray("A\xC2"));  // A and a beta with its descender
    const QImage image = Shot(lcd);
    const QColor red(255, 0, 0), green(0, 255, 0);
    // Border 3 plus one pixel puts the first dot at (4, 4); 1x1 dots step by 2, so row 10 is at 4
    // + 18 and the second cell starts at 4 + 9 + 1 = 14.
    QCOMPARE(image.pixelColor(4 + 2, 4), red);           // A, row 1
    QCOMPARE(image.pixelColor(4, 4 + 2 * 9), green);     // A, row 10
    QCOMPARE(image.pixelColor(4 + 10, 4 + 2 * 9), red);  // beta, row 10
  }

  // Round and shaped dots fill their whole box but its corners: a 4x4 dot
  // is 4 rows high with its corner pixels cut; shaped dots keep square
  // unlit dots behind round lit ones, so only the lit dot's corners show
  // the unlit colour. The first cell's dot in row 1, column 3 of '1' is lit;
  // its neighbour in column 1 is not.
  void roundDots_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("size");
    QTest::newRow("round 4x4") << int(Lcd::psRound) << int(Lcd::pix4x4);
    QTest::newRow("shaped 4x4") << int(Lcd::psShaped) << int(Lcd::pix4x4);
    QTest::newRow("round 5x5") << int(Lcd::psRound) << int(Lcd::pix5x5);
    QTest::newRow("round 2x2") << int(Lcd::psRound) << int(Lcd::pix2x2);
  }
  void roundDots() {
    QFETCH(int, shape);
    QFETCH(int, size);
    TLCDScreen lcd;
    lcd.SetPixelShape(Lcd::TPixelShape(shape));
    lcd.SetPixelSize(Lcd::TPixelSize(size));
    MakeClock(lcd);
    const QImage image = Shot(lcd);
    // d is the dot side (the enum value plus one), and step adds the 1-pixel gap.
    const int d = size + 1, step = d + 1, origin = 5;
    const QColor lit(255, 255, 0), unlit(128, 128, 0), background(0, 0, 0);
    const bool shaped = shape == Lcd::psShaped;
    // Dots of 3 pixels or less are too small to round, so their corners stay lit; larger shaped
    // dots show the square unlit dot behind, and larger round dots show the background.
    const QColor corner = d <= 3 ? lit : (shaped ? unlit : background);
    const QPoint on(origin + 2 * step, origin);  // top-left of the lit dot
    QCOMPARE(image.pixelColor(on), corner);
    QCOMPARE(image.pixelColor(on + QPoint(d - 1, d - 1)), corner);
    // Only the corners are cut: the middle column and the middle row of the lit dot are lit from
    // edge to edge.
    for (int y = 0; y < d; ++y) QCOMPARE(image.pixelColor(on + QPoint(d / 2, y)), lit);  // full height
    for (int x = 0; x < d; ++x) QCOMPARE(image.pixelColor(on + QPoint(x, d / 2)), lit);  // full width
    const QPoint offDot(origin, origin);
    QCOMPARE(image.pixelColor(offDot + QPoint(d / 2, d - 1)), unlit);
    // The unlit neighbour follows the same corner rule as the lit dot, except that shaped mode
    // draws unlit dots square.
    QCOMPARE(image.pixelColor(offDot), d <= 3 || shaped ? unlit : background);
    QCOMPARE(image.pixelColor(on + QPoint(d, d / 2)), background);  // the spacing
  }

  void disabledShowsNoDots() {
    TLCDScreen lcd;
    MakeClock(lcd);
    lcd.setEnabled(false);
    const QImage image = Shot(lcd);
    // When disabled, neither the lit dot at (11, 5) nor the unlit one at (5, 5) is drawn; only the
    // background is left.
    QCOMPARE(image.pixelColor(11, 5), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(5, 5), QColor(0, 0, 0));
  }

  void frame_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("upperLeft");
    QTest::addColumn<int>("lowerRight");
    QTest::newRow("raised") << int(Lcd::bsRaised) << int(QPalette::Light) << int(QPalette::Dark);
    QTest::newRow("lowered") << int(Lcd::bsLowered) << int(QPalette::Dark) << int(QPalette::Light);
  }
  void frame() {
    QFETCH(int, style);
    QFETCH(int, upperLeft);
    QFETCH(int, lowerRight);
    TLCDScreen lcd;
    lcd.SetBorderStyle(Lcd::TLCDBorder(style));
    const QImage image = Shot(lcd);
    const QPalette pal = lcd.palette();
    const int w = lcd.width(), h = lcd.height();
    const QRgb first = pal.color(QPalette::ColorRole(upperLeft)).rgb();
    const QRgb second = pal.color(QPalette::ColorRole(lowerRight)).rgb();
    // If the palette gave both roles the same colour, the corner checks below could not tell
    // raised from lowered.
    QVERIFY(first != second);
    // The frame is one pixel wide; the upper-left colour runs down the left edge to h - 2 and
    // along the top to the last column, and the bottom row and right edge below row 0 take the
    // other colour.
    QCOMPARE(image.pixel(0, h - 2), first);
    QCOMPARE(image.pixel(w - 1, 0), first);
    QCOMPARE(image.pixel(w - 1, 1), second);
    QCOMPARE(image.pixel(0, h - 1), second);
  }
};

QTEST_MAIN(TestLcdScreen)
#include "tst_lcdscreen.moc"
