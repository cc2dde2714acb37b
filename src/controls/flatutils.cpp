/*
 * Implements the shared colour, layout and drawing helpers, none of which keep state between
 * calls. A system colour is turned into a role by RoleOf and read from the palette before any
 * arithmetic. CalcAdvancedColor then moves the colour's lightness by going through RGBtoHSLRange
 * and HSLRangeToRGB. CalcButtonLayout measures the caption through StripMnemonic. The drawing
 * helpers set pixels with one-pixel fillRect calls.
 */
#include "flatutils.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds to the nearest integer, halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Only the low byte is looked at, so the top bit that marks a system colour plays no part; any
// index not listed falls to QPalette::Window.
QPalette::ColorRole RoleOf(TColor system) {
  switch (system & 0xFF) {
    case 0x05: return QPalette::Base;  // window background
    case 0x08: return QPalette::Text;  // window text
    case 0x0D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x0F: return QPalette::Button;           // button face
    case 0x10: return QPalette::Dark;             // button shadow
    case 0x11: return QPalette::PlaceholderText;  // grey text
    case 0x12: return QPalette::ButtonText;
    case 0x14: return QPalette::Light;  // button highlight
    case 0x15: return QPalette::Shadow;
    case 0x16: return QPalette::Midlight;
    case 0x17: return QPalette::ToolTipText;
    case 0x18: return QPalette::ToolTipBase;
    default: return QPalette::Window;
  }
}

}  // namespace

// At each '&' the loop steps to the next character and copies it, so "Save && E&xit" becomes "Save
// & Exit"; a lone '&' at the end is dropped by the break.
QString StripMnemonic(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      ++i;  // "&&" stands for one '&'; a single one marks the next letter
      if (i == caption.size()) break;
    }
    out += caption[i];
  }
  return out;
}

TColor ColorToRGB(TColor color, const QPalette& palette) {
  // System colours are read from the Active group, so an inactive or disabled window gets the same
  // colour.
  if (IsSystemColor(color)) return FromQColor(palette.color(QPalette::Active, RoleOf(color)));
  return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color, const QPalette& palette) {
  const TColor rgb = ColorToRGB(color, palette);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromQColor(const QColor& color) { return RGBColor(color.red(), color.green(), color.blue()); }

// 0 becomes 1 and 9 becomes 4; the percent bound turns -5 into 0 and 120 into 100.
TNumGlyphs BoundNumGlyphs(int value) { return std::clamp(value, 1, 4); }
TAdvColors BoundAdvColors(int value) { return std::clamp(value, 0, 100); }

qint64 PartOfRange(int value, int min, int max, int scale) {
  const qint64 span = qint64(max) - min;
  if (span <= 0) return 0;
  // Multiplying before dividing keeps whole parts exact: value 150 in 100..200 at scale 10 gives
  // 50*10/100 = 5, and value 50 gives -500/100 = -5.
  return (qint64(value) - min) * scale / span;
}

void RGBtoHSL(TColor color, double& h, double& s, double& l) {
  const double r = RedOf(color) / 255.0;
  const double g = GreenOf(color) / 255.0;
  const double b = BlueOf(color) / 255.0;
  const double max = std::max(std::max(b, g), r);
  const double min = std::min(std::min(b, g), r);
  l = (max + min) / 2;
  // A grey has no hue or saturation; both are set to 0 so callers never see a division by zero.
  if (max == min) {
    h = 0;
    s = 0;
    return;
  }
  const double d = max - min;
  // Pure red (r 1, g 0, b 0) has l 0.5, d 1 and so s = 1/(2-1-0) = 1.
  s = l >= 0.5 ? d / (2 - max - min) : d / (max + min);
  if (r == max)
    h = (g - b) / d;
  else if (g == max)
    h = 2 + (b - r) / d;
  else
    h = 4 + (r - g) / d;
  // Hue is counted in sixths of the circle until here; magenta (r and b 1, g 0) gives -1, then
  // -1/6, wrapped to 5/6.
  h /= 6;
  if (h < 0) h += 1;
}

void RGBtoHSLRange(TColor color, int& h, int& s, int& l) {
  double fh = 0, fs = 0, fl = 0;
  RGBtoHSL(color, fh, fs, fl);
  // Hue is scaled by 239 so a full circle stays within 0..239; pure blue, hue 4/6, becomes 159.33,
  // rounded to 159.
  h = RoundEven((HSLRange - 1) * fh);
  s = RoundEven(HSLRange * fs);
  l = RoundEven(HSLRange * fl);
}

TColor HSLtoRGB(double h, double s, double l) {
  if (s == 0) {
    const int v = RoundEven(255 * l);
    return RGBColor(v, v, v);
  }
  // m2 and m1 are the top and bottom of the channel range; for h 0, s 1, l 0.5 they are 1 and 0.
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  // Each channel wraps its hue once into 0..1 and reads a piecewise ramp: rising in the first
  // sixth, flat at m2 up to a half, falling until two thirds, m1 after.
  auto channel = [m1, m2](double hue) {
    if (hue < 0)
      hue += 1;
    else if (hue > 1)
      hue -= 1;
    double v = m1;
    if (6 * hue < 1)
      v = m1 + (m2 - m1) * hue * 6;
    else if (2 * hue < 1)
      v = m2;
    else if (3 * hue < 2)
      v = m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
    return RoundEven(255 * v) & 0xFF;
  };
  // Red reads a third ahead and blue a third behind: with h 0, s 1, l 0.5, red hits the flat m2
  // part (255) while green and blue get m1 (0).
  return RGBColor(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

TColor HSLRangeToRGB(int h, int s, int l) {
  // The divisors match those of RGBtoHSLRange, so converting a colour there and back returns it
  // give or take rounding.
  return HSLtoRGB(h / double(HSLRange - 1), s / double(HSLRange), l / double(HSLRange));
}

TColor CalcAdvancedColor(TColor parentColor, TColor currentColor, int percent, TColorCalcType type,
                         const QPalette& palette) {
  // A zero percent hands back currentColor unresolved, so a system colour stays one.
  if (percent == 0) return currentColor;
  int h = 0, s = 0, l = 0;
  RGBtoHSLRange(ColorToRGB(parentColor, palette), h, s, l);
  l += 10;
  // Lightness is kept on its whole scale; stopping lighter colours at 100
  // would turn every light face darker than its parent.
  l = type == TColorCalcType::lighten ? l + percent : l - percent;
  l = std::clamp(l, 0, HSLRange);
  return HSLRangeToRGB(h, s, l);
}

QImage CreateDisabledBitmap(const QImage& source, TColor outline, TColor back, TColor highlight,
                            TColor shadow, bool drawHighlight, const QPalette& palette) {
  // RGB32 pixels carry an opaque alpha byte, so both sides of the outline comparison are masked to
  // RGB.
  const QImage src = source.convertToFormat(QImage::Format_RGB32);
  QImage result(src.size(), QImage::Format_RGB32);
  result.fill(ToQColor(back, palette));
  const QRgb outlineRgb = ToQColor(outline, palette).rgb() & RGB_MASK;
  const QRgb highlightRgb = ToQColor(highlight, palette).rgb();
  const QRgb shadowRgb = ToQColor(shadow, palette).rgb();
  // The glyph's lines, drawn in the outline colour, are what is embossed;
  // every other pixel becomes background.
  auto marked = [&](int x, int y) { return (src.pixel(x, y) & RGB_MASK) == outlineRgb; };
  if (drawHighlight) {
    // The loops stop one short of the right and bottom edges so that x+1 and y+1 stay inside the
    // image.
    for (int y = 0; y + 1 < src.height(); ++y)
      for (int x = 0; x + 1 < src.width(); ++x)
        if (marked(x, y)) result.setPixel(x + 1, y + 1, highlightRgb);
  }
  // The shadow pass comes second, so where a highlight and an outline pixel meet the shadow wins.
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      if (marked(x, y)) result.setPixel(x, y, shadowRgb);
  return result;
}

void CalcButtonLayout(const QFontMetrics& metrics, const QRect& client, const QPoint& offset,
                      TButtonLayout layout, int spacing, int margin, const QImage& glyph, int numGlyphs,
                      const QString& caption, QRect& textBounds, QPoint& glyphPos) {
  const QPoint clientSize(client.width(), client.height());
  QPoint glyphSize(0, 0);
  if (!glyph.isNull()) glyphSize = QPoint(glyph.width() / BoundNumGlyphs(numGlyphs), glyph.height());
  QPoint textSize(0, 0);
  if (!caption.isEmpty())
    textSize = QPoint(metrics.horizontalAdvance(StripMnemonic(caption)), metrics.height());
  const bool vertical = layout == blGlyphTop || layout == blGlyphBottom;
  // The axis the glyph and caption are lined up on, and the one across it.
  auto along = [vertical](QPoint& p) -> int& { return vertical ? p.ry() : p.rx(); };
  auto across = [vertical](QPoint& p) -> int& { return vertical ? p.rx() : p.ry(); };

  QPoint textPos(0, 0);
  glyphPos = QPoint(0, 0);
  QPoint cs = clientSize, gs = glyphSize, ts = textSize;
  // Centring across the axis, with the +1 rounding an odd leftover up: a 15-pixel glyph in a
  // 20-pixel client starts at (20-15+1)/2 = 3.
  across(glyphPos) = (across(cs) - across(gs) + 1) / 2;
  across(textPos) = (across(cs) - across(ts) + 1) / 2;

  // With no glyph or no caption the spacing becomes 0, not -1, so automatic spacing is never
  // chosen in that case.
  if (textSize.x() == 0 || glyphSize.x() == 0) spacing = 0;
  if (margin == -1) {
    if (spacing == -1) {
      const int total = along(gs) + along(ts);
      // Both automatic: three equal gaps; client 100, glyph 16 and text 44 give margin and spacing
      // (100-60)/3 = 13.
      margin = (along(cs) - total) / 3;
      spacing = margin;
    } else {
      const int total = along(gs) + spacing + along(ts);
      margin = (along(cs) - total + 1) / 2;
    }
  } else if (spacing == -1) {
    const int total = along(cs) - (margin + along(gs));
    // Only spacing automatic: the text is centred in what the margin and glyph leave; margin 4
    // with the sizes above gives (80-44)/2 = 18.
    spacing = (total - along(ts)) / 2;
  }

  if (layout == blGlyphLeft || layout == blGlyphTop) {
    along(glyphPos) = margin;
    along(textPos) = along(glyphPos) + along(gs) + spacing;
  } else {
    // Right and bottom layouts anchor the glyph to the far edge by the margin and put the text
    // before it.
    along(glyphPos) = along(cs) - margin - along(gs);
    along(textPos) = along(glyphPos) - spacing - along(ts);
  }

  const QPoint shift = client.topLeft() + offset;
  glyphPos += shift;
  textBounds = QRect(textPos + shift, QSize(textSize.x(), textSize.y()));
}

// 13 becomes 14.625, rounded to 15; 12 gives exactly 13.5, which rounds to 14.
int FontHeightOfCell(int cellHeight) { return RoundEven(cellHeight + cellHeight / 8.0); }

int GetFontHeight(const QFont& font) { return FontHeightOfCell(QFontMetrics(font).height()); }

// Edges that touch without sharing a pixel do not count as overlap.
bool RectInRect(const QRect& r1, const QRect& r2) { return r1.intersects(r2); }

void DrawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
  // Bresenham, leaving out the end point as the lines of the old drawing
  // calls did, so that joined segments draw each corner once.
  const int dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
  const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
  // Each step may move x, y or both; from (0,0) to (3,1) it paints (0,0), (1,0) and (2,1), and
  // equal ends paint nothing.
  int err = dx - dy;
  QPoint p = from;
  while (p != to) {
    painter.fillRect(QRect(p, QSize(1, 1)), color);
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      p.rx() += sx;
    }
    if (e2 < dx) {
      err += dx;
      p.ry() += sy;
    }
  }
}

void FrameRect(QPainter& painter, const QRect& rect, const QColor& color) {
  if (rect.isEmpty()) return;
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
  // QRect::bottom() and right() are the last pixel inside the rectangle, so all four lines lie
  // within it.
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  if (!rect.isEmpty()) {
    // Top row and left column stop one short of the far corners, which
    // belong to the bottom-right colour.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
  }
  // The rectangle shrinks even when it was empty and nothing was drawn.
  rect.adjust(1, 1, -1, -1);
}

void DrawEmbossedText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                      const QPalette& palette) {
  // The highlight copy goes first so the shadow copy, drawn in place, covers it where they
  // overlap; the painter keeps the shadow pen afterwards.
  painter.setPen(ToQColor(clBtnHighlight, palette));
  painter.drawText(rect.translated(1, 1), flags, text);
  painter.setPen(ToQColor(clBtnShadow, palette));
  painter.drawText(rect, flags, text);
}
