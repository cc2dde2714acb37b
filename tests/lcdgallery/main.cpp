// Shows the dot-matrix screens as the program uses them (the main window's
// clock, the about box's scrolling line and the exchange's two-line display),
// every character sheet in full, the ASCII sizes side by side and frames drawn
// with the PC set's line characters.
//
//   lcd_gallery              the window, to look at by hand
//   lcd_gallery --grab DIR   saves every screen as DIR/<name>.png and quits

#include "lcdscreen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The PC set's line characters in code order, from code 179 on.
const QString kBoxCharacters = QStringLiteral("│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌");

// A line of text in the PC set: the line characters take their codes, the
// rest their Latin-1 codes.
QByteArray Cp437(const QString& text) {
  QByteArray out;
  for (QChar ch : text) {
    const qsizetype box = kBoxCharacters.indexOf(ch);
    out.append(box >= 0 ? char(179 + box) : ch.toLatin1());
  }
  return out;
}

TLCDScreen* AddScreen(QGridLayout* grid, int row, const QString& caption, const QString& name) {
  grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight | Qt::AlignTop);
  auto* lcd = new TLCDScreen;
  lcd->setObjectName(name);
  grid->addWidget(lcd, row, 1, Qt::AlignLeft | Qt::AlignTop);
  return lcd;
}

// Dark dots on a light grey background, as printed character sheets look.
void SheetColours(TLCDScreen* lcd, Lcd::TPixelSize dot) {
  lcd->SetPixelSize(dot);
  lcd->SetPixelOn(0x000000);
  lcd->SetPixelOff(0xC8C8C8);
  lcd->SetColor(0xE8E8E8);
}

// A sheet parts its cells by a dot's width, so that each glyph stands alone.
void PartCells(TLCDScreen* lcd) {
  const quint8 gap = quint8(lcd->PixelWidth() + 2 * lcd->PixelSpacing());
  lcd->SetCharSpacing(gap);
  lcd->SetLineSpacing(gap);
}

// Codes first..last, `perLine` to a line, then the sample lines.
void FillSheet(TLCDScreen* lcd, int first, int last, int perLine, const QStringList& samples = {}) {
  lcd->SetNoOfChars(quint8(perLine));
  const int codeLines = (last - first + perLine) / perLine;
  lcd->SetNoOfLines(quint8(codeLines + (samples.isEmpty() ? 0 : samples.size() + 1)));
  for (int code = first; code <= last; code += perLine) {
    QByteArray line;
    // A NUL ends a line's text, so code 0 shows as the blank it is anyway.
    for (int c = code; c < code + perLine && c <= last; ++c) line.append(char(c == 0 ? 32 : c));
    lcd->AddRawLine(line);
  }
  if (samples.isEmpty()) return;
  lcd->AddLine(QString());
  for (const QString& sample : samples) lcd->AddLine(sample);
}

void AddProgramScreens(QGridLayout* grid, int& row) {
  TLCDScreen* clock = AddScreen(grid, row++, QStringLiteral("Clock"), QStringLiteral("LCD"));
  clock->SetNoOfChars(5);
  clock->SetBorderSpace(4);
  clock->SetPixelOn(0x00FFFF);   // yellow
  clock->SetPixelOff(0x008080);  // olive
  clock->SetColor(0x000000);
  clock->AddLine(QStringLiteral("12:34"));

  TLCDScreen* about = AddScreen(grid, row++, QStringLiteral("About box"), QStringLiteral("LCDScreen1"));
  about->SetNoOfChars(38);
  about->SetBorderSpace(4);
  about->SetBorderStyle(Lcd::bsRaised);
  about->SetPixelOn(0xFFFF00);   // aqua
  about->SetPixelOff(0x800000);  // navy
  about->SetColor(0x000000);
  about->SetScrollHorz(-1);
  about->AddLine(QStringLiteral("VE40 - programowanie centrali KRT40 .."));
  about->SetScrollActive(true);

  TLCDScreen* display = AddScreen(grid, row++, QStringLiteral("Exchange display"), QStringLiteral("LCD1"));
  display->SetNoOfLines(2);
  display->SetNoOfChars(40);
  display->SetDotMatrix(Lcd::Hitachi2);
  display->SetPixelSize(Lcd::pix1x1);
  display->SetPixelOn(0x00FFFF);   // yellow
  display->SetPixelOff(0x008000);  // green
  display->SetColor(0x000000);
  display->AddLine(QStringLiteral("Odczytaj wyswietlacz"));
  // Codes 145.. are katakana, 192.. Greek letters and signs (194 and up with
  // descenders).
  display->AddRawLine(
      QByteArray("12:34 Wt 07/03 \x7E L1 \x91\x92\x93 "
                 "\xC0\xC2\xC4\xC6\xC8 gjpqy \xD0\xD1\xD4\xD7\xDF"));
}

void AddSheets(QGridLayout* grid, int& row) {
  const QStringList samples = {QStringLiteral("Pack my box with"), QStringLiteral("five dozen JUGS!"),
                               QStringLiteral("gjpqy 0123456789")};
  const struct {
    Lcd::TDotMatrix matrix;
    const char* name;
    Lcd::TPixelSize dot;
  } ascii[] = {{Lcd::mat5x7, "Sheet5x7", Lcd::pix4x4},
               {Lcd::mat5x8, "Sheet5x8", Lcd::pix4x4},
               {Lcd::mat7x9, "Sheet7x9", Lcd::pix3x3},
               {Lcd::mat9x12, "Sheet9x12", Lcd::pix3x3}};
  for (const auto& sheet : ascii) {
    const QString name = QString::fromLatin1(sheet.name);
    TLCDScreen* lcd = AddScreen(grid, row++, name.mid(5) + QStringLiteral(", codes 32..126"), name);
    lcd->SetDotMatrix(sheet.matrix);
    SheetColours(lcd, sheet.dot);
    PartCells(lcd);
    FillSheet(lcd, 32, 126, 16, samples);
  }

  const struct {
    Lcd::TDotMatrix matrix;
    const char* caption;
    const char* name;
    int first;
    int last;
  } sets[] = {{Lcd::Hitachi, "Display set, 7 rows, codes 32..223", "SheetHitachi", 32, 223},
              {Lcd::Hitachi2, "Display set, 10 rows, codes 32..223", "SheetHitachi2", 32, 223},
              {Lcd::dos5x7, "PC set, codes 0..255", "SheetDos", 0, 255}};
  for (const auto& set : sets) {
    TLCDScreen* lcd = AddScreen(grid, row++, QString::fromLatin1(set.caption), QString::fromLatin1(set.name));
    lcd->SetDotMatrix(set.matrix);
    SheetColours(lcd, Lcd::pix4x4);
    PartCells(lcd);
    FillSheet(lcd, set.first, set.last, 16);
  }
}

// The same text in every ASCII size at the same dot size.
void AddSizes(QGridLayout* grid, int& row) {
  const struct {
    Lcd::TDotMatrix matrix;
    const char* name;
  } sizes[] = {{Lcd::mat5x7, "5x7"}, {Lcd::mat5x8, "5x8"}, {Lcd::mat7x9, "7x9"}, {Lcd::mat9x12, "9x12"}};
  for (const auto& size : sizes) {
    const QString name = QString::fromLatin1(size.name);
    TLCDScreen* lcd = AddScreen(grid, row++, name, QStringLiteral("Size") + name);
    lcd->SetDotMatrix(size.matrix);
    lcd->SetNoOfChars(22);
    lcd->SetPixelOn(0x00FFFF);
    lcd->SetPixelOff(0x008000);
    lcd->SetColor(0x000000);
    lcd->AddLine(QStringLiteral("Linia 12: 08:15 gjpqy"));
  }
}

// Frames of single, double and mixed lines; with the dot, character and line
// spacing alike, the lines run on from cell to cell.
void AddFrames(QGridLayout* grid, int& row) {
  TLCDScreen* lcd = AddScreen(grid, row++, QStringLiteral("Frames"), QStringLiteral("Frames"));
  lcd->SetDotMatrix(Lcd::dos5x7);
  SheetColours(lcd, Lcd::pix4x4);
  const QStringList frames = {
      QStringLiteral("┌──┬──┐ ╔══╦══╗ ╒══╤══╕ ╓──╥──╖ ╔══╤══╗ ┌──╥──┐"),
      QStringLiteral("│AB│CD│ ║AB║CD║ │AB│CD│ ║AB║CD║ ║AB│CD║ │AB║CD│"),
      QStringLiteral("├──┼──┤ ╠══╬══╣ ╞══╪══╡ ╟──╫──╢ ╟──┼──╢ ╞══╬══╡"),
      QStringLiteral("│EF│GH│ ║EF║GH║ │EF│GH│ ║EF║GH║ ║EF│GH║ │EF║GH│"),
      QStringLiteral("└──┴──┘ ╚══╩══╝ ╘══╧══╛ ╙──╨──╜ ╚══╧══╝ └──╨──┘"),
  };
  lcd->SetNoOfChars(quint8(frames.first().size()));
  lcd->SetNoOfLines(quint8(frames.size()));
  for (const QString& line : frames) lcd->AddRawLine(Cp437(line));
}

QLabel* Heading(const QString& text) { return new QLabel(QStringLiteral("<b>%1</b>").arg(text)); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption grabOption(QStringLiteral("grab"),
                                      QStringLiteral("Save every screen as <dir>/<name>.png and quit."),
                                      QStringLiteral("dir"));
  parser.addOption(grabOption);
  parser.process(app);

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  grid->addWidget(Heading(QStringLiteral("The program's screens")), row++, 0, 1, 2);
  AddProgramScreens(grid, row);
  grid->addWidget(Heading(QStringLiteral("Sizes at the same dot")), row++, 0, 1, 2);
  AddSizes(grid, row);
  grid->addWidget(Heading(QStringLiteral("Line characters")), row++, 0, 1, 2);
  AddFrames(grid, row);
  grid->addWidget(Heading(QStringLiteral("Character sheets")), row++, 0, 1, 2);
  AddSheets(grid, row);
  grid->setRowStretch(row, 1);

  QScrollArea window;
  window.setWindowTitle(QStringLiteral("LCD gallery"));
  window.setWidget(page);
  window.resize(1000, 800);

  if (parser.isSet(grabOption)) {
    const QDir dir(parser.value(grabOption));
    page->adjustSize();
    bool ok = true;
    for (TLCDScreen* lcd : page->findChildren<TLCDScreen*>()) {
      ok = lcd->grab().save(dir.filePath(lcd->objectName() + QStringLiteral(".png"))) && ok;
    }
    return ok ? 0 : 1;
  }
  window.show();
  return app.exec();
}
