#pragma once
// Colour arithmetic, glyph and caption placement, and the small types shared
// by the flat-look controls.
//
// Colours are kept as TColor values, $00BBGGRR (red in the low byte), so the
// numbers of the forms can be written as they stand: $996633 is #336699.
// Values with the top bit set are system colours; they are resolved against
// a widget's palette (ColorToRGB) before any arithmetic, and ToQColor is the
// one place where a TColor becomes a QColor.

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QFont;
class QFontMetrics;
class QImage;
class QPainter;

using TColor = quint32;

// System colours, taken from the palette of the widget that paints.
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clHighlightText = 0x8000000E;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clBtnShadow = 0x80000010;
inline constexpr TColor clGrayText = 0x80000011;
inline constexpr TColor clBtnText = 0x80000012;
inline constexpr TColor clBtnHighlight = 0x80000014;
inline constexpr TColor clInfoText = 0x80000017;
inline constexpr TColor clInfoBk = 0x80000018;

// A plain colour from its three channels.
constexpr TColor RGBColor(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int RedOf(TColor c) { return int(c & 0xFF); }
constexpr int GreenOf(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return int((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

// A system colour becomes the palette's colour for it; a plain one keeps its
// three channels (the top byte is dropped).
TColor ColorToRGB(TColor color, const QPalette& palette = QPalette());
QColor ToQColor(TColor color, const QPalette& palette = QPalette());
TColor FromQColor(const QColor& color);

// The modal results a button hands to its dialog.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

enum class TScrollType { up, down };
enum class TColorCalcType { lighten = 0, darken = 1 };
enum TCheckBoxLayout { checkboxLeft, checkboxRight };
enum TRadioButtonLayout { radioLeft, radioRight };
enum TFlatTabPosition { tpTop, tpBottom };
enum class TArrowPos { NE, NW, SE, SW };
enum TButtonLayout { blGlyphLeft = 0, blGlyphRight = 1, blGlyphTop = 2, blGlyphBottom = 3 };

// Images in a glyph strip (1..4) and a lightness step in percent (0..100).
using TNumGlyphs = int;
using TAdvColors = int;
TNumGlyphs BoundNumGlyphs(int value);
TAdvColors BoundAdvColors(int value);

// A property setter's first step: `value` stored in `field`, true when that
// changed it (and false, nothing stored, when it was there already).
template <typename T>
bool StoreChanged(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Whole parts of `scale` that `value` reaches within min..max, truncated
// towards zero (negative below min, above `scale` past max); 0 for an empty
// range. Counted in 64-bit integers: the ends may lie far apart, and 29 of
// 100 is 29, not 28.999...
qint64 PartOfRange(int value, int min, int max, int scale);

// --- Hue, saturation and lightness -----------------------------------------
// Fractions are 0..1; the integer scale runs 0..239 for hue and 0..240 for
// saturation and lightness.
inline constexpr int HSLRange = 240;

void RGBtoHSL(TColor color, double& h, double& s, double& l);
void RGBtoHSLRange(TColor color, int& h, int& s, int& l);
TColor HSLtoRGB(double h, double s, double l);
TColor HSLRangeToRGB(int h, int s, int l);

// The hover, pressed and border colours a control derives from its parent's
// colour: the parent's lightness (plus 10) moved by `percent` on the 240
// scale and kept within 0..240. A percent of 0 keeps `current`.
TColor CalcAdvancedColor(TColor parentColor, TColor currentColor, int percent, TColorCalcType type,
                         const QPalette& palette = QPalette());

// --- Glyphs and captions ---------------------------------------------------

// The embossed look of a disabled glyph: `back` everywhere, `highlight` one
// pixel down and right of every pixel in the `outline` colour (when
// drawHighlight), and `shadow` on every such pixel.
QImage CreateDisabledBitmap(const QImage& source, TColor outline, TColor back, TColor highlight,
                            TColor shadow, bool drawHighlight, const QPalette& palette = QPalette());

// Where a button puts its glyph (one image of a strip of numGlyphs) and its
// caption inside `client`, moved by `offset`. Margin and spacing of -1 are
// automatic. The caption is measured on one line, '&' marking a mnemonic.
void CalcButtonLayout(const QFontMetrics& metrics, const QRect& client, const QPoint& offset,
                      TButtonLayout layout, int spacing, int margin, const QImage& glyph, int numGlyphs,
                      const QString& caption, QRect& textBounds, QPoint& glyphPos);

// The caption as shown: "&&" becomes "&", any other '&' goes.
QString StripMnemonic(const QString& caption);

// A font's line height with room to spare: the cell height plus an eighth,
// rounded to even.
int GetFontHeight(const QFont& font);
int FontHeightOfCell(int cellHeight);

// Whether two rectangles overlap.
bool RectInRect(const QRect& r1, const QRect& r2);

// --- Pixel drawing ---------------------------------------------------------

// A one-pixel line from `from` up to, but not including, `to`.
void DrawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color);
// One-pixel outline of `rect`, all sides in one colour.
void FrameRect(QPainter& painter, const QRect& rect, const QColor& color);
// One-pixel raised or sunken edge: top and left in `topLeft`, bottom and
// right in `bottomRight`; the rectangle then shrinks by one on every side.
void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight);
// Caption in `rect` as a disabled control shows it: once in the highlight
// colour one pixel down and right, then in the shadow colour in place.
void DrawEmbossedText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                      const QPalette& palette);
