// The dot-matrix screen apart from its drawing: the text as prepared and
// scrolled, the codes of the grid, the character tables and the lit colour.

#include "lcdfont.h"
#include "lcdmodel.h"
#include "testsupport.h"

#include <QtTest>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

QByteArrayList Bytes(const QStringList& lines) {
  QByteArrayList out;
  for (const QString& line : lines) out << line.toLatin1();
  return out;
}

// The rows of a glyph as text, '#' for a lit dot.
QStringList GlyphRows(const LcdModel& m, int code) {
  QStringList rows;
  for (int r = 0; r < m.Cell().rows; ++r) {
    QString row;
    for (int c = 0; c < m.Cell().columns; ++c) row += m.DotLit(code, r, c) ? '#' : '.';
    rows << row;
  }
  return rows;
}

LcdModel WithMatrix(Lcd::TDotMatrix matrix) {
  LcdModel m;
  m.settings.dotMatrix = matrix;
  m.UpdateCell();
  return m;
}

// The first and last row and column in which a glyph lights a dot.
struct Extent {
  int top = INT_MAX;
  int bottom = -1;
  int left = INT_MAX;
  int right = -1;
  int Height() const { return bottom - top + 1; }
  int Width() const { return right - left + 1; }
};

Extent LitExtent(const LcdFontTable& t, int code) {
  Extent e;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.cols; ++c) {
      if (!t.Dot(code, r, c)) continue;
      e.top = std::min(e.top, r);
      e.bottom = std::max(e.bottom, r);
      e.left = std::min(e.left, c);
      e.right = std::max(e.right, c);
    }
  }
  return e;
}

QByteArray Letters() {
  QByteArray out;
  for (char c = 'A'; c <= 'Z'; ++c) out += c;
  for (char c = 'a'; c <= 'z'; ++c) out += c;
  for (char c = '0'; c <= '9'; ++c) out += c;
  return out;
}

QString Describe(int code, int row, int col) {
  return QStringLiteral("code %1 (%2), row %3, column %4").arg(code).arg(QChar(code)).arg(row).arg(col);
}

// The PC set's line characters from code 179 on, with the kind of line each
// takes to its top, bottom, left and right edge (0 none, 1 single, 2 double)
// and the number of separate strokes it is drawn with. A double line that
// turns or meets another keeps its two strokes apart; a single line that
// meets a double one stops at the nearer stroke, and joins both where it
// turns or crosses.
struct LineCharacter {
  const char* name;
  const char arms[5];  // up, down, left, right
  int strokes;
};
constexpr LineCharacter kLineCharacters[] = {
    {"│", "1100", 1}, {"┤", "1110", 1}, {"╡", "1120", 1}, {"╢", "2210", 2}, {"╖", "0210", 1},
    {"╕", "0120", 1}, {"╣", "2220", 3}, {"║", "2200", 2}, {"╗", "0220", 2}, {"╝", "2020", 2},
    {"╜", "2010", 1}, {"╛", "1020", 1}, {"┐", "0110", 1}, {"└", "1001", 1}, {"┴", "1011", 1},
    {"┬", "0111", 1}, {"├", "1101", 1}, {"─", "0011", 1}, {"┼", "1111", 1}, {"╞", "1102", 1},
    {"╟", "2201", 2}, {"╚", "2002", 2}, {"╔", "0202", 2}, {"╩", "2022", 3}, {"╦", "0222", 3},
    {"╠", "2202", 3}, {"═", "0022", 2}, {"╬", "2222", 4}, {"╧", "1022", 2}, {"╨", "2011", 1},
    {"╤", "0122", 2}, {"╥", "0211", 1}, {"╙", "2001", 1}, {"╘", "1002", 1}, {"╒", "0102", 1},
    {"╓", "0201", 1}, {"╫", "2211", 1}, {"╪", "1122", 1}, {"┘", "1010", 1}, {"┌", "0101", 1},
};
constexpr int kFirstLineCharacter = 179;

enum Side { Top, Bottom, Left, Right };
constexpr Side kSides[] = {Top, Bottom, Left, Right};
Side Opposite(Side s) { return s == Top ? Bottom : s == Bottom ? Top : s == Left ? Right : Left; }
int ArmKind(const LineCharacter& lc, Side s) { return lc.arms[s] - '0'; }

// The positions along one edge of a glyph where it lights a dot.
QList<int> EdgeDots(const LcdFontTable& t, int code, Side side) {
  QList<int> out;
  const bool across = side == Top || side == Bottom;
  const int length = across ? t.cols : t.rows;
  for (int i = 0; i < length; ++i) {
    const int row = side == Top ? 0 : side == Bottom ? t.rows - 1 : i;
    const int col = side == Left ? 0 : side == Right ? t.cols - 1 : i;
    if (t.Dot(code, row, col)) out << i;
  }
  return out;
}

// Groups of dots joined side by side: `lit` the lit dots, otherwise the
// unlit ones. Each dot gets the number of its group, from 1; 0 for the
// others.
QList<QList<int>> Groups(const LcdFontTable& t, int code, bool lit, int* count) {
  QList<QList<int>> group(t.rows, QList<int>(t.cols, 0));
  *count = 0;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.cols; ++c) {
      if (group[r][c] || t.Dot(code, r, c) != lit) continue;
      ++*count;
      QList<QPoint> todo{{c, r}};
      group[r][c] = *count;
      while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + step;
          if (q.x() < 0 || q.y() < 0 || q.x() >= t.cols || q.y() >= t.rows) continue;
          if (group[q.y()][q.x()] || t.Dot(code, q.y(), q.x()) != lit) continue;
          group[q.y()][q.x()] = *count;
          todo << q;
        }
      }
    }
  }
  return group;
}

}  // namespace

class TestLcdModel : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void padding_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("prepared");
    QTest::newRow("independent lines each reach the width plus a space")
        << int(Lcd::smIndependant) << 1 << QStringList{"ab", "", "abcdefg"}
        << QStringList{"ab   ", "", "abcdefg "};
    QTest::newRow("dependent lines all take the longest plus a space")
        << int(Lcd::smDependant) << 1 << QStringList{"ab", "", "abcdefg"}
        << QStringList{"ab      ", "", "abcdefg "};
    QTest::newRow("missing lines come in as blanks")
        << int(Lcd::smIndependant) << 3 << QStringList{"x"} << QStringList{"x    ", "     ", "     "};
    QTest::newRow("no text at all") << int(Lcd::smDependant) << 2 << QStringList{}
                                    << QStringList{"      ", "      "};
  }
  void padding() {
    QFETCH(int, mode);
    QFETCH(int, lineCount);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, prepared);
    LcdModel m;
    m.settings.noOfChars = 5;
    m.settings.noOfLines = quint8(lineCount);
    m.settings.scrollMode = Lcd::TScrollMode(mode);
    m.lines = Bytes(lines);
    m.PrepareText();
    QCOMPARE(m.DisplayCopy(), Bytes(prepared));
  }

  void scrollStep_data() {
    QTest::addColumn<int>("horz");
    QTest::addColumn<int>("vert");
    QTest::addColumn<QStringList>("after");
    // Prepared from {"abcde", "xy", "123456"} at 2 lines of 5: "abcde ", "xy   ", "123456 ".
    QTest::newRow("left by one") << -1 << 0 << QStringList{"bcde a", "y   x", "123456 "};
    QTest::newRow("right by two") << 2 << 0 << QStringList{"e abcd", "  xy ", "123456 "};
    QTest::newRow("lines up") << 0 << -1 << QStringList{"xy   ", "123456 ", "abcde "};
    QTest::newRow("lines down by two") << 0 << 2 << QStringList{"xy   ", "123456 ", "abcde "};
    QTest::newRow("a line no longer than the step stays")
        << -6 << 0 << QStringList{"abcde ", "xy   ", "123456 "};
  }
  void scrollStep() {
    QFETCH(int, horz);
    QFETCH(int, vert);
    QFETCH(QStringList, after);
    LcdModel m;
    m.settings.noOfChars = 5;
    m.settings.noOfLines = 2;
    m.settings.scrollHorz = qint8(horz);
    m.settings.scrollVert = qint8(vert);
    m.lines = Bytes({"abcde", "xy", "123456"});
    m.PrepareText();
    m.ScrollStep();
    QCOMPARE(m.DisplayCopy(), Bytes(after));
  }

  // The about box's line: 38 characters and a space travel left one a tick,
  // and the text enters again from the right after its space.
  void longLineComesRound() {
    const QByteArray text = "VE40 - programowanie centrali KRT40 ..";
    QCOMPARE(text.size(), 38);
    LcdModel m;
    m.settings.noOfChars = 38;
    m.settings.scrollHorz = -1;
    m.lines = {text};
    m.PrepareText();
    m.ScrollStep();
    QCOMPARE(m.DisplayText().first(), text.mid(1) + ' ');
    for (int i = 1; i < 38; ++i) m.ScrollStep();
    QCOMPARE(m.DisplayText().first(), ' ' + text.left(37));
    m.ScrollStep();
    QCOMPARE(m.DisplayText().first(), text);
  }

  void displayText_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("grid");
    QTest::newRow("short and long lines, one missing")
        << QByteArrayList{"AB", "12345678"} << QByteArrayList{"AB   ", "12345", "     "};
    QTest::newRow("a NUL ends its line")
        << QByteArrayList{QByteArray("AB\0CD", 5), "x"} << QByteArrayList{"AB   ", "x    ", "     "};
    QTest::newRow("lines past the grid are not shown")
        << QByteArrayList{"1", "2", "3", "4"} << QByteArrayList{"1    ", "2    ", "3    "};
  }
  void displayText() {
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, grid);
    LcdModel m;
    m.settings.noOfChars = 5;
    m.settings.noOfLines = 3;
    // Before the text is prepared the screen is blank.
    QCOMPARE(m.DisplayText(), (QByteArrayList{"     ", "     ", "     "}));
    m.lines = lines;
    m.PrepareText();
    QCOMPARE(m.DisplayText(), grid);
  }

  void glyphDots_data() {
    QTest::addColumn<int>("matrix");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("lit");
    const int ascii = Lcd::mat5x7, hd = Lcd::Hitachi, hd2 = Lcd::Hitachi2;
    QTest::newRow("5x7: below the table") << ascii << 31 << 0 << 2 << false;
    QTest::newRow("5x7: A, first row") << ascii << int('A') << 0 << 1 << true;
    QTest::newRow("5x7: A, corner") << ascii << int('A') << 0 << 0 << false;
    QTest::newRow("5x7: last code, tilde") << ascii << int('~') << 1 << 0 << true;
    QTest::newRow("5x7: past the table") << ascii << 127 << 3 << 0 << false;
    QTest::newRow("5x7: far past the table") << ascii << 255 << 6 << 4 << false;
    QTest::newRow("5x7: row past the cell") << ascii << int('A') << 7 << 0 << false;
    QTest::newRow("display: yen sign") << hd << 92 << 0 << 0 << true;
    QTest::newRow("display: last code, block") << hd << 223 << 6 << 4 << true;
    QTest::newRow("display: past the table") << hd << 224 << 0 << 0 << false;
    QTest::newRow("display: below the table") << hd << 0 << 0 << 0 << false;
    QTest::newRow("10 rows: A stays in 7") << hd2 << int('A') << 7 << 0 << false;
    QTest::newRow("10 rows: last 7-row code") << hd2 << 193 << 7 << 0 << false;
    QTest::newRow("10 rows: first 10-row code") << hd2 << 194 << 9 << 0 << true;
    QTest::newRow("10 rows: block, last dot") << hd2 << 223 << 9 << 4 << true;
    QTest::newRow("10 rows: past the table") << hd2 << 224 << 0 << 0 << false;
    QTest::newRow("9x12: A, top row") << int(Lcd::mat9x12) << int('A') << 0 << 4 << true;
    QTest::newRow("9x12: past the table") << int(Lcd::mat9x12) << 127 << 0 << 4 << false;
    QTest::newRow("7x9: A, corner") << int(Lcd::mat7x9) << int('A') << 0 << 0 << false;
    QTest::newRow("PC set: code 0 is blank") << int(Lcd::dos5x7) << 0 << 3 << 2 << false;
    QTest::newRow("PC set: full block") << int(Lcd::dos5x7) << 219 << 6 << 4 << true;
  }
  void glyphDots() {
    QFETCH(int, matrix);
    QFETCH(int, code);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, lit);
    QCOMPARE(WithMatrix(Lcd::TDotMatrix(matrix)).DotLit(code, row, col), lit);
  }

  void knownGlyphs() {
    const LcdModel ascii = WithMatrix(Lcd::mat5x7);
    QCOMPARE(GlyphRows(ascii, 'A'),
             (QStringList{".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#"}));
    QCOMPARE(GlyphRows(ascii, '~'),
             (QStringList{".#.#.", "#.#..", ".....", ".....", ".....", ".....", "....."}));
    const LcdModel tall = WithMatrix(Lcd::Hitachi2);
    const QStringList threeUnlit(3, QStringLiteral("....."));
    QCOMPARE(GlyphRows(tall, 'A'), GlyphRows(ascii, 'A') + threeUnlit);
    QCOMPARE(GlyphRows(tall, 223), QStringList(10, QStringLiteral("#####")));
    // A character without a descender keeps its seven-row form in ten rows.
    QCOMPARE(GlyphRows(tall, 211), GlyphRows(WithMatrix(Lcd::Hitachi), 211) + threeUnlit);

    // The larger ASCII cells: descenders reach the lowest row in 5x8 and
    // 9x12, letters without one leave it unlit.
    const LcdModel m5x8 = WithMatrix(Lcd::mat5x8);
    QCOMPARE(GlyphRows(m5x8, 'g').last(), QStringLiteral(".###."));
    QCOMPARE(GlyphRows(m5x8, 'A'), GlyphRows(ascii, 'A') + QStringList{"....."});
    const LcdModel m9x12 = WithMatrix(Lcd::mat9x12);
    QVERIFY(GlyphRows(m9x12, 'g').last().contains(QLatin1Char('#')));
    QCOMPARE(GlyphRows(m9x12, 'a').last(), QStringLiteral("........."));
    QCOMPARE(GlyphRows(WithMatrix(Lcd::mat7x9), 'I').size(), 9);

    // The PC set: its ASCII part is the 5x7 one, and the characters named.
    const LcdModel dos = WithMatrix(Lcd::dos5x7);
    QCOMPARE(GlyphRows(dos, 'A'), GlyphRows(ascii, 'A'));
    QCOMPARE(GlyphRows(dos, 176),
             (QStringList{"#.#.#", ".....", "#.#.#", ".....", "#.#.#", ".....", "....."}));
    QCOMPARE(GlyphRows(dos, 219), QStringList(7, QStringLiteral("#####")));
    QCOMPARE(GlyphRows(dos, 130).mid(2), GlyphRows(ascii, 'e').mid(2));  // e with an acute
    QCOMPARE(GlyphRows(dos, 130)[0], QStringLiteral("...#."));
    QCOMPARE(GlyphRows(dos, 255), QStringList(7, QStringLiteral(".....")));
  }

  // Capitals, digits and the small letters with ascenders reach from the
  // top row to the baseline; g, j, p, q and y hang down to the lowest row
  // where the cell has rows below the baseline.
  void letterHeights_data() {
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("baseline");
    QTest::newRow("5x7") << int(LcdFontId::Char5x7) << 6;
    QTest::newRow("5x8") << int(LcdFontId::Char5x8) << 6;
    QTest::newRow("7x9") << int(LcdFontId::Char7x9) << 8;
    QTest::newRow("9x12") << int(LcdFontId::Char9x12) << 9;
  }
  void letterHeights() {
    QFETCH(int, font);
    QFETCH(int, baseline);
    const LcdFontTable& t = LcdFont(LcdFontId(font));
    for (char ch : Letters()) {
      const Extent e = LitExtent(t, ch);
      const bool descender = QByteArray("gjpqy").contains(ch);
      QVERIFY2(e.bottom == (descender ? t.rows - 1 : baseline), qPrintable(QString(QChar(ch))));
      const bool tall = !(ch >= 'a' && ch <= 'z') || QByteArray("bdfhkl").contains(ch);
      if (tall) QVERIFY2(e.top == 0, qPrintable(QString(QChar(ch))));
    }
  }

  // 9x12 sets text larger than 7x9: every letter and digit is taller and at
  // least as wide, and capitals and digits take eight columns unless they
  // are built round one middle stem.
  void nineByTwelveIsLarger_data() {
    QTest::addColumn<QByteArray>("characters");
    QTest::addColumn<int>("width");  // the least width in 9x12
    QTest::newRow("capitals and digits") << QByteArray("ABCDEFGHJKLMNOPQRSUVWXZ023456789") << 8;
    QTest::newRow("middle stems") << QByteArray("ITY1") << 0;
    QTest::newRow("small letters") << QByteArray("abcdefghijklmnopqrstuvwxyz") << 0;
  }
  void nineByTwelveIsLarger() {
    QFETCH(QByteArray, characters);
    QFETCH(int, width);
    const LcdFontTable& small = LcdFont(LcdFontId::Char7x9);
    const LcdFontTable& large = LcdFont(LcdFontId::Char9x12);
    for (char ch : characters) {
      const Extent s = LitExtent(small, ch);
      const Extent l = LitExtent(large, ch);
      const QString name(QChar::fromLatin1(ch));
      QVERIFY2(l.Height() > s.Height(), qPrintable(name));
      QVERIFY2(l.Width() >= std::max(s.Width(), width), qPrintable(name));
    }
  }

  // The 9x12 glyphs keep their last column blank to part the characters.
  void nineByTwelveLeavesAGap() {
    const LcdFontTable& t = LcdFont(LcdFontId::Char9x12);
    for (int code = 32; code <= 126; ++code)
      QVERIFY2(LitExtent(t, code).right < 8, qPrintable(Describe(code, 0, 8)));
  }

  // Strokes are one dot wide: no glyph lights a square of 2 x 2 dots, but
  // for the dots of punctuation and where the two strokes of X cross.
  void evenStrokes_data() {
    QTest::addColumn<int>("font");
    QTest::newRow("5x8") << int(LcdFontId::Char5x8);
    QTest::newRow("7x9") << int(LcdFontId::Char7x9);
    QTest::newRow("9x12") << int(LcdFontId::Char9x12);
  }
  void evenStrokes() {
    QFETCH(int, font);
    const LcdFontTable& t = LcdFont(LcdFontId(font));
    for (int code = t.firstCode; code < t.firstCode + t.count; ++code) {
      if (QByteArray(".,:;%X").contains(char(code))) continue;
      for (int r = 0; r + 1 < t.rows; ++r) {
        for (int c = 0; c + 1 < t.cols; ++c) {
          const bool square = t.Dot(code, r, c) && t.Dot(code, r, c + 1) && t.Dot(code, r + 1, c) &&
                              t.Dot(code, r + 1, c + 1);
          QVERIFY2(!square, qPrintable(Describe(code, r, c)));
        }
      }
    }
  }

  // The PC set's two faces share their outline, and the white face (1)
  // lights the features that the black face (2) leaves dark. Both smile: the
  // corners of the mouth sit a row above its middle.
  void pcFaces() {
    const LcdFontTable& dos = LcdFont(LcdFontId::CharDOS5x7);
    for (int r = 0; r < dos.rows; ++r) {
      for (int c = 0; c < dos.cols; ++c) {
        const bool outline = r == 0 || r == dos.rows - 1 || c == 0 || c == dos.cols - 1;
        QVERIFY2(dos.Dot(1, r, c) == (outline ? dos.Dot(2, r, c) : !dos.Dot(2, r, c)),
                 qPrintable(Describe(1, r, c)));
      }
    }
    QCOMPARE(GlyphRows(WithMatrix(Lcd::dos5x7), 1).mid(4, 2), (QStringList{"##.##", "#.#.#"}));
  }

  // Frames drawn with the line characters close: each line meets the edge of
  // its cell where the line of every character that can join it there meets
  // the opposite edge, no stroke ends inside a cell, no stroke closes round
  // a dot, and double lines keep their two strokes apart where they turn or
  // meet.
  void lineCharacters_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kLineCharacters)); ++i) {
      QTest::addRow("%d %s", kFirstLineCharacter + i, kLineCharacters[i].name) << i;
    }
  }
  void lineCharacters() {
    QFETCH(int, index);
    const LcdFontTable& t = LcdFont(LcdFontId::CharDOS5x7);
    const LineCharacter& lc = kLineCharacters[index];
    const int code = kFirstLineCharacter + index;

    for (Side side : kSides) {
      const QList<int> dots = EdgeDots(t, code, side);
      QCOMPARE(dots.size(), ArmKind(lc, side));
      if (dots.size() == 2) QVERIFY(dots[1] - dots[0] > 1);  // two strokes, not one thick one
      for (int j = 0; j < int(std::size(kLineCharacters)); ++j) {
        if (ArmKind(kLineCharacters[j], Opposite(side)) != ArmKind(lc, side)) continue;
        QVERIFY2(EdgeDots(t, kFirstLineCharacter + j, Opposite(side)) == dots,
                 qPrintable(QStringLiteral("joins %1").arg(QString::fromUtf8(kLineCharacters[j].name))));
      }
    }

    int strokes = 0;
    Groups(t, code, true, &strokes);
    QCOMPARE(strokes, lc.strokes);

    for (int r = 0; r < t.rows; ++r) {
      for (int c = 0; c < t.cols; ++c) {
        const bool onEdge = r == 0 || c == 0 || r == t.rows - 1 || c == t.cols - 1;
        if (!t.Dot(code, r, c) || onEdge) continue;
        const int neighbours = int(t.Dot(code, r - 1, c)) + int(t.Dot(code, r + 1, c)) +
                               int(t.Dot(code, r, c - 1)) + int(t.Dot(code, r, c + 1));
        QVERIFY2(neighbours >= 2,
                 qPrintable(QStringLiteral("a stroke ends at row %1, column %2").arg(r).arg(c)));
      }
    }

    // Every unlit dot is open to an edge of the cell.
    int unlitGroups = 0;
    const QList<QList<int>> unlit = Groups(t, code, false, &unlitGroups);
    QSet<int> open;
    for (int r = 0; r < t.rows; ++r) {
      for (int c = 0; c < t.cols; ++c) {
        if (r == 0 || c == 0 || r == t.rows - 1 || c == t.cols - 1) open << unlit[r][c];
      }
    }
    open.remove(0);
    QCOMPARE(open.size(), unlitGroups);
  }

  // Every drawn sheet reads cleanly and fills its whole range, and every
  // character but the blanks lights a dot.
  void sheetsAreComplete_data() {
    QTest::addColumn<int>("font");
    QTest::addColumn<QList<int>>("blanks");
    QTest::newRow("ASCII 5x7") << int(LcdFontId::Char5x7) << QList<int>{32};
    QTest::newRow("display 5x7") << int(LcdFontId::CharHitachi) << QList<int>{32, 128, 222};
    QTest::newRow("display 5x10") << int(LcdFontId::CharHitachiExt) << QList<int>{222};
    QTest::newRow("ASCII 5x8") << int(LcdFontId::Char5x8) << QList<int>{32};
    QTest::newRow("ASCII 7x9") << int(LcdFontId::Char7x9) << QList<int>{32};
    QTest::newRow("ASCII 9x12") << int(LcdFontId::Char9x12) << QList<int>{32};
    QTest::newRow("PC set 5x7") << int(LcdFontId::CharDOS5x7) << QList<int>{0, 32, 255};
  }
  void sheetsAreComplete() {
    QFETCH(int, font);
    QFETCH(QList<int>, blanks);
    const LcdFontTable& t = LcdFont(LcdFontId(font));
    QCOMPARE(t.dots.size(), qsizetype(t.count) * t.cols * t.rows);
    for (int code = t.firstCode; code < t.firstCode + t.count; ++code) {
      bool any = false;
      for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) any = any || t.Dot(code, r, c);
      }
      QVERIFY2(any != blanks.contains(code), qPrintable(QString::number(code)));
    }
    for (const char* sheet : {LcdSheets::kAscii5x7, LcdSheets::kHitachi5x7}) {
      QCOMPARE(ReadLcdSheet(sheet, 5, 7).errors, QStringList());
    }
    const LcdSheetGlyphs ascii = ReadLcdSheet(LcdSheets::kAscii5x7, 5, 7);
    QCOMPARE(ascii.glyphs.size(), 95);
    QCOMPARE(ascii.glyphs.firstKey(), 32);
    QCOMPARE(ReadLcdSheet(LcdSheets::kHitachi5x10, 5, 10).errors, QStringList());
    QCOMPARE(ReadLcdSheet(LcdSheets::kAscii5x8, 5, 8).errors, QStringList());
    QCOMPARE(ReadLcdSheet(LcdSheets::kAscii7x9, 7, 9).errors, QStringList());
    QCOMPARE(ReadLcdSheet(LcdSheets::kAscii9x12, 9, 12).errors, QStringList());
    QCOMPARE(ReadLcdSheet(LcdSheets::kDos5x7, 5, 7).errors, QStringList());
    QCOMPARE(ReadLcdSheet(LcdSheets::kDos5x7, 5, 7).glyphs.size(), 256);
  }

  void badSheetIsReported_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::newRow("no header") << QByteArray("#.\n.#\n");
    QTest::newRow("short row") << QByteArray("65: A B\n#. .#\n.# #\n");
    QTest::newRow("wrong mark") << QByteArray("65: A\n#x\n.#\n");
    QTest::newRow("rows missing") << QByteArray("65: A\n#.\n");
    QTest::newRow("drawn twice") << QByteArray("65: A\n#.\n.#\n\n65: A\n.#\n#.\n");
  }
  void badSheetIsReported() {
    QFETCH(QByteArray, sheet);
    QVERIFY(!ReadLcdSheet(sheet.constData(), 2, 2).errors.isEmpty());
  }

  void trueOnColor_data() {
    QTest::addColumn<quint32>("on");
    QTest::addColumn<quint32>("off");
    QTest::addColumn<int>("intensity");
    QTest::addColumn<quint32>("lit");
    QTest::newRow("yellow on olive, full") << 0x00FFFFu << 0x008080u << 255 << 0x00FFFFu;
    QTest::newRow("aqua on navy, full") << 0xFFFF00u << 0x800000u << 255 << 0xFFFF00u;
    QTest::newRow("no intensity is the off colour") << 0x00FFFFu << 0x008080u << 0 << 0x008080u;
    QTest::newRow("half way up") << 0x00FFFFu << 0x008080u << 128 << 0x00C0C0u;
    QTest::newRow("half way down") << 0x000000u << 0xAAAAAAu << 128 << 0x555555u;
    QTest::newRow("mixed channels") << 0x2040F0u << 0xC06010u << 255 << 0x2040F0u;
  }
  void trueOnColor() {
    QFETCH(quint32, on);
    QFETCH(quint32, off);
    QFETCH(int, intensity);
    QFETCH(quint32, lit);
    QCOMPARE(LcdModel::TrueOnColor(on, off, intensity), lit);
  }
};

QTEST_GUILESS_MAIN(TestLcdModel)
#include "tst_lcdmodel.moc"
