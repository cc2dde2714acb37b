// Shows the dot-matrix screens as the program uses them: the main window's
// clock, the about box's scrolling line and the exchange's two-line display,
// and below them every character of the display's set.

#include "lcdscreen.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TLCDScreen* AddScreen(QVBoxLayout* layout, const QString& caption, const QString& name) {
  layout->addWidget(new QLabel(caption));
  auto* lcd = new TLCDScreen;
  lcd->setObjectName(name);
  layout->addWidget(lcd);
  return lcd;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("LCD gallery"));
  auto* layout = new QVBoxLayout(&window);

  TLCDScreen* clock = AddScreen(layout, QStringLiteral("Clock"), QStringLiteral("LCD"));
  clock->SetNoOfChars(5);
  clock->SetBorderSpace(4);
  clock->SetPixelOn(0x00FFFF);   // yellow
  clock->SetPixelOff(0x008080);  // olive
  clock->SetColor(0x000000);
  clock->AddLine(QStringLiteral("12:34"));

  TLCDScreen* about = AddScreen(layout, QStringLiteral("About box"), QStringLiteral("LCDScreen1"));
  about->SetNoOfChars(38);
  about->SetBorderSpace(4);
  about->SetBorderStyle(Lcd::bsRaised);
  about->SetPixelOn(0xFFFF00);   // aqua
  about->SetPixelOff(0x800000);  // navy
  about->SetColor(0x000000);
  about->SetScrollHorz(-1);
  about->AddLine(QStringLiteral("VE40 - programowanie centrali KRT40 .."));
  about->SetScrollActive(true);

  TLCDScreen* display = AddScreen(layout, QStringLiteral("Exchange display"), QStringLiteral("LCD1"));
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

  // Every code of the display's set, 20 a line, in large dots.
  TLCDScreen* all =
      AddScreen(layout, QStringLiteral("Codes 32..223 (10-row cells)"), QStringLiteral("AllCodes"));
  all->SetDotMatrix(Lcd::Hitachi2);
  all->SetPixelSize(Lcd::pix3x3);
  all->SetNoOfChars(20);
  all->SetNoOfLines(10);
  all->SetPixelOn(0x000000);
  all->SetPixelOff(0xB0B0B0);
  all->SetColor(0xD8D8D8);
  for (int first = 32; first < 224; first += 20) {
    QByteArray line;
    for (int code = first; code < first + 20 && code < 224; ++code) line.append(char(code));
    all->AddRawLine(line);
  }

  window.show();
  return app.exec();
}
