// Records a listing of 6,000 calls the way the call listing window does
// (headers, footer box, page numbers, a logo on every page), renders a page
// of the preview and prints the whole document into a PDF file.
//
//   bench_print [out.pdf]

#include "printdr1.h"
#include "printdrv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Draws the logo that the OnNewPage handler prints on every page: a 96 by 36 pixel image filled
// with one colour, with white bold text centred on it.
QImage Logo() {
  QImage logo(96, 36, QImage::Format_RGB32);
  logo.fill(QColor(0, 70, 140));
  QPainter p(&logo);
  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
  p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("KRT40"));
  return logo;
}

// Builds call line i from fixed formulas, so every run records the same 6,000 lines. For example,
// i = 9 gives position 0010, Lm01, Ab109, day 10, time 09:09, duration 00:09:03, 1 pulse and a
// cost of 0.35 zl.
QString CallLine(int i) {
  return QString::asprintf(
      "%04d Lm%02d Ab%03d 2024/03/%02d %02d:%02d  nr-0%09d %02d:%02d:%02d %4d     %9.2f zl", i + 1, i % 8,
      100 + i % 32, 1 + i % 28, i % 24, i % 60, 220000000 + i * 37, 0, i % 60, (i * 7) % 60, 1 + i % 9,
      0.35 * (1 + i % 9));
}

// Converts the timer's elapsed nanoseconds to milliseconds.
double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless the environment already names one, so the benchmark runs
  // without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // Without an argument, the PDF goes into the temporary folder, which is removed when the program
  // ends.
  const QString pdf =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("listing.pdf"));
  const QImage logo = Logo();
  const QFont callFont(QStringLiteral("Courier New"), 9);
  const TMWFontInfo headerFont(QStringLiteral("Times New Roman"), 12, 0, Qt::blue);

  TMWPrintObject drukuj;
  drukuj.AutomaticPaging = true;
  drukuj.Preview = true;
  drukuj.ShowProgress = true;
  drukuj.ShowPrintDialog = false;
  drukuj.PrintPageNumbers = true;
  drukuj.ShowCancelBtn = true;
  drukuj.StartPercent = P3_Seventy;
  drukuj.ProgressFormColor = QApplication::palette().color(QPalette::Button);
  drukuj.SetOutputFileName(pdf);
  // Connected before Start, so the logo handler is in place from the first page on.
  QObject::connect(&drukuj, &TMWPrintObject::OnNewPage,
                   [&](TMWPrintObject* p) { p->PrintGraphic(6.1f, 0.6f, -1, -1, logo); });

  // The timer is not restarted after Start, so recordMs includes startMs.
  QElapsedTimer t;
  t.start();
  drukuj.Start();
  const double startMs = Ms(t);
  // The settings below are made after Start and are measured in inches. The header lines sit
  // between 0.6 and 1.2, the detail lines between 1.5 and 9.85, and the page number at 10.0,
  // inside the footer box from 9.95 to 10.25.
  drukuj.SetMeasure(mtInches);
  drukuj.SetFontInfo(headerFont);
  drukuj.SetMargins(0.5f, 10.25f, 0.6f, 7.6f);
  drukuj.SetDetailTopBottom(1.5f, 9.85f);
  drukuj.SetHeaderDim(0.6f, 0.5f, 7.6f, 1.5f, false, 0, Qt::white);
  drukuj.SetFooterDim(0.6f, 9.95f, 7.6f, 10.25f, true, 4, Qt::white);
  drukuj.SetHeaderInfo(1, 0.6f, QStringLiteral("CENTRALA KRT40"), 0, headerFont);
  drukuj.SetHeaderInfo(2, 0.8f, QStringLiteral("Biuro rachunkowe, Wrocław"), 0, headerFont);
  drukuj.SetHeaderInfo(3, 1.0f, QStringLiteral("Wydruk wykonano   2024/03/31 godz. 12:00.00"), 0, headerFont);
  drukuj.SetHeaderInfo(4, 1.2f, QStringLiteral("*******************************************"), 0, headerFont);
  drukuj.SetPageNumberInfo(10.0f, QStringLiteral("Strona %d"), 1, true, headerFont);
  drukuj.SetFontInfo(callFont);
  drukuj.NextLine();
  for (int i = 0; i < 6000; ++i) {
    drukuj.WriteLine(0.6f, -2, CallLine(i));
    drukuj.NextLine();
  }
  drukuj.WriteLine(0.6f, -2, QString(80, QLatin1Char('=')));
  drukuj.NextLine();
  drukuj.WriteLine(
      0.6f, -2,
      QStringLiteral("                 KOSZT ROZMÓW:             4321.00 zl+VAT(22%) =    5271.62 zl   "));
  drukuj.NextLine();
  const double recordMs = Ms(t);
  const int pages = drukuj.TotalPageCount();
  // Counts the recorded commands over all pages. Pages are numbered from 1 to GetCount, not from
  // 0.
  const int commands = [&drukuj] {
    int n = 0;
    for (int p = 1; p <= drukuj.Document()->GetCount(); ++p) n += drukuj.Document()->Get(p)->GetCount();
    return n;
  }();

  double firstMs = 0, pageMs = 0, printMs = 0;
  // The three times are filled only by this runner. If it never runs, all three print as 0.
  drukuj.PreviewRunner = [&](TPreviewForm& preview) {
    QElapsedTimer r;
    r.start();
    preview.FormShow();  // page 1 at 78 %
    firstMs = Ms(r);
    auto* field = preview.findChild<QLineEdit*>(QStringLiteral("PgNumb"));
    const int rounds = 20;
    r.restart();
    for (int k = 0; k < rounds; ++k) {
      // Jumps 37 pages at a time, wrapping within the page count. With 200 pages, k = 1 shows page
      // 38 and k = 6 shows page 23.
      field->setText(QString::number(1 + (k * 37) % pages));
      preview.PgNumbExit();
    }
    pageMs = Ms(r) / rounds;
    r.restart();
    preview.PrintBtnClick();
    printMs = Ms(r);
  };
  drukuj.Quit();

  QTextStream out(stdout);
  out << "pages " << pages << ", commands " << commands << "\n";
  out << QString::asprintf("record 6000 lines      %8.1f ms  (of which Start %.1f ms)\n", recordMs, startMs);
  out << QString::asprintf("preview first page     %8.1f ms\n", firstMs);
  out << QString::asprintf("preview one page (avg) %8.1f ms\n", pageMs);
  out << QString::asprintf("print all to PDF       %8.1f ms  (%s)\n", printMs, qPrintable(pdf));
  return 0;
}
