#pragma once
// A drawing surface that behaves like the device context the page commands
// were designed for: it keeps a font, a pen, a brush and a current point, and
// places text by its top-left corner. It paints through QPainter on an image
// or a printer, or only measures: documents are laid out on a fixed 96-dpi
// measuring device so that pagination depends on the font, never the screen.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

// The resolution documents are laid out at; device-pixel coordinates of the
// shape calls refer to it.
inline constexpr int MeasureDpi = 96;

enum TFontStyle : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = quint8;

enum TPenStyle : quint8 { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : quint8 {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle : quint8 {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
enum TFillStyle : quint8 { fsSurface, fsBorder };

// A font as the print object keeps it: name, size in points, style, colour.
struct TMWFontInfo {
  QString Name = QStringLiteral("Arial");
  double Size = 10;
  TFontStyles Style = 0;
  QColor Color = Qt::black;

  TMWFontInfo() = default;
  TMWFontInfo(QString name, double size, TFontStyles style = 0, QColor color = Qt::black);
  // Implicit, so that a QFont can be passed wherever a font is asked for.
  TMWFontInfo(const QFont& font, QColor color = Qt::black);  // NOLINT(google-explicit-constructor)

  QFont ToFont() const;
  bool operator==(const TMWFontInfo&) const = default;
};

struct TMWPen {
  QColor Color = Qt::black;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  int Width = 1;  // device pixels
  bool operator==(const TMWPen&) const = default;
};

struct TMWBrush {
  QColor Color = Qt::white;
  TBrushStyle Style = bsSolid;
  bool operator==(const TMWBrush&) const = default;
};

class TMWCanvas {
 public:
  TMWCanvas();
  ~TMWCanvas();
  TMWCanvas(const TMWCanvas&) = delete;
  TMWCanvas& operator=(const TMWCanvas&) = delete;

  // Paints on `device` from now on; nullptr only measures. fontDpi is the
  // resolution text is sized for (the preview shrinks text with its zoom);
  // 0 takes the device's own. Returns false when the device cannot be
  // painted on (a printer that does not start, an empty image): the canvas
  // then only measures, at the device's resolution.
  bool Attach(QPaintDevice* device, int fontDpi = 0);
  // Ends painting (for a printer, ends its document) and only measures.
  void Detach();
  // Everything painted from now on is drawn `scale` times its size, from the
  // device's origin (a page shrunk onto smaller paper); Attach resets it to 1.
  void SetDeviceScale(double scale);
  QPaintDevice* Device() const { return m_device; }
  int FontDpi() const { return m_fontDpi; }
  bool Painting() const { return m_painter != nullptr; }
  int DpiX() const;
  int DpiY() const;

  const TMWFontInfo& Font() const { return m_font; }
  void SetFont(const TMWFontInfo& font);
  void SetFontColor(const QColor& color);
  // Text drawn in black whatever its font's colour (a printer without colour).
  void SetBlackText(bool black) { m_blackText = black; }

  int TextWidth(const QString& text) const;
  int TextHeight() const;
  // Text with its top-left corner at (x, y); on the brush's colour unless
  // the brush is clear.
  void TextOut(int x, int y, const QString& text);

  TMWPen Pen;
  TMWBrush Brush;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Rectangles exclude their right and bottom edges.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Bounding box, start point, end point; counter-clockwise.
  void Arc(const std::array<int, 8>& v);
  void Pie(const std::array<int, 8>& v);
  void FillRect(int x1, int y1, int x2, int y2);
  // A one-pixel frame in the brush's colour.
  void FrameRect(int x1, int y1, int x2, int y2);
  // Only an image can be flood-filled; on a printer it draws nothing.
  void FloodFill(int x, int y, const QColor& color, TFillStyle style);
  void PolyLine(const QPolygon& points);
  void Polygon(const QPolygon& points);
  void StretchDraw(const QRect& target, const QImage& picture);

 private:
  void UpdateFont();
  bool PreparePen();  // false: the pen mode draws nothing
  void PrepareBrush();
  void PlainComposition();
  QImage* TargetImage() const;

  QImage m_measure;
  QPaintDevice* m_device = nullptr;
  std::unique_ptr<QPainter> m_painter;
  int m_fontDpi = MeasureDpi;
  TMWFontInfo m_font;
  QFont m_qfont;
  std::optional<QFontMetrics> m_metrics;
  bool m_fontOnPainter = false;
  bool m_blackText = false;
  QPoint m_pos;
};
