#pragma once
// What the dot-matrix screen shows, apart from drawing it: the character grid
// and the size it takes, the text as prepared for display and its scrolling,
// the character codes of every cell, the dots of a character and the colour of
// a lit dot. TLCDScreen keeps one of these and only paints what it says.

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QSize>
#include <QtGlobal>

namespace Lcd {
Q_NAMESPACE

// Dots per cell (columns x rows): 5x7, 5x8, 7x9, 9x12, 5x7, 5x10, 5x7.
enum TDotMatrix { mat5x7, mat5x8, mat7x9, mat9x12, Hitachi, Hitachi2, dos5x7 };
Q_ENUM_NS(TDotMatrix)

// A dot of (k + 1) x (k + 1) screen pixels for pixk..; pixCustom takes
// PixelWidth x PixelHeight.
enum TPixelSize {
  pix1x1,
  pix2x2,
  pix3x3,
  pix4x4,
  pix5x5,
  pix6x6,
  pix7x7,
  pix8x8,
  pix9x9,
  pix10x10,
  pix11x11,
  pix12x12,
  pix13x13,
  pix14x14,
  pix15x15,
  pix16x16,
  pixCustom
};
Q_ENUM_NS(TPixelSize)

// psShaped draws unlit dots square and lit dots round.
enum TPixelShape { psSquare, psShaped, psRound };
Q_ENUM_NS(TPixelShape)

enum TLCDBorder { bsRaised, bsLowered, bsSingle, bsNone };
Q_ENUM_NS(TLCDBorder)

// Independent lines each scroll around their own length; dependent lines are
// padded to one length so that they scroll in step.
enum TScrollMode { smIndependant, smDependant };
Q_ENUM_NS(TScrollMode)

}  // namespace Lcd

// The screen's settings with the values a new screen starts with. Colours are
// $00BBGGRR values; $80000000 + n is the system colour n.
struct LcdSettings {
  quint8 noOfLines = 1;
  quint8 noOfChars = 10;
  Lcd::TDotMatrix dotMatrix = Lcd::mat5x7;
  Lcd::TPixelSize pixelSize = Lcd::pix2x2;
  Lcd::TPixelShape pixelShape = Lcd::psSquare;
  quint8 pixelWidth = 2;
  quint8 pixelHeight = 2;
  quint8 pixelSpacing = 1;
  quint8 charSpacing = 1;
  quint8 lineSpacing = 1;
  quint8 borderSpace = 3;
  Lcd::TLCDBorder borderStyle = Lcd::bsLowered;
  quint32 borderColor = 0x000000;
  quint32 color = 0xC0C0C0;
  quint32 pixelOn = 0x000000;
  quint32 pixelOff = 0xAAAAAA;
  quint8 intensity = 255;
  bool scrollActive = false;
  Lcd::TScrollMode scrollMode = Lcd::smIndependant;
  quint32 scrollSpeed = 250;  // milliseconds
  qint8 scrollHorz = 0;       // characters per tick; below 0 the text travels left
  qint8 scrollVert = 0;       // lines per tick; below 0 the lines move up
};

// Pixel sizes of one cell and of one dot.
struct LcdCell {
  int dotWidth = 0;
  int dotHeight = 0;
  int columns = 0;  // dots across
  int rows = 0;     // dots down
  int width = 0;    // pixels
  int height = 0;
};

class LcdModel {
 public:
  LcdModel();

  LcdSettings settings;
  // The text as given by the owner, one entry per line, as bytes.
  QByteArrayList lines;

  // --- Size ---------------------------------------------------------------
  // Dot and cell sizes of the current settings; for the fixed pixel sizes
  // this also brings PixelWidth and PixelHeight to the dot's size.
  LcdCell UpdateCell();
  const LcdCell& Cell() const { return cell_; }
  // Border space, the cells and one frame pixel on each side.
  QSize ControlSize() const;
  // Called with the control's current size: when it differs from the size
  // last seen, the grid becomes what fits into it (at least 1 x 1). Returns
  // the size the control must take, which becomes the size last seen.
  QSize FitTo(QSize current);

  // --- Text ---------------------------------------------------------------
  // Copies the lines into the display copy, adds blank lines up to
  // NoOfLines and pads the lines for scrolling.
  void PrepareText();
  const QByteArrayList& DisplayCopy() const { return display_; }
  // One tick of the scroll timer: rotates the lines sideways and the list up
  // or down by ScrollHorz and ScrollVert.
  void ScrollStep();
  // The character codes of the grid, NoOfLines rows of NoOfChars bytes: a
  // missing or short line, and everything from a NUL on, shows as spaces.
  QByteArrayList DisplayText() const;

  // --- Dots and colour ------------------------------------------------------
  // Whether the dot in `row` and `col` (from 0) of character `code` is lit in
  // the current dot matrix. A code without a glyph is all unlit.
  bool DotLit(int code, int row, int col) const;
  // The colour of a lit dot: the off and on colours (plain $00BBGGRR) blended
  // by the intensity, the on colour itself at 255 and the off colour at 0.
  static quint32 TrueOnColor(quint32 on, quint32 off, int intensity);

 private:
  LcdCell cell_;
  QSize lastSeen_;
  QByteArrayList display_;
};
