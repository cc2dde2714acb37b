#pragma once
// A character dot-matrix display: NoOfLines x NoOfChars cells of lit and
// unlit dots on a background, inside an optional frame. The text is a list of
// lines of character codes (bytes), optionally scrolled sideways and up or
// down on a timer. The control always takes the size of its grid; resizing it
// changes the number of cells to what fits.
//
// Every setter stores a changed value and repaints; a value that is refused
// leaves the property as it was and is reported (see SetRefusalHandler).
// Assistive technologies see static text named by the screen's Text().

#include "lcdmodel.h"

#include <QByteArrayList>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

class TLCDScreen : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QByteArrayList Lines READ Lines WRITE SetLines)
  Q_PROPERTY(quint8 NoOfLines READ NoOfLines WRITE SetNoOfLines)
  Q_PROPERTY(quint8 NoOfChars READ NoOfChars WRITE SetNoOfChars)
  Q_PROPERTY(Lcd::TDotMatrix DotMatrix READ DotMatrix WRITE SetDotMatrix)
  Q_PROPERTY(Lcd::TPixelSize PixelSize READ PixelSize WRITE SetPixelSize)
  Q_PROPERTY(Lcd::TPixelShape PixelShape READ PixelShape WRITE SetPixelShape)
  Q_PROPERTY(quint8 PixelWidth READ PixelWidth WRITE SetPixelWidth)
  Q_PROPERTY(quint8 PixelHeight READ PixelHeight WRITE SetPixelHeight)
  Q_PROPERTY(quint8 PixelSpacing READ PixelSpacing WRITE SetPixelSpacing)
  Q_PROPERTY(quint8 CharSpacing READ CharSpacing WRITE SetCharSpacing)
  Q_PROPERTY(quint8 LineSpacing READ LineSpacing WRITE SetLineSpacing)
  Q_PROPERTY(quint8 BorderSpace READ BorderSpace WRITE SetBorderSpace)
  Q_PROPERTY(Lcd::TLCDBorder BorderStyle READ BorderStyle WRITE SetBorderStyle)
  Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
  Q_PROPERTY(quint32 PixelOn READ PixelOn WRITE SetPixelOn)
  Q_PROPERTY(quint32 PixelOff READ PixelOff WRITE SetPixelOff)
  Q_PROPERTY(quint8 Intensity READ Intensity WRITE SetIntensity)
  Q_PROPERTY(bool ScrollActive READ ScrollActive WRITE SetScrollActive)
  Q_PROPERTY(Lcd::TScrollMode ScrollMode READ ScrollMode WRITE SetScrollMode)
  Q_PROPERTY(quint32 ScrollSpeed READ ScrollSpeed WRITE SetScrollSpeed)
  Q_PROPERTY(qint8 ScrollHorz READ ScrollHorz WRITE SetScrollHorz)
  Q_PROPERTY(qint8 ScrollVert READ ScrollVert WRITE SetScrollVert)
  Q_PROPERTY(QString About READ About WRITE SetAbout)

 public:
  explicit TLCDScreen(QWidget* parent = nullptr);
  ~TLCDScreen() override;

  // --- Text -----------------------------------------------------------------
  // The lines as character codes. Codes 32..126 are ASCII in every dot
  // matrix; what the others show depends on the matrix (blank without a glyph).
  QByteArrayList Lines() const { return model_.lines; }
  void SetLines(const QByteArrayList& lines);
  void ClearLines();
  // Adds a line of raw codes, as the exchange sends them.
  void AddRawLine(const QByteArray& line);
  // Adds a line of text; each character becomes its Latin-1 code ('?' when
  // it has none).
  void AddLine(const QString& line);
  // The text as a reader takes it in, whatever the scrolling shows of it
  // now: each line that is not blank, without the blanks around it, the
  // codes read as Latin-1; lines joined by line breaks. Assistive
  // technologies are told it as the screen's name.
  QString Text() const;

  // --- Grid and dots (colours are $00BBGGRR values) -------------------------
  quint8 NoOfLines() const { return model_.settings.noOfLines; }
  void SetNoOfLines(quint8 value);  // 0 is refused
  quint8 NoOfChars() const { return model_.settings.noOfChars; }
  void SetNoOfChars(quint8 value);  // 0 is refused
  Lcd::TDotMatrix DotMatrix() const { return model_.settings.dotMatrix; }
  void SetDotMatrix(Lcd::TDotMatrix value);
  Lcd::TPixelSize PixelSize() const { return model_.settings.pixelSize; }
  void SetPixelSize(Lcd::TPixelSize value);
  Lcd::TPixelShape PixelShape() const { return model_.settings.pixelShape; }
  void SetPixelShape(Lcd::TPixelShape value);
  // The dot's size in pixels; set only with PixelSize pixCustom (otherwise
  // ignored), 0 is refused.
  quint8 PixelWidth() const { return model_.settings.pixelWidth; }
  void SetPixelWidth(quint8 value);
  quint8 PixelHeight() const { return model_.settings.pixelHeight; }
  void SetPixelHeight(quint8 value);
  quint8 PixelSpacing() const { return model_.settings.pixelSpacing; }
  void SetPixelSpacing(quint8 value);
  quint8 CharSpacing() const { return model_.settings.charSpacing; }
  void SetCharSpacing(quint8 value);
  quint8 LineSpacing() const { return model_.settings.lineSpacing; }
  void SetLineSpacing(quint8 value);
  quint8 BorderSpace() const { return model_.settings.borderSpace; }
  void SetBorderSpace(quint8 value);
  Lcd::TLCDBorder BorderStyle() const { return model_.settings.borderStyle; }
  void SetBorderStyle(Lcd::TLCDBorder value);
  quint32 BorderColor() const { return model_.settings.borderColor; }
  void SetBorderColor(quint32 value);
  quint32 Color() const { return model_.settings.color; }  // the background
  void SetColor(quint32 value);
  quint32 PixelOn() const { return model_.settings.pixelOn; }
  void SetPixelOn(quint32 value);
  quint32 PixelOff() const { return model_.settings.pixelOff; }
  void SetPixelOff(quint32 value);
  // How far a lit dot goes from the off colour towards the on colour (255:
  // all the way).
  quint8 Intensity() const { return model_.settings.intensity; }
  void SetIntensity(quint8 value);

  // --- Scrolling --------------------------------------------------------------
  bool ScrollActive() const { return model_.settings.scrollActive; }
  void SetScrollActive(bool value);
  Lcd::TScrollMode ScrollMode() const { return model_.settings.scrollMode; }
  void SetScrollMode(Lcd::TScrollMode value);
  quint32 ScrollSpeed() const { return model_.settings.scrollSpeed; }  // ms per tick
  void SetScrollSpeed(quint32 value);
  // Characters and lines per tick, used from the next tick on.
  qint8 ScrollHorz() const { return model_.settings.scrollHorz; }
  void SetScrollHorz(qint8 value);
  qint8 ScrollVert() const { return model_.settings.scrollVert; }
  void SetScrollVert(qint8 value);

  QString About() const { return QStringLiteral("About LCDScreen"); }
  void SetAbout(const QString&) {}

  // The model behind the screen (grid, prepared text, glyphs), for reading.
  const LcdModel& Model() const { return model_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where refused values are reported: the program shows a message box with
  // one OK button. Without a handler the text goes to the warning log.
  using RefusalHandler = void (*)(QWidget* screen, const QString& text);
  static void SetRefusalHandler(RefusalHandler handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private Q_SLOTS:
  // One scroll step and a repaint.
  void TimerOnTimer();

 private:
  // Brings the grid to the control's size (after a resize) and the control
  // to the grid's size.
  void SetCorrectSize();
  // The image of one cell with every dot unlit, and the grid's size.
  void UpdateVirginMatrixBitmap();
  void UpdateTrueOnColor();
  // Prepares the text for display and repaints.
  void LinesOnChange();
  // Stores a changed setting; false when it already had the value.
  template <typename T>
  bool Change(T LcdSettings::*field, T value);
  template <typename T>
  void ChangeDots(T LcdSettings::*field, T value);
  template <typename T>
  void ChangeLit(T LcdSettings::*field, T value, bool unlitToo);
  void ChangeGrid(quint8 LcdSettings::*field, quint8 value, const QString& refusal);
  void ChangeDotSize(quint8 LcdSettings::*field, quint8 value, const QString& refusal);
  void ChangeSpace(quint8 LcdSettings::*field, quint8 value);
  void Refuse(const QString& text);
  QColor Resolve(quint32 color) const;
  void DrawOneCharacter(QPainter& p, int x, int y, int code) const;

  LcdModel model_;
  QTimer* timer_ = nullptr;
  QImage offMatrix_;
  // A round dot as runs of pixels within its box, row by row.
  QList<QRect> roundDot_;
  QColor trueOn_;
  QSize hint_;         // the size last given to the layout
  QString announced_;  // the text assistive technologies were last told
};
