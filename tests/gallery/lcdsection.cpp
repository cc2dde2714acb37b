/*
 * Builds the gallery's LCD section: a bold title over a grid of captioned TLCDScreen widgets. The
 * first row holds three clock screens, one per dot shape. The next two rows hold the four ASCII
 * matrices, and a wide screen at the bottom holds every PC-set code. Screen pairs each caption
 * with the screen beneath it, so caption row r takes grid rows 2r and 2r+1.
 */
#include "gallery.h"
#include "lcdscreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The caption goes in grid row 2*row and the screen right under it in 2*row+1; for example, row 1
// fills grid rows 2 and 3.
TLCDScreen* Screen(QGridLayout* grid, int row, int column, const QString& caption, const QString& name) {
  grid->addWidget(new QLabel(QStringLiteral("<small>%1</small>").arg(caption)), 2 * row, column);
  auto* lcd = new TLCDScreen;
  lcd->setObjectName(name);
  grid->addWidget(lcd, 2 * row + 1, column, Qt::AlignLeft | Qt::AlignTop);
  return lcd;
}
}  // namespace

// The LCD screen's section: each dot shape and every character table.
QWidget* LcdSection(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("<b>TLCDScreen</b>"), section));
  auto* box = new QWidget(section);
  auto* grid = new QGridLayout(box);
  layout->addWidget(box);

  const struct {
    Lcd::TPixelShape shape;
    const char* caption;
  } shapes[] = {{Lcd::psSquare, "square 4x4"}, {Lcd::psShaped, "shaped 4x4"}, {Lcd::psRound, "round 4x4"}};
  // The bound of 3 matches the three entries of shapes, and the i in each object name runs 0..2.
  for (int i = 0; i < 3; ++i) {
    TLCDScreen* lcd =
        Screen(grid, 0, i, QString::fromLatin1(shapes[i].caption), QStringLiteral("Lcd%1").arg(i));
    lcd->SetNoOfChars(5);
    lcd->SetPixelSize(Lcd::pix4x4);
    lcd->SetPixelShape(shapes[i].shape);
    lcd->SetPixelOn(0x00FFFF);
    lcd->SetPixelOff(0x008080);
    lcd->SetColor(0x000000);
    lcd->AddLine(QStringLiteral("12:34"));
  }

  const struct {
    Lcd::TDotMatrix matrix;
    const char* caption;
    const char* text;
  } tables[] = {{Lcd::mat5x7, "5x7", "Ag 5x7 gjpqy"},
                {Lcd::mat5x8, "5x8", "Ag 5x8 gjpqy"},
                {Lcd::mat7x9, "7x9", "Ag 7x9 gjpqy"},
                {Lcd::mat9x12, "9x12", "Ag 9x12 gjpqy"}};
  for (int i = 0; i < 4; ++i) {
    // i/2 and i%2*2 put the tables two to a row in grid columns 0 and 2; for example, i=3 gives
    // row 2 (grid rows 4 and 5), column 2.
    TLCDScreen* lcd =
        Screen(grid, 1 + i / 2, i % 2 * 2, QStringLiteral("mat%1").arg(QLatin1String(tables[i].caption)),
               QStringLiteral("Mat%1").arg(i));
    lcd->SetDotMatrix(tables[i].matrix);
    lcd->SetNoOfChars(13);
    lcd->SetPixelOn(0x000000);
    lcd->SetPixelOff(0xB0B0B0);
    lcd->SetColor(0xD8D8D8);
    lcd->AddLine(QString::fromLatin1(tables[i].text));
  }

  // The PC character set, 32 codes a line.
  grid->addWidget(new QLabel(QStringLiteral("<small>dos5x7, codes 0..255</small>")), 6, 0, 1, 3);
  // This screen sits at grid row 7, under its caption at row 6 and below the last tables' rows 4
  // and 5, and spans four columns.
  auto* dos = new TLCDScreen;
  dos->setObjectName(QStringLiteral("Dos"));
  dos->SetDotMatrix(Lcd::dos5x7);
  dos->SetPixelSize(Lcd::pix1x1);
  dos->SetNoOfChars(64);
  dos->SetNoOfLines(4);
  dos->SetPixelOn(0x000000);
  dos->SetPixelOff(0xC8C8C8);
  dos->SetColor(0xE0E0E0);
  // Four lines of 64 codes each start at 0, 64, 128 and 192, which fills exactly the 4 lines and
  // 64 characters set above.
  for (int first = 0; first < 256; first += 64) {
    QByteArray line;
    // A NUL ends a line's text, so code 0 shows as the blank it is anyway.
    for (int code = first; code < first + 64; ++code) line.append(char(code == 0 ? 32 : code));
    dos->AddRawLine(line);
  }
  grid->addWidget(dos, 7, 0, 1, 4, Qt::AlignLeft | Qt::AlignTop);
  return section;
}
