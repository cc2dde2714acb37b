/*
 * Reads the text sheets into glyph bytes and builds every font table once. ReadLcdSheet parses
 * blocks into a map from code to dots, and Draw copies a sheet's in-range glyphs into a blank
 * table. BuildTables layers the sheets: the Hitachi table begins as a copy of the ASCII glyphs,
 * and its ten-row table begins from their seven-row forms. LcdFont hands out references into a
 * function-local static array built on the first call.
 */
#include "lcdfont.h"

#include <QtGlobal>

#include <array>

bool LcdFontTable::Dot(int code, int row, int col) const {
  if (!Has(code) || row < 0 || row >= rows || col < 0 || col >= cols) return false;
  // Glyph offset, then row, then column: in the 5x7 table from code 32, code 33 row 1 column 2 is
  // byte 35+5+2 = 42.
  const qsizetype at = qsizetype(code - firstCode) * cols * rows + qsizetype(row) * cols + col;
  return at < dots.size() && dots[at] != 0;
}

LcdSheetGlyphs ReadLcdSheet(const char* text, int cols, int rows) {
  LcdSheetGlyphs out;
  const QList<QByteArray> lines = QByteArray(text).split('\n');
  qsizetype i = 0;
  while (i < lines.size()) {
    const QByteArray header = lines[i].trimmed();
    // Line numbers in messages count from 1; errors are collected and reading goes on with the
    // next line.
    const int lineNo = int(i) + 1;
    ++i;
    if (header.isEmpty()) continue;
    const qsizetype colon = header.indexOf(':');
    bool ok = false;
    // A colon at position 0, or a code that does not parse, makes the header an error.
    const int first = colon > 0 ? header.left(colon).toInt(&ok) : 0;
    if (!ok) {
      out.errors << QStringLiteral("line %1: a block must start with \"<code>: labels\"").arg(lineNo);
      continue;
    }
    QList<QList<QByteArray>> blockRows;
    for (int r = 0; r < rows; ++r, ++i) {
      if (i >= lines.size()) {
        out.errors << QStringLiteral("block %1: %2 rows missing").arg(first).arg(rows - r);
        break;
      }
      // simplified() collapses runs of blanks, so extra spaces between glyphs do not make empty
      // cells.
      blockRows << lines[i].simplified().split(' ');
    }
    // A block cut short by the end of the text adds nothing.
    if (blockRows.size() != rows) continue;
    const qsizetype glyphCount = blockRows[0].size();
    bool good = true;
    for (const QList<QByteArray>& cells : blockRows) {
      if (cells.size() != glyphCount) good = false;
      for (const QByteArray& cell : cells) {
        // Counting '#' and '.' against the width rejects any other character in a cell.
        if (cell.size() != cols || cell.count('#') + cell.count('.') != cols) good = false;
      }
    }
    if (!good) {
      out.errors << QStringLiteral("block %1: every row needs %2 glyphs of %3 dots ('#' or '.')")
                        .arg(first)
                        .arg(glyphCount)
                        .arg(cols);
      continue;
    }
    for (qsizetype g = 0; g < glyphCount; ++g) {
      const int code = first + int(g);
      // A code drawn twice is reported, and the later drawing replaces the earlier one.
      if (out.glyphs.contains(code)) out.errors << QStringLiteral("code %1 drawn twice").arg(code);
      QByteArray dots;
      dots.reserve(qsizetype(cols) * rows);
      for (const QList<QByteArray>& cells : blockRows) {
        // The glyph's bytes are taken row by row from the g-th cell of each line.
        for (char c : cells[g]) dots.append(c == '#' ? '\1' : '\0');
      }
      out.glyphs.insert(code, dots);
    }
  }
  return out;
}

namespace {

LcdFontTable EmptyTable(int cols, int rows, int firstCode) {
  LcdFontTable t;
  t.cols = cols;
  t.rows = rows;
  t.firstCode = firstCode;
  return t;
}

// A table of `count` glyphs from `firstCode`, all unlit until drawn.
LcdFontTable BlankTable(int cols, int rows, int firstCode, int count) {
  LcdFontTable t = EmptyTable(cols, rows, firstCode);
  t.count = count;
  t.dots = QByteArray(qsizetype(count) * cols * rows, '\0');
  return t;
}

// Puts the glyphs of a sheet into the table (those in its range only).
void Draw(LcdFontTable& t, const char* sheet) {
  const LcdSheetGlyphs read = ReadLcdSheet(sheet, t.cols, t.rows);
  // The assertion only stops debug builds; elsewhere the sheet's readable glyphs are still drawn.
  Q_ASSERT_X(read.errors.isEmpty(), "LcdFont", qPrintable(read.errors.join(QLatin1Char('\n'))));
  for (auto it = read.glyphs.cbegin(); it != read.glyphs.cend(); ++it) {
    if (!t.Has(it.key())) continue;
    const qsizetype glyphBytes = qsizetype(t.cols) * t.rows;
    // Each glyph overwrites its whole cols*rows slot, found from its code's distance to firstCode.
    t.dots.replace(qsizetype(it.key() - t.firstCode) * glyphBytes, glyphBytes, it.value());
  }
}

std::array<LcdFontTable, 7> BuildTables() {
  LcdFontTable ascii = BlankTable(5, 7, 32, 95);
  Draw(ascii, LcdSheets::kAscii5x7);

  // The display's set shares the ASCII letters, digits and signs; it differs in
  // a few codes and goes on with its own characters up to 223.
  LcdFontTable hitachi = BlankTable(5, 7, 32, 192);
  // Copies the 95 ASCII glyphs (3325 bytes) over codes 32..126, before the display's own sheet
  // draws over the codes where it differs.
  hitachi.dots.replace(0, ascii.dots.size(), ascii.dots);
  Draw(hitachi, LcdSheets::kHitachi5x7);

  // In ten rows, the characters without descenders keep their seven-row form.
  LcdFontTable ext = BlankTable(5, 10, 194, 30);
  // Only the top seven rows are copied; rows 7..9 stay unlit until the ten-row sheet draws over
  // them.
  for (int code = ext.firstCode; code < ext.firstCode + ext.count; ++code) {
    for (int r = 0; r < hitachi.rows; ++r) {
      for (int c = 0; c < hitachi.cols; ++c) {
        const qsizetype at = qsizetype(code - ext.firstCode) * ext.cols * ext.rows + r * ext.cols + c;
        ext.dots[at] = hitachi.Dot(code, r, c) ? '\1' : '\0';
      }
    }
  }
  Draw(ext, LcdSheets::kHitachi5x10);

  LcdFontTable ascii5x8 = BlankTable(5, 8, 32, 95);
  Draw(ascii5x8, LcdSheets::kAscii5x8);
  LcdFontTable ascii7x9 = BlankTable(7, 9, 32, 95);
  Draw(ascii7x9, LcdSheets::kAscii7x9);
  LcdFontTable ascii9x12 = BlankTable(9, 12, 32, 95);
  Draw(ascii9x12, LcdSheets::kAscii9x12);
  LcdFontTable dos = BlankTable(5, 7, 0, 256);
  Draw(dos, LcdSheets::kDos5x7);

  // The order must match LcdFontId's values, since LcdFont indexes this array by them.
  return {hitachi, ext, ascii, ascii5x8, ascii7x9, ascii9x12, dos};
}

}  // namespace

const LcdFontTable& LcdFont(LcdFontId id) {
  // C++ builds a function-local static once, on the first call, even with calls from several
  // threads.
  static const std::array<LcdFontTable, 7> tables = BuildTables();
  return tables[std::size_t(id)];
}
