/*
 * Records a report as a list of commands for each page, then replays the pages onto a preview
 * image or a QPrinter. Start opens the job; while m_recording is set, each setter and writer
 * converts the caller's unit to inches, stores a command in m_pages and updates the layout state
 * m_s. Quit ends the last page, then shows the preview or prints. Printing renews the printer,
 * lets the user choose paper and pages, may lay the document out again or shrink it onto smaller
 * paper, and replays every page. EndJob frees the pages and restores the printer's saved paper and
 * orientation.
 */
#include "printdrv.h"

#include "printdr1.h"
#include "printdr2.h"

#include "fileerrors.h"
#include "filesaves.h"

#include <QApplication>
#include <QMainWindow>
#include <QPageSize>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

// Indexed by PaperSizes: ReadPrinterSpecs stores a row's index in PaperSize, and Start and
// WritePrinterSpecs read that row back, so the order of the rows is part of the enum's meaning.
// Code is matched against QPageSize::windowsId(). Width and Height are inches, taken as the page's
// portrait size; LayOutOnPrinterPaper swaps them for a landscape job. A row of 0 x 0 gives an
// empty job size, and LayOutOnPrinterPaper then leaves the document as it is.
const std::array<TMWPaper, 38> PaperTable = {{
    {"PAPER_LETTER", 1, 8.5f, 11},
    {"PAPER_LETTERSMALL", 2, 8.5f, 11},
    {"PAPER_TABLOID", 3, 11, 17},
    {"PAPER_LEDGER", 4, 17, 11},
    {"PAPER_LEGAL", 5, 8.5f, 14},
    {"PAPER_STATEMENT", 6, 5.5f, 8.5f},
    {"PAPER_EXECUTIVE", 7, 7.5f, 10.5f},
    {"PAPER_A3", 8, 11.7f, 16.5f},
    {"PAPER_A4", 9, 8.3f, 11.7f},
    {"TBA1", 10, 0, 0},
    {"PAPER_A5", 11, 5.9f, 8.3f},
    {"PAPER_B4", 12, 9.9f, 14},
    {"PAPER_B5", 13, 7.2f, 10.1f},
    {"PAPER_FOLIO", 14, 8.5f, 13},
    {"PAPER_QUARTO", 15, 8.5f, 10.8f},
    {"PAPER_10X14", 16, 10, 14},
    {"PAPER_11X17", 17, 11, 17},
    {"PAPER_NOTE", 18, 8.5f, 11},
    {"PAPER_ENV_9", 19, 3.875f, 8.9f},
    {"PAPER_ENV_10", 20, 4.1f, 9.5f},
    {"PAPER_ENV_11", 21, 4.5f, 10.4f},
    {"PAPER_ENV_12", 22, 4.1f, 9.5f},
    {"PAPER_ENV_14", 23, 5, 11.5f},
    {"TBA2", 24, 0, 0},
    {"TBA3", 25, 0, 0},
    {"TBA4", 26, 0, 0},
    {"PAPER_ENV_DL", 27, 4.3f, 8.7f},
    {"PAPER_ENV_C3", 29, 12.8f, 18},
    {"PAPER_ENV_C4", 30, 9, 12},
    {"PAPER_ENV_C5", 28, 6.4f, 9},
    {"PAPER_ENV_C6", 31, 4.5f, 6.4f},
    {"PAPER_ENV_C65", 32, 4.5f, 9},
    {"PAPER_ENV_B4", 33, 9.8f, 14},
    {"PAPER_ENV_B5", 34, 7, 9.8f},
    {"PAPER_ENV_B6", 35, 7, 5},
    {"PAPER_ENV_ITALY", 36, 4.3f, 9.1f},
    {"PAPER_ENV_MONARCH", 37, 3.9f, 7.5f},
    {"PAPER_ENV_PERSONAL", 38, 3.6f, 6.5f},
}};

namespace {

// The message Guarded shows when replaying a command of this code throws a std::exception. Codes
// without an entry give nullptr, and Guarded then swallows the exception without a message.
const char* ReplayFailureText(CommandSet code) {
  switch (code) {
    case commLine: return "Bląd w rysowaniu linii.";
    case commNewLine: return "Bląd w nastepnej linii.";
    case commGraphic: return "Blad rysowania.";
    case commWritePage: return "Blad numerowania stron.";
    case commDetailArea: return "Blad ustawienia.";
    case commFont: return "Blad Fontu";
    case commFooterDim: return "Blad rozmiaru Footera.";
    case commFooterInf: return "Blad informacji Footera.";
    case commHeaderDim: return "Blad rozmiaru Headera.";
    case commHeaderInf: return "Blad Headera.";
    case commLineWidth: return "Blad grubosci linii.";
    case commMargins: return "Blad marginesow.";
    case commOrient: return "Blad orientacji strony.";
    case commPageNumber: return "Blad numeracji stron.";
    case commTab: return "Blad tabulacji.";
    case commTopOfPage: return "Blad ustawienia strony (Top).";
    case commSetY: return "Blad pozycji pionowej.";
    case commText: return "Blad pisania linii textu.";
    case commColumn: return "Blad kolumny.";
    case commFColor: return "Blad w kolorze Fontu.";
    case commBColor: return "Blad kolru pedzla.";
    case commPColor: return "Blad koloru pedzla.";
    case commMoveTo: return "Blad przesuniecia.";
    case commLineTo: return "Blad linii.";
    case commEllipse: return "Blad elipsy.";
    case commBrushStyle: return "Blad pedzla.";
    case commFloodFill: return "Error in FloodFill command.";
    case commFillRect: return "Error in FillRect command.";
    case commFrameRect: return "Error in FrameRect command.";
    case commArc: return "Error in Arc command.";
    case commPie: return "Error in Pie command.";
    case commPolyLine: return "Error in PolyLine command.";
    case commPolygon: return "Error in Polygon command.";
    case commPStyle: return "Error setting pen style.";
    case commPMode: return "Error setting pen mode.";
    default: return nullptr;
  }
}

// Commands that put something on the paper.
bool Draws(CommandSet code) {
  // LastPageBlank relies on this list: fonts, colours, margins, tabs, positions and a lone
  // commNewLine change state but do not make a page count as written on.
  switch (code) {
    case commLine:
    case commGraphic:
    case commText:
    case commMoveTo:
    case commLineTo:
    case commEllipse:
    case commFloodFill:
    case commFillRect:
    case commFrameRect:
    case commArc:
    case commPie:
    case commPolyLine:
    case commPolygon: return true;
    default: return false;
  }
}

// A shade counts when it is not black: black boxes are only framed.
bool ShadeAboveZero(const QColor& shade) { return (shade.rgb() & 0xFFFFFFu) != 0; }

// Only the low byte is used, as one grey level for all three channels: Grey(0x1C0) keeps 0xC0 and
// gives rgb(192,192,192). Grey(0) is black, which WriteFurniture takes to mean no shade, so such a
// box is only framed.
QColor Grey(quint16 grey) {
  const int g = grey & 0xFF;
  return {g, g, g};
}

// Keeps the four points of Arc and Pie in x, y order, the order StoreValues and DeviceValues rely
// on when they take even positions as x and odd ones as y.
std::array<float, 8> EightValues(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                 float y4) {
  return {x1, y1, x2, y2, x3, y3, x4, y4};
}

}  // namespace

// Expands a printf-like format holding one integer. "%%" gives a literal percent, and a single
// %[-][width][.digits]d or u takes the number, zero-padded to digits and space-padded to width, on
// the left with '-'. A second conversion, a trailing '%', an unknown type, or a width or precision
// above 100 gives nullopt. Example: "p.%-5.2d|" with 7 gives "p.07   |".
std::optional<QString> FormatPageNumber(const QString& format, int number) {
  QString out;
  bool used = false;
  const qsizetype n = format.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (format[i] != QLatin1Char('%')) {
      out += format[i];
      continue;
    }
    // Moves past the '%'. At the end of the string i equals n, and the i >= n check below then
    // rejects a lone trailing '%'.
    if (++i < n && format[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    bool left = false;
    if (i < n && format[i] == QLatin1Char('-')) {
      left = true;
      ++i;
    }
    auto readNumber = [&](int& value) {
      while (i < n && format[i].isDigit()) {
        value = value * 10 + format[i].digitValue();
        // The cap is checked after each digit, so an overlong run of digits stops at its first
        // value above 100 instead of overflowing int.
        if (value > 100) return false;
        ++i;
      }
      return true;
    };
    int width = 0;
    int digits = 0;
    if (!readNumber(width)) return std::nullopt;
    if (i < n && format[i] == QLatin1Char('.')) {
      ++i;
      if (!readNumber(digits)) return std::nullopt;
    }
    // Exactly one integer goes in; anything else would read what is not there.
    if (i >= n || used) return std::nullopt;
    const QChar type = format[i].toLower();
    if (type != QLatin1Char('d') && type != QLatin1Char('u')) return std::nullopt;
    // The absolute value is taken in 64 bits, so the lowest int does not overflow. The sign goes
    // on after zero padding: -5 with ".3" gives "005" and then "-005", and the width is then
    // applied to the whole string.
    QString text =
        QString::number(std::abs(static_cast<qint64>(number))).rightJustified(digits, QLatin1Char('0'));
    if (number < 0) text.prepend(QLatin1Char('-'));
    out += left ? text.leftJustified(width) : text.rightJustified(width);
    used = true;
  }
  // A format with no conversion is returned as it is, apart from "%%" pairs; it is valid, and the
  // number is simply not shown.
  return out;
}

// ---------------------------------------------------------------------------

TMWPrintObject::TMWPrintObject(QObject* owner) : QObject(owner) {}

// An open job or pages left over are aborted first, which closes the progress window and restores
// the printer's saved settings while the printer still exists.
TMWPrintObject::~TMWPrintObject() {
  if (m_running || m_pages) Abort();
  m_canvas.Detach();  // before the printer it may be painting on goes
  // Clearing the globals keeps the preview form and the cancel button from calling into this
  // object once it is destroyed.
  if (PreviewPrn == this) PreviewPrn = nullptr;
  if (BarPrn == this) BarPrn = nullptr;
}

// Created on first use at high resolution. The stored output file name is applied then, so
// SetOutputFileName may be called before any printer exists.
QPrinter* TMWPrintObject::Printer() {
  if (!m_printer) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetOutputFileName(m_outputFile);
  }
  return m_printer.get();
}

// A printer whose output once failed to be written (a full disk, a limit on
// file sizes) keeps failing: its PDF writer drops every later write, and
// each print after it would come out empty. So every print is made on a new
// printer that takes over what the one before was set to: the printer or
// the file, the paper and the choices made in the print dialog.
void TMWPrintObject::RenewPrinter() {
  // With no printer yet there is nothing to carry over; Printer() creates one when it is first
  // needed.
  if (!m_printer) return;
  const QPrinter& old = *m_printer;
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  fresh->setOutputFormat(old.outputFormat());
  // The printer name is copied only for native output; for PDF output the file name copied next
  // decides where the print goes.
  if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
    fresh->setPrinterName(old.printerName());
  if (!old.outputFileName().isEmpty()) fresh->setOutputFileName(old.outputFileName());
  // A file name sets the format by its ending; the old format stands.
  if (fresh->outputFormat() != old.outputFormat()) fresh->setOutputFormat(old.outputFormat());
  fresh->setPageLayout(old.pageLayout());
  fresh->setColorMode(old.colorMode());
  fresh->setCopyCount(old.copyCount());
  fresh->setCollateCopies(old.collateCopies());
  fresh->setDuplex(old.duplex());
  fresh->setPageOrder(old.pageOrder());
  fresh->setFullPage(old.fullPage());
  fresh->setPaperSource(old.paperSource());
  fresh->setResolution(old.resolution());
  fresh->setFontEmbeddingEnabled(old.fontEmbeddingEnabled());
  fresh->setDocName(old.docName());
  fresh->setCreator(old.creator());
  // The canvas lets go of the old printer before it is freed, so nothing keeps painting on a
  // destroyed device.
  if (m_canvas.Device() == m_printer.get()) m_canvas.Detach();
  m_printer = std::move(fresh);
}

// The name is remembered even with no printer yet, for Printer() to apply. An empty path switches
// back to native printing; any other path selects PDF output to that file.
void TMWPrintObject::SetOutputFileName(const QString& pdfPath) {
  m_outputFile = pdfPath;
  if (!m_printer) return;
  if (pdfPath.isEmpty()) {
    m_printer->setOutputFileName(QString());
    m_printer->setOutputFormat(QPrinter::NativeFormat);
  } else {
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(pdfPath);
  }
}

QString TMWPrintObject::OutputFileName() const { return m_outputFile; }

// With no Prompts.Message callback set, messages go to the Qt warning log instead.
void TMWPrintObject::ShowMessage(const QString& text) const {
  if (Prompts.Message)
    Prompts.Message(text);
  else
    qWarning().noquote() << text;
}

// Runs one step and turns any std::exception into a message, or into nothing when failureText is
// null, so a single failing command does not stop the rest of a page or of the job's end.
// Exceptions not derived from std::exception are not caught.
template <typename F>
void TMWPrintObject::Guarded(const char* failureText, F&& step) {
  try {
    step();
  } catch (const std::exception&) {
    if (failureText) ShowMessage(QString::fromUtf8(failureText));
  }
}

// --- Geometry ----------------------------------------------------------------

void TMWPrintObject::CalculateMeasurements() {
  // The resolutions are kept at least 1, so every pixel-to-inch division in this class has a
  // non-zero divisor.
  m_dpiX = std::max(m_canvas.DpiX(), 1);
  m_dpiY = std::max(m_canvas.DpiY(), 1);
  // On the printer the page and gutters come from its paper and printable rectangles. On any other
  // device, the layout device or a preview image, the page is the job's paper at that device's
  // resolution and the gutters are 0.
  if (m_printer && m_canvas.Device() == m_printer.get()) {
    const QRect paper = m_printer->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = m_printer->pageRect(QPrinter::DevicePixel).toRect();
    // A page shrunk onto the paper is drawn at m_paperFit of its size,
    // centred: the paper is measured in the page's own pixels, and the
    // gutters take the centring, so every position stays the page's.
    const double fit = m_paperFit;
    // Example: with a fit of 0.5, paper 4960 device pixels wide becomes a page 9920 pixels wide,
    // the width the unshrunk page needs.
    const auto logical = [fit](double px) { return static_cast<int>(std::lround(px / fit)); };
    m_pageWidthPx = logical(paper.width());
    m_pageHeightPx = logical(paper.height());
    // Example: a printable edge 100 device pixels in from the paper's, a centring offset of 60 and
    // a fit of 0.5 give a left gutter of (100 - 60) / 0.5 = 80 pixels.
    m_gutterLeft = logical(page.left() - paper.left() - m_paperOffset.x());
    m_gutterTop = logical(page.top() - paper.top() - m_paperOffset.y());
    m_gutterRight = m_pageWidthPx - m_gutterLeft - logical(page.width());
    m_gutterBottom = m_pageHeightPx - m_gutterTop - logical(page.height());
  } else {
    const QSize size = PageSizePixels(m_dpiX, m_dpiY, Orientation);
    m_pageWidthPx = size.width();
    m_pageHeightPx = size.height();
    m_gutterLeft = m_gutterTop = m_gutterRight = m_gutterBottom = 0;
  }
  m_pageWidthIn = PixelsToInchesHorizontal(m_pageWidthPx);
  m_pageHeightIn = PixelsToInchesVertical(m_pageHeightPx);
}

// m_scale multiplies here, so in a zoomed preview a position in inches lands at its zoomed place.
// The result truncates toward zero: 1.5 inches at 300 dpi and scale 1 gives 450.
int TMWPrintObject::InchesToPixelsHorizontal(float v) const {
  return static_cast<int>(static_cast<float>(m_dpiX) * v * m_scale);
}
int TMWPrintObject::InchesToPixelsVertical(float v) const {
  return static_cast<int>(static_cast<float>(m_dpiY) * v * m_scale);
}
int TMWPrintObject::MMToPixelsHorizontal(float v) const { return InchesToPixelsHorizontal(MMToInches(v)); }
int TMWPrintObject::MMToPixelsVertical(float v) const { return InchesToPixelsVertical(MMToInches(v)); }
// Divides by the resolution only, without m_scale; callers that start from zoomed pixels, such as
// PixelsToUnitX, divide by m_scale themselves.
float TMWPrintObject::PixelsToInchesHorizontal(int n) const {
  return static_cast<float>(n) / static_cast<float>(m_dpiX);
}
float TMWPrintObject::PixelsToInchesVertical(int n) const {
  return static_cast<float>(n) / static_cast<float>(m_dpiY);
}
float TMWPrintObject::PixelsToMMHorizontal(int n) const { return InchesToMM(PixelsToInchesHorizontal(n)); }
float TMWPrintObject::PixelsToMMVertical(int n) const { return InchesToMM(PixelsToInchesVertical(n)); }

void TMWPrintObject::GetPixelsPerInch(quint16& x, quint16& y) const {
  x = static_cast<quint16>(m_dpiX);
  y = static_cast<quint16>(m_dpiY);
}
void TMWPrintObject::GetPixelsPerMM(quint16& x, quint16& y) const {
  // Truncates: 300 dpi gives 300 / 25.4 = 11.8, reported as 11 pixels per millimetre.
  x = static_cast<quint16>(static_cast<float>(m_dpiX) / 25.4f);
  y = static_cast<quint16>(static_cast<float>(m_dpiY) / 25.4f);
}
void TMWPrintObject::GetPixelsPerPage(quint16& width, quint16& height) const {
  // The printable size of the current device: the page less both gutters.
  width = static_cast<quint16>(m_pageWidthPx - m_gutterLeft - m_gutterRight);
  height = static_cast<quint16>(m_pageHeightPx - m_gutterTop - m_gutterBottom);
}
void TMWPrintObject::GetGutter(quint16& top, quint16& bottom, quint16& left, quint16& right) const {
  top = static_cast<quint16>(m_gutterTop);
  bottom = static_cast<quint16>(m_gutterBottom);
  left = static_cast<quint16>(m_gutterLeft);
  right = static_cast<quint16>(m_gutterRight);
}

int TMWPrintObject::GetLineHeightPixels() const {
  // The canvas measures text at the zoomed size, so dividing by m_scale gives the height at scale
  // 1, the unit NextLine and the paging checks work in.
  return static_cast<int>(static_cast<float>(m_canvas.TextHeight()) / m_scale);
}
float TMWPrintObject::GetLineHeightInches() const { return PixelsToInchesVertical(GetLineHeightPixels()); }
float TMWPrintObject::GetLineHeightMM() const { return InchesToMM(GetLineHeightInches()); }

int TMWPrintObject::GetLinesPerPage() const {
  const int lh = GetLineHeightPixels();
  // A line height of 0 gives 0 lines rather than a division by zero.
  return lh > 0 ? (m_pageHeightPx - m_gutterTop - m_gutterBottom) / lh : 0;
}
int TMWPrintObject::GetLinesInDetailArea() const {
  const int lh = GetLineHeightPixels();
  return lh > 0 ? InchesToPixelsVertical(m_s.DetailBottom - m_s.DetailTop) / lh : 0;
}
int TMWPrintObject::GetLinesLeft() const {
  const float lh = GetLineHeightInches();
  // A position already below the detail area leaves no lines. The count truncates, so a part line
  // at the bottom does not count.
  if (m_s.CurrentY > m_s.DetailBottom || lh <= 0) return 0;
  return static_cast<int>((m_s.DetailBottom - m_s.CurrentY) / lh);
}
// The height from the top of the first of n lines to the top of the last: n of 0 or 1 gives 0, and
// n = 3 gives two line heights.
int TMWPrintObject::LinesToPixels(int n) const { return (std::max(n, 1) - 1) * GetLineHeightPixels(); }
int TMWPrintObject::GetColumnsPerLine() const {
  // The width of "B" stands for every character, so the count is exact only for a font whose
  // characters are all that wide.
  const int w = m_canvas.TextWidth(QStringLiteral("B"));
  return w > 0 ? (m_pageWidthPx - m_gutterLeft - m_gutterRight) / w : 0;
}
int TMWPrintObject::GetTextWidth(const QString& s) const {
  return static_cast<int>(static_cast<float>(m_canvas.TextWidth(s)) / m_scale);
}
float TMWPrintObject::GetTextWidthInches(const QString& s) const {
  return PixelsToInchesHorizontal(GetTextWidth(s));
}
float TMWPrintObject::GetTextWidthMM(const QString& s) const { return InchesToMM(GetTextWidthInches(s)); }

// The larger of the two resolutions sets one ratio for both axes; DeviceX, DeviceY and
// PrintGraphic multiply stored coordinates by it.
float TMWPrintObject::PixelRatio() const {
  return static_cast<float>(std::max(m_dpiX, m_dpiY)) / static_cast<float>(MeasureDpi);
}

// A caller's value in inches; pixels are those of a device of `dpi`.
float TMWPrintObject::ToInches(float v, int dpi) const {
  switch (Measurement) {
    case mtMM: return MMToInches(v);
    // Pixel values are cut to whole pixels first: 150.7 pixels at 300 dpi gives 150 / 300 = 0.5
    // inches.
    case mtPixels: return static_cast<float>(static_cast<int>(v)) / static_cast<float>(dpi);
    case mtInches: break;
  }
  return v;
}
float TMWPrintObject::ToInchesX(float v) const { return ToInches(v, m_dpiX); }
float TMWPrintObject::ToInchesY(float v) const { return ToInches(v, m_dpiY); }

// The way back from ToInchesX: positions computed in inches are handed to WriteLine in whatever
// unit the caller has set, since WriteLine converts them again while recording.
float TMWPrintObject::InchesToUnitX(float inches) const {
  switch (Measurement) {
    case mtMM: return InchesToMM(inches);
    case mtPixels: return inches * static_cast<float>(m_dpiX);
    case mtInches: break;
  }
  return inches;
}
float TMWPrintObject::PixelsToUnitX(int px) const {
  // Dividing by m_scale turns a width measured on the zoomed canvas back into inches at scale 1
  // before converting to the caller's unit.
  return InchesToUnitX(PixelsToInchesHorizontal(px) / m_scale);
}

// Shape coordinates are kept in pixels of the layout device, and drawn
// scaled to the device's resolution.
float TMWPrintObject::Stored(float v, int dpi) const {
  // Values given in pixels are kept as they are; inches and millimetres become whole pixels of the
  // layout device, truncated: 1.25 inches at 96 dpi gives 120.
  if (Measurement == mtPixels) return v;
  return static_cast<float>(static_cast<int>(static_cast<float>(dpi) * ToInches(v, dpi)));
}
float TMWPrintObject::StoredX(float v) const { return Stored(v, m_dpiX); }
float TMWPrintObject::StoredY(float v) const { return Stored(v, m_dpiY); }
int TMWPrintObject::DeviceX(float stored) const {
  // A stored coordinate is scaled to the device's resolution and zoom, then moved by the gutter,
  // since the canvas's origin is the corner of the printable area.
  return static_cast<int>(stored * PixelRatio() * m_scale) - m_gutterLeft;
}
int TMWPrintObject::DeviceY(float stored) const {
  return static_cast<int>(stored * PixelRatio() * m_scale) - m_gutterTop;
}

// Creates the printer if needed. A printable width of 0 falls back to the page width, at least 1,
// so ScaledLineWidth never divides by 0.
int TMWPrintObject::PrinterPrintableWidth() {
  const int w = static_cast<int>(Printer()->pageRect(QPrinter::DevicePixel).width());
  return w > 0 ? w : std::max(m_pageWidthPx, 1);
}

// Example at scale 1: with a page 2550 pixels wide and a printable width of 2400, width 3 gives 3
// * 2550 / 2400 = 3.19, truncated to 3.
int TMWPrintObject::ScaledLineWidth(quint16 width) {
  return static_cast<int>(static_cast<float>(width) * static_cast<float>(m_pageWidthPx) /
                          static_cast<float>(PrinterPrintableWidth()) * m_scale);
}

// --- Margins -----------------------------------------------------------------

void TMWPrintObject::SetMargins(float top, float bottom, float left, float right) {
  // Only while recording are the arguments in the caller's unit. On replay, commMargins already
  // holds inches, and converting again would apply the unit twice.
  if (m_recording) {
    top = ToInchesY(top);
    bottom = ToInchesY(bottom);
    left = ToInchesX(left);
    right = ToInchesX(right);
  }
  SetMarginsInches(top, bottom, left, right);
}

void TMWPrintObject::SetMarginsInches(float top, float bottom, float left, float right) {
  // The inches are stored before the corrections below, so the replay makes the same corrections
  // against the gutters of the device it draws on.
  if (m_recording) m_pages->StoreMargins(top, bottom, left, right);
  const float gutterLeft = PixelsToInchesHorizontal(m_gutterLeft);
  const float printRight = PixelsToInchesHorizontal(m_pageWidthPx - m_gutterRight);
  const float gutterTop = PixelsToInchesVertical(m_gutterTop);
  const float printBottom = PixelsToInchesVertical(m_pageHeightPx - m_gutterBottom);
  // Left and right are positions from the paper's left edge, as the defaults show: the right one
  // falls back to the right printable edge. A pair adding up to more than the page width sends
  // both to the printable edges; for top and bottom an exact match does too.
  if (left + right > m_pageWidthIn) {
    left = gutterLeft;
    right = printRight;
  }
  // A zero or negative margin on any side means the printable edge on that side.
  if (left <= 0) left = gutterLeft;
  if (right <= 0) right = printRight;
  if (top + bottom >= m_pageHeightIn) {
    top = gutterTop;
    bottom = printBottom;
  }
  if (top <= 0) top = gutterTop;
  if (bottom <= 0) bottom = printBottom;
  m_s.MarginTop = top;
  m_s.MarginBottom = bottom;
  m_s.MarginLeft = left;
  m_s.MarginRight = right;
}

TMWPrintObject::MarginsInches TMWPrintObject::GetMargins() const {
  // Kept in inches and clamped into the printable area of the device drawn
  // on, so a zoomed preview scales them exactly once.
  auto within = [](float v, float low, float high) { return std::max(low, std::min(v, high)); };
  const float left = PixelsToInchesHorizontal(m_gutterLeft);
  const float right = PixelsToInchesHorizontal(m_pageWidthPx - m_gutterRight);
  const float top = PixelsToInchesVertical(m_gutterTop);
  const float bottom = PixelsToInchesVertical(m_pageHeightPx - m_gutterBottom);
  // Each margin is held between the printable edges: with those at 0.25 and 8.25 inches, a left
  // margin of 0.1 reads as 0.25 and a right margin of 9 as 8.25.
  return {within(m_s.MarginTop, top, bottom), within(m_s.MarginBottom, top, bottom),
          within(m_s.MarginLeft, left, right), within(m_s.MarginRight, left, right)};
}

float TMWPrintObject::LeftMarginInches() const { return GetMargins().Left; }
int TMWPrintObject::LeftMarginPx() const { return InchesToPixelsHorizontal(GetMargins().Left); }
int TMWPrintObject::RightMarginPx() const { return InchesToPixelsHorizontal(GetMargins().Right); }

// --- Job ---------------------------------------------------------------------

void TMWPrintObject::Start() {
  if (m_running || m_pages) Abort();  // a job left open never leaks into this one
  m_running = true;
  m_printCancelled = false;
  m_formatErrorShown = false;
  // Saves the printer's current paper and orientation only, so EndJob can put them back when the
  // job ends.
  ReadPrinterSpecs(true);
  // A printer's own paper is its user's choice; any other job goes on
  // PaperSize, whatever the locale would pick.
  m_printerPaper = PrinterOwnPaper(*Printer());
  // With m_running now set, the write goes ahead: the printer gets PaperSize, or its own paper,
  // and Orientation before the document is laid out.
  WritePrinterSpecs(false);
  if (m_printerPaper) {
    const QSizeF inches = m_printerPaper->size(QPageSize::Inch);
    tPageWidth = static_cast<float>(inches.width());
    tPageHeight = static_cast<float>(inches.height());
  } else {
    const TMWPaper& paper = PaperTable[PaperSize];
    tPageWidth = paper.Width;
    tPageHeight = paper.Height;
  }

  if (ShowProgress) OpenProgress(PrintString(1013), ShowCancelBtn, ProgressBarMax);
  // The caller's paging and unit are kept, so LayOutOnPrinterPaper can record the document again
  // under them after Quit has changed both.
  m_jobPaging = AutomaticPaging;
  m_jobMeasure = Measurement;
  BeginRecording();
}

// A new document on the page tPageWidth x tPageHeight in Orientation: one
// empty page, the layout cleared, the margins at the printable area.
void TMWPrintObject::BeginRecording() {
  m_canvas.Detach();  // documents are laid out on the fixed layout device
  m_printingOnPaper = false;
  m_pages = std::make_unique<TMWPages>();
  m_pages->NewPage();
  m_pages->FirstPage = m_pages->LastPage = 1;
  m_recording = true;
  m_totalPages = 1;
  // -1 means no page break has been recorded yet; LastPageBlank then never calls the page blank.
  m_pageBeganWith = -1;
  m_scale = 1.0f;
  CalculateMeasurements();

  // The layout state is reset after CalculateMeasurements, so the margins set next start from this
  // page's printable area.
  m_s = TMWLayout{};
  m_fontStack.clear();
  m_fontDepth = 0;
  // The printable area is known in inches whatever unit the caller uses.
  SetMarginsInches(
      PixelsToInchesVertical(m_gutterTop), PixelsToInchesVertical(m_pageHeightPx - m_gutterBottom),
      PixelsToInchesHorizontal(m_gutterLeft), PixelsToInchesHorizontal(m_pageWidthPx - m_gutterRight));
  // Stores the paging flag as the first command of the document, so the replay starts with the
  // paging the recording had.
  SetAutoPaging(AutomaticPaging);
  // Taken after the margins and paging are set. PrintPage applies it before replaying page 1, and
  // LayOutOnPrinterPaper reads its font, pen and brush to record again from the same start.
  m_pages->Get(1)->StartState = CaptureState();
}

// The last page gets its furniture, or goes when nothing was written on it.
void TMWPrintObject::EndLastPage() {
  if (LastPageBlank()) {
    // A page break after the last line began a page that nothing was
    // written on: it is no page of the document and counts in no total.
    m_pages->DropLastPage();
    --m_totalPages;
    return;
  }
  // The furniture is written in the order NewPage uses, so the last page carries the same header,
  // footer and number as the others.
  WriteHeader();
  WriteFooter();
  WritePageNumber();
  // The page handler runs here as at every break, once for every page including the last.
  OnPageChange();
}

void TMWPrintObject::Quit() {
  // With no job running only the progress window needs closing; Cleanup and EndJob below still
  // run.
  if (!m_running) {
    CloseProgress();
  } else {
    Guarded("Blad zakonczenia strony.", [this] { EndLastPage(); });
    Guarded("Blad koncowego raportu.", [this] {
      // Recording stops before the page range is set, so the preview and the print replay the
      // pages rather than record more.
      m_recording = false;
      CloseProgress();
      if (m_pages) {
        m_pages->FirstPage = 1;
        m_pages->LastPage = m_pages->GetCount();
      }
    });
    // m_running is checked again, since a cancel from the last page's handler clears it.
    if (m_running && m_pages) {
      const bool autoPaging = AutomaticPaging;
      const MeasureType measure = Measurement;
      // The replay runs with paging off and in inches, the unit every command is stored in; the
      // caller's settings come back once the preview or print is done.
      AutomaticPaging = false;
      Measurement = mtInches;
      Guarded("Blad raportu.", [this] {
        if (Preview)
          ShowPreview();
        else
          PrintFromPreview();
      });
      AutomaticPaging = autoPaging;
      Measurement = measure;
    }
  }
  // These run whether or not a job was running, so a Quit after a cancel still frees the pages and
  // restores the printer.
  Cleanup();
  Guarded("Error cleaning up report pages.", [this] { EndJob(); });
}

// The last page began after the first and holds nothing the caller wrote or
// drew since (a handler's drawing at its start is page furniture).
bool TMWPrintObject::LastPageBlank() const {
  // Only a recording with at least two pages and a recorded break can end on a blank page; the
  // first page is never dropped.
  if (!m_recording || !m_pages || m_pages->GetCount() < 2 || m_pageBeganWith < 0) return false;
  const TMWPageList* page = m_pages->Get(m_pages->GetCount());
  // m_pageBeganWith is the command count when NewPage finished its furniture and handlers, so
  // index m_pageBeganWith + 1 is the first command the caller added on the page.
  for (int i = m_pageBeganWith + 1; i <= page->GetCount(); ++i)
    if (Draws(page->Get(i)->Code())) return false;
  return true;
}

// Frees the document and gives the printer back its settings from before.
void TMWPrintObject::EndJob() {
  // The job's own pages come back first, so the reset below frees them and not only a copy laid
  // out for other paper.
  RestoreJobDocument();
  // Cleared so that a later print cannot lay out again through the callback of a finished job.
  LayOut = nullptr;
  m_pages.reset();
  m_printerPaper.reset();
  m_running = false;
  m_recording = false;
  // With restore set the write goes ahead even though m_running is now false, provided Start saved
  // the printer's settings.
  WritePrinterSpecs(true);
}

void TMWPrintObject::Abort() {
  Cleanup();
  // While printing, detaching the canvas ends the printer's document; otherwise a preview open on
  // this object is told to abort.
  if (m_printingOnPaper)
    m_canvas.Detach();
  else if (PreviewForm && PreviewPrn == this)
    PreviewForm->Abort();
  m_totalPages = 0;
  CloseProgress();
  EndJob();
}

void TMWPrintObject::Cleanup() {
  // Only the furniture, columns, page number and tab are cleared; margins, detail area and
  // position stay in m_s.
  m_s.Header = {};
  m_s.Footer = {};
  m_s.Columns = {};
  m_s.PageNumber = {};
  m_s.Tab = 0;
}

void TMWPrintObject::ShowPreview() {
  if (!m_pages) return;
  // The form lives only for this call; the preview ends when it returns.
  TPreviewForm form;
  form.SetPreviewPrn(this);
  form.SetOrient(Orientation);
  form.SetStartPercent(StartPercent);
  // PreviewRunner, when set, shows the form in place of exec().
  if (PreviewRunner)
    PreviewRunner(form);
  else
    form.exec();
}

void TMWPrintObject::PrintFromPreview() {
  if (!m_pages || m_pages->GetCount() == 0) return;
  // Paging stays off for the print; LayOutOnPrinterPaper turns the job's own paging back on only
  // while it records again.
  AutomaticPaging = false;
  RenewPrinter();
  // The job's paper and orientation go onto the new printer before the dialog, so the dialog opens
  // on the paper the pages were laid out for.
  WritePrinterSpecs(false);
  QPrinter* printer = Printer();
  // On other paper the pages are those laid out for it; the job's own come
  // back when the print ends, however it ends.
  const auto restore = qScopeGuard([this] { RestoreJobDocument(); });
  if (!ChoosePages(*printer)) return;
  const int total = m_pages->GetCount();
  // The range is held inside the document: 3 to 99 on a 5-page document prints 3 to 5, and a last
  // page below the first becomes the first.
  const int first = std::clamp(m_pages->FirstPage, 1, total);
  const int last = std::clamp(m_pages->LastPage, first, total);
  // Each page printed moves the bar by an equal share: a range of 4 pages steps by 25.
  const float step = 100.0f / static_cast<float>(last - first + 1);
  float progress = 0;

  if (ShowProgress) {
    OpenProgress(PrintString(1012), true, 100);
    // The bar is placed a third of the way into the first visible main window, over the work it
    // belongs to.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
        PrintBarForm->move(w->x() + (w->width() - PrintBarForm->width()) / 3,
                           w->y() + (w->height() - PrintBarForm->height()) / 3);
        break;
      }
    }
  }
  // m_printingPhase makes OnCancelPrint stop only this print rather than the job.
  m_printingPhase = true;
  m_printCancelled = false;
  m_printingOnPaper = true;
  // The device and its font resolution are kept, so the preview's canvas comes back as it was once
  // the print is over.
  QPaintDevice* previousDevice = m_canvas.Device();
  const int previousFontDpi = m_canvas.FontDpi();
  emit BeforePrint(this);

  printer->setDocName(Title);
  // Printing to a file names the file and gives the reason when it fails.
  const QString outputFile =
      printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
  const auto fileMessage = [&outputFile](const QString& reason) {
    return FileErrorText(QStringLiteral("Nie można zapisać wydruku do pliku"), outputFile, reason);
  };
  // A print to a file is made aside and reaches the file only once whole.
  std::optional<PrintFileOutput> toFile;
  if (!outputFile.isEmpty()) toFile.emplace(outputFile);
  QString refused;
  const bool fileRefused = toFile && !toFile->Open(&refused);
  // The printer writes to the temporary file; the user's file name is set back on the printer at
  // the end.
  if (toFile && !fileRefused) printer->setOutputFileName(toFile->PrinterFileName());
  // A file that cannot be opened stops the print before anything is drawn. Otherwise Attach begins
  // the printer's document, and when it fails a message naming the file or the report is shown at
  // the end.
  if (fileRefused) {
    ShowMessage(fileMessage(refused));
  } else if (m_canvas.Attach(printer)) {
    // Text is forced to black unless the printer was set to print in colour.
    m_canvas.SetBlackText(!m_colorPrinter);
    FitPageOnPaper();
    emit OnFirstPage(this);
    // m_pages is checked each time round, since a handler, or an event processed while the bar
    // updates, can end the job.
    for (int p = first; p <= last && m_pages; ++p) {
      // A new sheet only for a page that is printed: a cancel leaves no blank one.
      if (p > first) {
        printer->newPage();
        SetTopOfPage();
      }
      PrintPage(m_pages->Get(p), p);
      progress += step;
      // Without the bar, events are still processed, so a cancel made elsewhere is seen between
      // pages.
      if (m_progressShown && PrintBarForm)
        PrintBarForm->UpdateBar(static_cast<int>(std::lround(progress)));
      else
        QCoreApplication::processEvents();
      if (m_printCancelled || !m_running) break;
    }
    // Cancelled, or the job ended under the print: the pages so far are no
    // printout the user asked for.
    const bool cut = m_printCancelled || !m_running || !m_pages;
    // OnLastPage is emitted even for a print cut short, as the match to OnFirstPage.
    emit OnLastPage(this);
    if (m_progressShown && PrintBarForm) PrintBarForm->UpdateBar(100);
    m_canvas.Detach();  // ends the printer's document
    m_canvas.SetBlackText(false);
    if (toFile && cut) {
      // The temporary file goes with toFile: an earlier file keeps its
      // bytes, and a new name gets no file.
      ShowMessage(FileErrorText(QStringLiteral("Wydruk nie został zapisany do pliku"), outputFile,
                                CancelledPrintReason()));
    } else if (toFile && !toFile->Commit(&refused)) {
      ShowMessage(fileMessage(refused));
    }
    emit AfterPrint(this);
  } else if (!outputFile.isEmpty()) {
    ShowMessage(fileMessage(SaveFailureReason(outputFile)));
  } else {
    ShowMessage(QStringLiteral("Blad raportu."));
  }
  if (toFile) printer->setOutputFileName(outputFile);
  // The fit and offset are reset before measuring again, or the preview would keep the shrink made
  // for the paper.
  m_paperFit = 1.0;
  m_paperOffset = {};
  // Reattaching the saved device with its font resolution and measuring again gives the preview
  // back its own page and gutters.
  m_canvas.Attach(previousDevice, previousFontDpi);
  m_printingOnPaper = false;
  CloseProgress();
  m_printingPhase = false;
  m_printCancelled = false;
  CalculateMeasurements();
}

namespace {

// The paper a printer prints on, turned as it prints, in inches.
QSizeF PaperInches(const QPrinter& printer) {
  // The full paper rectangle already follows the orientation: A4 turned landscape gives about 11.7
  // x 8.3.
  return printer.pageLayout().fullRect(QPageLayout::Inch).size();
}

bool SamePaper(const QSizeF& a, const QSizeF& b) {
  // Both sides must agree within SamePaperInches, so the same paper turned the other way is not
  // the same paper.
  return std::abs(a.width() - b.width()) < SamePaperInches &&
         std::abs(a.height() - b.height()) < SamePaperInches;
}

}  // namespace

// The print dialog, and the paper and the pages chosen in it. The dialog
// opens on the paper the pages it offers are counted on: the job's own, the
// preview's. The paper is chosen in the same dialog ("Właściwości"), so the
// pages of another paper can only be counted once the dialog has closed and
// the document has been laid out again for it; the range typed is read on
// that paper. Before anything prints, the user is told how many pages that
// paper gives and which of them are to print: Yes prints them, No opens the
// dialog again on that paper, now offering its own pages. A paper whose
// pages the dialog offered prints without asking. False when nothing is to
// be printed.
bool TMWPrintObject::ChoosePages(QPrinter& printer) {
  // The dialog first offers the job's page count, on the paper the printer holds now.
  int offered = m_totalPages;
  QSizeF offeredPaper = PaperInches(printer);
  for (;;) {
    if (ShowPrintDialog) {
      if (!m_pages->SetPrintOptions(printer, offered, PrintDialog, QApplication::activeModalWidget(),
                                    LayOut ? MostPages() : 0))
        return false;
      // The paper and the orientation stay as the dialog leaves them: the
      // user's choice, or the job's own when the user chose none. They are
      // the printer's only: the pages are laid out again for the paper
      // chosen, or fitted onto it (a next job is laid out as this one was).
      if (printer.outputFormat() == QPrinter::PdfFormat) printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // Lays the document out again when the paper chosen is not the job's own, then counts whatever
    // pages m_pages now holds.
    LayOutOnPrinterPaper();
    const int total = m_pages->GetCount();
    // A range starting past the end is refused rather than held inside the document, since it
    // names no page on this paper.
    if (m_pages->FirstPage > total) {
      ShowMessage(
          QStringLiteral("Na wybranym papierze wydruk ma stron: %1.\nStrony %2 nie ma, nic nie wydrukowano.")
              .arg(total)
              .arg(m_pages->FirstPage));
      return false;
    }
    const QSizeF paper = PaperInches(printer);
    // No dialog shown, no relaid copy, or the paper printed on is the one the dialog offered pages
    // for: there is nothing to confirm.
    if (!ShowPrintDialog || !m_jobDocument || SamePaper(paper, offeredPaper)) return true;
    const int first = std::clamp(m_pages->FirstPage, 1, total);
    const int last = std::clamp(m_pages->LastPage, first, total);
    QString question = QStringLiteral("Na wybranym papierze wydruk ma stron: %1").arg(total);
    if (Preview) question += QStringLiteral(" (w podglądzie: %1)").arg(m_jobDocument->TotalPages);
    question += QStringLiteral(".\nDrukować strony od %1 do %2?\n\n„Nie” wraca do okna drukowania.")
                    .arg(first)
                    .arg(last);
    // Without an Ask callback the print goes ahead as if the answer were Yes.
    if (!Prompts.Ask || Prompts.Ask(question)) return true;
    // On No, the job's own pages come back and the loop opens the dialog again offering this
    // paper's count, so the next pass lays out afresh for whatever paper is chosen then.
    RestoreJobDocument();
    offered = total;
    offeredPaper = paper;
  }
}

// The pages were laid out on the job's paper (the preview's page). On paper
// smaller in either direction (A5, or landscape for a portrait page) the
// whole page is shrunk to fit, keeping its proportions, and centred: no line,
// footer or page number falls off the paper, and each sheet is one page of
// the preview, so a page range means the same pages. Larger paper takes the
// page at its own size.
void TMWPrintObject::FitPageOnPaper() {
  // Measuring first at full size gives the resolution the laid-out page size is taken at.
  m_paperFit = 1.0;
  m_paperOffset = {};
  m_canvas.SetDeviceScale(1.0);
  CalculateMeasurements();
  const QSize laidOut = PageSizePixels(m_dpiX, m_dpiY, Orientation);
  const QRect paper = Printer()->paperRect(QPrinter::DevicePixel).toRect();
  if (laidOut.isEmpty() || paper.isEmpty()) return;
  // Example: a page of 2480 x 3508 pixels on paper of 1748 x 2480 gives a fit of min(1, 0.705,
  // 0.707) = 0.705. Paper as large or larger gives 1, and nothing changes.
  const double fit = std::min({1.0, static_cast<double>(paper.width()) / laidOut.width(),
                               static_cast<double>(paper.height()) / laidOut.height()});
  if (fit >= 1.0) return;
  m_paperFit = fit;
  // In that example the page is drawn 1748 pixels wide with no side offset, and 2473 high, leaving
  // (2480 - 2473) / 2, about 3 pixels, above and below.
  m_paperOffset = QPoint(static_cast<int>((paper.width() - fit * laidOut.width()) / 2),
                         static_cast<int>((paper.height() - fit * laidOut.height()) / 2));
  // The canvas draws at the fit; measuring again then gives the paper in the page's own pixels.
  m_canvas.SetDeviceScale(fit);
  CalculateMeasurements();
}

// The most pages the document can have on any paper it is laid out again
// for: a page holds at least one line (see LayOutOnPrinterPaper).
int TMWPrintObject::MostPages() const {
  if (!m_pages) return 0;
  // Each page's first line and each recorded line break count one line, and at one line per page
  // that is the most pages any paper can give.
  int lines = m_totalPages;
  for (int p = 1; p <= m_pages->GetCount(); ++p)
    for (const auto& command : m_pages->Get(p)->Commands())
      if (command->Code() == commNewLine) ++lines;
  return lines;
}

// Paper chosen for the print that is not the job's own gets the document
// laid out again for it: on a page as wide as the job's, or as the paper
// where that is wider, and as tall as the paper in the same proportion. So
// the pages are drawn at their own size wherever the job's width fits (more
// lines on a taller sheet, fewer on a landscape one), shrunk by width alone
// where it does not (rows go on to more pages rather than getting smaller),
// and never enlarged. A page is kept at least a third of the job's height,
// so that its header and footer leave room for lines. The job's own pages
// are kept aside for the preview (RestoreJobDocument); the range chosen
// carries over.
void TMWPrintObject::LayOutOnPrinterPaper() {
  // Runs only for a finished recording with a LayOut callback and no relaid copy in place; a
  // second call before RestoreJobDocument does nothing.
  if (!LayOut || !m_pages || !m_running || m_recording || m_jobDocument) return;
  const bool landscape = Orientation == poLandscape;
  // The job's page as it lies on its paper: a landscape job swaps the table's width and height.
  const QSizeF job(landscape ? tPageHeight : tPageWidth, landscape ? tPageWidth : tPageHeight);
  const QSizeF paper = PaperInches(*Printer());
  if (job.isEmpty() || paper.isEmpty()) return;
  if (SamePaper(paper, job)) return;
  // Example: a job of 8.27 x 11.69 inches on paper of 5.83 x 8.27 gives a fit of min(1, 0.705,
  // 2.12) = 0.705 and a new page of 8.27 x 11.73, drawn shrunk onto the paper. On paper of 11.69 x
  // 8.27 the fit is 1 and the new page is the paper itself.
  const double fit = std::min({1.0, paper.width() / job.width(), paper.height() * 3 / job.height()});

  // Everything the preview needs is moved aside, so m_pages is empty until BeginRecording starts
  // the new document.
  m_jobDocument.emplace();
  JobDocument& kept = *m_jobDocument;
  kept.Pages = std::move(m_pages);
  kept.TotalPages = m_totalPages;
  kept.PageBeganWith = m_pageBeganWith;
  kept.State = CaptureState();
  kept.FontStack = m_fontStack;
  kept.FontDepth = m_fontDepth;
  kept.PageWidth = tPageWidth;
  kept.PageHeight = tPageHeight;
  kept.Orientation = Orientation;
  kept.Scale = m_scale;
  kept.AutomaticPaging = AutomaticPaging;
  kept.Measurement = Measurement;

  // The recording begins as the job's did.
  tPageWidth = static_cast<float>(paper.width() / fit);
  tPageHeight = static_cast<float>(paper.height() / fit);
  // The new page already has the paper's proportions, so it is laid out upright whichever way the
  // paper is turned.
  Orientation = poPortrait;
  AutomaticPaging = m_jobPaging;
  Measurement = m_jobMeasure;
  // The canvas takes the first page's starting font, pen and brush, so the second recording starts
  // from the drawing state the first did.
  if (const TMWPageList* first = kept.Pages->Get(1); first && first->StartState) {
    m_canvas.SetFont(first->StartState->Font);
    m_canvas.Pen = first->StartState->Pen;
    m_canvas.Brush = first->StartState->Brush;
  }
  BeginRecording();
  // The caller's callback records the whole document again through the same calls, now on the new
  // page size.
  LayOut();
  // A cancel inside the callback clears m_running, and the last page is then left without its
  // furniture.
  if (m_running) EndLastPage();
  m_recording = false;
  // The range chosen in the dialog carries over by number, read on the new pages.
  m_pages->FirstPage = kept.Pages->FirstPage;
  m_pages->LastPage = kept.Pages->LastPage;
  AutomaticPaging = false;
  Measurement = mtInches;
}

// The job's own pages again, with the state they were shown in.
void TMWPrintObject::RestoreJobDocument() {
  if (!m_jobDocument) return;
  JobDocument& kept = *m_jobDocument;
  // Moving the pages back frees the relaid document m_pages held.
  m_pages = std::move(kept.Pages);
  m_totalPages = kept.TotalPages;
  m_pageBeganWith = kept.PageBeganWith;
  m_fontStack = kept.FontStack;
  m_fontDepth = kept.FontDepth;
  tPageWidth = kept.PageWidth;
  tPageHeight = kept.PageHeight;
  Orientation = kept.Orientation;
  m_scale = kept.Scale;
  AutomaticPaging = kept.AutomaticPaging;
  Measurement = kept.Measurement;
  m_recording = false;
  // Measuring comes before ApplyState, since it scales the pen width by the page width just
  // measured.
  CalculateMeasurements();
  ApplyState(kept.State);
  m_jobDocument.reset();
}

void TMWPrintObject::PrintPage(TMWPageList* page, int pageNumber) {
  // Replay runs only after recording has ended; while recording, the same calls would store
  // commands instead of drawing.
  if (!page || !m_running || m_recording) return;
  const MeasureType measure = Measurement;
  m_replayPage = pageNumber;
  // Each page starts from the state captured when it began, so a page prints the same alone as in
  // a run of pages.
  if (page->StartState) ApplyState(*page->StartState);
  SetTopOfPage();
  const auto& commands = page->Commands();
  // An index loop, since ReplayPageNumber uses up the commands after commWritePage by moving i on.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const TMWPrintCommand& command = *commands[i];
    if (command.Code() == commWritePage)
      Guarded(ReplayFailureText(commWritePage), [&] { ReplayPageNumber(commands, i, pageNumber); });
    else
      Guarded(ReplayFailureText(command.Code()), [&] { ReplayCommand(command); });
  }
  // The unit comes back, since the commMeasure commands of a page number change Measurement.
  Measurement = measure;
}

void TMWPrintObject::ReplayCommand(const TMWPrintCommand& c) {
  switch (c.Code()) {
    case commLine: {
      const auto& l = static_cast<const TMWLine&>(c);
      DrawLine(l.X1, l.Y1, l.X2, l.Y2, l.Width);
      break;
    }
    case commNewLine: NextLine(); break;
    case commGraphic: {
      const auto& g = static_cast<const TMWGraphic&>(c);
      // A graphic whose picture was not kept at recording is skipped.
      if (g.Copied) PrintGraphic(g.X, g.Y, g.Width, g.Height, g.Picture);
      break;
    }
    case commDetailArea: {
      const auto& d = static_cast<const TMWDetail&>(c);
      SetDetailTopBottom(d.Top, d.Bottom);
      break;
    }
    case commFont: SetFontInfo(static_cast<const TMWFont&>(c).Font); break;
    case commFooterDim:
    case commHeaderDim: {
      const auto& b = static_cast<const TMWBoxDim&>(c);
      SetFurnitureBox(c.Code() == commHeaderDim, b.Left, b.Top, b.Right, b.Bottom, b.Box, b.LineWidth,
                      b.Shade);
      break;
    }
    case commFooterInf:
    case commHeaderInf: {
      const auto& f = static_cast<const TMWFurnitureInf&>(c);
      SetFurnitureLine(c.Code() == commHeaderInf, f.Line, f.Y, f.Text, f.Alignment, f.Font);
      break;
    }
    case commLineWidth: SetLineWidth(static_cast<const TMWLineWidth&>(c).Value); break;
    case commMargins: {
      const auto& m = static_cast<const TMWMargins&>(c);
      SetMargins(m.Top, m.Bottom, m.Left, m.Right);
      break;
    }
    // Only the field changes; the printer's orientation stays as it is during the print.
    case commOrient:
      Orientation = static_cast<TPrinterOrientation>(static_cast<const TMWOrient&>(c).Value);
      break;
    case commPageNumber: {
      const auto& p = static_cast<const TMWPageNumber&>(c);
      SetPageNumberInfo(p.Y, p.Format, p.Alignment, p.ShowTotal, p.Font);
      break;
    }
    case commTab: SetTab(static_cast<const TMWTab&>(c).Value); break;
    case commTopOfPage: SetTopOfPage(); break;
    case commSetY: SetYPosition(static_cast<const TMWSetY&>(c).Value); break;
    case commText: {
      const auto& t = static_cast<const TMWText&>(c);
      // Each text carries its own background colour: the brush takes it for this write and is set
      // back after.
      const QColor brush = m_canvas.Brush.Color;
      m_canvas.Brush.Color = t.Background;
      WriteLine(t.X, t.Y, t.Text);
      m_canvas.Brush.Color = brush;
      break;
    }
    case commColumn: {
      const auto& col = static_cast<const TMWColumn&>(c);
      CreateColumn(col.Column, col.Left, col.Width);
      break;
    }
    case commAutoPageTrue: SetAutoPaging(true); break;
    case commAutoPageFalse: SetAutoPaging(false); break;
    case commSaveY: SaveCurrentY(); break;
    case commRestoreY: RestoreCurrentY(); break;
    case commFColor: SetFontColor(static_cast<const TMWFColor&>(c).Value); break;
    case commBColor: SetBrushColor(static_cast<const TMWBColor&>(c).Value); break;
    case commPColor: SetPenColor(static_cast<const TMWPColor&>(c).Value); break;
    case commMoveTo:
    case commLineTo: {
      const auto& p = static_cast<const TMWGraphicPoint&>(c);
      // m_recording is false during replay, so these calls turn the stored coordinates straight
      // into device pixels without storing them again.
      if (c.Code() == commMoveTo)
        MoveTo(p.GetX1(), p.GetY1());
      else
        LineTo(p.GetX1(), p.GetY1());
      break;
    }
    case commEllipse:
    case commFillRect:
    case commFrameRect: {
      const auto& r = static_cast<const TMWRectCommand&>(c);
      if (c.Code() == commEllipse) Ellipse(r.GetX1(), r.GetY1(), r.GetX2(), r.GetY2());
      if (c.Code() == commFillRect) FillRect(r.GetX1(), r.GetY1(), r.GetX2(), r.GetY2());
      if (c.Code() == commFrameRect) FrameRect(r.GetX1(), r.GetY1(), r.GetX2(), r.GetY2());
      break;
    }
    case commBrushStyle:
      SetBrushStyle(static_cast<TBrushStyle>(static_cast<const TMWBrushStyle&>(c).Value));
      break;
    case commFloodFill: {
      const auto& f = static_cast<const TMWFloodFill&>(c);
      FloodFill(f.X, f.Y, f.Color, static_cast<TFillStyle>(f.Style));
      break;
    }
    case commArc:
    case commPie: {
      const auto& a = static_cast<const TMWPieArc&>(c);
      const auto& v = a.Values;
      if (c.Code() == commArc)
        Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      else
        Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      break;
    }
    case commPolyLine: PolyLine(static_cast<const TMWPolygon&>(c).Values); break;
    case commPolygon: Polygon(static_cast<const TMWPolygon&>(c).Values); break;
    case commPStyle: SetPenStyle(static_cast<TPenStyle>(static_cast<const TMWPStyle&>(c).Value)); break;
    case commPMode: SetPenMode(static_cast<TPenMode>(static_cast<const TMWPMode&>(c).Value)); break;
    default: break;  // commMeasure and the codes never stored
  }
}

// The commands after commWritePage are the page number written when the page
// was recorded; it is written again with this page's number and the final
// total, kept at the same alignment.
void TMWPrintObject::ReplayPageNumber(const std::vector<std::unique_ptr<TMWPrintCommand>>& commands,
                                      std::size_t& i, int pageNumber) {
  std::size_t j = i + 1;
  // A command is taken only when it has the expected code, so a page number recorded without a tab
  // or a change of unit still matches.
  auto next = [&](CommandSet code) -> const TMWPrintCommand* {
    if (j < commands.size() && commands[j]->Code() == code) return commands[j++].get();
    return nullptr;
  };
  if (auto* tab = next(commTab)) SetTab(static_cast<const TMWTab*>(tab)->Value);
  if (auto* m = next(commMeasure))
    SetMeasure(static_cast<MeasureType>(static_cast<const TMWMeasure*>(m)->Value));
  if (auto* y = next(commSetY)) SetYPosition(static_cast<const TMWSetY*>(y)->Value);
  if (auto* m = next(commMeasure))
    SetMeasure(static_cast<MeasureType>(static_cast<const TMWMeasure*>(m)->Value));
  if (auto* c = next(commText)) {
    const auto* t = static_cast<const TMWText*>(c);
    // The text is made again with this page's number and the final m_totalPages, which was not
    // known when the page was recorded.
    const QString text = PageNumberText(pageNumber);
    float x = t->X;
    const quint16 alignment = m_s.PageNumber.Alignment;
    // Example: centred text (alignment 1) that grows 0.2 inches from its recorded form moves 0.1
    // inches left; right-aligned text moves the whole 0.2, so its right edge stays where it was.
    if (x >= 0 && (alignment == 1 || alignment == 2)) {
      const float grow = GetTextWidthInches(text) - GetTextWidthInches(t->Text);
      x -= alignment == 1 ? grow / 2 : grow;
    }
    const QColor brush = m_canvas.Brush.Color;
    m_canvas.Brush.Color = t->Background;
    WriteLine(x, t->Y, text);
    m_canvas.Brush.Color = brush;
  }
  // i is left on the last command used, and the caller's ++i then moves past it.
  i = j - 1;
}

void TMWPrintObject::OnCancelPrint() {
  // One cancel per job (or per print): a second click finds nothing to stop.
  if (m_printingPhase ? m_printCancelled : !m_running) return;
  // The window is hidden while the question is asked and shown again afterwards, whatever the
  // answer.
  if (PrintBarForm) PrintBarForm->hide();
  // Without a Confirm callback a click cancels at once.
  const bool yes = Prompts.Confirm ? Prompts.Confirm(QStringLiteral("Abort printing?")) : true;
  if (yes) {
    if (m_printingPhase) {
      // Only the print stops; the document stays for the preview.
      m_printCancelled = true;
    } else {
      // With m_running cleared, the writers, NewPage and the print loop all return early, and the
      // recording ends.
      m_running = false;
      emit OnCancel(this);
    }
  }
  if (PrintBarForm) PrintBarForm->show();
}

void TMWPrintObject::OnPageChange() { emit OnNewPage(this); }
void TMWPrintObject::AfterPageChange() { emit AfterNewPage(this); }

void TMWPrintObject::NewPage() {
  if (!m_running) return;
  // The caller's font is saved because the furniture writers change it; RestoreCurrentFont at the
  // end brings it back.
  SaveCurrentFont();
  WriteHeader();
  WriteFooter();
  WritePageNumber();
  const bool autoPaging = AutomaticPaging;
  // Paging is off inside the handler, so nothing it writes can start yet another page.
  SetAutoPaging(false);
  OnPageChange();
  SetAutoPaging(autoPaging);
  if (!m_running) return;  // cancelled from the handler

  // While replaying on paper a break starts a new sheet; while replaying to the preview no new
  // page is made here.
  if (m_recording) {
    m_pages->NewPage();
    ++m_totalPages;
  } else if (m_printingOnPaper) {
    Printer()->newPage();
  }
  // One line above the detail top, so the next NextLine lands on the first row.
  m_s.CurrentY = m_s.DetailTop - GetLineHeightInches();
  m_s.CurrentX = LeftMarginInches();
  // The start state is taken after the position is reset, so the replay of this page begins at its
  // top.
  if (m_recording) m_pages->Get(m_pages->GetCount())->StartState = CaptureState();

  SetAutoPaging(false);
  AfterPageChange();
  SetAutoPaging(autoPaging);
  SetTopOfPage();
  RestoreCurrentFont();
  // Marks where this page's furniture and handler output end; LastPageBlank looks only at what
  // comes after.
  if (m_recording) m_pageBeganWith = m_pages->Get(m_pages->GetCount())->GetCount();
}

void TMWPrintObject::NextLine() {
  if (!m_running) return;
  const float lineHeight = GetLineHeightInches();
  m_s.CurrentY += lineHeight;
  if (m_recording && AutomaticPaging && m_s.DetailBottom / m_scale < m_s.CurrentY + lineHeight) {
    NewPage();
  } else if (m_recording) {
    m_pages->StoreGeneral(commNewLine);
  }
  // Each new line starts at the left margin, whether or not a page was begun.
  m_s.CurrentX = LeftMarginInches();
}

void TMWPrintObject::NewLines(quint16 n) {
  for (quint16 k = 0; k < n; ++k) {
    NextLine();
    // Stops early when a page break has put the position back at the detail top, so the lines
    // asked for do not carry onto the new page.
    if (std::abs(m_s.CurrentY - m_s.DetailTop) < 0.001f) break;
  }
}

void TMWPrintObject::SetTopOfPage() {
  if (!m_running) return;
  // Stored as a command, so the replay resets its position at the same point.
  if (m_recording) m_pages->StoreGeneral(commTopOfPage);
  m_s.CurrentY = m_s.DetailTop;
  m_s.CurrentX = LeftMarginInches();
}

TMWPageState TMWPrintObject::CaptureState() const {
  return {m_s, m_canvas.Font(), m_canvas.Pen, m_canvas.Brush, m_lineWidth, m_showTotalPages};
}

void TMWPrintObject::ApplyState(const TMWPageState& state) {
  m_s = state.Layout;
  m_canvas.SetFont(state.Font);
  m_canvas.Pen = state.Pen;
  m_canvas.Brush = state.Brush;
  m_lineWidth = state.LineWidth;
  // The pen width is the stored width scaled to this device, not the raw value the state holds.
  m_canvas.Pen.Width = ScaledLineWidth(state.LineWidth);
  m_showTotalPages = state.ShowTotalPages;
}

// --- Progress ----------------------------------------------------------------

void TMWPrintObject::OpenProgress(const QString& caption, bool cancelVisible, int max) {
  // Any earlier window this object may close is closed first.
  CloseProgress();
  // Over a modal window (the preview) it must be that window's child, or its
  // cancel button could not be pressed.
  PrintBarForm = new TPrintBarForm(QApplication::activeModalWidget());
  PrintBarForm->SetColors(ProgressFormColor, ProgressTextColor);
  PrintBarForm->SetCancel(PrintString(1002), cancelVisible);
  PrintBarForm->SetMax(max);
  PrintBarForm->SetDisplayText(caption);
  // Makes this object the one the window's cancel button calls.
  BarPrn = this;
  m_progressShown = true;
  PrintBarForm->show();
  // UpdateBar processes events, so the window is painted before the job goes on.
  PrintBarForm->UpdateBar(0);
}

void TMWPrintObject::CloseProgress() {
  // The progress window of another object's job is not this one's to close.
  TPrintBarForm* form = BarPrn == this || BarPrn == nullptr ? PrintBarForm : nullptr;
  if (form) {
    PrintBarForm = nullptr;
    if (form->Busy()) {  // closed from inside its own cancel button
      form->hide();
      form->deleteLater();
    } else {
      delete form;
    }
  }
  // BarPrn is cleared only when it points here, even when the window was another object's and
  // stays open.
  if (BarPrn == this) BarPrn = nullptr;
  m_progressShown = false;
}

void TMWPrintObject::IncBar(int n) {
  // Bar calls do nothing while no window is open for this object.
  if (m_progressShown && PrintBarForm) PrintBarForm->IncBar(n);
}
void TMWPrintObject::Increment() { IncBar(ProgressBarInc); }
void TMWPrintObject::UpdateBar(int n) {
  if (m_progressShown && PrintBarForm) PrintBarForm->UpdateBar(n);
}
void TMWPrintObject::SetProgressMax(int max) {
  if (m_progressShown && PrintBarForm) PrintBarForm->SetMax(max);
}

// --- Printer settings --------------------------------------------------------

void TMWPrintObject::ReadPrinterSpecs(bool saveOnly) {
  QPrinter* printer = Printer();
  const QPageLayout layout = printer->pageLayout();
  // windowsId gives the code the PaperTable rows carry.
  const int code = layout.pageSize().windowsId();
  const TPrinterOrientation orientation =
      layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  // Font colours go to paper only on a printer that prints in colour.
  m_colorPrinter = printer->colorMode() == QPrinter::Color;
  // In save-only mode the printer's settings are kept for restoring, and PaperSize and Orientation
  // are left as they are.
  if (saveOnly) {
    m_savedPaperCode = code;
    m_savedOrientation = orientation;
    m_savedSpecsValid = true;
    return;
  }
  // A paper no row carries leaves PaperSize as it is.
  for (std::size_t i = 0; i < PaperTable.size(); ++i) {
    if (PaperTable[i].Code == code) {
      PaperSize = static_cast<PaperSizes>(i);
      break;
    }
  }
  Orientation = orientation;
}

void TMWPrintObject::WritePrinterSpecs(bool restore) {
  // Outside a job nothing is written unless restoring; GetPrinterSpecs and SetPrinterSpecs set
  // m_running for the length of the call to get past this.
  if (!m_running && !restore) return;
  if (restore && !m_savedSpecsValid) return;
  QPrinter* printer = Printer();
  const int code = restore ? m_savedPaperCode : PaperTable[PaperSize].Code;
  const TPrinterOrientation orientation = restore ? m_savedOrientation : Orientation;
  if (!restore && m_printerPaper) {
    printer->setPageSize(*m_printerPaper);
  } else {
    const QPageSize::PageSizeId id = QPageSize::id(code);
    // A code with no standard Qt size leaves the printer's paper as it is; the orientation is
    // still set.
    if (id != QPageSize::Custom) printer->setPageSize(QPageSize(id));
  }
  printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A PDF has no unprintable edge: positions stay measured from the paper's corner.
  if (printer->outputFormat() == QPrinter::PdfFormat) printer->setPageMargins(QMarginsF(0, 0, 0, 0));
}

void TMWPrintObject::GetPrinterSpecs() {
  const bool running = m_running;
  m_running = true;
  ReadPrinterSpecs(false);
  m_running = running;
}

void TMWPrintObject::SetPrinterSpecs() {
  const bool running = m_running;
  m_running = true;
  WritePrinterSpecs(false);
  m_running = running;
}

// --- Layout setters ----------------------------------------------------------

void TMWPrintObject::SetMeasure(MeasureType m) {
  // The unit is stored, so the replay, above all of page numbers, switches at the same points.
  if (m_recording) m_pages->StoreMeasure(m);
  Measurement = m;
}

void TMWPrintObject::SetDetailTopBottom(float top, float bottom) {
  if (!m_running) return;
  if (m_recording) {
    top = ToInchesY(top);
    bottom = ToInchesY(bottom);
    m_pages->StoreDetailArea(top, bottom);
  }
  m_s.DetailTop = top;
  m_s.DetailBottom = bottom;
  m_s.CurrentY = top - GetLineHeightInches();  // the first NextLine lands on the top
}

void TMWPrintObject::SetYPosition(float y) {
  if (!m_running) return;
  if (m_recording) {
    y = ToInchesY(y);
    m_pages->StoreSetY(y);
  }
  m_s.CurrentY = y;
}

float TMWPrintObject::GetYPosition() const {
  switch (Measurement) {
    case mtMM: return InchesToMM(m_s.CurrentY);
    // Pixels are given at the current zoom.
    case mtPixels: return static_cast<float>(InchesToPixelsVertical(m_s.CurrentY));
    case mtInches: break;
  }
  return m_s.CurrentY;
}

void TMWPrintObject::SaveCurrentY() {
  if (!m_running) return;
  // Only MaxStackDepth positions are kept; deeper saves are counted, so saves and restores still
  // pair up.
  if (m_s.YDepth < MaxStackDepth) m_s.YStack.append(m_s.CurrentY);
  ++m_s.YDepth;
  if (m_recording) m_pages->StoreGeneral(commSaveY);
}

void TMWPrintObject::RestoreCurrentY() {
  if (!m_running) return;
  if (m_s.YDepth > 0) {
    // Saves beyond the stack's room were only counted.
    if (m_s.YDepth <= MaxStackDepth) m_s.CurrentY = m_s.YStack.takeLast();
    --m_s.YDepth;
  }
  if (m_recording) m_pages->StoreGeneral(commRestoreY);
}

void TMWPrintObject::SetTab(float inches) {
  if (!m_running) return;
  if (m_recording) m_pages->StoreTab(inches);
  m_s.Tab = inches;
}

bool TMWPrintObject::ColumnValid(quint16 column) const { return column >= 1 && column <= MaxColumns; }

void TMWPrintObject::CreateColumn(quint16 column, float left, float width) {
  if (!m_running) return;
  if (!ColumnValid(column)) {
    ShowMessage(QStringLiteral("Wartosc Kolumny musi byc z zakresu 1 i %1.").arg(MaxColumns));
    return;
  }
  if (m_recording) {
    left = ToInchesX(left);
    width = ToInchesX(width);
    m_pages->StoreColumn(column, left, width);
  }
  // Columns are numbered from 1: column 1 is m_s.Columns[0].
  m_s.Columns[column - 1u] = {left, width};
}

float TMWPrintObject::GetColumnLeft(quint16 column) const {
  return ColumnValid(column) ? m_s.Columns[column - 1u].Left : 0;
}

float TMWPrintObject::GetColumnRight(quint16 column) const {
  return ColumnValid(column) ? m_s.Columns[column - 1u].Left + m_s.Columns[column - 1u].Width : 0;
}

void TMWPrintObject::SetAutoPaging(bool on) {
  // Stored even while paging is switched off and on around handlers, so the replay follows the
  // same switches.
  if (m_recording) m_pages->StoreGeneral(on ? commAutoPageTrue : commAutoPageFalse);
  AutomaticPaging = on;
}

void TMWPrintObject::SetPreviewMode(bool preview) {
  // Only turning preview on during a job does anything: the canvas goes back to the layout device,
  // and the page is measured again.
  if (!m_running || !preview) return;
  m_canvas.Detach();
  CalculateMeasurements();
}

void TMWPrintObject::SetPrnPrinter(QImage* image, int fontDpi) {
  // Draws onto an image at the given font resolution; measuring again gives that image's page with
  // no gutters.
  m_canvas.Attach(image, fontDpi);
  CalculateMeasurements();
}

void TMWPrintObject::SetScale(float scale) {
  // A zero or negative zoom is ignored, keeping every division by m_scale defined.
  if (scale <= 0) return;
  m_scale = scale;
  CalculateMeasurements();
}

// --- Text --------------------------------------------------------------------

void TMWPrintObject::WriteLine(float x, float y, const QString& text) {
  if (!m_running) return;
  if (m_recording) {
    // Negative values are flags (-1, -2), not lengths, so only values from -0.01 upward are
    // converted from the caller's unit.
    if (x > -0.01f) x = ToInchesX(x);
    if (y > -0.01f) y = ToInchesY(y);
  }
  int h;
  // x of -1 continues after the previous text; any other negative x starts at the left margin.
  if (x >= 0)
    h = InchesToPixelsHorizontal(x);
  else if (x == -1.0f)
    h = InchesToPixelsHorizontal(m_s.CurrentX);  // right after the previous text
  else
    h = LeftMarginPx();
  // Text never starts left of the printable area.
  h = std::max(h, m_gutterLeft);
  if (m_s.Tab > 0) h += InchesToPixelsHorizontal(m_s.Tab);

  const float lineHeight = GetLineHeightInches();
  int row;
  // y of -1 writes on the next line, -2 on the current one, and any other negative value at row 0.
  if (y > -0.01f) {
    // The max keeps the clamp's range in order when the gutters leave no height.
    row = std::clamp(InchesToPixelsVertical(y), m_gutterTop,
                     std::max(m_gutterTop, m_pageHeightPx - m_gutterBottom));
    m_s.CurrentY = y;
  } else if (y == -1.0f) {
    // A header, footer or page-number line never starts a page: it is written
    // while a page ends, and a new page would end again in it.
    if (m_recording && AutomaticPaging && !m_inFurniture &&
        m_s.DetailBottom / m_scale < m_s.CurrentY + lineHeight)
      NewPage();
    row = InchesToPixelsVertical(m_s.CurrentY + lineHeight);
    m_s.CurrentY += lineHeight;
  } else if (y == -2.0f) {
    // For -2 only the current line is checked: a row already past the detail bottom starts a new
    // page.
    if (m_recording && AutomaticPaging && !m_inFurniture && m_s.DetailBottom / m_scale < m_s.CurrentY)
      NewPage();
    row = InchesToPixelsVertical(m_s.CurrentY);
  } else {
    row = 0;
  }
  if (!m_running) return;  // cancelled at the page break

  const TBrushStyle brushStyle = m_canvas.Brush.Style;
  m_canvas.Brush.Style = Transparent ? bsClear : bsSolid;
  const MeasureType measure = Measurement;
  // The position is stored in inches whatever unit the caller uses, and the caller's unit is then
  // stored back.
  SetMeasure(mtInches);
  SetYPosition(m_s.CurrentY);
  SetMeasure(measure);
  // CurrentX is where the next write with x of -1 starts: the end of this text, both widths taken
  // back to scale 1.
  m_s.CurrentX =
      PixelsToInchesHorizontal(static_cast<int>(static_cast<float>(m_canvas.TextWidth(text)) / m_scale) +
                               static_cast<int>(static_cast<float>(h) / m_scale));
  // A negative x is stored as the flag it is, so the replay applies the same rule on its own
  // device. When drawing, the gutters are taken off because the canvas's origin is the printable
  // corner.
  if (m_recording)
    m_pages->StoreText(x, m_s.CurrentY, text, m_canvas.Brush.Color);
  else
    m_canvas.TextOut(h - m_gutterLeft, row - m_gutterTop, text);
  m_canvas.Brush.Style = brushStyle;
}

// Writes at a computed X with no tab in force.
void TMWPrintObject::WriteAligned(float x, float y, const QString& text) {
  const float tab = m_s.Tab;
  // The computed X already holds the position; a tab in force would shift it again. The tab
  // changes are stored, so the replay does the same.
  SetTab(0);
  WriteLine(x, y, text);
  SetTab(tab);
}

void TMWPrintObject::WriteLineCenter(float y, const QString& text) {
  if (!m_running) return;
  const int left = LeftMarginPx();
  // Centres between the margins: margins at 300 and 2250 pixels and text 450 wide give 300 + (1950
  // - 450) / 2 = 1050.
  WriteAligned(PixelsToUnitX(left + (RightMarginPx() - left - m_canvas.TextWidth(text)) / 2), y, text);
}

void TMWPrintObject::WriteLineRight(float y, const QString& text) {
  if (!m_running) return;
  WriteAligned(PixelsToUnitX(RightMarginPx() - m_canvas.TextWidth(text)), y, text);
}

void TMWPrintObject::WriteLineColumn(quint16 column, float y, const QString& text) {
  if (!m_running || !ColumnValid(column)) return;
  // Text starts 0.02 inches inside the column's left edge.
  WriteLine(InchesToUnitX(GetColumnLeft(column) + 0.02f), y, text);
}

void TMWPrintObject::WriteLineColumnCenter(quint16 column, float y, const QString& text) {
  if (!m_running || !ColumnValid(column)) return;
  const int left = InchesToPixelsHorizontal(GetColumnLeft(column));
  const int width = InchesToPixelsHorizontal(m_s.Columns[column - 1u].Width);
  WriteAligned(PixelsToUnitX(left + width / 2 - m_canvas.TextWidth(text) / 2), y, text);
}

void TMWPrintObject::WriteLineColumnRight(quint16 column, float y, const QString& text) {
  if (!m_running || !ColumnValid(column)) return;
  const int right = InchesToPixelsHorizontal(GetColumnRight(column)) - m_canvas.TextWidth(text);
  // Right-aligned text ends 0.02 inches inside the column's right edge.
  WriteAligned(InchesToUnitX(PixelsToInchesHorizontal(right) / m_scale - 0.02f), y, text);
}

QStringList TMWPrintObject::WrapText(const QString& text, float left, float right) const {
  // Measured in inches, so the unit of left and right does not matter.
  const float available = ToInchesX(right) - ToInchesX(left);
  QStringList lines;
  qsizetype lineStart = 0;
  qsizetype lastBlank = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char(' ')) lastBlank = i;
    // The line is measured from its own start, so no line outgrows the width.
    if (GetTextWidthInches(text.mid(lineStart, i - lineStart + 1)) <= available) continue;
    // Breaks at the last blank on this line and drops that blank; the next line starts after it.
    if (lastBlank >= lineStart && lastBlank < i) {
      lines.append(text.mid(lineStart, lastBlank - lineStart));
      lineStart = lastBlank + 1;
    } else if (i > lineStart) {
      // A word wider than the line is broken where it overflows.
      lines.append(text.mid(lineStart, i - lineStart));
      lineStart = i;
    }
  }
  // The rest is the last line, possibly empty: an empty text gives one empty line.
  lines.append(text.mid(lineStart));
  return lines;
}

void TMWPrintObject::WriteLineWrap(float left, float right, float y, const QString& text, bool saveY,
                                   bool keepTogether) {
  if (!m_running) return;
  QStringList lines = WrapText(text, left, right);
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (saveY) SaveCurrentY();
  if (y == -1.0f)
    NextLine();
  else if (y != -2.0f)
    SetYPosition(y);
  // keepTogether moves the whole block to a new page when it has more lines than the page has
  // left.
  if (keepTogether && lines.size() > GetLinesLeft()) {
    if (saveY) RestoreCurrentY();  // only a Y saved here is taken back
    NewPage();
    if (saveY) SaveCurrentY();
  }
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) NextLine();
    // Each line is written on the current row (-2), with NextLine moving the rows on between them.
    WriteLine(left, -2, lines[i]);
  }
  if (saveY) RestoreCurrentY();
}

void TMWPrintObject::WriteLineColumnWrap(quint16 column, float y, const QString& text, bool saveY,
                                         bool keepTogether) {
  if (!m_running || !ColumnValid(column)) return;
  WriteLineWrap(InchesToUnitX(GetColumnLeft(column)), InchesToUnitX(GetColumnRight(column)), y, text, saveY,
                keepTogether);
}

void TMWPrintObject::WriteInColumn(quint16 column, quint16 alignment, const QString& text) {
  // Alignment 0 is left, 1 centre and 2 right; any other value writes nothing.
  switch (alignment) {
    case 0: WriteLineColumn(column, -2, text); break;
    case 1: WriteLineColumnCenter(column, -2, text); break;
    case 2: WriteLineColumnRight(column, -2, text); break;
    default: break;
  }
}

void TMWPrintObject::WriteLineColumnArray(float y, const QList<int>& columns, const QList<int>& alignments,
                                          const QStringList& texts, bool saveY, bool keepTogether) {
  if (!m_running) return;
  if (columns.size() != alignments.size() || columns.size() != texts.size()) {
    ShowMessage(QStringLiteral("TMWPrintObject Error: array sizes different."));
    return;
  }
  QList<QStringList> cells;
  qsizetype rows = 0;
  for (qsizetype k = 0; k < columns.size(); ++k) {
    const int c = columns[k];
    QStringList lines;
    if (c >= 1 && c <= MaxColumns) {
      const auto column = static_cast<quint16>(c);
      // A column out of range gets no lines but keeps its slot, so cells stay matched to columns.
      lines = WrapText(texts[k], InchesToUnitX(GetColumnLeft(column)), InchesToUnitX(GetColumnRight(column)));
    }
    // The row count is that of the longest wrapped cell.
    rows = std::max(rows, lines.size());
    cells.append(lines);
  }
  if (y == -1.0f)
    NextLine();
  else if (y != -2.0f)
    SetYPosition(y);
  if (keepTogether && GetLinesLeft() < rows) NewPage();
  const int pagesBefore = m_totalPages;
  if (saveY) SaveCurrentY();
  for (qsizetype r = 0; r < rows; ++r) {
    for (qsizetype k = 0; k < columns.size(); ++k) {
      // A negative alignment skips that column.
      if (cells[k].size() > r && columns[k] >= 1 && columns[k] <= MaxColumns && alignments[k] >= 0)
        WriteInColumn(static_cast<quint16>(columns[k]), static_cast<quint16>(alignments[k]), cells[k][r]);
    }
    NextLine();
    // With automatic paging off the rows still break pages themselves, so they do not run past the
    // detail bottom.
    if (!AutomaticPaging && m_s.DetailBottom < m_s.CurrentY + GetLineHeightInches()) NewPage();
  }
  if (saveY) {
    RestoreCurrentY();  // taken back in any case, so the stack stays balanced
    // After a page break the restored Y belongs to the old page, so the position goes to the top
    // of the new one.
    if (m_totalPages != pagesBefore) SetTopOfPage();
  }
}

// --- Fonts, pens, brushes ----------------------------------------------------

void TMWPrintObject::SetFontInfo(const TMWFontInfo& font) {
  if (!m_running) return;
  if (m_recording) m_pages->StoreFontChange(font);
  m_canvas.SetFont(font);
}

void TMWPrintObject::SetFontInformation(const QString& name, double size, TFontStyles style) {
  if (!m_running) return;
  TMWFontInfo font = m_canvas.Font();
  font.Name = name;
  font.Size = size;
  font.Style = style;
  SetFontInfo(font);
}

void TMWPrintObject::SetFontColor(const QColor& color) {
  if (!m_running) return;
  if (m_recording) m_pages->StoreFColor(color);
  m_canvas.SetFontColor(color);
}

void TMWPrintObject::SaveCurrentFont() {
  if (!m_running) return;
  // As with Y positions, only MaxStackDepth fonts are kept and deeper saves are counted.
  if (m_fontDepth < MaxStackDepth) m_fontStack.append(m_canvas.Font());
  ++m_fontDepth;
}

void TMWPrintObject::RestoreCurrentFont() {
  if (!m_running || m_fontDepth == 0) return;
  --m_fontDepth;
  // Saves beyond the stack's room were only counted.
  if (m_fontDepth < MaxStackDepth) SetFontInfo(m_fontStack.takeLast());
}

void TMWPrintObject::SetBrushColor(const QColor& color) {
  if (m_recording) m_pages->StoreBColor(color);
  m_canvas.Brush.Color = color;
}
void TMWPrintObject::SetBrushStyle(TBrushStyle style) {
  if (m_recording) m_pages->StoreBStyle(style);
  m_canvas.Brush.Style = style;
}
void TMWPrintObject::SetPenColor(const QColor& color) {
  if (m_recording) m_pages->StorePColor(color);
  m_canvas.Pen.Color = color;
}
void TMWPrintObject::SetPenStyle(TPenStyle style) {
  if (m_recording) m_pages->StorePStyle(style);
  m_canvas.Pen.Style = style;
}
void TMWPrintObject::SetPenMode(TPenMode mode) {
  if (m_recording) m_pages->StorePMode(mode);
  m_canvas.Pen.Mode = mode;
}
void TMWPrintObject::SetPenWidth(int width) {
  // Unlike SetLineWidth, the width goes onto the pen unscaled.
  const auto w = static_cast<quint16>(std::clamp(width, 0, 0xFFFF));
  if (m_recording) m_pages->StoreLineWidth(w);
  m_lineWidth = w;
  m_canvas.Pen.Width = w;
}
void TMWPrintObject::SetLineWidth(quint16 width) {
  if (m_recording) m_pages->StoreLineWidth(width);
  m_lineWidth = width;
  m_canvas.Pen.Width = ScaledLineWidth(width);
}

// --- Page furniture ----------------------------------------------------------

void TMWPrintObject::SetFurnitureLine(bool header, int line, float y, const QString& text, quint16 alignment,
                                      const TMWFontInfo& font) {
  if (!m_running || line < 1 || line > MaxFurnitureLines) return;
  // Lines are numbered 1 to MaxFurnitureLines; the text is cut to 240 characters.
  const QString kept = text.left(240);
  (header ? m_s.Header : m_s.Footer)[static_cast<std::size_t>(line - 1)] = {kept, y, alignment, font};
  // The layout keeps y in the caller's unit, since WriteFurniture hands it to WriteLine, which
  // converts while recording; the stored command holds inches for the replay.
  if (m_recording) {
    if (header)
      m_pages->StoreHeaderInf(line, ToInchesY(y), kept, alignment, font);
    else
      m_pages->StoreFooterInf(line, ToInchesY(y), kept, alignment, font);
  }
}

void TMWPrintObject::SetHeaderInfo(int line, float y, const QString& text, quint16 alignment,
                                   const TMWFontInfo& font) {
  SetFurnitureLine(true, line, y, text, alignment, font);
}

void TMWPrintObject::SetFooterInfo(int line, float y, const QString& text, quint16 alignment,
                                   const TMWFontInfo& font) {
  SetFurnitureLine(false, line, y, text, alignment, font);
}

namespace {
// A line's font with a new name, size and style; its colour stays.
TMWFontInfo Restyled(TMWFontInfo font, const QString& name, double size, TFontStyles style) {
  font.Name = name;
  font.Size = size;
  font.Style = style;
  return font;
}
const TMWFontInfo* LineFont(const std::array<TMWFurnitureLine, MaxFurnitureLines>& lines, int line) {
  // Null for a line out of range, so the Set...Information calls then do nothing.
  return line >= 1 && line <= MaxFurnitureLines ? &lines[static_cast<std::size_t>(line - 1)].Font : nullptr;
}
}  // namespace

void TMWPrintObject::SetHeaderInformation(int line, float y, const QString& text, quint16 alignment,
                                          const QString& fontName, double fontSize, TFontStyles style) {
  if (const TMWFontInfo* f = LineFont(m_s.Header, line))
    SetFurnitureLine(true, line, y, text, alignment, Restyled(*f, fontName, fontSize, style));
}

void TMWPrintObject::SetFooterInformation(int line, float y, const QString& text, quint16 alignment,
                                          const QString& fontName, double fontSize, TFontStyles style) {
  if (const TMWFontInfo* f = LineFont(m_s.Footer, line))
    SetFurnitureLine(false, line, y, text, alignment, Restyled(*f, fontName, fontSize, style));
}

void TMWPrintObject::SetFurnitureBox(bool header, float left, float top, float right, float bottom, bool box,
                                     quint16 lineWidth, const QColor& shade) {
  if (!m_running) return;
  (header ? m_s.HeaderBox : m_s.FooterBox) = {left, top, right, bottom, box, lineWidth, shade};
  // The layout keeps the caller's unit for the same reason as the furniture lines; only the stored
  // command is in inches.
  if (!m_recording) return;
  const float l = ToInchesX(left), t = ToInchesY(top), r = ToInchesX(right), b = ToInchesY(bottom);
  if (header)
    m_pages->StoreHeaderDim(l, t, r, b, box, lineWidth, shade);
  else
    m_pages->StoreFooterDim(l, t, r, b, box, lineWidth, shade);
}

void TMWPrintObject::SetHeaderDim(float left, float top, float right, float bottom, bool box,
                                  quint16 lineWidth, const QColor& shade) {
  SetFurnitureBox(true, left, top, right, bottom, box, lineWidth, shade);
}
void TMWPrintObject::SetHeaderDimensions(float left, float top, float right, float bottom, bool box,
                                         quint16 lineWidth, quint16 grey) {
  SetFurnitureBox(true, left, top, right, bottom, box, lineWidth, Grey(grey));
}
void TMWPrintObject::SetFooterDim(float left, float top, float right, float bottom, bool box,
                                  quint16 lineWidth, const QColor& shade) {
  SetFurnitureBox(false, left, top, right, bottom, box, lineWidth, shade);
}
void TMWPrintObject::SetFooterDimensions(float left, float top, float right, float bottom, bool box,
                                         quint16 lineWidth, quint16 grey) {
  SetFurnitureBox(false, left, top, right, bottom, box, lineWidth, Grey(grey));
}

void TMWPrintObject::SetPageNumberInfo(float y, const QString& format, quint16 alignment, bool showTotal,
                                       const TMWFontInfo& font) {
  if (!m_running) return;
  const QString kept = format.left(240);
  m_s.PageNumber = {kept, y, alignment, font};
  m_showTotalPages = showTotal;
  if (m_recording) m_pages->StorePageNumber(ToInchesY(y), kept, alignment, font, showTotal);
}

void TMWPrintObject::SetPageNumberInformation(float y, const QString& format, quint16 alignment,
                                              bool showTotal, const QString& fontName, double fontSize,
                                              TFontStyles style) {
  SetPageNumberInfo(y, format, alignment, showTotal,
                    Restyled(m_s.PageNumber.Font, fontName, fontSize, style));
}

int TMWPrintObject::GetPageNumber() const { return m_running ? CurrentPageNumber() : -1; }

// While recording, the page being written; while replaying, the page drawn.
int TMWPrintObject::CurrentPageNumber() const { return m_recording ? m_totalPages : m_replayPage; }

QString TMWPrintObject::PageNumberText(int page) {
  const QString& format = m_s.PageNumber.Format;
  QString text;
  if (const auto formatted = FormatPageNumber(format, page)) {
    text = *formatted;
  } else {
    // A bad format is reported once per job, and the format is printed as it stands.
    if (!m_formatErrorShown) ShowMessage(QStringLiteral("Blad formatowania."));
    m_formatErrorShown = true;
    text = format;
  }
  // While recording the total is the count so far; ReplayPageNumber writes the text again with the
  // final count.
  if (m_showTotalPages) text += QStringLiteral(" z ") + QString::number(m_totalPages);
  return text;
}

void TMWPrintObject::WriteFurniture(const TMWFurnitureBox& box,
                                    const std::array<TMWFurnitureLine, MaxFurnitureLines>& lines) {
  if (!m_running) return;
  if (box.Box) {
    if (ShadeAboveZero(box.Shade))
      DrawBoxShade(box.Left, box.Top, box.Right, box.Bottom, box.LineWidth, box.Shade);
    else
      DrawBox(box.Left, box.Top, box.Right, box.Bottom, box.LineWidth);
  }
  SaveCurrentFont();
  const bool inFurniture = m_inFurniture;
  // While set, WriteLine never starts a page, whatever paging is on.
  m_inFurniture = true;
  for (const TMWFurnitureLine& line : lines) {
    // Lines never set are empty and skipped.
    if (line.Text.isEmpty()) continue;
    SetFontInfo(line.Font);
    float x = box.Left;
    // Alignment 1 centres the text in the box and 2 sets it against the box's right edge; any
    // other value starts it at the left edge.
    if (line.Alignment == 1)
      x = box.Left + (box.Right - box.Left) / 2 - PixelsToUnitX(m_canvas.TextWidth(line.Text) / 2);
    else if (line.Alignment == 2)
      x = box.Right - PixelsToUnitX(m_canvas.TextWidth(line.Text));
    WriteLine(x, line.Y, line.Text);
  }
  m_inFurniture = inFurniture;
  RestoreCurrentFont();
}

void TMWPrintObject::WriteHeader() { WriteFurniture(m_s.HeaderBox, m_s.Header); }
void TMWPrintObject::WriteFooter() { WriteFurniture(m_s.FooterBox, m_s.Footer); }

void TMWPrintObject::WritePageNumber() {
  if (!m_running || !PrintPageNumbers || m_s.PageNumber.Format.isEmpty()) return;
  const QString text = PageNumberText(CurrentPageNumber());
  const TMWPageNumberInfo number = m_s.PageNumber;
  SaveCurrentFont();
  SetFontInfo(number.Font);
  const bool autoPaging = AutomaticPaging;
  SetAutoPaging(false);
  // The marker tells ReplayPageNumber which of the commands that follow are this number, to be
  // written again with the final total.
  if (m_recording) m_pages->StoreGeneral(commWritePage);
  if (number.Alignment == 1)
    WriteLineCenter(number.Y, text);
  else if (number.Alignment == 2)
    WriteLineRight(number.Y, text);
  else
    WriteLine(InchesToUnitX(LeftMarginInches()), number.Y, text);
  SetAutoPaging(autoPaging);
  RestoreCurrentFont();
}

// --- Drawing -----------------------------------------------------------------

void TMWPrintObject::DrawLine(float x1, float y1, float x2, float y2, quint16 width) {
  if (!m_running) return;
  if (m_recording) {
    m_pages->StoreLine(ToInchesX(x1), ToInchesY(y1), ToInchesX(x2), ToInchesY(y2), width);
    // A recorded line draws nothing now; it is drawn on replay, converted with the replay device's
    // resolution.
    return;
  }
  const int pen = m_canvas.Pen.Width;
  m_canvas.Pen.Width = ScaledLineWidth(width);
  // The line is in inches from the paper's edge, moved by the gutters into canvas coordinates.
  m_canvas.MoveTo(InchesToPixelsHorizontal(x1) - m_gutterLeft, InchesToPixelsVertical(y1) - m_gutterTop);
  m_canvas.LineTo(InchesToPixelsHorizontal(x2) - m_gutterLeft, InchesToPixelsVertical(y2) - m_gutterTop);
  m_canvas.Pen.Width = pen;
}

void TMWPrintObject::DrawBox(float x1, float y1, float x2, float y2, quint16 width) {
  if (!m_running) return;
  const QColor brush = m_canvas.Brush.Color;
  const quint16 lineWidth = m_lineWidth;
  // The brush colour and line width are stored both ways, so the replay frames the box and then
  // restores them too.
  SetBrushColor(Qt::black);
  SetLineWidth(width);
  FrameRect(x1, y1, x2, y2);
  SetLineWidth(lineWidth);
  SetBrushColor(brush);
}

void TMWPrintObject::DrawBoxShade(float x1, float y1, float x2, float y2, quint16 width,
                                  const QColor& shade) {
  if (!m_running) return;
  const QColor brush = m_canvas.Brush.Color;
  const quint16 lineWidth = m_lineWidth;
  SetLineWidth(width);
  SetBrushColor(shade);
  // The shade fills the box, then a black frame goes over it.
  FillRect(x1, y1, x2, y2);
  SetBrushColor(Qt::black);
  FrameRect(x1, y1, x2, y2);
  SetLineWidth(lineWidth);
  SetBrushColor(brush);
}

void TMWPrintObject::DrawBoxShaded(float x1, float y1, float x2, float y2, quint16 width, quint16 grey) {
  DrawBoxShade(x1, y1, x2, y2, width, Grey(grey));
}

void TMWPrintObject::DrawTextBox(float x1, float y1, float x2, float y2, quint16 width, quint16 grey,
                                 const QString& text, int column, quint16 alignment) {
  TextColumnBox(x1, y1, x2, y2, width, Grey(grey), text, column, alignment);
}

void TMWPrintObject::TextColumnBox(float x1, float y1, float x2, float y2, quint16 width, const QColor& shade,
                                   const QString& text, int column, quint16 alignment) {
  if (!m_running) return;
  DrawBoxShade(x1, y1, x2, y2, width, shade);
  if (column >= 1 && column <= MaxColumns) WriteInColumn(static_cast<quint16>(column), alignment, text);
}

void TMWPrintObject::MoveTo(float x, float y) {
  // While recording, the arguments become their stored values, so the drawing on the layout device
  // uses the numbers the replay will.
  if (m_recording) m_pages->StoreMoveTo(x = StoredX(x), y = StoredY(y));
  m_canvas.MoveTo(DeviceX(x), DeviceY(y));
}

void TMWPrintObject::LineTo(float x, float y) {
  if (m_recording) m_pages->StoreLineTo(x = StoredX(x), y = StoredY(y));
  m_canvas.LineTo(DeviceX(x), DeviceY(y));
}

void TMWPrintObject::Ellipse(float x1, float y1, float x2, float y2) {
  if (m_recording)
    m_pages->StoreEllipse(x1 = StoredX(x1), y1 = StoredY(y1), x2 = StoredX(x2), y2 = StoredY(y2));
  m_canvas.Ellipse(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2));
}

void TMWPrintObject::FillRect(float x1, float y1, float x2, float y2) {
  if (m_recording)
    m_pages->StoreFillRect(x1 = StoredX(x1), y1 = StoredY(y1), x2 = StoredX(x2), y2 = StoredY(y2));
  m_canvas.FillRect(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2));
}

void TMWPrintObject::FrameRect(float x1, float y1, float x2, float y2) {
  if (m_recording)
    m_pages->StoreFrameRect(x1 = StoredX(x1), y1 = StoredY(y1), x2 = StoredX(x2), y2 = StoredY(y2));
  m_canvas.FrameRect(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2));
}

void TMWPrintObject::FloodFill(float x, float y, const QColor& color, TFillStyle style) {
  if (m_recording) m_pages->StoreFloodFill(x = StoredX(x), y = StoredY(y), color, style);
  m_canvas.FloodFill(DeviceX(x), DeviceY(y), color, style);
}

// While recording, values at even positions become stored x values and
// those at odd positions stored y values.
void TMWPrintObject::StoreValues(float* values, std::size_t count) const {
  if (!m_recording) return;
  for (std::size_t k = 0; k < count; ++k) values[k] = k % 2 ? StoredY(values[k]) : StoredX(values[k]);
}

std::array<int, 8> TMWPrintObject::DeviceValues(const std::array<float, 8>& values) const {
  std::array<int, 8> device{};
  for (std::size_t k = 0; k < values.size(); ++k) device[k] = k % 2 ? DeviceY(values[k]) : DeviceX(values[k]);
  return device;
}

// An odd value at the end has no partner and is dropped.
QPolygon TMWPrintObject::DevicePolygon(const QList<float>& values) const {
  QPolygon points;
  for (qsizetype k = 0; k + 1 < values.size(); k += 2)
    points << QPoint(DeviceX(values[k]), DeviceY(values[k + 1]));
  return points;
}

void TMWPrintObject::Arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  std::array<float, 8> v = EightValues(x1, y1, x2, y2, x3, y3, x4, y4);
  StoreValues(v.data(), v.size());
  if (m_recording) m_pages->StoreArc(v);
  m_canvas.Arc(DeviceValues(v));
}

void TMWPrintObject::Pie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  std::array<float, 8> v = EightValues(x1, y1, x2, y2, x3, y3, x4, y4);
  StoreValues(v.data(), v.size());
  if (m_recording) m_pages->StorePie(v);
  m_canvas.Pie(DeviceValues(v));
}

void TMWPrintObject::PolyLine(const QList<float>& values) {
  // At most TMWPolygon::MaxValues values are kept.
  QList<float> v = values.mid(0, TMWPolygon::MaxValues);
  StoreValues(v.data(), static_cast<std::size_t>(v.size()));
  if (m_recording) m_pages->StorePolyLine(v);
  m_canvas.PolyLine(DevicePolygon(v));
}

void TMWPrintObject::Polygon(const QList<float>& values) {
  QList<float> v = values.mid(0, TMWPolygon::MaxValues);
  StoreValues(v.data(), static_cast<std::size_t>(v.size()));
  if (m_recording) m_pages->StorePolygon(v);
  m_canvas.Polygon(DevicePolygon(v));
}

void TMWPrintObject::PrintGraphic(float x, float y, float width, float height, const QImage& picture) {
  if (!m_running) return;
  if (m_recording) {
    // A position or size of -1 is stored as the flag it is.
    auto inchesX = [this](float v) { return v == -1.0f ? v : ToInchesX(v); };
    auto inchesY = [this](float v) { return v == -1.0f ? v : ToInchesY(v); };
    m_pages->StoreGraphic(inchesX(x), inchesY(y), inchesX(width), inchesY(height), picture);
    return;
  }
  if (picture.isNull()) return;
  const float ratio = PixelRatio() * m_scale;
  // A size of -1 draws the picture at its own pixels scaled to the device: 200 pixels wide at a
  // ratio of 3 gives 600.
  const int w = width == -1.0f ? static_cast<int>(static_cast<float>(picture.width()) * ratio)
                               : InchesToPixelsHorizontal(width);
  const int h = height == -1.0f ? static_cast<int>(static_cast<float>(picture.height()) * ratio)
                                : InchesToPixelsVertical(height);
  const int pageW = static_cast<int>(static_cast<float>(m_pageWidthPx) * m_scale);
  const int pageH = static_cast<int>(static_cast<float>(m_pageHeightPx) * m_scale);
  // A position of -1 centres the picture on the page; a picture larger than the page starts at the
  // edge.
  const int left = x == -1.0f ? (w < pageW ? (pageW - w - m_gutterLeft) / 2 : 0)
                              : InchesToPixelsHorizontal(x) - m_gutterLeft;
  const int top =
      y == -1.0f ? (h < pageH ? (pageH - h - m_gutterTop) / 2 : 0) : InchesToPixelsVertical(y) - m_gutterTop;
  m_canvas.StretchDraw(QRect(left, top, w, h), picture);
}
