#pragma once
// The recorded document. While a print job records, every drawing and layout
// call becomes a small command in the list of the page being written; the
// preview and the printer draw a page by replaying its commands. Each page
// also keeps the print object's state as it was when the page began, so that
// any page replays the same whichever was drawn before it.

#include "printcanvas.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPrinter;
class QWidget;

enum MeasureType : qint32 { mtInches, mtMM, mtPixels };
enum TPrinterOrientation : quint8 { poPortrait, poLandscape };

enum CommandSet : quint8 {
  commLine,
  commNewLine,
  commNewPage,
  commGraphic,
  commWritePage,
  commDetailArea,
  commFont,
  commFooterDim,
  commFooterInf,
  commGraphicFile,
  commHeaderDim,
  commHeaderInf,
  commLineWidth,
  commMargins,
  commOrient,
  commPageNumber,
  commTab,
  commTopOfPage,
  commSetY,
  commText,
  commColumn,
  commSetPrint,
  commGetPrint,
  commSizeLetter,
  commSizeLegal,
  commAutoPageTrue,
  commAutoPageFalse,
  commSaveY,
  commRestoreY,
  commFColor,
  commBColor,
  commPColor,
  commMoveTo,
  commLineTo,
  commEllipse,
  commBrushStyle,
  commFloodFill,
  commFillRect,
  commFrameRect,
  commArc,
  commPie,
  commPolyLine,
  commPolygon,
  commMeasure,
  commPStyle,
  commPMode
};

// ---------------------------------------------------------------------------
// Commands. Values in inches were brought to inches when recorded; values in
// device pixels are pixels of the 96-dpi layout device (or the caller's own
// pixels when it measured in pixels).

// Also the command of everything that carries no data: commNewLine,
// commWritePage, commTopOfPage, commAutoPageTrue/False, commSaveY/RestoreY.
class TMWPrintCommand {
 public:
  explicit TMWPrintCommand(CommandSet code) : m_code(code) {}
  virtual ~TMWPrintCommand() = default;
  TMWPrintCommand(const TMWPrintCommand&) = delete;
  TMWPrintCommand& operator=(const TMWPrintCommand&) = delete;
  CommandSet Code() const { return m_code; }

 private:
  CommandSet m_code;
};

// One value of one kind: tab, Y, widths, colours, styles, the unit.
template <CommandSet C, typename T>
class TMWValueCommand : public TMWPrintCommand {
 public:
  explicit TMWValueCommand(T value) : TMWPrintCommand(C), Value(std::move(value)) {}
  const T Value;
};
using TMWLineWidth = TMWValueCommand<commLineWidth, quint16>;
using TMWOrient = TMWValueCommand<commOrient, quint8>;
using TMWTab = TMWValueCommand<commTab, float>;
using TMWSetY = TMWValueCommand<commSetY, float>;
using TMWFColor = TMWValueCommand<commFColor, QColor>;
using TMWBColor = TMWValueCommand<commBColor, QColor>;
using TMWPColor = TMWValueCommand<commPColor, QColor>;
using TMWPStyle = TMWValueCommand<commPStyle, quint8>;
using TMWPMode = TMWValueCommand<commPMode, quint8>;
using TMWBrushStyle = TMWValueCommand<commBrushStyle, quint8>;
using TMWMeasure = TMWValueCommand<commMeasure, qint32>;

// Commands that carry a font of their own.
class TMWFontHolder {
 public:
  explicit TMWFontHolder(TMWFontInfo font) : Font(std::move(font)) {}
  QString GetFontName() const { return Font.Name; }
  double GetFontSize() const { return Font.Size; }
  TFontStyles GetFontStyle() const { return Font.Style; }
  QColor GetFontColor() const { return Font.Color; }
  const TMWFontInfo Font;
};

class TMWLine : public TMWPrintCommand {
 public:
  TMWLine(float x1, float y1, float x2, float y2, quint16 width)
      : TMWPrintCommand(commLine), X1(x1), Y1(y1), X2(x2), Y2(y2), Width(width) {}
  const float X1, Y1, X2, Y2;  // inches
  const quint16 Width;
};

// A picture held by the command itself: later changes to the caller's
// picture do not reach the document. Copied is 0 for an empty picture,
// which draws nothing.
class TMWGraphic : public TMWPrintCommand {
 public:
  TMWGraphic(float x, float y, float width, float height, const QImage& picture)
      : TMWPrintCommand(commGraphic),
        X(x),
        Y(y),
        Width(width),
        Height(height),
        Picture(picture),
        Copied(picture.isNull() ? 0 : 1) {}
  const float X, Y, Width, Height;  // inches; -1 kept
  const QImage Picture;
  const qint32 Copied;
};

class TMWDetail : public TMWPrintCommand {
 public:
  TMWDetail(float top, float bottom) : TMWPrintCommand(commDetailArea), Top(top), Bottom(bottom) {}
  const float Top, Bottom;
};

class TMWFont : public TMWPrintCommand, public TMWFontHolder {
 public:
  explicit TMWFont(const TMWFontInfo& font) : TMWPrintCommand(commFont), TMWFontHolder(font) {}
};

// The rectangle of the header or the footer.
class TMWBoxDim : public TMWPrintCommand {
 public:
  TMWBoxDim(CommandSet code, float left, float top, float right, float bottom, bool box, quint16 lineWidth,
            QColor shade)
      : TMWPrintCommand(code),
        Left(left),
        Top(top),
        Right(right),
        Bottom(bottom),
        Box(box),
        LineWidth(lineWidth),
        Shade(shade) {}
  const float Left, Top, Right, Bottom;  // inches
  const bool Box;
  const quint16 LineWidth;
  const QColor Shade;
};
class TMWFooterDim : public TMWBoxDim {
 public:
  template <typename... A>
  explicit TMWFooterDim(A... a) : TMWBoxDim(commFooterDim, a...) {}
};
class TMWHeaderDim : public TMWBoxDim {
 public:
  template <typename... A>
  explicit TMWHeaderDim(A... a) : TMWBoxDim(commHeaderDim, a...) {}
};

// One line of the header or the footer.
class TMWFurnitureInf : public TMWPrintCommand, public TMWFontHolder {
 public:
  TMWFurnitureInf(CommandSet code, qint32 line, float y, QString text, quint16 alignment,
                  const TMWFontInfo& font)
      : TMWPrintCommand(code),
        TMWFontHolder(font),
        Line(line),
        Y(y),
        Text(std::move(text)),
        Alignment(alignment) {}
  const qint32 Line;
  const float Y;  // inches
  const QString Text;
  const quint16 Alignment;
};
class TMWFooterInf : public TMWFurnitureInf {
 public:
  template <typename... A>
  explicit TMWFooterInf(A... a) : TMWFurnitureInf(commFooterInf, a...) {}
};
class TMWHeaderInf : public TMWFurnitureInf {
 public:
  template <typename... A>
  explicit TMWHeaderInf(A... a) : TMWFurnitureInf(commHeaderInf, a...) {}
};

class TMWMargins : public TMWPrintCommand {
 public:
  TMWMargins(float top, float bottom, float left, float right)
      : TMWPrintCommand(commMargins), Top(top), Bottom(bottom), Left(left), Right(right) {}
  const float Top, Bottom, Left, Right;  // inches
};

class TMWPageNumber : public TMWPrintCommand, public TMWFontHolder {
 public:
  TMWPageNumber(float y, QString format, quint16 alignment, const TMWFontInfo& font, bool showTotal)
      : TMWPrintCommand(commPageNumber),
        TMWFontHolder(font),
        Y(y),
        Format(std::move(format)),
        Alignment(alignment),
        ShowTotal(showTotal) {}
  const float Y;  // inches
  const QString Format;
  const quint16 Alignment;
  const bool ShowTotal;
};

// X is in inches or one of the special values below 0 (-1: after the
// previous text; others: the left margin); Y is the line's CurrentY.
class TMWText : public TMWPrintCommand {
 public:
  TMWText(float x, float y, QString text, QColor background)
      : TMWPrintCommand(commText), X(x), Y(y), Text(std::move(text)), Background(background) {}
  const float X, Y;
  const QString Text;
  const QColor Background;
};

class TMWColumn : public TMWPrintCommand {
 public:
  TMWColumn(quint16 column, float left, float width)
      : TMWPrintCommand(commColumn), Column(column), Left(left), Width(width) {}
  const quint16 Column;
  const float Left, Width;  // inches
};

// commMoveTo or commLineTo.
class TMWGraphicPoint : public TMWPrintCommand {
 public:
  TMWGraphicPoint(CommandSet code, float x, float y) : TMWPrintCommand(code), m_x(x), m_y(y) {}
  float GetX1() const { return m_x; }
  float GetY1() const { return m_y; }

 private:
  float m_x, m_y;
};

// commArc or commPie: bounding box, start point, end point.
class TMWPieArc : public TMWPrintCommand {
 public:
  TMWPieArc(CommandSet code, const std::array<float, 8>& v) : TMWPrintCommand(code), Values(v) {}
  float GetX1() const { return Values[0]; }
  float GetY1() const { return Values[1]; }
  float GetX2() const { return Values[2]; }
  float GetY2() const { return Values[3]; }
  float GetX3() const { return Values[4]; }
  float GetY3() const { return Values[5]; }
  float GetX4() const { return Values[6]; }
  float GetY4() const { return Values[7]; }
  const std::array<float, 8> Values;
};

// commEllipse, commFillRect, commFrameRect.
class TMWRectCommand : public TMWPrintCommand {
 public:
  TMWRectCommand(CommandSet code, float x1, float y1, float x2, float y2)
      : TMWPrintCommand(code), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}
  float GetX1() const { return m_x1; }
  float GetY1() const { return m_y1; }
  float GetX2() const { return m_x2; }
  float GetY2() const { return m_y2; }

 private:
  float m_x1, m_y1, m_x2, m_y2;
};
class TMWEllipse : public TMWRectCommand {
 public:
  TMWEllipse(float x1, float y1, float x2, float y2) : TMWRectCommand(commEllipse, x1, y1, x2, y2) {}
};
class TMWFillRect : public TMWRectCommand {
 public:
  TMWFillRect(float x1, float y1, float x2, float y2) : TMWRectCommand(commFillRect, x1, y1, x2, y2) {}
};
class TMWFrameRect : public TMWRectCommand {
 public:
  TMWFrameRect(float x1, float y1, float x2, float y2) : TMWRectCommand(commFrameRect, x1, y1, x2, y2) {}
};

class TMWFloodFill : public TMWPrintCommand {
 public:
  TMWFloodFill(float x, float y, QColor color, quint8 style)
      : TMWPrintCommand(commFloodFill), X(x), Y(y), Color(color), Style(style) {}
  const float X, Y;
  const QColor Color;
  const quint8 Style;
};

// commPolyLine or commPolygon: x0, y0, x1, y1, ...; room for 100 values,
// the rest of a longer array is cut off.
class TMWPolygon : public TMWPrintCommand {
 public:
  static constexpr int MaxValues = 100;
  TMWPolygon(CommandSet code, const QList<float>& values)
      : TMWPrintCommand(code), Values(values.mid(0, MaxValues)) {}
  int Count() const { return static_cast<int>(Values.size()); }
  const QList<float> Values;
};

// ---------------------------------------------------------------------------
// The print object's state that replay depends on, in device-independent
// units, as it stood when a page began.

struct TMWColumnPos {
  float Left = 0;  // inches
  float Width = 0;
};

struct TMWFurnitureLine {
  QString Text;  // empty: not written
  float Y = 0;   // in the caller's unit as given
  quint16 Alignment = 0;
  TMWFontInfo Font;
};

struct TMWFurnitureBox {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;  // in the caller's unit as given
  bool Box = false;
  quint16 LineWidth = 0;
  QColor Shade = Qt::black;
};

struct TMWPageNumberInfo {
  QString Format;  // one integer placeholder, e.g. "Strona %d"
  float Y = 0;     // in the caller's unit as given
  quint16 Alignment = 0;
  TMWFontInfo Font;
};

inline constexpr int MaxColumns = 20;
inline constexpr int MaxFurnitureLines = 10;
inline constexpr int MaxStackDepth = 10;

struct TMWLayout {
  // Positions from the paper's top left corner, in inches; clamped into the
  // printable area of whatever device they are drawn on.
  float MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0;
  float DetailTop = 0, DetailBottom = 0;
  float Tab = 0;
  float CurrentX = 0, CurrentY = 0;
  std::array<TMWColumnPos, MaxColumns> Columns{};
  std::array<TMWFurnitureLine, MaxFurnitureLines> Header, Footer;
  TMWFurnitureBox HeaderBox, FooterBox;
  TMWPageNumberInfo PageNumber;
  QList<float> YStack;  // saved CurrentY values, at most MaxStackDepth
  int YDepth = 0;       // saves counted, also beyond the stack's room
};

struct TMWPageState {
  TMWLayout Layout;
  TMWFontInfo Font;
  TMWPen Pen;
  TMWBrush Brush;
  quint16 LineWidth = 1;  // as last given to SetLineWidth or SetPenWidth
  bool ShowTotalPages = true;
};

// ---------------------------------------------------------------------------

class TMWPageList {
 public:
  void Add(std::unique_ptr<TMWPrintCommand> command);
  // 1-based; nullptr beyond the count.
  TMWPrintCommand* Get(int n) const;
  int GetCount() const { return static_cast<int>(m_commands.size()); }
  const std::vector<std::unique_ptr<TMWPrintCommand>>& Commands() const { return m_commands; }

  // The print object's state when the page began; replay starts from it.
  std::optional<TMWPageState> StartState;

 private:
  std::vector<std::unique_ptr<TMWPrintCommand>> m_commands;
};

// The page-range dialog of the platform: takes pages 1 to totalPages of the
// printer's document, fills in 1 to offeredPages (all when 0), and leaves the
// choice in the printer (its print range and from and to pages), the way
// QPrintDialog does. False for Cancel.
using TMWPrintDialogFn = std::function<bool(QPrinter& printer, int totalPages, QWidget* parent)>;
bool PlatformPrintDialog(QPrinter& printer, int totalPages, QWidget* parent, int offeredPages = 0);

// The paper a printer names as its own (its default paper), when the printer
// prints on a printer that names one; nothing for a PDF file or a printer
// that names none.
std::optional<QPageSize> PrinterOwnPaper(const QPrinter& printer);
// The paper of a printout that nobody chose one for: the printer's own, or
// A4, which the program's printouts are laid out for (never the locale's).
QPageSize DefaultPaper(const QPrinter& printer);

class TMWPages {
 public:
  TMWPages() = default;
  ~TMWPages() = default;
  TMWPages(const TMWPages&) = delete;
  TMWPages& operator=(const TMWPages&) = delete;

  void NewPage();
  // Frees the last page and its commands.
  void DropLastPage();
  // Appends to the last page; with no page yet the command is dropped.
  void Add(std::unique_ptr<TMWPrintCommand> command);
  // 1-based; nullptr beyond the count.
  TMWPageList* Get(int n) const;
  int GetCount() const { return static_cast<int>(m_pages.size()); }
  void ClearAll();
  // Commands on the pages FirstPage to LastPage.
  int CountCommands() const;

  template <typename T, typename... A>
  void Store(A&&... args) {
    Add(std::make_unique<T>(std::forward<A>(args)...));
  }
  void StoreLine(float x1, float y1, float x2, float y2, quint16 w) { Store<TMWLine>(x1, y1, x2, y2, w); }
  void StoreGraphic(float x, float y, float w, float h, const QImage& p) { Store<TMWGraphic>(x, y, w, h, p); }
  void StoreDetailArea(float top, float bottom) { Store<TMWDetail>(top, bottom); }
  void StoreFontChange(const TMWFontInfo& font) { Store<TMWFont>(font); }
  void StoreFooterDim(float l, float t, float r, float b, bool box, quint16 lw, QColor shade) {
    Store<TMWFooterDim>(l, t, r, b, box, lw, shade);
  }
  void StoreHeaderDim(float l, float t, float r, float b, bool box, quint16 lw, QColor shade) {
    Store<TMWHeaderDim>(l, t, r, b, box, lw, shade);
  }
  void StoreFooterInf(qint32 line, float y, const QString& text, quint16 align, const TMWFontInfo& f) {
    Store<TMWFooterInf>(line, y, text, align, f);
  }
  void StoreHeaderInf(qint32 line, float y, const QString& text, quint16 align, const TMWFontInfo& f) {
    Store<TMWHeaderInf>(line, y, text, align, f);
  }
  void StoreLineWidth(quint16 w) { Store<TMWLineWidth>(w); }
  void StoreMargins(float t, float b, float l, float r) { Store<TMWMargins>(t, b, l, r); }
  void StoreOrient(TPrinterOrientation o) { Store<TMWOrient>(static_cast<quint8>(o)); }
  void StorePageNumber(float y, const QString& format, quint16 align, const TMWFontInfo& f, bool total) {
    Store<TMWPageNumber>(y, format, align, f, total);
  }
  void StoreTab(float tab) { Store<TMWTab>(tab); }
  void StoreSetY(float y) { Store<TMWSetY>(y); }
  void StoreFColor(QColor c) { Store<TMWFColor>(c); }
  void StoreBColor(QColor c) { Store<TMWBColor>(c); }
  void StoreBStyle(TBrushStyle s) { Store<TMWBrushStyle>(static_cast<quint8>(s)); }
  void StorePColor(QColor c) { Store<TMWPColor>(c); }
  void StorePStyle(TPenStyle s) { Store<TMWPStyle>(static_cast<quint8>(s)); }
  void StorePMode(TPenMode m) { Store<TMWPMode>(static_cast<quint8>(m)); }
  void StoreText(float x, float y, const QString& text, QColor bg) { Store<TMWText>(x, y, text, bg); }
  void StoreColumn(quint16 c, float left, float width) { Store<TMWColumn>(c, left, width); }
  void StoreMeasure(MeasureType m) { Store<TMWMeasure>(static_cast<qint32>(m)); }
  void StoreMoveTo(float x, float y) { Store<TMWGraphicPoint>(commMoveTo, x, y); }
  void StoreLineTo(float x, float y) { Store<TMWGraphicPoint>(commLineTo, x, y); }
  void StoreEllipse(float x1, float y1, float x2, float y2) { Store<TMWEllipse>(x1, y1, x2, y2); }
  void StoreFillRect(float x1, float y1, float x2, float y2) { Store<TMWFillRect>(x1, y1, x2, y2); }
  void StoreFrameRect(float x1, float y1, float x2, float y2) { Store<TMWFrameRect>(x1, y1, x2, y2); }
  void StoreFloodFill(float x, float y, QColor c, TFillStyle s) {
    Store<TMWFloodFill>(x, y, c, static_cast<quint8>(s));
  }
  void StoreArc(const std::array<float, 8>& v) { Store<TMWPieArc>(commArc, v); }
  void StorePie(const std::array<float, 8>& v) { Store<TMWPieArc>(commPie, v); }
  void StorePolyLine(const QList<float>& v) { Store<TMWPolygon>(commPolyLine, v); }
  void StorePolygon(const QList<float>& v) { Store<TMWPolygon>(commPolygon, v); }
  // commNewPage starts a page; any other code is stored without data.
  void StoreGeneral(CommandSet code);

  // The page-range dialog: sets FirstPage and LastPage from the user's
  // choice, within 1 to totalPages, the pages of the paper the dialog opens
  // on, which it offers (the printer's from and to pages). False when
  // cancelled. A document that is laid out again for the paper chosen in
  // the same dialog may have more pages there: the dialog then takes any
  // page up to mostPages, and the range is kept within that, to be judged
  // on the paper chosen.
  bool SetPrintOptions(QPrinter& printer, int totalPages, const TMWPrintDialogFn& dialog, QWidget* parent,
                       int mostPages = 0);

  qint32 PageCount = 0;
  qint32 FirstPage = 0;  // 1-based
  qint32 LastPage = 0;

 private:
  std::vector<std::unique_ptr<TMWPageList>> m_pages;
};

// The paper of the job last started, shared with the preview.
extern float tPageWidth;  // paper size in inches, from the paper table
extern float tPageHeight;

// The page in pixels at a resolution, turned for landscape.
QSize PageSizePixels(int dpiX, int dpiY, TPrinterOrientation orientation);
