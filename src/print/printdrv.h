#pragma once
// The print object: a window prints a document through it without touching
// the printer. Start opens a job; the writing and drawing calls between Start
// and Quit are recorded page by page (headers, footers and page numbers are
// added at every page end); Quit shows the pages in the preview or prints
// them, on a printer or into a PDF file.
//
// Positions are held in inches and turned into device pixels only when drawn.
// A caller's values are in its Measurement unit; a Y of -1 means the next
// line and -2 the current line wherever a writing call takes a Y.

#include "printcanvas.h"
#include "printcmds.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class TPreviewForm;

// A page number put into its format ("Strona %d"): one integer placeholder
// (%d or %u, with an optional "-", width and ".digits"), "%%" for a percent
// sign. Nothing for a format that asks for anything else.
std::optional<QString> FormatPageNumber(const QString& format, int number);

enum Percentages : quint8 { P1_Fifty, P2_Sixty, P3_Seventy, P4_Eighty, P5_Ninety, P6_Full };

enum PaperSizes : quint8 {
  PAPER_LETTER,
  PAPER_LETTERSMALL,
  PAPER_TABLOID,
  PAPER_LEDGER,
  PAPER_LEGAL,
  PAPER_STATEMENT,
  PAPER_EXECUTIVE,
  PAPER_A3,
  PAPER_A4,
  TBA1,
  PAPER_A5,
  PAPER_B4,
  PAPER_B5,
  PAPER_FOLIO,
  PAPER_QUARTO,
  PAPER_10X14,
  PAPER_11X17,
  PAPER_NOTE,
  PAPER_ENV_9,
  PAPER_ENV_10,
  PAPER_ENV_11,
  PAPER_ENV_12,
  PAPER_ENV_14,
  TBA2,
  TBA3,
  TBA4,
  PAPER_ENV_DL,
  PAPER_ENV_C3,
  PAPER_ENV_C4,
  PAPER_ENV_C5,
  PAPER_ENV_C6,
  PAPER_ENV_C65,
  PAPER_ENV_B4,
  PAPER_ENV_B5,
  PAPER_ENV_B6,
  PAPER_ENV_ITALY,
  PAPER_ENV_MONARCH,
  PAPER_ENV_PERSONAL
};

struct TMWPaper {
  const char* Name;
  int Code;     // the printer's paper code
  float Width;  // inches
  float Height;
};
extern const std::array<TMWPaper, 38> PaperTable;
// Inches by which two paper sizes may differ and still be one paper: a
// paper's size in the table and its exact one differ by less.
inline constexpr float SamePaperInches = 0.1f;

// Message boxes of the engine, answered by the program's own prompts.
struct TMWPrintPrompts {
  // An information box.
  std::function<void(const QString& text)> Message;
  // A Yes/No question; true for Yes. Without it a cancel is taken as meant.
  std::function<bool(const QString& text)> Confirm;
  // A Yes/No question whose default is Yes; true for Yes. Without it Yes is
  // taken.
  std::function<bool(const QString& text)> Ask;
};

class TMWPrintObject : public QObject {
  Q_OBJECT

 public:
  explicit TMWPrintObject(QObject* owner = nullptr);
  ~TMWPrintObject() override;

  // --- Properties -------------------------------------------------------------
  bool AutomaticPaging = false;  // a new page starts when a line would pass the detail area
  QString Title;                 // the print job's name
  bool Preview = false;          // Quit shows the preview instead of printing
  bool ShowProgress = true;
  bool ShowPrintDialog = true;  // the page-range dialog before printing
  TPrinterOrientation Orientation = poPortrait;
  bool PrintPageNumbers = false;
  quint16 ProgressBarMax = 100;
  quint16 ProgressBarInc = 1;
  bool Transparent = false;  // text without a background
  Percentages StartPercent = P6_Full;
  // The paper of a job when the printer names none of its own.
  PaperSizes PaperSize = PAPER_LETTER;
  bool ShowCancelBtn = false;
  MeasureType Measurement = mtInches;
  QColor ProgressFormColor = QColor(255, 255, 225);
  QColor ProgressTextColor = Qt::black;
  // The page number is followed by " z " and the number of pages.
  bool GetShowTotalPages() const { return m_showTotalPages; }
  void SetShowTotalPages(bool show) { m_showTotalPages = show; }

  // --- Platform ---------------------------------------------------------------
  TMWPrintPrompts Prompts;
  // The page-range dialog; empty for the platform's print dialog.
  TMWPrintDialogFn PrintDialog;
  // Runs the preview window; empty for a modal exec(). A test drives the
  // window through it.
  std::function<void(TPreviewForm& preview)> PreviewRunner;
  // Prints into this PDF file instead of the printer; empty for the printer.
  void SetOutputFileName(const QString& pdfPath);
  QString OutputFileName() const;
  // The printer, created on first use (the system's default printer).
  QPrinter* Printer();
  // Writes the job's document once more: the writing calls its caller made
  // between Start and Quit, laying the pages out by GetPageWidthInches and
  // GetPageHeightInches. Set between Start and Quit; the job's end forgets
  // it. With it, pages printed on paper other than the job's are laid out
  // again for that paper, at their own size where the width allows; without
  // it the job's pages are shrunk onto that paper.
  std::function<void()> LayOut;

  // --- Job --------------------------------------------------------------------
  void Start();
  void Quit();
  void Abort();
  void ShowPreview();
  void PrintFromPreview();
  // Replays one page on the current canvas; pageNumber is the number its
  // page-number commands show.
  void PrintPage(TMWPageList* page, int pageNumber);
  void OnCancelPrint();
  void NewPage();
  void NextLine();
  void NewLines(quint16 n);
  void SetTopOfPage();
  bool Running() const { return m_running; }
  // The document being recorded or shown: this object's own pages, freed when
  // its job ends; nullptr outside a job.
  TMWPages* Document() const { return m_pages.get(); }
  // Pages recorded so far in this object's job.
  int TotalPageCount() const { return m_totalPages; }
  bool Recording() const { return m_recording; }

  // --- Layout -----------------------------------------------------------------
  void SetMeasure(MeasureType m);
  void SetMargins(float top, float bottom, float left, float right);
  struct MarginsInches {
    float Top, Bottom, Left, Right;
  };
  // The margins as the writing calls use them on the current canvas.
  MarginsInches GetMargins() const;
  void SetDetailTopBottom(float top, float bottom);
  void SetYPosition(float y);
  float GetYPosition() const;
  void SaveCurrentY();
  void RestoreCurrentY();
  void SetTab(float inches);
  void CreateColumn(quint16 column, float left, float width);
  float GetColumnLeft(quint16 column) const;
  float GetColumnRight(quint16 column) const;
  void SetAutoPaging(bool on);
  void SetOrientation(TPrinterOrientation o) { Orientation = o; }
  void SetPaperSize(PaperSizes p) { PaperSize = p; }
  void SetPreviewMode(bool preview);
  // Makes an image the current canvas (nullptr: the layout device again).
  // Text is sized for fontDpi (0: the image's own resolution).
  void SetPrnPrinter(QImage* image, int fontDpi = 0);
  void SetScale(float scale);
  float GetScale() const { return m_scale; }
  // The page the document is laid out on (while recording), in inches.
  float GetPageWidthInches() const { return m_pageWidthIn; }
  float GetPageHeightInches() const { return m_pageHeightIn; }

  // --- Progress ---------------------------------------------------------------
  void IncBar(int n);
  void Increment();
  void UpdateBar(int n);
  void SetProgressMax(int max);

  // --- Measures ---------------------------------------------------------------
  int InchesToPixelsHorizontal(float v) const;
  int InchesToPixelsVertical(float v) const;
  int MMToPixelsHorizontal(float v) const;
  int MMToPixelsVertical(float v) const;
  float PixelsToInchesHorizontal(int n) const;
  float PixelsToInchesVertical(int n) const;
  float PixelsToMMHorizontal(int n) const;
  float PixelsToMMVertical(int n) const;
  static float MMToInches(float v) { return v / 25.4f; }
  static float InchesToMM(float v) { return v * 25.4f; }
  void GetPixelsPerInch(quint16& x, quint16& y) const;
  void GetPixelsPerMM(quint16& x, quint16& y) const;
  void GetPixelsPerPage(quint16& width, quint16& height) const;
  void GetGutter(quint16& top, quint16& bottom, quint16& left, quint16& right) const;
  int GetLineHeightPixels() const;
  float GetLineHeightInches() const;
  float GetLineHeightMM() const;
  int GetLinesPerPage() const;
  int GetLinesInDetailArea() const;
  int GetLinesLeft() const;
  int LinesToPixels(int n) const;
  int GetColumnsPerLine() const;
  int GetTextWidth(const QString& s) const;
  float GetTextWidthInches(const QString& s) const;
  float GetTextWidthMM(const QString& s) const;
  // Device pixels per layout pixel: on a 600-dpi printer 6.25.
  float PixelRatio() const;

  // --- Printer settings -------------------------------------------------------
  void ReadPrinterSpecs(bool saveOnly);
  void WritePrinterSpecs(bool restore);
  void GetPrinterSpecs();
  void SetPrinterSpecs();

  // --- Text -------------------------------------------------------------------
  void WriteLine(float x, float y, const QString& text);
  void WriteLineCenter(float y, const QString& text);
  void WriteLineRight(float y, const QString& text);
  void WriteLineColumn(quint16 column, float y, const QString& text);
  void WriteLineColumnCenter(quint16 column, float y, const QString& text);
  void WriteLineColumnRight(quint16 column, float y, const QString& text);
  void WriteLineWrap(float left, float right, float y, const QString& text, bool saveY, bool keepTogether);
  void WriteLineColumnWrap(quint16 column, float y, const QString& text, bool saveY, bool keepTogether);
  void WriteLineColumnArray(float y, const QList<int>& columns, const QList<int>& alignments,
                            const QStringList& texts, bool saveY, bool keepTogether);
  QStringList WrapText(const QString& text, float left, float right) const;

  // --- Fonts, pens, brushes ---------------------------------------------------
  void SetFontInfo(const TMWFontInfo& font);
  void SetFontInformation(const QString& name, double size, TFontStyles style);
  void SetFontColor(const QColor& color);
  void SaveCurrentFont();
  void RestoreCurrentFont();
  const TMWFontInfo& CurrentFont() const { return m_canvas.Font(); }
  QString CurrentFontName() const { return CurrentFont().Name; }
  double CurrentFontSize() const { return CurrentFont().Size; }
  TFontStyles CurrentFontStyle() const { return CurrentFont().Style; }
  QColor GetFontColor() const { return CurrentFont().Color; }
  void SetBrushColor(const QColor& color);
  void SetBrushStyle(TBrushStyle style);
  void SetPenColor(const QColor& color);
  void SetPenStyle(TPenStyle style);
  void SetPenMode(TPenMode mode);
  void SetPenWidth(int width);
  // A width in printer dots, kept in proportion on the preview.
  void SetLineWidth(quint16 width);
  QColor GetBrushColor() const { return m_canvas.Brush.Color; }
  TBrushStyle GetBrushStyle() const { return m_canvas.Brush.Style; }
  QColor GetPenColor() const { return m_canvas.Pen.Color; }
  TPenStyle GetPenStyle() const { return m_canvas.Pen.Style; }
  TPenMode GetPenMode() const { return m_canvas.Pen.Mode; }
  int GetPenWidth() const { return m_canvas.Pen.Width; }
  int GetLineWidth() const { return m_canvas.Pen.Width; }

  // --- Page furniture ---------------------------------------------------------
  // Lines 1 to 10; alignment 0 left, 1 centred, 2 right.
  void SetHeaderInfo(int line, float y, const QString& text, quint16 alignment, const TMWFontInfo& font);
  void SetHeaderInformation(int line, float y, const QString& text, quint16 alignment,
                            const QString& fontName, double fontSize, TFontStyles style);
  void SetFooterInfo(int line, float y, const QString& text, quint16 alignment, const TMWFontInfo& font);
  void SetFooterInformation(int line, float y, const QString& text, quint16 alignment,
                            const QString& fontName, double fontSize, TFontStyles style);
  void SetHeaderDim(float left, float top, float right, float bottom, bool box, quint16 lineWidth,
                    const QColor& shade);
  void SetHeaderDimensions(float left, float top, float right, float bottom, bool box, quint16 lineWidth,
                           quint16 grey);
  void SetFooterDim(float left, float top, float right, float bottom, bool box, quint16 lineWidth,
                    const QColor& shade);
  void SetFooterDimensions(float left, float top, float right, float bottom, bool box, quint16 lineWidth,
                           quint16 grey);
  void SetPageNumberInfo(float y, const QString& format, quint16 alignment, bool showTotal,
                         const TMWFontInfo& font);
  void SetPageNumberInformation(float y, const QString& format, quint16 alignment, bool showTotal,
                                const QString& fontName, double fontSize, TFontStyles style);
  int GetPageNumber() const;  // -1 while no job runs
  int CurrentPageNumber() const;
  void WriteHeader();
  void WriteFooter();
  void WritePageNumber();

  // --- Drawing ----------------------------------------------------------------
  void DrawLine(float x1, float y1, float x2, float y2, quint16 width);
  void DrawBox(float x1, float y1, float x2, float y2, quint16 width);
  void DrawBoxShaded(float x1, float y1, float x2, float y2, quint16 width, quint16 grey);
  void DrawBoxShade(float x1, float y1, float x2, float y2, quint16 width, const QColor& shade);
  void DrawTextBox(float x1, float y1, float x2, float y2, quint16 width, quint16 grey, const QString& text,
                   int column, quint16 alignment);
  void TextColumnBox(float x1, float y1, float x2, float y2, quint16 width, const QColor& shade,
                     const QString& text, int column, quint16 alignment);
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void Ellipse(float x1, float y1, float x2, float y2);
  void FillRect(float x1, float y1, float x2, float y2);
  void FrameRect(float x1, float y1, float x2, float y2);
  void FloodFill(float x, float y, const QColor& color, TFillStyle style);
  void Arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void Pie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void PolyLine(const QList<float>& values);
  void Polygon(const QList<float>& values);
  // X or Y of -1 centres the picture; a width or height of -1 takes its own size.
  void PrintGraphic(float x, float y, float width, float height, const QImage& picture);

 Q_SIGNALS:
  void OnNewPage(TMWPrintObject* sender);
  void AfterNewPage(TMWPrintObject* sender);
  void OnCancel(TMWPrintObject* sender);
  void BeforePrint(TMWPrintObject* sender);
  void OnFirstPage(TMWPrintObject* sender);
  void OnLastPage(TMWPrintObject* sender);
  void AfterPrint(TMWPrintObject* sender);

 protected:
  virtual void OnPageChange();
  virtual void AfterPageChange();

 private:
  void RenewPrinter();
  bool ChoosePages(QPrinter& printer);
  void CalculateMeasurements();
  void FitPageOnPaper();
  void BeginRecording();
  void EndLastPage();
  int MostPages() const;
  void LayOutOnPrinterPaper();
  void RestoreJobDocument();
  void SetMarginsInches(float top, float bottom, float left, float right);
  float LeftMarginInches() const;
  int LeftMarginPx() const;
  int RightMarginPx() const;
  float ToInches(float v, int dpi) const;
  float ToInchesX(float v) const;
  float ToInchesY(float v) const;
  float PixelsToUnitX(int px) const;
  float InchesToUnitX(float inches) const;
  float Stored(float v, int dpi) const;
  float StoredX(float v) const;
  float StoredY(float v) const;
  int DeviceX(float stored) const;
  int DeviceY(float stored) const;
  int ScaledLineWidth(quint16 width);
  int PrinterPrintableWidth();
  void StoreValues(float* values, std::size_t count) const;
  std::array<int, 8> DeviceValues(const std::array<float, 8>& values) const;
  QPolygon DevicePolygon(const QList<float>& values) const;
  TMWPageState CaptureState() const;
  void ApplyState(const TMWPageState& state);
  void ReplayCommand(const TMWPrintCommand& command);
  void ReplayPageNumber(const std::vector<std::unique_ptr<TMWPrintCommand>>& commands, std::size_t& i,
                        int pageNumber);
  QString PageNumberText(int page);
  void SetFurnitureLine(bool header, int line, float y, const QString& text, quint16 alignment,
                        const TMWFontInfo& font);
  void SetFurnitureBox(bool header, float left, float top, float right, float bottom, bool box,
                       quint16 lineWidth, const QColor& shade);
  void WriteFurniture(const TMWFurnitureBox& box,
                      const std::array<TMWFurnitureLine, MaxFurnitureLines>& lines);
  void WriteAligned(float x, float y, const QString& text);
  bool ColumnValid(quint16 column) const;
  void WriteInColumn(quint16 column, quint16 alignment, const QString& text);
  void OpenProgress(const QString& caption, bool cancelVisible, int max);
  void CloseProgress();
  void Cleanup();
  void EndJob();
  bool LastPageBlank() const;
  void ShowMessage(const QString& text) const;
  template <typename F>
  void Guarded(const char* failureText, F&& step);

  TMWCanvas m_canvas;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<TMWPages> m_pages;
  int m_totalPages = 0;
  // Commands the last page held when it began; what comes after them is its
  // content (-1 for the first page, which is always printed).
  int m_pageBeganWith = -1;
  bool m_inFurniture = false;  // writing a header or footer line
  QString m_outputFile;

  bool m_running = false;
  bool m_recording = false;
  bool m_printingOnPaper = false;
  bool m_printingPhase = false;
  bool m_printCancelled = false;
  bool m_progressShown = false;
  bool m_colorPrinter = true;
  bool m_formatErrorShown = false;
  bool m_savedSpecsValid = false;
  int m_savedPaperCode = 0;
  // The paper the printer of the running job names as its own; without one
  // the job is on PaperSize.
  std::optional<QPageSize> m_printerPaper;
  TPrinterOrientation m_savedOrientation = poPortrait;
  float m_scale = 1.0f;
  // What the job's recording began with, for laying its document out again.
  bool m_jobPaging = false;
  MeasureType m_jobMeasure = mtInches;
  // The job's own document (the preview's pages) while one laid out again
  // for the paper chosen is printed.
  struct JobDocument {
    std::unique_ptr<TMWPages> Pages;
    int TotalPages = 0;
    int PageBeganWith = -1;
    TMWPageState State;
    QList<TMWFontInfo> FontStack;
    int FontDepth = 0;
    float PageWidth = 0, PageHeight = 0;  // tPageWidth and tPageHeight
    TPrinterOrientation Orientation = poPortrait;
    float Scale = 1.0f;
    bool AutomaticPaging = false;
    MeasureType Measurement = mtInches;
  };
  std::optional<JobDocument> m_jobDocument;
  // While printing: the size the pages are drawn at on the paper (below 1
  // when shrunk onto smaller paper) and where the page's corner lands on it,
  // in device pixels.
  double m_paperFit = 1.0;
  QPoint m_paperOffset;
  int m_replayPage = 0;

  // Geometry of the current canvas.
  int m_dpiX = MeasureDpi, m_dpiY = MeasureDpi;
  int m_pageWidthPx = 0, m_pageHeightPx = 0;
  float m_pageWidthIn = 0, m_pageHeightIn = 0;
  int m_gutterLeft = 0, m_gutterRight = 0, m_gutterTop = 0, m_gutterBottom = 0;

  TMWLayout m_s;
  bool m_showTotalPages = true;
  quint16 m_lineWidth = 1;
  QList<TMWFontInfo> m_fontStack;
  int m_fontDepth = 0;
};
