/*
 * Reads the subscriber meters from the configuration image, shows them as a coloured read-only
 * report and prints them. MeterReportLines first sets PulsePrice[0], which ReadMeter needs.
 * ReadMeter decodes each 10-byte record's BCD pulse and call counts and prices them. AddMeter
 * turns a reading into four lines and adds its value, in hundredths, to a running sum. The dialog
 * rebuilds the report on each program-requested show and puts the VAT total in the status bar.
 * "Drukuj" takes the view's plain text, places it on pages with MeterPrintLayout in a font fitted
 * by MeterPrintFont, and paints the chosen page range.
 */
#include "licznik.h"

#include "callrecord.h"
#include "configimage.h"
#include "filesaves.h"
#include "flatbutton.h"
#include "globals.h"
#include "listing.h"
#include "toolbarwindow.h"
#include "userprompt.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

TFlicznik* Flicznik = nullptr;

namespace {

// Record k starts kMeterSize * k bytes into Area::SubscriberMeters.
constexpr int kMeterSize = 10;
// The first printed row on every page; a row times the line height gives its y.
constexpr int kFirstRow = 4;
constexpr int kLeftPx = 20;  // where the printout's lines begin

int BcdDigit(std::uint8_t nibble) { return nibble; }

QString Dashes(int n) { return QString(n, QLatin1Char('-')); }

void AddMeter(std::vector<MeterLine>& lines, int k, int number, const QColor& headColor,
              const QColor& bodyColor, std::int64_t& totalValue) {
  // Bytes 0..4 hold the zeroing year, month, day, hour and minute as BCD, bytes 5..7 hold the
  // pulses and bytes 8..9 hold the calls.
  const std::uint8_t* m = &ConfigImage[Area::SubscriberMeters + kMeterSize * k];
  // Years from 0x3C on are the last century's.
  const int century = m[0] < 0x3C ? 0x20 : 0x19;
  // BCD bytes printed as hex show their decimal digits: year 0x01 with century 0x20 prints as
  // 2001.
  lines.push_back({QString::asprintf("Licznik Ab nr %03d  zerowany %02X%02X/%02X/%02X godz %02X:%02X", number,
                                     century, m[0], m[1], m[2], m[3], m[4]),
                   headColor});
  const MeterReading r = ReadMeter(k, number);
  // The total adds whole hundredths, so it matches the sum of the printed costs.
  totalValue += r.value;
  const VatAmounts v = ApplyVatToValue(r.value, VatPercent);
  lines.push_back(
      {QString::asprintf("Ilosc rozmów: %4d ,Ilosc impulsów: %5d ,koszt: %9.2f %s+Vat(%02d%%) = %9.2f %s",
                         r.calls, r.pulses, r.cost, "zl", VatPercent, v.gross, "zl"),
       bodyColor});
  lines.push_back({Dashes(86), bodyColor});
  lines.push_back({QStringLiteral(" "), bodyColor});
}

}  // namespace

MeterReading ReadMeter(int k, int number) {
  const std::uint8_t* m = &ConfigImage[Area::SubscriberMeters + kMeterSize * k];
  MeterReading r;
  r.number = number;
  // The pulses are five BCD digits, the low nibble of byte 5 followed by bytes 6 and 7. Bytes
  // 0x01, 0x23, 0x45 give 12345, and the high nibble of byte 5 is not read.
  r.pulses = BcdDigit(m[5] & 0x0F) * 10000 + BcdDigit(m[6] >> 4) * 1000 + BcdDigit(m[6] & 0x0F) * 100 +
             BcdDigit(m[7] >> 4) * 10 + BcdDigit(m[7] & 0x0F);
  // The calls are four BCD digits: bytes 0x01, 0x20 give 120.
  r.calls = BcdDigit(m[8] >> 4) * 1000 + BcdDigit(m[8] & 0x0F) * 100 + BcdDigit(m[9] >> 4) * 10 +
            BcdDigit(m[9] & 0x0F);
  // The price is widened to 64 bits before the multiply. A price of 25 hundredths times 12345
  // pulses gives 308625, which is 3086.25 zl.
  r.value = std::int64_t{PulsePrice[0]} * r.pulses;
  r.cost = ValueToCost(r.value);
  return r;
}

std::vector<int> MeterPortOrder() {
  std::vector<int> ports(32);
  std::iota(ports.begin(), ports.end(), 0);
  // The sort is stable, so ports that share a directory number keep their port order.
  std::stable_sort(ports.begin(), ports.end(),
                   [](int a, int b) { return SubscriberDirNumber(a) < SubscriberDirNumber(b); });
  return ports;
}

std::vector<MeterLine> MeterReportLines(double* total) {
  // Price 1 only; price 2 has no meter of its own.
  if (ExchangeVersionFlag == LongLayout)
    PulsePrice[0] = PriceAt(Area::UnitPricesV1);
  else
    PulsePrice[0] = PriceAt(Area::UnitPricesV0);
  std::int64_t sum = 0;  // hundredths: a sum of doubles drifts off the grosz
  std::vector<MeterLine> lines;
  lines.reserve(300);
  const QColor blue(Qt::blue), navy(0, 0, 128), black(Qt::black), red(Qt::red);
  lines.push_back({QString(), black});  // one empty line opens the report
  lines.push_back({QStringLiteral("STAN LICZNIKOW ABONENCKICH"), blue});
  lines.push_back({QStringLiteral("=========================="), blue});
  lines.push_back({QStringLiteral(" "), blue});
  // Meter k of each port is headed with that port's directory number, in ascending directory
  // order.
  for (const int port : MeterPortOrder()) AddMeter(lines, port, SubscriberDirNumber(port), navy, black, sum);
  lines.push_back({QStringLiteral("LICZNIKI ABONENTÓW WIRTUALNYCH"), red});
  lines.push_back({Dashes(86), red});
  // Records 32..63 belong to the virtual subscribers, numbered on from VirtualSubscriberBase.
  for (int k = 32; k < 64; ++k) AddMeter(lines, k, VirtualSubscriberBase + (k - 32), red, red, sum);
  if (total) *total = ValueToCost(sum);
  return lines;
}

QString MeterTotalText(double total) {
  // VAT is taken once on the total rather than meter by meter.
  const VatAmounts v = ApplyVat(total);
  return QString::asprintf("RAZEM: %10.2f %s  +Vat(%02d%%) = %10.2f %s      ", total, "zl", VatPercent,
                           v.gross, "zl");
}

std::vector<MeterPlacement> MeterPrintLayout(int headerLines, int bodyLines, int rowsPerPage) {
  // A page too short for the header still takes one line below it.
  rowsPerPage = std::max(rowsPerPage, kFirstRow + headerLines + 1);
  std::vector<MeterPlacement> placed;
  placed.reserve(static_cast<std::size_t>(headerLines + bodyLines));
  int page = 0;
  // Header lines fill consecutive rows from 4 on page 0. Five of them take rows 4..8.
  int row = kFirstRow;
  for (int i = 0; i < headerLines; ++i) placed.push_back({page, row++});
  // Each body line advances the row before it is placed, so row 9 stays empty and the body starts
  // at 10. A line arriving at rowsPerPage starts the next page at row 4. With rowsPerPage 60, page
  // 0 takes body rows 10..60 and each later page takes rows 4..60.
  for (int i = 0; i < bodyLines; ++i) {
    if (row == rowsPerPage) {
      ++page;
      row = kFirstRow;
    } else {
      ++row;
    }
    placed.push_back({page, row});
  }
  return placed;
}

QFont MeterPrintFont(const QFont& font, const QStringList& lines, int width, QPaintDevice* device) {
  // The font is resolved for the device, so its metrics are in device pixels.
  QFont fitted(font, device);
  const auto widest = [&] {
    const QFontMetricsF metrics(fitted, device);
    qreal w = 0;
    for (const QString& line : lines) w = std::max(w, metrics.horizontalAdvance(line));
    return w;
  };
  qreal w = widest();
  // A non-positive width, or lines that already fit, keep the font as it is.
  if (width <= 0 || w <= width) return fitted;
  // The size is first scaled by the width ratio: a 2000 px line in 1000 px halves the point size.
  fitted.setPointSizeF(fitted.pointSizeF() * width / w);
  // Glyph widths do not shrink quite in proportion: a little less until it fits.
  for (int i = 0; i < 50 && (w = widest()) > width; ++i) fitted.setPointSizeF(fitted.pointSizeF() * 0.98);
  return fitted;
}

// ---------------------------------------------------------------------------

TFlicznik::TFlicznik(QWidget* parent) : QDialog(parent) {
  Flicznik = this;
  setObjectName(QStringLiteral("Flicznik"));
  setWindowTitle(QStringLiteral("Liczniki abonenckie"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  const ToolBarWindow frame = LayOutToolBarWindow(this, QStringLiteral("ToolBar1"));
  QVBoxLayout* layout = frame.layout;
  ToolBar1 = frame.bar;
  QHBoxLayout* bar = frame.row;
  FlatButton1 = new TFlatButton(ToolBar1);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Drukuj"));
  bar->addWidget(FlatButton1);
  bar->addStretch(1);
  connect(FlatButton1, &QAbstractButton::clicked, this, &TFlicznik::BitBtn1Click);
  Opis = new QTextEdit(this);
  Opis->setObjectName(QStringLiteral("Opis"));
  Opis->setAccessibleName(QStringLiteral("Liczniki abonenckie"));  // the window's caption heads it
  Opis->setReadOnly(true);
  Opis->setLineWrapMode(QTextEdit::NoWrap);
  Opis->setFont(QFont(QStringLiteral("Courier New"), 10));
  QPalette pal = Opis->palette();
  // The report's background takes the palette's tooltip colour.
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  Opis->setPalette(pal);
  // The view stays hidden until start fills it.
  Opis->hide();
  layout->addWidget(Opis, 1);
  Info = new QStatusBar(this);
  Info->setObjectName(QStringLiteral("Info"));
  Info->setSizeGripEnabled(false);
  layout->addWidget(Info);
  resize(820, 560);
}

TFlicznik::~TFlicznik() {
  if (Flicznik == this) Flicznik = nullptr;
}

// Rebuilds the report in full each time, which also refreshes PulsePrice[0].
void TFlicznik::start() {
  double total = 0;
  const std::vector<MeterLine> lines = MeterReportLines(&total);
  Opis->clear();
  QTextCursor cursor(Opis->document());
  bool first = true;
  for (const MeterLine& line : lines) {
    QTextCharFormat format;
    format.setForeground(line.color);
    // A new block goes between lines, never before the first, so the leading empty line is the
    // document's first block.
    if (!first) cursor.insertBlock();
    first = false;
    cursor.insertText(line.text, format);
  }
  Opis->moveCursor(QTextCursor::Start);
  Info->showMessage(MeterTotalText(total));
  Opis->show();
}

// Gives one string per block with the colours dropped; printing uses this text rather than
// rebuilding the report.
QStringList TFlicznik::ReportLines() const { return Opis->toPlainText().split(QLatin1Char('\n')); }

void TFlicznik::stop() { Opis->hide(); }

void TFlicznik::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) start();
}

void TFlicznik::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) stop();
  QDialog::hideEvent(event);
}

void TFlicznik::BitBtn1Click() {
  QPrinter printer(QPrinter::HighResolution);
  // A set OutputFileName sends the print to a PDF file instead of the printer.
  if (!OutputFileName.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(OutputFileName);
  }
  printer.setDocName(QStringLiteral("Wydruk"));
  printer.setPageSize(DefaultPaper(printer));
  const int dpiY = printer.resolution();

  QStringList header;
  header << QString(82, QLatin1Char('=')) << QStringLiteral("Centrala KRT40      ZENKAR ")
         << ExchangeDescriptionText() << PrintDateText(QDateTime::currentDateTime())
         << QString(82, QLatin1Char('='));
  const QStringList body = ReportLines();
  QFont font;
  int lh = 1;
  int pageWidth = 0;
  int pageHeight = 0;
  std::vector<MeterPlacement> placed;
  int pages = 1;
  // The pages on the printer's paper as it stands.
  const auto layOut = [&] {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    pageWidth = page.width();
    pageHeight = page.height();
    font = MeterPrintFont(Opis->font(), header + body, pageWidth - kLeftPx, &printer);
    // The line height is 1.4 times the point size in device pixels: 10 pt at 1200 dpi gives 233.
    lh = std::max(static_cast<int>(1.4 * font.pointSizeF() * dpiY / 72.0), 1);
    // Four rows are kept back so the footer, two line heights above the bottom, clears the last
    // row.
    const int rowsPerPage = pageHeight / lh - 4;
    placed = MeterPrintLayout(static_cast<int>(header.size()), static_cast<int>(body.size()), rowsPerPage);
    // The page of the last placed line decides the count.
    pages = placed.empty() ? 1 : placed.back().page + 1;
  };
  layOut();

  // The paper and orientation are chosen in the same dialog as the range, so
  // the range cannot be held to the pages of the paper that stood before:
  // the dialog takes any page up to the most a paper can give (a page holds
  // at least one line), and the range is judged against the pages of the
  // paper chosen.
  const int mostPages = static_cast<int>(header.size() + body.size());
  printer.setPrintRange(QPrinter::AllPages);
  // The test seam takes over when set; otherwise the platform dialog is shown with the current
  // page count.
  const bool accepted = PrintDialog ? PrintDialog(printer, mostPages, this)
                                    : PlatformPrintDialog(printer, mostPages, this, pages);
  if (!accepted) return;
  // The layout is redone because the paper or orientation may have changed in the dialog.
  layOut();  // on the paper chosen in the dialog
  int first = 1, last = pages;
  // A fromPage of 0 means no range was given, so every page prints.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = printer.fromPage();
    if (first > pages) {
      UserPrompt::Message(this, QStringLiteral("..UWAGA.."),
                          QStringLiteral("Na wybranym papierze wydruk ma stron: %1.\n"
                                         "Strony %2 nie ma, nic nie wydrukowano.")
                              .arg(pages)
                              .arg(first));
      return;
    }
    // A range running past the end prints up to the last page.
    last = std::clamp(printer.toPage(), first, pages);
  }

  // Printing to a file names the file and gives the reason when it fails.
  const QString outputFile =
      printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
  // A print to a file is made aside and reaches the file only once whole.
  std::optional<PrintFileOutput> toFile;
  if (!outputFile.isEmpty()) toFile.emplace(outputFile);
  QString refused;
  if (toFile && !toFile->Open(&refused)) {
    UserPrompt::FileError(this, QStringLiteral("Nie można zapisać wydruku do pliku"), outputFile, refused);
    return;
  }
  // The printer writes to the file that PrintFileOutput sets aside; Commit below makes it the
  // named file.
  if (toFile) printer.setOutputFileName(toFile->PrinterFileName());
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (!outputFile.isEmpty())
      UserPrompt::FileError(this, QStringLiteral("Nie można zapisać wydruku do pliku"), outputFile,
                            SaveFailureReason(outputFile));
    else
      UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QStringLiteral("Nie można rozpocząć wydruku."));
    return;
  }
  painter.setFont(font);
  const auto footer = [&](int number) {
    painter.drawLine(0, pageHeight - 2 * lh - 2, pageWidth, pageHeight - 2 * lh - 2);
    painter.drawText(QRect(kLeftPx, pageHeight - 2 * lh, pageWidth - kLeftPx, lh), Qt::AlignCenter,
                     QStringLiteral("Strona %1").arg(number));
  };
  int current = -1;
  // Lines off the chosen pages are skipped. A footer and a page break come only between printed
  // pages, so the first printed page needs no newPage.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const int p = placed[i].page + 1;
    if (p < first || p > last) continue;
    if (p != current) {
      if (current != -1) {
        footer(current);
        printer.newPage();
      }
      current = p;
    }
    // The first header.size() placements are header lines, and the rest index into body.
    const QString& text = i < static_cast<std::size_t>(header.size())
                              ? header[static_cast<qsizetype>(i)]
                              : body[static_cast<qsizetype>(i) - header.size()];
    // The y is the text's baseline: row times line height.
    painter.drawText(kLeftPx, placed[i].row * lh, text);
  }
  // The last printed page gets its footer here, since no later page change adds one.
  if (current != -1) footer(current);
  painter.end();
  // Even after painting succeeded, the file is only in place once Commit succeeds, and its failure
  // is reported.
  if (toFile && !toFile->Commit(&refused))
    UserPrompt::FileError(this, QStringLiteral("Nie można zapisać wydruku do pliku"), outputFile, refused);
}
