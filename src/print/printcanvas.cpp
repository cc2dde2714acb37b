/*
 * Implements the canvas. Shape calls become QPainter pen, brush and composition settings. The font
 * is kept together with QFontMetrics, taken either from the attached device or, when nothing is
 * attached, from a 1x1 image at MeasureDpi. Attach and Detach switch between painting and
 * measuring, and each one rebuilds the font, because text size depends on the device's resolution
 * and on fontDpi. Pen modes become raster operations only when the target is a QImage; text,
 * fills, frames and pictures first restore plain source-over. FloodFill alone edits the image's
 * pixels directly, ending the painter and beginning it again around the fill.
 */
#include "printcanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Turns dots per inch into dots per metre. At 96 dpi, 96 / 0.0254 = 3779.5, which rounds to 3780.
constexpr double kDotsPerMeterPerDpi = 1.0 / 0.0254;

// psSolid and psInsideFrame both draw a solid line; psClear draws no line at all.
Qt::PenStyle QtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid:
    case psInsideFrame: break;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
  switch (style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    case bsSolid: break;
  }
  return Qt::SolidPattern;
}

// How a pen mode combines the pen with what is already drawn.
QPainter::CompositionMode RasterOp(TPenMode mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmBlack:
    case pmWhite:
    case pmNop:
    case pmCopy: break;
  }
  return QPainter::CompositionMode_SourceOver;
}

// Angle of a point seen from the centre of a box, in degrees counter-clockwise
// from three o'clock, as QPainter's arcs count them.
double AngleOf(const QRectF& box, int x, int y) {
  const QPointF c = box.center();
  return std::atan2(-(y - c.y()), x - c.x()) * 180.0 / M_PI;
}

// The box runs from (v0,v1) to (v2,v3) with no edge excluded. The span is pushed into (0, 360] so
// that the arc always runs counter-clockwise from the start point to the end point. Example: start
// at 180 and end at 90 give s = -90, which becomes 270, sent as 4320 sixteenths. Equal points give
// a full circle.
void ArcAngles(const std::array<int, 8>& v, QRectF& box, int& start, int& span) {
  box = QRectF(v[0], v[1], v[2] - v[0], v[3] - v[1]);
  const double a = AngleOf(box, v[4], v[5]);
  double s = AngleOf(box, v[6], v[7]) - a;
  if (s <= 0) s += 360.0;
  start = static_cast<int>(std::lround(a * 16));
  span = static_cast<int>(std::lround(s * 16));
}

}  // namespace

TMWFontInfo::TMWFontInfo(QString name, double size, TFontStyles style, QColor color)
    : Name(std::move(name)), Size(size), Style(style), Color(color) {}

// A pixel size is read at MeasureDpi, so 16 px becomes 12 pt. With neither size positive, Size
// keeps its default of 10.
TMWFontInfo::TMWFontInfo(const QFont& font, QColor color) : Name(font.family()), Color(color) {
  if (font.pointSizeF() > 0)
    Size = font.pointSizeF();
  else if (font.pixelSize() > 0)
    Size = font.pixelSize() * 72.0 / MeasureDpi;
  Style =
      static_cast<TFontStyles>((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                               (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0));
}

QFont TMWFontInfo::ToFont() const {
  QFont f(Name);
  // A size of 0 or below becomes 10 points, so QFont always gets a valid size.
  f.setPointSizeF(Size > 0 ? Size : 10);
  f.setBold((Style & fsBold) != 0);
  f.setItalic((Style & fsItalic) != 0);
  f.setUnderline((Style & fsUnderline) != 0);
  f.setStrikeOut((Style & fsStrikeOut) != 0);
  return f;
}

// Only the resolution of the 1x1 image matters: metrics taken on it are those of the 96-dpi layout
// device.
TMWCanvas::TMWCanvas() : m_measure(1, 1, QImage::Format_RGB32) {
  const int dpm = static_cast<int>(std::lround(MeasureDpi * kDotsPerMeterPerDpi));
  m_measure.setDotsPerMeterX(dpm);
  m_measure.setDotsPerMeterY(dpm);
  // m_metrics must hold a value before the first TextWidth or TextHeight, which dereference it
  // without a check.
  UpdateFont();
}

TMWCanvas::~TMWCanvas() { Detach(); }

bool TMWCanvas::Attach(QPaintDevice* device, int fontDpi) {
  Detach();
  bool ok = true;
  if (device) {
    // A null QImage is refused before begin is tried.
    const bool emptyImage = device->devType() == QInternal::Image && static_cast<QImage*>(device)->isNull();
    auto painter = std::make_unique<QPainter>();
    // On failure the new painter is dropped and m_device stays null from Detach, so the canvas
    // only measures.
    if (!emptyImage && painter->begin(device)) {
      m_painter = std::move(painter);
      m_device = device;
    } else {
      ok = false;
    }
  }
  // fontDpi is kept only while a device is attached and only when positive; otherwise the device's
  // own DpiY is used, or MeasureDpi when detached.
  m_fontDpi = m_device && fontDpi > 0 ? fontDpi : DpiY();
  UpdateFont();
  return ok;
}

void TMWCanvas::Detach() {
  if (m_painter) {
    m_painter->end();
    m_painter.reset();
  }
  m_device = nullptr;
  // Back to the layout resolution, so that measuring while detached gives the 96-dpi sizes
  // pagination was based on.
  m_fontDpi = MeasureDpi;
  UpdateFont();
}

void TMWCanvas::SetDeviceScale(double scale) {
  // This does nothing while detached. The transform replaces any earlier scale instead of
  // multiplying it.
  if (m_painter) m_painter->setWorldTransform(QTransform::fromScale(scale, scale));
}

int TMWCanvas::DpiX() const { return m_device ? m_device->logicalDpiX() : MeasureDpi; }
int TMWCanvas::DpiY() const { return m_device ? m_device->logicalDpiY() : MeasureDpi; }

void TMWCanvas::SetFont(const TMWFontInfo& font) {
  if (font == m_font) return;
  // A change of colour alone keeps the QFont and metrics, because the colour is applied on every
  // TextOut.
  const bool onlyColor = font.Name == m_font.Name && font.Size == m_font.Size && font.Style == m_font.Style;
  m_font = font;
  if (!onlyColor) UpdateFont();
}

void TMWCanvas::SetFontColor(const QColor& color) { m_font.Color = color; }

void TMWCanvas::UpdateFont() {
  QFont f = m_font.ToFont();
  const int deviceDpi = DpiY();
  // The point size is scaled by m_fontDpi / deviceDpi so that text comes out as it would at
  // m_fontDpi. Example: 10 pt with fontDpi 48 on a 96-dpi image becomes 5 pt, drawn at half size.
  // When the two resolutions are equal, nothing changes.
  if (m_fontDpi != deviceDpi && deviceDpi > 0) f.setPointSizeF(f.pointSizeF() * m_fontDpi / deviceDpi);
  m_qfont = f;
  // The metrics come from the device itself, or from the measuring image when detached; emplace
  // replaces the previous ones.
  m_metrics.emplace(f, m_device ? m_device : &m_measure);
  // The painter gets the new font lazily, on the next TextOut.
  m_fontOnPainter = false;
}

int TMWCanvas::TextWidth(const QString& text) const { return m_metrics->horizontalAdvance(text); }
int TMWCanvas::TextHeight() const { return m_metrics->height(); }

QImage* TMWCanvas::TargetImage() const {
  // Returns null while not painting and for any device that is not an image, such as a printer;
  // only images get raster operations and flood fill.
  if (!m_painter || m_device->devType() != QInternal::Image) return nullptr;
  return static_cast<QImage*>(m_device);
}

void TMWCanvas::PlainComposition() {
  // Undoes a raster operation left by an earlier pen. It acts only on images, the only targets on
  // which PreparePen changes the composition.
  if (TargetImage()) m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool TMWCanvas::PreparePen() {
  if (Pen.Mode == pmNop) return false;
  QColor color = Pen.Color;
  if (Pen.Mode == pmBlack) color = Qt::black;
  if (Pen.Mode == pmWhite) color = Qt::white;
  // Thin lines stop short of their end point; wide ones have round ends.
  QPen pen(color, Pen.Width <= 1 ? 0 : Pen.Width, QtPenStyle(Pen.Style),
           Pen.Width <= 1 ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
  m_painter->setPen(pen);
  // The brush is cleared so that lines, arcs and polylines are never filled. Ellipse, Pie and
  // Polygon set their brush after this call, so that order matters.
  m_painter->setBrush(Qt::NoBrush);
  if (TargetImage()) m_painter->setCompositionMode(RasterOp(Pen.Mode));
  return true;
}

void TMWCanvas::PrepareBrush() { m_painter->setBrush(QBrush(Brush.Color, QtBrushStyle(Brush.Style))); }

void TMWCanvas::TextOut(int x, int y, const QString& text) {
  if (!m_painter) return;
  PlainComposition();
  if (!m_fontOnPainter) {
    m_painter->setFont(m_qfont);
    m_fontOnPainter = true;
  }
  // Any style other than bsClear fills the background solid in the brush colour over the measured
  // width and line height.
  if (Brush.Style != bsClear) m_painter->fillRect(QRect(x, y, TextWidth(text), TextHeight()), Brush.Color);
  // The pen is set on every call because shape calls change it in between.
  m_painter->setPen(m_blackText ? QColor(Qt::black) : m_font.Color);
  // drawText places the baseline at y, so the ascent is added to put the text's top at y.
  m_painter->drawText(QPoint(x, y + m_metrics->ascent()), text);
}

void TMWCanvas::MoveTo(int x, int y) { m_pos = QPoint(x, y); }

void TMWCanvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  // The current point moves even when nothing is drawn (detached, or pmNop), so the next LineTo
  // continues from the right place.
  if (m_painter && PreparePen()) m_painter->drawLine(m_pos, to);
  m_pos = to;
}

void TMWCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!m_painter || !PreparePen()) return;
  PrepareBrush();
  // The -1 excludes the right and bottom edges: (0,0,10,10) gives a 9x9 box at (0,0).
  m_painter->drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TMWCanvas::Arc(const std::array<int, 8>& v) {
  if (!m_painter || !PreparePen()) return;
  QRectF box;
  int start = 0, span = 0;
  ArcAngles(v, box, start, span);
  m_painter->drawArc(box, start, span);
}

void TMWCanvas::Pie(const std::array<int, 8>& v) {
  if (!m_painter || !PreparePen()) return;
  PrepareBrush();
  QRectF box;
  int start = 0, span = 0;
  ArcAngles(v, box, start, span);
  m_painter->drawPie(box, start, span);
}

void TMWCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (!m_painter || Brush.Style == bsClear) return;
  PlainComposition();
  // An integer QRect of width x2 - x1 fills columns x1 to x2-1 exactly, so no -1 is needed here.
  m_painter->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QBrush(Brush.Color, QtBrushStyle(Brush.Style)));
}

void TMWCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  // Frames less than one pixel wide or high are skipped. A cosmetic drawRect on the box shrunk by
  // 1 outlines columns x1 to x2-1 and rows y1 to y2-1.
  if (!m_painter || x2 - x1 < 1 || y2 - y1 < 1) return;
  PlainComposition();
  m_painter->setPen(QPen(Brush.Color, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

// Depth-first fill with an explicit stack and a seen map. Each pixel is filled at most once, so
// the loop ends even when the fill colour equals the matched colour. Pixels are compared by their
// exact QRgb value.
void TMWCanvas::FloodFill(int x, int y, const QColor& color, TFillStyle style) {
  QImage* image = TargetImage();
  // A seed point outside the image does nothing.
  if (!image || !image->rect().contains(x, y)) return;
  m_painter->end();  // the pixels are changed directly, then painting goes on
  const QRgb match = color.rgb();
  const QRgb fill = Brush.Color.rgb();
  // fsSurface fills the area of `color`; fsBorder fills up to a border of it.
  auto inside = [&](int px, int py) { return (image->pixel(px, py) == match) == (style == fsSurface); };
  const int w = image->width();
  std::vector<bool> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(image->height()));
  std::vector<QPoint> stack{QPoint(x, y)};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    // Neighbours beyond the edges are pushed anyway and discarded here.
    if (!image->rect().contains(p)) continue;
    const auto index =
        static_cast<std::size_t>(p.y()) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x());
    if (seen[index] || !inside(p.x(), p.y())) continue;
    seen[index] = true;
    image->setPixel(p, fill);
    stack.insert(stack.end(), {QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1),
                               QPoint(p.x(), p.y() - 1)});
  }
  // begin starts with the painter's default settings, so the font is marked for TextOut to set
  // again. The next shape call sets pen and brush again anyway.
  m_painter->begin(image);
  m_fontOnPainter = false;
}

void TMWCanvas::PolyLine(const QPolygon& points) {
  // PreparePen has cleared the brush, so the polyline stays unfilled; Polygon adds the brush
  // afterwards and fills.
  if (m_painter && PreparePen()) m_painter->drawPolyline(points);
}

void TMWCanvas::Polygon(const QPolygon& points) {
  if (!m_painter || !PreparePen()) return;
  PrepareBrush();
  m_painter->drawPolygon(points);
}

void TMWCanvas::StretchDraw(const QRect& target, const QImage& picture) {
  // An empty picture or an empty target draws nothing; otherwise drawImage scales the picture to
  // fill the target.
  if (!m_painter || picture.isNull() || target.isEmpty()) return;
  PlainComposition();
  m_painter->drawImage(target, picture);
}
