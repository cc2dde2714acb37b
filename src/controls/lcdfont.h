#pragma once
// The dot patterns of the LCD's characters. Each table is drawn as text in the
// lcdfont*.cpp files (rows of '#' for a lit dot and '.' for an unlit one) and
// turned into its byte form once, on first use.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The tables in the order the screen looks them up.
enum class LcdFontId {
  CharHitachi,     // the exchange display's set, 5x7, codes 32..223
  CharHitachiExt,  // its characters with descenders, 5x10, codes 194..223
  Char5x7,         // printable ASCII, 5x7, codes 32..126
  Char5x8,         // printable ASCII, 5x8, codes 32..126
  Char7x9,         // printable ASCII, 7x9, codes 32..126
  Char9x12,        // printable ASCII, 9x12, codes 32..126
  CharDOS5x7,      // the PC character set (code page 437), 5x7, codes 0..255
};

// One table: `count` glyphs from `firstCode` on, each `rows` x `cols` bytes
// stored row by row from the top, 1 for a lit dot and 0 for an unlit one.
struct LcdFontTable {
  int cols = 0;
  int rows = 0;
  int firstCode = 0;
  int count = 0;
  QByteArray dots;

  bool Has(int code) const { return code >= firstCode && code < firstCode + count; }
  // Row and column from 0. A code, row or column outside the table is unlit.
  bool Dot(int code, int row, int col) const;
};

const LcdFontTable& LcdFont(LcdFontId id);

// --- The drawn form ----------------------------------------------------------
//
// A sheet is a run of blocks separated by blank lines. A block starts with a
// header line "<first code>: <labels>" and holds `rows` lines of glyphs side by
// side, one space between them; the glyphs take the codes from the first code
// on. The labels are there for the reader only.

struct LcdSheetGlyphs {
  QMap<int, QByteArray> glyphs;  // code -> rows x cols bytes of 0 and 1
  QStringList errors;            // empty when the sheet read cleanly
};
LcdSheetGlyphs ReadLcdSheet(const char* text, int cols, int rows);

// The sheets compiled into the program.
namespace LcdSheets {
extern const char kAscii5x7[];     // codes 32..126
extern const char kHitachi5x7[];   // codes 92 and 126..223; the rest from kAscii5x7
extern const char kHitachi5x10[];  // the ten-row glyphs among 194..223
extern const char kAscii5x8[];     // codes 32..126
extern const char kAscii7x9[];     // codes 32..126
extern const char kAscii9x12[];    // codes 32..126
extern const char kDos5x7[];       // codes 0..255
}  // namespace LcdSheets
