// Colour arithmetic and caption placement of the flat controls.

#include "controlhost.h"
#include "flatutils.h"
#include "testsupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

using ControlHost::PixelAt;
using ControlHost::Rgb;

class TestFlatUtils : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before every test function, so state changed by one test or data row does not carry into
  // the next.
  void init() { TestSupport::ResetState(); }

  // System colours such as clBtnFace and clHighlight are looked up in the Active group of the
  // palette passed in. ColorToRGB also drops the top byte of a plain colour, so 0x12996633 becomes
  // 0x996633.
  void colorValues() {
    // The forms' numbers are $00BBGGRR.
    QCOMPARE(ToQColor(0x996633), QColor(0x33, 0x66, 0x99));
    QCOMPARE(FromQColor(QColor(0x33, 0x66, 0x99)), TColor(0x996633));
    QCOMPARE(ColorToRGB(0x12996633), TColor(0x996633));
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    QCOMPARE(ColorToRGB(clBtnFace, pal), RGBColor(1, 2, 3));
    QCOMPARE(ToQColor(clHighlight, pal), QColor(4, 5, 6));
  }

  // Saturation and lightness run from 0 to 240: pure red is S 240 and L 120, half the scale. Every
  // grey, black and white included, has hue 0 and saturation 0.
  void rgbToHslRange_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("l");
    QTest::newRow("red") << TColor(0x0000FF) << 0 << 240 << 120;
    QTest::newRow("green") << TColor(0x00FF00) << 80 << 240 << 120;
    QTest::newRow("blue") << TColor(0xFF0000) << 159 << 240 << 120;
    QTest::newRow("white") << TColor(0xFFFFFF) << 0 << 0 << 240;
    QTest::newRow("black") << TColor(0x000000) << 0 << 0 << 0;
    QTest::newRow("mid grey") << TColor(0x808080) << 0 << 0 << 120;
    QTest::newRow("gauge bar") << TColor(0x996633) << 139 << 120 << 96;
    QTest::newRow("dialog face") << TColor(0xE1EAEB) << 36 << 48 << 216;
    QTest::newRow("border") << TColor(0x8396A0) << 26 << 32 << 137;
  }
  void rgbToHslRange() {
    QFETCH(TColor, color);
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, l);
    // The outputs start at -1 so that a value RGBtoHSLRange never writes cannot pass by chance.
    int gh = -1, gs = -1, gl = -1;
    RGBtoHSLRange(color, gh, gs, gl);
    QCOMPARE(gh, h);
    QCOMPARE(gs, s);
    QCOMPARE(gl, l);
  }

  void hslRangeToRgb_data() {
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("l");
    QTest::addColumn<TColor>("color");
    QTest::newRow("white") << 0 << 0 << 240 << TColor(0xFFFFFF);
    QTest::newRow("grey") << 0 << 0 << 120 << TColor(0x808080);
    QTest::newRow("red") << 0 << 240 << 120 << TColor(0x0000FF);
    // Hue wraps round, so 239 lands back on pure red.
    QTest::newRow("hue 239 is hue 0") << 239 << 240 << 120 << TColor(0x0000FF);
    // 80 / 239 is a little over a third: a trace of blue.
    QTest::newRow("green") << 80 << 240 << 120 << TColor(0x02FF00);
    // Lightness 0 is black whatever the hue and saturation.
    QTest::newRow("black") << 100 << 240 << 0 << TColor(0x000000);
  }
  void hslRangeToRgb() {
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, l);
    QFETCH(TColor, color);
    QCOMPARE(Rgb(HSLRangeToRGB(h, s, l)), Rgb(color));
  }

  // Any nonzero percent moves the parent's lightness towards white or black and keeps its hue. The
  // results stop at white and black and do not overshoot.
  void advancedColor_data() {
    QTest::addColumn<TColor>("parent");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("lighten");
    QTest::addColumn<TColor>("expected");
    // A light face lightens towards white; it used to stop at lightness 100
    // and came out darker than the face itself.
    QTest::newRow("face, hover") << TColor(0xE1EAEB) << 10 << true << TColor(0xFAFBFC);
    QTest::newRow("white stays white") << TColor(0xFFFFFF) << 10 << true << TColor(0xFFFFFF);
    QTest::newRow("dark grey lightens past 100") << TColor(0x2B2B2B) << 90 << true << TColor(0x959595);
    QTest::newRow("face, pressed") << TColor(0xE1EAEB) << 10 << false << TColor(0xE0EAEB);
    QTest::newRow("face, border") << TColor(0xE1EAEB) << 50 << false << TColor(0xADC6C9);
    QTest::newRow("darkens to black, no further") << TColor(0x101010) << 50 << false << TColor(0x000000);
    QTest::newRow("keeps the hue") << TColor(0x996633) << 30 << true << TColor(0xC89259);
  }
  void advancedColor() {
    QFETCH(TColor, parent);
    QFETCH(int, percent);
    QFETCH(bool, lighten);
    QFETCH(TColor, expected);
    const auto type = lighten ? TColorCalcType::lighten : TColorCalcType::darken;
    // The current colour 0x123456 is the same in every row, so it must not affect the result once
    // the percent is nonzero.
    QCOMPARE(Rgb(CalcAdvancedColor(parent, 0x123456, percent, type)), Rgb(expected));
  }

  // Percent 0 returns the current colour unchanged, even when the parent is already at the limit.
  void advancedColorDetails() {
    // Percent 0 keeps the current colour whatever the parent.
    QCOMPARE(CalcAdvancedColor(0xFFFFFF, 0x123456, 0, TColorCalcType::lighten), TColor(0x123456));
    QCOMPARE(CalcAdvancedColor(0x000000, 0x123456, 0, TColorCalcType::darken), TColor(0x123456));
    // A system colour as parent is the palette's colour.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(0xEB, 0xEA, 0xE1));
    // Button (0xEB, 0xEA, 0xE1) is TColor 0xE1EAEB, the parent of the "face, border" row. The same
    // 50 percent darkening therefore gives the same 0xADC6C9.
    QCOMPARE(CalcAdvancedColor(clBtnFace, 0, 50, TColorCalcType::darken, pal), TColor(0xADC6C9));
  }

  void buttonLayout_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("numGlyphs");
    QTest::newRow("glyph alone, centred") << int(blGlyphLeft) << -1 << 4 << "" << 1;
    QTest::newRow("split in three") << int(blGlyphLeft) << -1 << -1 << "Zamknij" << 1;
    QTest::newRow("given spacing") << int(blGlyphLeft) << -1 << 4 << "Zamknij" << 1;
    QTest::newRow("given margin") << int(blGlyphLeft) << 5 << -1 << "Zamknij" << 1;
    QTest::newRow("glyph right") << int(blGlyphRight) << 5 << 4 << "Zamknij" << 1;
    QTest::newRow("glyph top") << int(blGlyphTop) << -1 << 4 << "Do KRT" << 1;
    QTest::newRow("glyph bottom") << int(blGlyphBottom) << 2 << 3 << "Do KRT" << 1;
    QTest::newRow("strip of three, width truncated") << int(blGlyphLeft) << -1 << 4 << "" << 3;
  }
  void buttonLayout() {
    QFETCH(int, layout);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QString, caption);
    QFETCH(int, numGlyphs);
    const QFont font;
    const QFontMetrics fm(font);
    // The client rectangle is offset from the origin and 97 wide, an odd width, so the rounding in
    // each formula shows in the result.
    const QRect client(10, 20, 97, 60);
    const QPoint offset(1, 1);
    // In the strip, each glyph is the image width over numGlyphs, so 50 / 3 gives 16.
    QImage glyph(numGlyphs == 3 ? 50 : 16, 16, QImage::Format_RGB32);
    const int gw = 16, gh = 16;  // 50 / 3 truncates to 16
    const int tw = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
    const int th = caption.isEmpty() ? 0 : fm.height();
    QRect text;
    QPoint at;
    CalcButtonLayout(fm, client, offset, TButtonLayout(layout), spacing, margin, glyph, numGlyphs, caption,
                     text, at);
    // This is a model of the expected placement, worked along the axis the glyph and text share.
    // For example, "glyph alone, centred" has s = 0 and t = 0, so m = (97 - 16 + 1) / 2 = 41. The
    // glyph then sits at x 11 + 41 = 52.
    const bool vertical = layout == blGlyphTop || layout == blGlyphBottom;
    const int size = vertical ? client.height() : client.width();
    const int g = vertical ? gh : gw, t = vertical ? th : tw;
    int m = margin, s = caption.isEmpty() ? 0 : spacing;
    // When both are free, margin and spacing are equal shares of the space left over. For example,
    // 97 - 16 - tw is split by 3.
    if (m == -1 && s == -1)
      m = s = (size - g - t) / 3;
    else if (m == -1)
      m = (size - g - s - t + 1) / 2;
    else if (s == -1)
      s = (size - m - g - t) / 2;
    int glyphAlong = m, textAlong = m + g + s;
    // A glyph on the right or bottom is measured from the far end. The text comes before it,
    // separated by the spacing.
    if (layout == blGlyphRight || layout == blGlyphBottom) {
      glyphAlong = size - m - g;
      textAlong = glyphAlong - s - t;
    }
    const int across = vertical ? client.width() : client.height();
    // The cross axis centres with the odd pixel going before the item. For example, across 60 and
    // glyph 16 gives (44 + 1) / 2 = 22, so y = 21 + 22 = 43.
    const int glyphAcross = (across - (vertical ? gw : gh) + 1) / 2;
    const int textAcross = (across - (vertical ? tw : th) + 1) / 2;
    const QPoint origin = client.topLeft() + offset;
    const QPoint wantGlyph =
        origin + (vertical ? QPoint(glyphAcross, glyphAlong) : QPoint(glyphAlong, glyphAcross));
    const QPoint wantText =
        origin + (vertical ? QPoint(textAcross, textAlong) : QPoint(textAlong, textAcross));
    QCOMPARE(at, wantGlyph);
    if (!caption.isEmpty()) {
      QCOMPARE(text.topLeft(), wantText);
      QCOMPARE(text.size(), QSize(tw, th));
    }
    // With both values free, integer division may shorten the three shares. The gap after the text
    // may only differ from them by 2.
    if (margin == -1 && spacing == -1) {  // margin, spacing and the rest equal within 2
      // Only blGlyphLeft rows reach here, so the gap is measured along x, from the text's right
      // edge to the client's right edge.
      const int rest = size - (text.right() + 1 - client.left() - offset.x());
      QVERIFY(std::abs(rest - m) <= 2);
    }
  }

  // The '&' that marks a mnemonic is not drawn, so it must not widen the text rectangle. Both
  // captions give the same layout.
  void mnemonicIsNotMeasured() {
    const QFontMetrics fm{QFont()};
    QRect a, b;
    QPoint p;
    CalcButtonLayout(fm, QRect(0, 0, 97, 33), {}, blGlyphLeft, 4, -1, QImage(), 1, "&Zamknij", a, p);
    CalcButtonLayout(fm, QRect(0, 0, 97, 33), {}, blGlyphLeft, 4, -1, QImage(), 1, "Zamknij", b, p);
    QCOMPARE(a, b);
  }

  // "&&" stands for a literal ampersand, and a lone '&' at the end is dropped.
  void stripMnemonic() {
    QCOMPARE(StripMnemonic("&Zamknij"), QString("Zamknij"));
    QCOMPARE(StripMnemonic("A && B"), QString("A & B"));
    QCOMPARE(StripMnemonic("end&"), QString("end"));
  }

  // The height is the cell times 9/8, rounded half to even. For example, 12 gives 13.5, which
  // becomes 14; 20 gives 22.5, which becomes 22; 13 gives 14.625, which becomes 15.
  void fontHeight_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("height");
    QTest::newRow("8") << 8 << 9;
    QTest::newRow("12: 13.5 rounds to even") << 12 << 14;
    QTest::newRow("13") << 13 << 15;
    QTest::newRow("16") << 16 << 18;
    QTest::newRow("20: 22.5 rounds to even") << 20 << 22;
    QTest::newRow("4: 4.5 rounds to even") << 4 << 4;
  }
  void fontHeight() {
    QFETCH(int, cell);
    QFETCH(int, height);
    QCOMPARE(FontHeightOfCell(cell), height);
    QFont font;
    // GetFontHeight is the same conversion applied to the font's metrics height.
    QCOMPARE(GetFontHeight(font), FontHeightOfCell(QFontMetrics(font).height()));
  }

  // Black pixels become the shadow colour and everything else the back colour. With the last
  // argument true, a light copy is also drawn one pixel down and right. The shadow is then laid
  // over it, so only the highlight from (2, 2) shows, at (3, 3).
  void disabledBitmap() {
    // One outline (black) pixel in a white 4 x 4 image.
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(1, 1, qRgb(0, 0, 0));
    source.setPixel(2, 2, qRgb(0, 0, 0));
    const TColor back = 0x00FF00, light = 0xFFFFFF, shadow = 0x808080;
    QImage r = CreateDisabledBitmap(source, 0, back, light, shadow, true);
    QCOMPARE(PixelAt(r, 1, 1), Rgb(shadow));
    QCOMPARE(PixelAt(r, 2, 2), Rgb(shadow));  // shadow lies over the highlight
    QCOMPARE(PixelAt(r, 3, 3), Rgb(light));
    QCOMPARE(PixelAt(r, 0, 0), Rgb(back));
    QCOMPARE(PixelAt(r, 2, 1), Rgb(back));
    // Without the highlight, (3, 3) stays the back colour. The output keeps the source size.
    r = CreateDisabledBitmap(source, 0, back, light, shadow, false);
    QCOMPARE(PixelAt(r, 3, 3), Rgb(back));
    QCOMPARE(r.size(), source.size());
  }

  // DrawLineTo lights every pixel up to its end point but not the end point itself, for diagonal
  // and vertical lines alike.
  void pixelLines() {
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      DrawLineTo(p, QPoint(0, 0), QPoint(3, 3), Qt::black);  // the end is left out
      DrawLineTo(p, QPoint(5, 0), QPoint(5, 4), Qt::black);
    }
    QCOMPARE(PixelAt(image, 2, 2), Rgb(0));
    QCOMPARE(PixelAt(image, 3, 3), Rgb(0xFFFFFF));
    QCOMPARE(PixelAt(image, 5, 3), Rgb(0));
    QCOMPARE(PixelAt(image, 5, 4), Rgb(0xFFFFFF));

    // A raised edge: the far corners belong to the bottom-right colour.
    image.fill(Qt::white);
    QRect r(0, 0, 4, 4);
    {
      QPainter p(&image);
      // Frame3D paints the top and left edges red and the bottom and right edges blue. It then
      // shrinks the rectangle by one pixel on each side.
      Frame3D(p, r, Qt::red, Qt::blue);
    }
    QCOMPARE(r, QRect(1, 1, 2, 2));
    // TColor order: 0x0000FF is red and 0xFF0000 is blue. The far corners (3, 0) and (0, 3) go to
    // the bottom-right colour. The inside pixel (1, 1) is left untouched.
    QCOMPARE(PixelAt(image, 0, 0), Rgb(0x0000FF));
    QCOMPARE(PixelAt(image, 2, 0), Rgb(0x0000FF));
    QCOMPARE(PixelAt(image, 3, 0), Rgb(0xFF0000));
    QCOMPARE(PixelAt(image, 0, 3), Rgb(0xFF0000));
    QCOMPARE(PixelAt(image, 3, 3), Rgb(0xFF0000));
    QCOMPARE(PixelAt(image, 1, 1), Rgb(0xFFFFFF));
  }
};

// The test needs a full application object because QFontMetrics and QPainter require one.
QTEST_MAIN(TestFlatUtils)
#include "tst_flatutils.moc"
