// The subscriber meters and their printout, re-tariffing, the answered-call
// statistics and the work report.

#include "callfixture.h"
#include "configimage.h"
#include "globals.h"
#include "licznik.h"
#include "raport.h"
#include "retariff.h"
#include "statystyka.h"
#include "testsupport.h"
#include "userprompt.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace CallFixture;

namespace {

// Writes the first bytes of meter k's ten-byte slot. Bytes not listed keep their value.
void PutMeter(int k, std::initializer_list<std::uint8_t> bytes) {
  int i = 0;
  for (const std::uint8_t b : bytes) ConfigImage[Area::SubscriberMeters + 10 * k + i++] = b;
}

void PutBytes(int offset, std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) ConfigImage[offset++] = b;
}

// The text of one page (all pages for 0).
QString PdfText(const QString& file, int page = 0) {
  // -layout keeps the printed columns, -f/-l limit the output to one page, and "-" sends the text
  // to standard output. If pdftotext does not finish within 30 s, or does not start at all, the
  // result is empty.
  QStringList args{QStringLiteral("-layout")};
  if (page > 0)
    args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 when pdfinfo does not finish or prints no "Pages:" line.
int PdfPages(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  if (!p.waitForFinished(30000)) return -1;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// "595 x 842" of "Page size: 595 x 842 pts (A4)".
QString PdfPageSize(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  if (!p.waitForFinished(30000)) return {};
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    // "Page size: 595.276 x 841.89 pts" splits into Page, size:, 595.276, x, 841.89, so parts[2]
    // and parts[4] are the sides. They are rounded to whole points, giving 595 x 842.
    const QStringList parts = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
    if (line.startsWith("Page size:") && parts.size() >= 5)
      return QStringLiteral("%1 x %2")
          .arg(std::lround(parts[2].toDouble()))
          .arg(std::lround(parts[4].toDouble()));
  }
  return {};
}

// A record of a long-layout call on line 1 to a number, at a time, lasting
// some seconds.
int PutCall(int i, const QString& number, int hour, int minute, int seconds,
            std::uint8_t layout = LongLayout) {
  // Pulses 7 and zone 0x3F are fixed, so a record that re-tariffing leaves alone still reads 7
  // afterwards. 120 s is stored as 2 minutes 0 seconds.
  Call c;
  c.number = number;
  c.hour = hour;
  c.minute = minute;
  c.minutes = seconds / 60;
  c.seconds = seconds % 60;
  c.pulses = 7;
  c.zone = 0x3F;
  return Put(i, ForLayout(layout, c));
}

}  // namespace

class TestBilling : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt runs init before every test function, so each starts from the reset image and globals.
  void init() { TestSupport::ResetState(); }

  // --- Meters ---------------------------------------------------------------

  // The ports in ascending order of their directory numbers, whatever their
  // indexes; then the virtual subscribers 700..731.
  void meterOrderAndLines() {
    // Ports 20, 7 and 3 get numbers below the others. The expected order is therefore 10, 25, 101
    // and then 200 upwards, not the order of the port indexes.
    for (int port = 0; port < 32; ++port) SetSubscriberDirNumber(port, 200 + port);
    SetSubscriberDirNumber(7, 25);
    SetSubscriberDirNumber(3, 101);
    SetSubscriberDirNumber(20, 10);
    // Price 0x12 is 0.12 zl per pulse. The expected cost line is 12345 × 0.12 = 1481.40, and with
    // 22% that is 1807.308, rounded to 1807.31.
    PutBytes(Area::UnitPricesV1, {0x00, 0x00, 0x12});
    PutMeter(3, {0x39, 0x05, 0x03, 0x10, 0x20, 0x01, 0x23, 0x45, 0x00, 0x07});
    PutMeter(7, {0x45, 0x12, 0x31, 0x23, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00});
    PutMeter(20, {0x99, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    double total = 0;
    const std::vector<MeterLine> lines = MeterReportLines(&total);
    QCOMPARE(lines[0].text, QString());
    QCOMPARE(lines[1].text, QStringLiteral("STAN LICZNIKOW ABONENCKICH"));
    QCOMPARE(lines[1].color, QColor(Qt::blue));
    // Each meter takes four lines from index 4: its header, its cost line, the dashed rule and one
    // more. The meter of 025 is therefore at 8, and 101 at 12.
    QCOMPARE(lines[4].text, QStringLiteral("Licznik Ab nr 010  zerowany 1999/01/01 godz 00:00"));
    QCOMPARE(lines[4].color, QColor(0, 0, 128));
    QCOMPARE(lines[8].text, QStringLiteral("Licznik Ab nr 025  zerowany 1945/12/31 godz 23:59"));
    QCOMPARE(lines[12].text, QStringLiteral("Licznik Ab nr 101  zerowany 2039/05/03 godz 10:20"));
    QCOMPARE(lines[13].text,
             QStringLiteral("Ilosc rozmów:    7 ,Ilosc impulsów: 12345 ,koszt:   1481.40 zl+Vat(22%) =   "
                            "1807.31 zl"));
    QCOMPARE(lines[13].color, QColor(Qt::black));
    QCOMPARE(lines[14].text, QString(86, QLatin1Char('-')));
    QCOMPARE(lines[16].text, QStringLiteral("Licznik Ab nr 200  zerowany 2000/00/00 godz 00:00"));
    QCOMPARE(lines[4 + 32 * 4].text, QStringLiteral("LICZNIKI ABONENTÓW WIRTUALNYCH"));
    QCOMPARE(lines[4 + 32 * 4].color, QColor(Qt::red));
    QCOMPARE(lines[6 + 32 * 4].text, QStringLiteral("Licznik Ab nr 700  zerowany 2000/00/00 godz 00:00"));
    QCOMPARE(lines.back().text, QStringLiteral(" "));
    // 4 heading lines plus 32 port meters of 4 lines, then 2 heading lines plus 32 virtual meters
    // of 4 lines: 262 in all.
    QCOMPARE(lines.size(), std::size_t{4 + 32 * 4 + 2 + 32 * 4});
    // RAZEM equals meter 3's cost alone, so the other meters set here are expected to add nothing.
    QCOMPARE(MeterTotalText(total), QStringLiteral("RAZEM:    1481.40 zl  +Vat(22%) =    1807.31 zl      "));
  }

  // A meter's gross amount and the report's RAZEM are the cost plus VAT
  // rounded half up to the grosz.
  void meterVat_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("price");  // hundredths
    QTest::addColumn<int>("pulses");
    QTest::addColumn<int>("meter");  // 0..31 ports, 32..63 virtual subscribers
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");
    // Each gross amount falls exactly on half a grosz: 0.305, 0.915, 3.355 and 1.845 must become
    // 0.31, 0.92, 3.36 and 1.85.
    QTest::newRow("22 %, one pulse at 0,25")
        << 22 << 25 << 1 << 0 << "koszt:      0.25 zl+Vat(22%) =      0.31 zl"
        << "RAZEM:       0.25 zl  +Vat(22%) =       0.31 zl      ";
    QTest::newRow("22 %, one pulse at 0,75, virtual")
        << 22 << 75 << 1 << 40 << "koszt:      0.75 zl+Vat(22%) =      0.92 zl"
        << "RAZEM:       0.75 zl  +Vat(22%) =       0.92 zl      ";
    QTest::newRow("22 %, eleven pulses at 0,25")
        << 22 << 25 << 11 << 5 << "koszt:      2.75 zl+Vat(22%) =      3.36 zl"
        << "RAZEM:       2.75 zl  +Vat(22%) =       3.36 zl      ";
    QTest::newRow("23 %, six pulses at 0,25, virtual")
        << 23 << 25 << 6 << 63 << "koszt:      1.50 zl+Vat(23%) =      1.85 zl"
        << "RAZEM:       1.50 zl  +Vat(23%) =       1.85 zl      ";
  }
  void meterVat() {
    QFETCH(int, percent);
    QFETCH(int, price);
    QFETCH(int, pulses);
    QFETCH(int, meter);
    QFETCH(QString, line);
    QFETCH(QString, total);
    VatPercent = percent;
    // The price goes into the last byte as two decimal digits, so 25 hundredths is 0x25.
    PutBytes(Area::UnitPricesV1, {0x00, 0x00, static_cast<std::uint8_t>((price / 10) << 4 | price % 10)});
    // Only the tens and units digits of the pulses are written, so the rows stay below 100 pulses.
    PutMeter(meter, {0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>((pulses / 10) << 4 | pulses % 10), 0, 1});
    double sum = 0;
    const std::vector<MeterLine> lines = MeterReportLines(&sum);
    int found = 0;
    for (const MeterLine& l : lines)
      if (l.text.contains(QStringLiteral("Ilosc impulsów: %1 ").arg(pulses, 5))) {
        QVERIFY2(l.text.endsWith(line), qPrintable(l.text));
        ++found;
      }
    QCOMPARE(found, 1);
    QCOMPARE(MeterTotalText(sum), total);
  }

  void meterPrintLayout() {
    // Five header rows from row 4, one row left empty, then a page ends at
    // the last row and the next starts at row 4.
    const std::vector<MeterPlacement> placed = MeterPrintLayout(5, 10, 14);
    QCOMPARE(placed[4].row, 8);
    QCOMPARE(placed[5].row, 10);
    QCOMPARE(placed[9].row, 14);
    QCOMPARE(placed[9].page, 0);
    QCOMPARE(placed[10].page, 1);
    QCOMPARE(placed[10].row, 4);
    QCOMPARE(placed[14].row, 8);
    // Lines that end on the last row of a page start no page after it.
    QCOMPARE(MeterPrintLayout(5, 5, 14).back().page, 0);
    QCOMPARE(MeterPrintLayout(5, 6, 14).back().page, 1);
  }

  // The printout prints the pages chosen, each with its number in the footer,
  // on A4 unless the dialog chose another paper.
  void meterPrintout_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("letter");
    QTest::newRow("all") << 0 << 0 << false;
    QTest::newRow("pages 2 and 3") << 2 << 3 << false;
    QTest::newRow("all on Letter") << 0 << 0 << true;
  }
  void meterPrintout() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, letter);
    TFlicznik f;
    f.show();
    const QString pdf = TestSupport::PathIn(QStringLiteral("liczniki.pdf"));
    f.OutputFileName = pdf;
    int offered = 0;
    QString paper;
    // The dialog gets the printer and the number of pages offered. This one records both, sets the
    // row's range, may switch to Letter, and returns true to go ahead.
    f.PrintDialog = [&](QPrinter& printer, int total, QWidget*) {
      offered = total;
      paper = printer.pageLayout().pageSize().name();
      if (first > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, last);
      }
      if (letter) printer.setPageSize(QPageSize(QPageSize::Letter));
      return true;
    };
    f.BitBtn1Click();
    // The paper is read before the lambda changes it, so every row checks that A4 is what the
    // dialog is offered.
    QCOMPARE(paper, QStringLiteral("A4"));
    // Letter is 612 x 792 points, and A4 rounds to 595 x 842.
    QCOMPARE(PdfPageSize(pdf), letter ? QStringLiteral("612 x 792") : QStringLiteral("595 x 842"));
    const QString text = PdfText(pdf);
    if (first == 0) {
      const int pages = PdfPages(pdf);
      QVERIFY(pages > 3);
      QVERIFY(offered >= pages);
      QVERIFY(text.contains(QStringLiteral("Centrala KRT40")));
      QVERIFY(text.contains(QStringLiteral("Strona 1")));
      QVERIFY(PdfText(pdf, pages).contains(QStringLiteral("Strona %1").arg(pages)));
      QVERIFY(text.contains(QStringLiteral("Licznik Ab nr 731")));
    } else {
      QCOMPARE(PdfPages(pdf), 2);
      // The report heading is expected only on page 1, so a range starting at page 2 must not
      // contain it.
      QVERIFY(!text.contains(QStringLiteral("Centrala KRT40")));
      QVERIFY(text.contains(QStringLiteral("Strona 2")));
      QVERIFY(text.contains(QStringLiteral("Strona 3")));
      QVERIFY(!text.contains(QStringLiteral("Strona 1")));
    }
  }

  // The paper and the orientation are chosen in the dialog that takes the
  // range, so the range is judged against the pages of the paper chosen:
  // its pages are those pages of the whole report on that paper; a range
  // that starts after the last page is refused and said so. The dialog
  // here, like the platform's, takes no page above the most it offers.
  void meterPageRangeOnThePaperChosen_data() {
    QTest::addColumn<int>("paper");  // QPageSize id
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("first");  // counted back from the last page: 0 is the last
    QTest::addColumn<int>("last");   // likewise; a large number for "to 999"
    QTest::newRow("A4 landscape, the last two pages") << int(QPageSize::A4) << true << 1 << 0;
    QTest::newRow("A5, the last page to 999") << int(QPageSize::A5) << false << 0 << -900;
    QTest::newRow("Letter landscape, after the last page") << int(QPageSize::Letter) << true << -1 << -2;
  }
  void meterPageRangeOnThePaperChosen() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(int, first);
    QFETCH(int, last);
    TFlicznik f;
    f.show();
    const QString whole = TestSupport::PathIn(QStringLiteral("whole.pdf"));
    const QString pdf = TestSupport::PathIn(QStringLiteral("range.pdf"));
    int from = 0, to = 0;
    // from and to are captured by reference. The first print, with from still 0, prints
    // everything, and the second uses the range worked out from that page count.
    f.PrintDialog = [&](QPrinter& printer, int total, QWidget*) {
      printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
      printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::min(from, total), std::min(to, total));
      }
      return true;
    };
    f.OutputFileName = whole;
    f.BitBtn1Click();
    const int pages = PdfPages(whole);
    QVERIFY(pages >= 3);
    QVERIFY(PdfText(whole, pages).contains(QStringLiteral("Licznik Ab nr 731")));

    // With first 1 and last 0 the range is the last two pages. With 0 and -900 it is the last page
    // up to pages+900, which the dialog clamps. With -1 the range starts one page past the end.
    from = pages - first;
    to = pages - last;
    f.OutputFileName = pdf;
    f.BitBtn1Click();
    if (from > pages) {
      QVERIFY(!QFile::exists(pdf));
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QCOMPARE(
          UserPrompt::ShownMessages()[0].text,
          QStringLiteral("Na wybranym papierze wydruk ma stron: %1.\nStrony %2 nie ma, nic nie wydrukowano.")
              .arg(pages)
              .arg(from));
      return;
    }
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    // The last page clamps the range: from pages to pages+900 prints 1 page, and from pages-1 to
    // pages prints 2.
    const int printed = std::min(to, pages) - from + 1;
    QCOMPARE(PdfPages(pdf), printed);
    for (int k = 1; k <= printed; ++k) {
      const QString text = PdfText(pdf, k);
      // Each printed page must equal the matching page of the whole printout and keep its number.
      // A range is a slice of that same paging, not a new paging.
      QCOMPARE(text, PdfText(whole, from + k - 1));
      QVERIFY(text.contains(QStringLiteral("Strona %1").arg(from + k - 1)));
    }
    QVERIFY(PdfText(pdf, printed).contains(QStringLiteral("Licznik Ab nr 731")));
  }

  // On paper too narrow for the report's lines the printout's type is made
  // smaller until the widest fits: every line whole, each meter's cost and
  // gross amount and every rule, and every page with its number.
  void meterPrintoutFitsTheWidth_data() {
    QTest::addColumn<int>("paper");  // QPageSize id
    QTest::newRow("A5") << int(QPageSize::A5);
    QTest::newRow("A6") << int(QPageSize::A6);
    QTest::newRow("A4") << int(QPageSize::A4);
  }
  void meterPrintoutFitsTheWidth() {
    QFETCH(int, paper);
    PutBytes(Area::UnitPricesV1, {0x00, 0x00, 0x12});
    // All 64 meters get the widest values, so every cost line has its longest width.
    for (int k = 0; k < 64; ++k)
      PutMeter(k, {0x24, 0x01, 0x01, 0x00, 0x00, 0x09, 0x99, 0x99, 0x99, 0x99});  // 99999 pulses
    TFlicznik f;
    f.show();
    const QString pdf = TestSupport::PathIn(QStringLiteral("narrow.pdf"));
    f.OutputFileName = pdf;
    f.PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
      return true;
    };
    f.BitBtn1Click();
    const int pages = PdfPages(pdf);
    QVERIFY(pages >= 1);
    const QRegularExpression costLine(QStringLiteral(
        R"(^Ilosc rozmów: 9999 ,Ilosc impulsów: 99999 ,koszt: 11999.88 zl\+Vat\(22%\) = 14639.85 zl$)"));
    int costs = 0, rules = 0, doubleRules = 0;
    for (int page = 1; page <= pages; ++page) {
      const QString text = PdfText(pdf, page);
      QVERIFY2(text.contains(QStringLiteral("Strona %1").arg(page)), qPrintable(text));
      for (const QString& line : text.split(QLatin1Char('\n'))) {
        // simplified() merges the runs of spaces that -layout puts in, so the one-space pattern
        // can match.
        const QString l = line.simplified();
        costs += costLine.match(l).hasMatch() ? 1 : 0;
        rules += l == QString(86, QLatin1Char('-')) ? 1 : 0;
        doubleRules += l == QString(82, QLatin1Char('=')) ? 1 : 0;
      }
    }
    // The counts are summed over all pages. A line cut at the margin, or split, matches nothing
    // and lowers them.
    QCOMPARE(costs, 64);
    QCOMPARE(rules, 65);
    QCOMPARE(doubleRules, 2);
  }

  // A printout to a file that cannot be written names the file and why; a
  // FIFO there does not hold the print.
  void meterPrintoutToFileRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no/such/folder/x.pdf"
                                    << "Nie ma takiego pliku ani folderu";
    QTest::newRow("fifo") << "fifo.pdf"
                          << "To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)";
  }
  void meterPrintoutToFileRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // The FIFO is made for every row, so the missing-folder row runs with it present too.
    TestSupport::MakeFifo(TestSupport::PathIn(QStringLiteral("fifo.pdf")));
    TFlicznik f;
    f.OutputFileName = TestSupport::PathIn(name);
    f.PrintDialog = [](QPrinter&, int, QWidget*) { return true; };
    f.BitBtn1Click();
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    // The expected message has the file name, a blank line and then the reason.
    QCOMPARE(UserPrompt::ShownMessages()[0].text,
             QStringLiteral("Nie można zapisać wydruku do pliku\n%1\n\n%2").arg(f.OutputFileName, reason));
  }

  // The printout reaches its file only once whole: a printout cut short
  // halfway (by a limit on the size of any file written) is reported with
  // why, and an earlier file stays as it was, with no other file left behind.
  void meterPrintoutCutShortLeavesTheOldFile() {
    const QString path = TestSupport::PathIn(QStringLiteral("old.pdf"));
    const QByteArray old = "%PDF-1.4 an earlier printout";
    TestSupport::WriteAll(path, old);
    // The directory is listed before printing, so the comparison at the end shows that no
    // temporary or partial file stays behind.
    const QStringList files =
        QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    TFlicznik f;
    f.show();
    f.OutputFileName = path;
    f.PrintDialog = [](QPrinter&, int, QWidget*) { return true; };
    {
      // The size limit lasts only for this block, so reading the file back afterwards is not
      // limited.
      const TestSupport::FileSizeLimit full(3000);
      f.BitBtn1Click();
    }
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].text,
             QStringLiteral("Nie można zapisać wydruku do pliku\n%1\n\nPlik jest za duży").arg(path));
    QCOMPARE(TestSupport::ReadAll(path), old);
    QCOMPARE(QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             files);
  }

  // --- Re-tariffing ---------------------------------------------------------

  void normaliseBcdByte_data() {
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // A zero nibble becomes 0xA, the way records code the digit 0, and other nibbles stay as they
    // are: 0x20 gives 0x2A.
    QTest::newRow("00") << 0x00 << 0xAA;
    QTest::newRow("20") << 0x20 << 0x2A;
    QTest::newRow("05") << 0x05 << 0xA5;
    QTest::newRow("12") << 0x12 << 0x12;
    QTest::newRow("FF") << 0xFF << 0xFF;
  }
  void normaliseBcdByte() {
    QFETCH(int, in);
    QFETCH(int, out);
    QCOMPARE(int(NormaliseBcdByte(static_cast<std::uint8_t>(in))), out);
  }

  void timeInRange_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("in");
    // Both ends count as inside. A start after the end wraps over midnight, and equal ends hold no
    // time at all.
    QTest::newRow("22-06 holds 23:30") << 0x2200 << 0x0600 << 0x2330 << true;
    QTest::newRow("22-06 holds 05:59") << 0x2200 << 0x0600 << 0x0559 << true;
    QTest::newRow("22-06 holds 06:00") << 0x2200 << 0x0600 << 0x0600 << true;
    QTest::newRow("22-06 not 06:01") << 0x2200 << 0x0600 << 0x0601 << false;
    QTest::newRow("22-06 holds 22:00") << 0x2200 << 0x0600 << 0x2200 << true;
    QTest::newRow("22-06 not 21:59") << 0x2200 << 0x0600 << 0x2159 << false;
    QTest::newRow("08-16 holds 12:00") << 0x0800 << 0x1600 << 0x1200 << true;
    QTest::newRow("08-16 holds 16:00") << 0x0800 << 0x1600 << 0x1600 << true;
    QTest::newRow("08-16 holds 08:00") << 0x0800 << 0x1600 << 0x0800 << true;
    QTest::newRow("08-16 not 16:01") << 0x0800 << 0x1600 << 0x1601 << false;
    QTest::newRow("08-16 not 07:59") << 0x0800 << 0x1600 << 0x0759 << false;
    QTest::newRow("08-08 holds nothing") << 0x0800 << 0x0800 << 0x0800 << false;
  }
  void timeInRange() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, time);
    QFETCH(bool, in);
    // The range is four bytes: the start's hour and minute, then the end's, so 0x2200 is written
    // as 0x22, 0x00.
    PutBytes(Area::DiscountHours,
             {static_cast<std::uint8_t>(from >> 8), static_cast<std::uint8_t>(from & 0xFF),
              static_cast<std::uint8_t>(to >> 8), static_cast<std::uint8_t>(to & 0xFF)});
    QCOMPARE(TimeInRange(Area::DiscountHours, static_cast<std::uint16_t>(time)), in);
  }

  void pulses_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("pulses");
    // The rows fit one pulse at the start plus one per full period, with the period in hundredths
    // of a second. 3600 s at 360 gives 360000 / 360 + 1 = 1001, and period 0 gives none.
    QTest::newRow("0 s") << 0 << 1200 << 1;
    QTest::newRow("11 s") << 11 << 1200 << 1;
    QTest::newRow("12 s") << 12 << 1200 << 2;
    QTest::newRow("no period") << 100 << 0 << 0;
    QTest::newRow("an hour at 3.6 s") << 3600 << 360 << 1001;
  }
  void pulses() {
    QFETCH(int, seconds);
    QFETCH(int, period);
    QFETCH(int, pulses);
    QCOMPARE(PulsesFor(seconds, period), pulses);
  }

  // The longest matching code decides; the area-code tables store the digit 0
  // as 0, the records as 0xA.
  void zoneOfNumber_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("zone");
    QTest::newRow("221234: code 221") << "221234" << 0x05;
    QTest::newRow("229999: code 22") << "229999" << 0x03;
    QTest::newRow("0221234: code 022") << "0221234" << 0x12;
    QTest::newRow("no code") << "555" << 0x17;
  }
  void zoneOfNumber() {
    QFETCH(QString, number);
    QFETCH(int, zone);
    // Each entry has four code bytes, padded on the left with F, followed by a zone byte. The
    // entries here are 22 for zone 3, 221 for zone 5 and 022 for zone 0x12.
    PutBytes(Area::AreaCodeTable1, {0xFF, 0xFF, 0xFF, 0x22, 0x03});
    PutBytes(Area::AreaCodeTable1 + 5, {0xFF, 0xFF, 0xF2, 0x21, 0x05});
    PutBytes(Area::AreaCodeTable1 + 10, {0xFF, 0xFF, 0xF0, 0x22, 0x12});
    for (int e = 3; e < 256; ++e) PutBytes(Area::AreaCodeTable1 + 5 * e, {0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    Bytes b{};
    PutNumber(b, 0, 16, number);
    std::uint8_t nibbles[16];
    // Unpacks the record's packed digits into one nibble each, high half first, as ZoneOfNumber
    // takes them.
    for (std::size_t n = 0; n < 16; ++n)
      nibbles[n] = static_cast<std::uint8_t>(n % 2 ? b[n / 2] & 15 : b[n / 2] >> 4);
    QCOMPARE(int(ZoneOfNumber(nibbles, 16, Area::AreaCodeTable1)), zone);
  }

  // Every record gets the pulses of its zone, band and duration; counts beyond
  // the layout are capped and counted; zones 0, 1, 45 and 24..44 are left.
  void retariff() {
    // All 256 entries are cleared first, so only the five codes below can match.
    for (int e = 0; e < 256; ++e) PutBytes(Area::AreaCodeTable1 + 5 * e, {0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    PutBytes(Area::AreaCodeTable1, {0xFF, 0xFF, 0xFF, 0x22, 0x03});
    PutBytes(Area::AreaCodeTable1 + 5, {0xFF, 0xFF, 0xF2, 0x21, 0x05});
    PutBytes(Area::AreaCodeTable1 + 10, {0xFF, 0xFF, 0xFF, 0x77, 0x30});  // zone 30: no period
    PutBytes(Area::AreaCodeTable1 + 15, {0xFF, 0xFF, 0xFF, 0x11, 0x01});  // zone 1
    PutBytes(Area::AreaCodeTable1 + 20, {0xFF, 0xFF, 0xFF, 0x99, 0x17});  // zone 17
    // Two bytes per zone, with band 1 at 0x30 further on. 0x04B0 is 1200, so 120 s gives 10 + 1 =
    // 11, and at 24 s it gives 5 + 1 = 6.
    PutBytes(Area::TariffTable + 5 * 2, {0x04, 0xB0});                    // zone 5: 12 s
    PutBytes(Area::TariffTable + 0x30 + 5 * 2, {0x09, 0x60});             // band 1, zone 5: 24 s
    PutBytes(Area::TariffTable + 3 * 2, {0x00, 0x01});                    // zone 3: 0.01 s
    PutBytes(Area::TariffTable + 0x30 + 30 * 2, {0x00, 0x01});            // what zone 30 would read
    PutBytes(Area::DiscountHours, {0x22, 0x00, 0x06, 0x00});              // band 1: 22:00-06:00

    const int day = PutCall(0, QStringLiteral("221234"), 12, 0, 120);     // zone 5, 12 s: 11
    const int night = PutCall(1, QStringLiteral("221234"), 23, 30, 120);  // zone 5, band 1: 6
    const int capped = PutCall(2, QStringLiteral("229999"), 12, 0, 30);   // zone 3: 3001 -> 1999
    const int zone30 = PutCall(3, QStringLiteral("771234"), 12, 0, 30);
    const int zone1 = PutCall(4, QStringLiteral("111234"), 12, 0, 30);
    const int none = PutCall(5, QStringLiteral("555"), 12, 0, 30);  // zone 17, no period: 0

    const RetariffResult r = RetariffCalls();
    QCOMPARE(DecodeCall(day).pulses, 11);
    QCOMPARE(DecodeCall(night).pulses, 6);
    QCOMPARE(DecodeCall(capped).pulses, MaxLongPulses);
    QCOMPARE(DecodeCall(zone30).pulses, 7);
    QCOMPARE(DecodeCall(zone1).pulses, 7);
    QCOMPARE(DecodeCall(none).pulses, 0);
    QCOMPARE(r.capped, 1);
    // Day, night, capped and none are rewritten. The zone 30 and zone 1 records keep their 7.
    QCOMPARE(r.rewritten, 4);
    // The duration hours beside the hundreds digit are kept.
    QCOMPARE(DecodeCall(day).durationMinutes, 2);
  }

  // The short layout also takes the zone; a number matching no code keeps
  // its zone byte.
  void retariffShort() {
    // Switches the layout the re-tariffing reads, to match the short records placed below.
    ExchangeVersionFlag = ShortLayout;
    for (int e = 0; e < 256; ++e) PutBytes(Area::AreaCodeTable1 + 5 * e, {0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    PutBytes(Area::AreaCodeTable1, {0xFF, 0xFF, 0xF2, 0x21, 0x05});
    PutBytes(Area::TariffTable + 5 * 2, {0x00, 0x01});
    PutBytes(Area::TariffTable + 17 * 2, {0x04, 0xB0});
    const int matched = PutCall(0, QStringLiteral("221234"), 12, 0, 120, ShortLayout);
    const int unmatched = PutCall(1, QStringLiteral("555"), 12, 0, 120, ShortLayout);
    // A zone byte unlike any the table gives, so it shows that a record with no matching code
    // keeps its own.
    ConfigImage[unmatched + 13] = 0xC8;
    const RetariffResult r = RetariffCalls();
    QCOMPARE(int(ConfigImage[matched + 13]), 0x05);
    // 0.01 s over 120 s gives 12000 + 1 = 12001, which is over the short layout's 9999.
    QCOMPARE(DecodeCall(matched).pulses, 9999);  // 12001, capped
    QCOMPARE(int(ConfigImage[unmatched + 13]), 0xC8);
    QCOMPARE(DecodeCall(unmatched).pulses, 11);  // zone 17 all the same
    QCOMPARE(r.capped, 1);
  }

  // --- Statistics and work report ---------------------------------------------

  void answeredCalls() {
    PutBytes(Area::AnsweredCallCounters, {0x00, 0x00, 0x01, 0x50, 0x00, 0x75, 0x99, 0x99});
    const std::array<int, 8> counts = AnsweredCallCounts();
    QCOMPARE(counts[1], 150);
    QCOMPARE(counts[3], 9999 & 0x3FFF);
    // Zeroes the fourth counter so that its 9999 does not set the bars' maximum.
    PutBytes(Area::AnsweredCallCounters + 6, {0x00, 0x00});
    TStat stat;
    stat.show();
    for (const auto& [line, value] : {std::pair{1, 0}, {2, 150}, {3, 75}}) {
      auto* bar = stat.findChild<QProgressBar*>(QStringLiteral("LM%1").arg(line));
      // The rows fit a maximum one above the largest count shown: 150 + 1.
      QCOMPARE(bar->maximum(), 151);
      QCOMPARE(bar->value(), value);
      QCOMPARE(stat.findChild<QLabel*>(QStringLiteral("Napis%1").arg(line))->text(), QString::number(value));
    }
  }

  void workReport() {
    SetSubscriberDirNumber(4, 104);
    PutBytes(Area::EventLog + 16, {0x24, 0x03, 0x07, 0x09, 0x05, 0x01, 33, 0});
    PutBytes(Area::EventLog + 8, {0x24, 0x03, 0x07, 0x08, 0x00, 21, 0, 0});
    PutBytes(Area::EventLog + 0, {0x24, 0x13, 0x07, 0x08, 0x00, 12, 4, 0});
    PutBytes(Area::EventLog + 8 * 63, {0x24, 0x02, 0x29, 0x17, 0x45, 12, 4});
    ConfigImage[0x59FF] = 0x42;  // newest entry 2, in the unused last byte of entry 63
    const QStringList lines = WorkReportLines();
    // One line per log entry. The walk starts at the newest entry, goes backwards and wraps from
    // entry 0 to entry 63.
    QCOMPARE(lines.size(), 64);
    QCOMPARE(lines[0],
             QStringLiteral(
                 "01   2024/03/07   godz. 09:05   Ab: 701  -> (01) Połączenie z numerem skróconym 91.."));
    QCOMPARE(lines[1],
             QStringLiteral("02   2024/03/07   godz. 08:00              (21) -- wlaczenie zasilania (ON)--"));
    // Entry 0, whose month byte is 0x13, is expected as a dashed line, like the empty entry 62.
    QCOMPARE(lines[2], QStringLiteral("03  ------------------------"));
    QCOMPARE(lines[3],
             QStringLiteral("04   2024/02/29   godz. 17:45   Ab: 104  -> (12) Nie przeszkadzać 760"));
    QCOMPARE(lines[4], QStringLiteral("05  ------------------------"));
    TRaport report;
    report.show();
    // The report window must list exactly the lines WorkReportLines builds.
    QCOMPARE(report.Lines(), lines);
  }
};

// Supplies main for the test. The moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TestBilling)
#include "tst_billing.moc"
