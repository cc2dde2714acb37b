// The call listing: its rows, groups and totals, the text it exports and
// prints, the listing window with its model, printing and plain-text output,
// and the printer ports.

#include "callfixture.h"
#include "callselection.h"
#include "configimage.h"
#include "d_ascii.h"
#include "globals.h"
#include "listing.h"
#include "okno.h"
#include "printdr1.h"
#include "printdrv.h"
#include "printerport.h"
#include "testsupport.h"
#include "userprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHash>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cstring>

#include <functional>
#include <memory>
#include <optional>

using namespace CallFixture;

namespace {

QString Line(char c, int n) { return QString(n, QLatin1Char(c)); }
QString Sp(int n) { return QString(n, QLatin1Char(' ')); }

// Four calls on lines 1 and 3 from the subscribers 101, 25, 1000 (a number
// above 731) and the virtual 700; price 1 is 0.12, price 2 0.35 and line 3
// is priced with price 2 (long layout only).
void LoadFixture(std::uint8_t layout) {
  ExchangeVersionFlag = layout;
  ConfigImage[Area::UnitPricesV1 + 2] = 0x12;
  ConfigImage[Area::UnitPricesV1 + 5] = 0x35;
  ConfigImage[Area::UnitPricesV0 + 2] = 0x12;
  ConfigImage[Area::TrunkSettings + 1 + 2 * 2] = 0x80;
  SetSubscriberDirNumber(0, 101);
  SetSubscriberDirNumber(1, 25);
  SetSubscriberDirNumber(5, 1000);
  const char* description = "Biuro";
  for (int i = 0; description[i]; ++i)
    ConfigImage[Area::ExchangeDescription + i] = static_cast<std::uint8_t>(description[i]);

  Call a;
  a.trunk = 0, a.port = 0, a.month = 5, a.day = 3, a.hour = 8, a.minute = 15, a.minutes = 2, a.seconds = 3;
  a.pulses = 12, a.zone = 0x25, a.number = QStringLiteral("0221234567");
  Call b;
  b.trunk = 2, b.port = 1, b.month = 5, b.day = 3, b.hour = 9, b.minute = 0, b.minutes = 10, b.seconds = 0;
  b.pulses = 12, b.zone = NoTariffZone, b.number = QStringLiteral("601234567");
  Call c;
  c.trunk = 0, c.port = 5, c.month = 5, c.day = 4, c.hour = 10, c.minute = 30, c.minutes = 45, c.seconds = 0;
  c.pulses = 1500, c.zone = 0x03, c.number = QStringLiteral("048221234567");
  Call d;
  d.trunk = 2, d.port = 32, d.month = 5, d.day = 4, d.hour = 23, d.minute = 59, d.minutes = 0, d.seconds = 5;
  d.pulses = 1, d.zone = 0x17, d.number = QStringLiteral("112");
  int i = 0;
  for (const Call& call : {a, b, c, d}) Put(i++, ForLayout(layout, call));
}

// A printer on LPT2: the device the port's text goes to, empty.
QString AttachPrinter() {
  QDir().mkpath(TestSupport::PathIn(QStringLiteral("dev/usb")));
  const QString lp1 = TestSupport::PathIn(QStringLiteral("dev/usb/lp1"));
  TestSupport::WriteAll(lp1, {});
  return lp1;
}

// The exported lines without the date line (line 3).
QStringList WithoutDate(QStringList lines) {
  lines.removeAt(3);
  return lines;
}

QStringList ExportHead() {
  return {Line('=', 83), QStringLiteral("Centrala KRT40      ZENKAR "), QStringLiteral("Biuro") + Sp(58),
          Line('=', 83)};
}

QString ExportCost(const char* total, const char* gross) {
  return Sp(15) + QStringLiteral("KOSZT ROZMOW:") + Sp(12) + QString::fromLatin1(total) +
         QStringLiteral(" zl+VAT(22%) = ") + QString::fromLatin1(gross) + QStringLiteral(" zl   ");
}

// Long layout rows.
const QString kLongA =
    QStringLiteral("0001 Lm01 Ab101 2001/05/03 08:15 nr-......0221234567 00:02`03  0012         1.44 zl ");
const QString kLongB =
    QStringLiteral("0002 Lm03 Ab025 2001/05/03 09:00 nr-.......601234567 00:10`00  0012         4.20 zl ");
const QString kLongC =
    QStringLiteral("0003 Lm01 Ab1000 2001/05/04 10:30 nr-....048221234567 00:45`00  1500       180.00 zl ");
const QString kLongD =
    QStringLiteral("0004 Lm03 Ab700 2001/05/04 23:59 nr-.............112 00:00`05  0001         0.35 zl ");
// Short layout rows.
const QString kShortA =
    QStringLiteral("0001 Lm01 Ab101 2001/05/03 08:15 nr-..0221234567 02`03 25 <0012>      1.44 zl");
const QString kShortB =
    QStringLiteral("0002 Lm03 Ab025 2001/05/03 09:00 nr-...601234567 10`00 Txa <0012>      1.44 zl");
const QString kShortC =
    QStringLiteral("0003 Lm01 Ab1000 2001/05/04 10:30 nr-048221234567 45`00 03 <1500>    180.00 zl");
const QString kShortD =
    QStringLiteral("0004 Lm03 Ab700 2001/05/04 23:59 nr-.........112 00`05 17 <0001>      0.12 zl");

QString ExportRule(const char* total) { return Line('-', 58) + Sp(7) + QString::fromLatin1(total); }

QByteArray ReadFile(const QString& path) { return TestSupport::ReadAll(path); }

QByteArray Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return {};
  return p.readAllStandardOutput();
}

// The text of one page (all pages for 0).
QString PdfText(const QString& file, int page = 0) {
  QStringList args{QStringLiteral("-layout")};
  if (page > 0)
    args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  return QString::fromUtf8(Run(QStringLiteral("pdftotext"), args << file << QStringLiteral("-")));
}

// "Pages:" and "Page size:" of a PDF.
QString PdfInfo(const QString& file, const char* field) {
  for (const QString& line : QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {file})).split(u'\n'))
    if (line.startsWith(QLatin1String(field)))
      return line.mid(static_cast<qsizetype>(qstrlen(field))).simplified();
  return {};
}

// Lines of the listing's body that fit on one page in the call font.
int ListingLinesPerPage() {
  TMWPrintObject p;
  p.ShowProgress = false;
  p.AutomaticPaging = true;
  p.Start();
  p.SetMeasure(mtInches);
  p.SetMargins(0.5f, 10.25f, 0.6f, 7.6f);
  p.SetDetailTopBottom(1.5f, 9.85f);
  p.SetFontInfo(CallFont);
  p.NextLine();
  int lines = 0;
  while (p.TotalPageCount() == 1) {
    p.WriteLine(0.6f, -2, QStringLiteral("x"));
    p.NextLine();
    ++lines;
  }
  p.Abort();
  return lines;
}

// A word of a PDF page and its box, in points from the page's top left corner.
struct PdfWord {
  QString text;
  double left = 0, top = 0, right = 0, bottom = 0;
  double Height() const { return bottom - top; }
};
struct PdfPage {
  QSizeF size;  // points
  QList<PdfWord> words;
};

// The words of every page, in reading order.
QList<PdfPage> PdfWords(const QString& file) {
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" "
                     "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<PdfPage> pages;
  const QString html =
      QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, "-"}));
  for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
    if (!m.captured(1).isEmpty()) {
      pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
    } else if (!pages.isEmpty()) {
      pages.back().words.append({m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                 m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
  }
  return pages;
}

// Where a page of a PDF, drawn at 72 dpi (a pixel to a point), is red.
QRect RedArea(const QString& file, int page) {
  const QString prefix = TestSupport::PathIn(QStringLiteral("page"));
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), QStringLiteral("-singlefile"), file, prefix});
  const QImage image(prefix + QStringLiteral(".png"));
  QRect red;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) red |= QRect(x, y, 1, 1);
    }
  return red;
}

qsizetype PdfWordIndex(const PdfPage& page, const QString& text) {
  for (qsizetype i = 0; i < page.words.size(); ++i)
    if (page.words[i].text == text) return i;
  return -1;
}

// Calls on lines 1 and 2, each with its cost.
void FillListing(int calls = 400) {
  LoadFixture(LongLayout);
  CallCount = 0;
  for (int i = 0; i < calls; ++i) {
    Call c;
    c.trunk = i % 2;
    c.port = i % 32;
    c.minutes = 1 + i % 50;
    c.pulses = 1 + (i * 37) % 900;
    Put(i, Long(c));
  }
}

// A listing window whose printing goes into a PDF file without a dialog.
std::unique_ptr<TMDIChild> Window(const QString& pdf = QString()) {
  auto w = std::make_unique<TMDIChild>();
  TMWPrintObject* p = w->PrintObject();
  p->Preview = false;
  p->ShowProgress = false;
  p->ShowPrintDialog = false;
  if (!pdf.isEmpty()) p->SetOutputFileName(pdf);
  return w;
}

template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no widget %s", name);
  return w;
}

}  // namespace

class TestListing : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    SetPrinterDeviceRoot(TestSupport::PathIn(QStringLiteral("dev")));
  }
  void cleanup() { SetPrinterDeviceRoot(QString()); }

  void textExport_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cost");
    const QString longCost = ExportCost("    185.99", "    226.91");
    const QString shortCost = ExportCost("    183.00", "    223.26");
    QTest::newRow("long, in order") << 1 << 0 << QStringList{kLongA, kLongB, kLongC, kLongD, " "} << longCost;
    QTest::newRow("long, by trunk line")
        << 1 << 2 << QStringList{kLongA, kLongC, ExportRule("    181.44 zl"), " ",
                                 kLongB, kLongD, ExportRule("      4.55 zl"), " ",
                                 " "}
        << longCost;
    QTest::newRow("long, by subscriber")
        << 1 << 1
        << QStringList{kLongB, ExportRule("      4.20 zl"), " ", kLongA, ExportRule("      1.44 zl"), " ",
                       kLongD, ExportRule("      0.35 zl"), " ", kLongC, ExportRule("    180.00 zl"), " ",
                       " "}
        << longCost;
    QTest::newRow("short, in order") << 0 << 0 << QStringList{kShortA, kShortB, kShortC, kShortD, " "}
                                     << shortCost;
    QTest::newRow("short, by trunk line")
        << 0 << 2 << QStringList{kShortA, kShortC, ExportRule("    181.44 zl"), " ",
                                 kShortB, kShortD, ExportRule("      1.56 zl"), " ",
                                 " "}
        << shortCost;
    QTest::newRow("short, by subscriber")
        << 0 << 1
        << QStringList{kShortB, ExportRule("      1.44 zl"), " ", kShortA, ExportRule("      1.44 zl"), " ",
                       kShortD, ExportRule("      0.12 zl"), " ", kShortC, ExportRule("    180.00 zl"), " ",
                       " "}
        << shortCost;
  }
  // Every call listed once in the order of its grouping, each group followed by
  // its rule with the group's total and one empty row (a subscriber numbered
  // 1000 keeps its group), and the closing cost line.
  void textExport() {
    QFETCH(int, layout);
    QFETCH(int, grouping);
    QFETCH(QStringList, rows);
    QFETCH(QString, cost);
    LoadFixture(static_cast<std::uint8_t>(layout));
    CallSelection.grouping = grouping;
    const Listing l = BuildListing();
    QCOMPARE(l.listedCount, 4);
    const QStringList expected = ExportHead() + rows + QStringList{Line('=', 83), cost};
    const QStringList lines = TextExportRows(l, QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)));
    QCOMPARE(lines[3], QStringLiteral("Wydruk wykonano   2024/03/07 godz. 09:05.02  "));
    QCOMPARE(WithoutDate(lines), expected);
  }

  // The printout's own line formats: the long layout's group total follows the
  // dashes though its cell is not shown in the grid.
  void printedRows() {
    LoadFixture(LongLayout);
    CallSelection.grouping = GroupByTrunk;
    const QStringList lines = PrintedRows(BuildListing());
    QCOMPARE(
        lines[0],
        QStringLiteral("0001 Lm01 Ab101 2001/05/03 08:15  nr-......0221234567 00:02`03 0012      1.44 zl"));
    QCOMPARE(lines[2], Line('-', 56) + Sp(7) + QStringLiteral("    181.44 zl"));
    QCOMPARE(lines[3], QStringLiteral(" "));
    QCOMPARE(lines[lines.size() - 2], Line('=', 80));
    QCOMPARE(lines.last(), Sp(17) + QStringLiteral("KOSZT ROZMÓW:            ") +
                               QStringLiteral("    185.99 zl+VAT(22%) =     226.91 zl   "));

    LoadFixture(ShortLayout);
    const QStringList shortLines = PrintedRows(BuildListing());
    QCOMPARE(
        shortLines[0],
        QStringLiteral("0001 Lm01 Ab101 2001/05/03 08:15  nr-..0221234567 02`03 25 <0012>         1.44 zl"));
    QCOMPARE(shortLines[2], Line('-', 62) + Sp(7) + QStringLiteral("    181.44 zl"));
    QCOMPARE(shortLines[shortLines.size() - 2], Line('=', 82));
    QVERIFY(shortLines.last().startsWith(Sp(18) + QStringLiteral("KOSZT")));
  }

  void summary() {
    LoadFixture(LongLayout);
    const Listing l = BuildListing();
    QCOMPARE(SummaryLines(l),
             (QStringList{"Centrala KRT40      ZENKAR ", QStringLiteral("Biuro") + Sp(58), Line('-', 38),
                          "Ilosc rozmow:                 00004", "Koszt rozmow:                185.99 zl",
                          "    Vat(22%):                 40.92 zl", Line('=', 38),
                          "       RAZEM:                226.91 zl"}));
    QCOMPARE(StatusLine(l),
             QStringLiteral("Koszt rozmow:                185.99 zl+VAT(22%) =     226.91 zl   "));
  }

  // Total, VAT and RAZEM add up to the grosz in the summary, the status line,
  // the printout and the text export, where the VAT is half a grosz.
  void vatAddsUp_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("price");  // hundredths
    QTest::addColumn<int>("pulses");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("gross");
    QTest::newRow("22 % of 0,25") << 22 << 25 << 1 << "      0.25"
                                  << "      0.06"
                                  << "      0.31";
    QTest::newRow("22 % of 0,75") << 22 << 75 << 1 << "      0.75"
                                  << "      0.17"
                                  << "      0.92";
    QTest::newRow("22 % of 2,75") << 22 << 25 << 11 << "      2.75"
                                  << "      0.61"
                                  << "      3.36";
    QTest::newRow("23 % of 1,50") << 23 << 25 << 6 << "      1.50"
                                  << "      0.35"
                                  << "      1.85";
    QTest::newRow("23 % of 2,75") << 23 << 25 << 11 << "      2.75"
                                  << "      0.63"
                                  << "      3.38";
  }
  void vatAddsUp() {
    QFETCH(int, percent);
    QFETCH(int, price);
    QFETCH(int, pulses);
    QFETCH(QString, total);
    QFETCH(QString, vat);
    QFETCH(QString, gross);
    ExchangeVersionFlag = LongLayout;
    ConfigImage[Area::UnitPricesV1 + 2] = static_cast<std::uint8_t>((price / 10) << 4 | price % 10);
    Call c;
    c.pulses = pulses;
    Put(0, Long(c));
    CallCount = 1;
    VatPercent = percent;
    const Listing l = BuildListing();
    const QStringList summary = SummaryLines(l);
    QCOMPARE(summary[4], QStringLiteral("Koszt rozmow:            %1 zl").arg(total));
    QCOMPARE(summary[5], QStringLiteral("    Vat(%1%):            %2 zl").arg(percent).arg(vat));
    QCOMPARE(summary[7], QStringLiteral("       RAZEM:            %1 zl").arg(gross));
    const QString cost = QStringLiteral("%1 zl+VAT(%2%) = %3 zl   ").arg(total).arg(percent).arg(gross);
    QCOMPARE(StatusLine(l), QStringLiteral("Koszt rozmow:            ") + cost);
    QCOMPARE(PrintedRows(l).last(), Sp(17) + QStringLiteral("KOSZT ROZMÓW:") + Sp(12) + cost);
    QCOMPARE(TextExportRows(l, QDateTime::currentDateTime()).last(),
             Sp(15) + QStringLiteral("KOSZT ROZMOW:") + Sp(12) + cost);
  }

  // An empty buffer, or a selection that lists nothing, gives a count of 00000
  // and zero totals, and one empty row.
  void emptyListing_data() {
    QTest::addColumn<bool>("records");
    QTest::newRow("empty buffer") << false;
    QTest::newRow("nothing selected") << true;
  }
  void emptyListing() {
    QFETCH(bool, records);
    if (records) {
      LoadFixture(LongLayout);
      CallSelection.trunks[0] = 8;
    }
    CallSelection.grouping = GroupBySubscriber;
    const Listing l = BuildListing();
    QCOMPARE(l.GridRows(), 2);
    QCOMPARE(SummaryLines(l)[3], QStringLiteral("Ilosc rozmow:                 00000"));
    QCOMPARE(SummaryLines(l)[4], QStringLiteral("Koszt rozmow:                  0.00 zl"));
    QCOMPARE(SummaryLines(l)[7], QStringLiteral("       RAZEM:                  0.00 zl"));
    QCOMPARE(WithoutDate(TextExportRows(l, QDateTime::currentDateTime())).mid(4),
             (QStringList{" ", Line('=', 83), ExportCost("      0.00", "      0.00")}));
  }

  // A cost of 10000 or more shows dashes but counts in the group and the
  // grand totals.
  void largeCostCounts() {
    LoadFixture(LongLayout);
    ConfigImage[Area::UnitPricesV1] = 0x99;  // price 1 = 9900.12
    CallSelection.grouping = GroupByTrunk;
    const Listing l = BuildListing();
    QCOMPARE(ListingCell(l, 2, 8), QStringLiteral("      -------"));  // 1500 x 9900.12
    QCOMPARE(ListingCell(l, 3, 9), QStringLiteral("      -------"));
    QCOMPARE(l.totalValue, 12 * 990012 + 1500 * 990012 + 12 * 35 + 35);
  }

  // One decoding pass and a bucketing list the same rows as one filter pass per
  // group, on records of every kind.
  void groupingMatchesOnePassPerGroup() {
    QRandomGenerator rng(12);
    for (int port = 0; port < 32; ++port) SetSubscriberDirNumber(port, static_cast<int>(rng.bounded(1024)));
    SetSubscriberDirNumber(3, 1023);
    SetSubscriberDirNumber(4, 800);
    CallCount = 0;
    for (int i = 0; i < 500; ++i) {
      Bytes b{};
      for (auto& byte : b) byte = static_cast<std::uint8_t>(rng.bounded(256));
      Put(i, b);
    }
    CallSelection.minDuration = 100;
    for (const int grouping : {1, 2}) {
      CallSelection.grouping = grouping;
      const Listing l = BuildListing();
      ListingLayoutFlag = ExchangeVersionFlag;
      std::vector<int> expected;
      const int passes = grouping == 1 ? 1024 : 8;
      for (int p = 0; p < passes; ++p) {
        // 800 is the filter's "not grouping": directory number 800 is picked
        // from the ungrouped pass.
        const bool sentinel = p == NotGrouping;
        (grouping == 1 ? GroupSubscriber : GroupTrunk) = sentinel ? NotGrouping : p;
        for (int i = 0; i < CallCount; ++i)
          if (CallRecordPasses(CallRecordOffset(i)) &&
              (!sentinel || DecodeCall(CallRecordOffset(i)).subscriber == NotGrouping))
            expected.push_back(i);
      }
      GroupSubscriber = GroupTrunk = NotGrouping;
      std::vector<int> listed;
      for (const DecodedCall& c : l.calls) listed.push_back(c.index);
      QVERIFY2(listed.size() == expected.size(), qPrintable(QStringLiteral("grouping %1: %2 for %3")
                                                                .arg(grouping)
                                                                .arg(listed.size())
                                                                .arg(expected.size())));
      for (std::size_t k = 0; k < listed.size(); ++k)
        QVERIFY2(listed[k] == expected[k], qPrintable(QStringLiteral("grouping %1 row %2: %3 for %4")
                                                          .arg(grouping)
                                                          .arg(k)
                                                          .arg(listed[k])
                                                          .arg(expected[k])));
      QVERIFY(!listed.empty());
    }
  }

  // The grid is a model over the listing: the long layout shows nine columns,
  // so the group total of cell 9 is not visible, but it is printed and saved.
  void windowGrid() {
    LoadFixture(LongLayout);
    CallSelection.grouping = GroupByTrunk;
    auto w = Window();
    auto* grid = Child<QTableView>(w.get(), "Kratka");
    QAbstractItemModel* m = grid->model();
    QCOMPARE(m->columnCount(), 9);
    QCOMPARE(m->rowCount(), 9);
    QCOMPARE(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("      Koszt"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("0001"));
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("=="));
    QCOMPARE(m->index(2, 8).data().toString(), QStringLiteral("===="));
    QCOMPARE(grid->columnWidth(5), 135);
    QCOMPARE(Child<QTabWidget>(w.get(), "karty")->currentWidget()->objectName(), QStringLiteral("karta2"));
    QVERIFY(Child<QPlainTextEdit>(w.get(), "tekst1")->toPlainText().contains(QStringLiteral("00004")));

    const QString saved = TestSupport::PathIn(QStringLiteral("rozmowy.txt"));
    UserPrompt::QueueFileName(saved);
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();
    const QByteArray bytes = ReadFile(saved);
    QVERIFY(bytes.contains(QByteArray(58, '-') + QByteArray(7, ' ') + "    181.44 zl\r\n"));
    QVERIFY(!bytes.contains('\f'));  // a file never gets a form feed
    QVERIFY(bytes.endsWith(" zl   \r\n"));
  }

  // "Zapisz (text)" asks for the file under a title of its own, in the
  // chooser the user sees as in the one a test answers; a cancel writes
  // nothing.
  void textSaveChooserTitle() {
    LoadFixture(LongLayout);
    auto w = Window();
    const QString title = QStringLiteral("Zapisz rozmowy jako plik tekstowy");
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();  // nothing queued: cancelled
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, title);
    QCOMPARE(UserPrompt::ShownMessages()[0].text, QStringLiteral("save"));

    UserPrompt::SetScripted(false);
    QString shown;
    QTimer::singleShot(0, [&shown] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!chooser) qFatal("no file chooser");
      shown = chooser->windowTitle();
      chooser->reject();
    });
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();
    UserPrompt::SetScripted(true);
    QCOMPARE(shown, title);
    QVERIFY(QDir(TestSupport::Dir()).entryList({QStringLiteral("*.txt")}).isEmpty());
  }

  // A file that cannot be written is reported, and nothing is left under its name.
  void unwritableFileIsReported() {
    LoadFixture(LongLayout);
    auto w = Window();
    const QString path = TestSupport::PathIn(QStringLiteral("brak/rozmowy.txt"));
    UserPrompt::QueueFileName(path);
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);  // the file chooser, then the error
    QVERIFY(UserPrompt::ShownMessages()[1].text.contains(path));
    QVERIFY(!QFile::exists(path));
  }

  // A note's lines: a line break ends a line, so a final one adds nothing;
  // inner empty lines stay.
  void noteLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line") << "Faktura" << QStringList{"Faktura"};
    QTest::newRow("one line, break") << "Faktura\n" << QStringList{"Faktura"};
    QTest::newRow("two lines") << "Faktura 12\nza maj" << QStringList{"Faktura 12", "za maj"};
    QTest::newRow("two lines, break") << "Faktura 12\nza maj\n" << QStringList{"Faktura 12", "za maj"};
    QTest::newRow("inner empty line") << "a\n\nb\n" << QStringList{"a", "", "b"};
    QTest::newRow("two breaks at the end") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    QTest::newRow("starts with a break") << "\na" << QStringList{"", "a"};
    QTest::newRow("blanks kept") << "  a  \n " << QStringList{"  a  ", " "};
  }
  void noteLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(NoteLines(text), lines);
  }

  // The summary tab prints and writes the user's text and then the summary;
  // a note ending in a line break adds no empty line to either.
  void summaryTabExport_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << "Faktura 12\nza maj" << QStringList{"Faktura 12", "za maj"};
    QTest::newRow("ending in a break") << "Faktura 12\nza maj\n" << QStringList{"Faktura 12", "za maj"};
    QTest::newRow("empty line inside") << "Faktura 12\n\nza maj\n" << QStringList{"Faktura 12", "", "za maj"};
    QTest::newRow("no note") << "" << QStringList{};
  }
  void summaryTabExport() {
    QFETCH(QString, note);
    QFETCH(QStringList, lines);
    LoadFixture(LongLayout);
    auto w = Window();
    Child<QTabWidget>(w.get(), "karty")->setCurrentIndex(0);
    Child<QPlainTextEdit>(w.get(), "Memo2")->setPlainText(note);
    const QStringList summary = SummaryLines(w->Content());
    QCOMPARE(summary.size(), 8);
    QCOMPARE(w->SummaryPrintLines(), lines + summary);  // the printout's body

    const QString saved = TestSupport::PathIn(QStringLiteral("podsumowanie.txt"));
    UserPrompt::QueueFileName(saved);
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();
    const QList<QByteArray> written = ReadFile(saved).split('\n');
    QCOMPARE(written.size(), lines.size() + 8 + 1);
    for (int i = 0; i < lines.size(); ++i) QCOMPARE(written[i], lines[i].toLatin1() + '\r');
    QCOMPARE(written[lines.size()], QByteArray("Centrala KRT40      ZENKAR \r"));
    QCOMPARE(written.last(), QByteArray());
  }

  // A port that exists gets the text and a form feed; "&Rezygnuj" writes
  // nothing but keeps the port chosen; a port with no device is reported and
  // no file is made for it.
  void printerPort() {
    LoadFixture(LongLayout);
    const QString lp1 = AttachPrinter();
    auto w = Window();
    TDascii dascii;
    auto choose = [&](int port, int button) {
      QTimer::singleShot(0, &dascii, [&dascii, port, button] {
        dascii.findChild<QAbstractButton*>(PrinterPortName(port))->click();
        dascii.findChild<QAbstractButton*>(button == 1 ? "FlatButton1" : "FlatButton2")->click();
      });
      Child<QAbstractButton>(w.get(), "DrukAsc")->click();
    };

    choose(1, 2);  // LPT2, "&Rezygnuj"
    QCOMPARE(AsciiPrinterPort, 1);
    QVERIFY(ReadFile(lp1).isEmpty());
    QVERIFY(UserPrompt::ShownMessages().isEmpty());

    choose(1, 1);  // LPT2, "Drukuj": the USB printer device lp1
    const QByteArray printed = ReadFile(lp1);
    QVERIFY(printed.startsWith(QByteArray(83, '=') + "\r\n"));
    QVERIFY(printed.endsWith(" zl   \r\n\f"));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());

    choose(2, 1);  // LPT3: no device
    QCOMPARE(AsciiPrinterPort, 2);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QVERIFY(UserPrompt::ShownMessages()[0].text.contains(QStringLiteral("LPT3")));
    QVERIFY(!QFile::exists(TestSupport::PathIn(QStringLiteral("dev/lp2"))));
    QVERIFY(!QFile::exists(TestSupport::PathIn(QStringLiteral("dev/usb/lp2"))));
  }

  // Every way of leaving the port choice other than "Drukuj" is a cancel:
  // nothing reaches the port, and the port chosen is kept all the same.
  void printerPortCancelled_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Rezygnuj") << "FlatButton2";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
  }
  void printerPortCancelled() {
    QFETCH(QString, how);
    LoadFixture(LongLayout);
    const QString lp1 = AttachPrinter();
    auto w = Window();
    TDascii dascii;
    bool stuck = false;
    QTimer::singleShot(0, &dascii, [&] {
      dascii.findChild<QAbstractButton*>(PrinterPortName(1))->click();
      if (how == QStringLiteral("Esc"))
        QTest::keyClick(&dascii, Qt::Key_Escape);
      else if (how == QStringLiteral("close"))
        dascii.close();
      else
        dascii.findChild<QAbstractButton*>(how)->click();
    });
    QTimer::singleShot(10000, &dascii, [&] {
      stuck = dascii.isVisible();
      dascii.done(TDascii::ResultCancel);
    });
    Child<QAbstractButton>(w.get(), "DrukAsc")->click();
    QVERIFY(!stuck);
    QVERIFY(ReadFile(lp1).isEmpty());
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    QCOMPARE(AsciiPrinterPort, 1);
    QCOMPARE(dascii.result(), TDascii::ResultCancel);
  }

  void printerPortDevices() {
    SetPrinterDeviceRoot(QString());
#ifndef Q_OS_WIN
    QCOMPARE(PrinterPortDevices(0), (QStringList{"/dev/lp0", "/dev/usb/lp0"}));
    QCOMPARE(PrinterPortDevices(3), (QStringList{"/dev/lp3", "/dev/usb/lp3"}));
#endif
    QVERIFY(PrinterPortDevices(4).isEmpty());
    QCOMPARE(PrinterPortName(3), QStringLiteral("LPT4"));
    // A write that cannot happen is reported as such.
    const WriteResult r = WriteToFile(TestSupport::PathIn(QStringLiteral("no/such/folder/x.txt")), "x");
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!WriteToDevice(TestSupport::PathIn(QStringLiteral("missing")), "x").ok);
    QVERIFY(!QFile::exists(TestSupport::PathIn(QStringLiteral("missing"))));
  }

  // A listing whose lines exactly fill its pages prints those pages and no
  // empty one after them: the last holds the closing line (the cost line, or
  // on "Podsumowanie" the summary's total), and every page counts only the
  // pages printed.
  void listingThatFillsItsPagesExactly_data() {
    QTest::addColumn<bool>("summaryTab");
    QTest::addColumn<int>("pages");  // pages the lines fill
    QTest::addColumn<int>("extra");  // lines beyond them
    QTest::newRow("one page") << false << 1 << 0;
    QTest::newRow("two pages") << false << 2 << 0;
    QTest::newRow("one page and a call") << false << 1 << 1;
    QTest::newRow("summary, one page") << true << 1 << 0;
    QTest::newRow("summary, two pages") << true << 2 << 0;
  }
  void listingThatFillsItsPagesExactly() {
    QFETCH(bool, summaryTab);
    QFETCH(int, pages);
    QFETCH(int, extra);
    const int perPage = ListingLinesPerPage();
    QVERIFY(perPage > 10);
    const int lines = pages * perPage + extra;
    // Without grouping: the calls, the empty row, the rule and the cost line.
    const int calls = summaryTab ? 4 : lines - 3;
    ExchangeVersionFlag = LongLayout;
    for (int i = 0; i < calls; ++i) {
      Call c;
      c.minutes = 1 + i % 50;
      Put(i, Long(c));
    }
    const QString pdf = TestSupport::PathIn(QStringLiteral("full.pdf"));
    auto w = Window(pdf);
    if (summaryTab) {
      // The user's text, then the summary's eight lines.
      Child<QTabWidget>(w.get(), "karty")->setCurrentIndex(0);
      QStringList note;
      for (int i = 1; i <= lines - 8; ++i) note << QStringLiteral("uwaga %1").arg(i);
      Child<QPlainTextEdit>(w.get(), "Memo2")->setPlainText(note.join(u'\n'));
    }
    w->BitBtn1Click();
    const int printed = pages + (extra > 0 ? 1 : 0);
    QCOMPARE(PdfInfo(pdf, "Pages:").toInt(), printed);
    const QString last = PdfText(pdf, printed);
    QVERIFY2(last.contains(summaryTab ? QStringLiteral("RAZEM:") : QStringLiteral("KOSZT ROZMÓW:")),
             qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("Strona %1 z %1").arg(printed)));
    QVERIFY(PdfText(pdf, 1).contains(QStringLiteral("Strona 1 z %1").arg(printed)));
  }

  // A listing printed on paper other than its own is laid out again for it:
  // every row at the size it has on its own A4 where the paper's width
  // allows, shrunk by the width alone where it does not, never enlarged;
  // each row at the left margin, once, with its cost, and no word past the
  // paper's edge; every page filled down to its footer, with "Strona n z N"
  // centred, counting the pages of that paper. The header and the footer,
  // with the space above and below them, are as on A4, scaled as the whole
  // page is on that sheet upright: on A5 or A6 turned landscape they shrink
  // with the sheet while the rows keep their size. A second print from the
  // same window, the dialog left as it opens, is the listing on its own
  // paper again. Printed from the preview, the preview's pages stay as they
  // were. The summary tab prints the same way.
  void listingOnThePaperChosen_data() {
    QTest::addColumn<int>("paper");  // QPageSize id chosen in the dialog
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("summaryTab");
    QTest::addColumn<bool>("fromPreview");
    QTest::addColumn<QString>("points");
    QTest::addColumn<double>("size");       // of a row, to that on the listing's own A4
    QTest::addColumn<double>("furniture");  // of the header and footer, to those on A4
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << true << false << false << "842 x 595" << 1.0
                                  << 1.0;
    QTest::newRow("A3") << int(QPageSize::A3) << false << false << false << "842 x 1191" << 1.0 << 1.0;
    QTest::newRow("A5 portrait") << int(QPageSize::A5) << false << false << false << "420 x 595" << 0.70
                                 << 0.70;
    QTest::newRow("A5 landscape") << int(QPageSize::A5) << true << false << false << "595 x 420" << 1.0
                                  << 0.70;
    QTest::newRow("A6 portrait") << int(QPageSize::A6) << false << false << false << "297 x 420" << 0.50
                                 << 0.50;
    QTest::newRow("A6 landscape") << int(QPageSize::A6) << true << false << false << "420 x 297" << 0.70
                                  << 0.50;
    QTest::newRow("Letter landscape")
        << int(QPageSize::Letter) << true << false << false << "792 x 612" << 1.0 << 1.0;
    QTest::newRow("Letter portrait") << int(QPageSize::Letter) << false << false << false << "612 x 792"
                                     << 1.0 << 1.0;
    QTest::newRow("Legal") << int(QPageSize::Legal) << false << false << false << "612 x 1008" << 1.0 << 1.0;
    QTest::newRow("summary, A5 landscape")
        << int(QPageSize::A5) << true << true << false << "595 x 420" << 1.0 << 0.70;
    QTest::newRow("from the preview, A4 landscape")
        << int(QPageSize::A4) << true << false << true << "842 x 595" << 1.0 << 1.0;
  }
  void listingOnThePaperChosen() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(bool, summaryTab);
    QFETCH(bool, fromPreview);
    QFETCH(QString, points);
    QFETCH(double, size);
    QFETCH(double, furniture);
    FillListing();
    // The font the program starts with.
    CallFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString own = TestSupport::PathIn(QStringLiteral("own-paper.pdf"));
    const QString pdf = TestSupport::PathIn(QStringLiteral("chosen-paper.pdf"));
    auto w = Window(own);
    // A logo 0.5 in high.
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::red);
    w->SetLogo(logo);
    QStringList expected;
    if (summaryTab) {
      Child<QTabWidget>(w.get(), "karty")->setCurrentIndex(0);
      QStringList note;
      for (int i = 1; i <= 200; ++i) note << QStringLiteral("uwaga %1 do wydruku").arg(i);
      Child<QPlainTextEdit>(w.get(), "Memo2")->setPlainText(note.join(u'\n'));
      // The description is in every page's header as well.
      for (const QString& line : w->SummaryPrintLines())
        if (line.simplified() != w->Content().description.simplified()) expected << line;
      QCOMPARE(expected.size(), 200 + 7);
    } else {
      for (const QString& row : PrintedRows(w->Content()))
        if (row.front().isDigit() || row.contains(QStringLiteral("KOSZT"))) expected << row.simplified();
      QCOMPARE(expected.size(), 401);
    }
    const auto rowStart = [summaryTab](const QList<PdfWord>& words, qsizetype i) {
      if (summaryTab) return words[i].text == QLatin1String("uwaga");
      static const QRegularExpression position(QStringLiteral("^\\d{4}$"));
      return position.match(words[i].text).hasMatch() && i + 1 < words.size() &&
             words[i + 1].text.startsWith(QLatin1String("Lm"));
    };
    w->BitBtn1Click();  // on its own paper
    const int ownPages = PdfInfo(own, "Pages:").toInt();
    QVERIFY(ownPages >= 4);
    const QList<PdfPage> ownWords = PdfWords(own);
    QCOMPARE(ownWords.size(), ownPages);
    // The first row's word on a page, -1 for none.
    const auto firstRow = [&rowStart](const PdfPage& sheet) {
      for (qsizetype i = 0; i < sheet.words.size(); ++i)
        if (rowStart(sheet.words, i)) return i;
      return qsizetype(-1);
    };
    const PdfPage& first = ownWords[0];
    const qsizetype ownRow = firstRow(first);
    QVERIFY(ownRow >= 0);
    const double rowHeight = first.words[ownRow].Height();
    const double rowLeft = first.words[ownRow].left;
    const qsizetype ownNumber = PdfWordIndex(first, QStringLiteral("Strona"));
    QVERIFY(ownNumber >= 0);
    const double numberAboveBottom = first.size.height() - first.words[ownNumber].top;
    const double numberHeight = first.words[ownNumber].Height();
    const qsizetype ownHeader = PdfWordIndex(first, QStringLiteral("CENTRALA"));
    QVERIFY(ownHeader >= 0);
    const PdfWord headerOnA4 = first.words[ownHeader];
    // How far below the header the rows begin on the pages after the first
    // (on the first the line height of the header's font moves them a little).
    const PdfPage& ownSecond = ownWords[1];
    const qsizetype secondRow = firstRow(ownSecond);
    QVERIFY(secondRow >= 0);
    const double rowsBelowHeader = ownSecond.words[secondRow].top -
                                   ownSecond.words[PdfWordIndex(ownSecond, QStringLiteral("CENTRALA"))].top;
    // Within 2 pt and 2 % of what is expected.
    const auto near = [](double value, double target) {
      return std::abs(value - target) < 2 + 0.02 * target;
    };

    TMWPrintObject* p = w->PrintObject();
    p->SetOutputFileName(pdf);
    p->ShowPrintDialog = true;
    int dialogs = 0;
    int offered = 0;
    p->PrintDialog = [&](QPrinter& printer, int most, QWidget*) {
      if (++dialogs > 1) return true;  // the second print: nothing touched
      offered = most;
      printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
      printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      return true;
    };
    QImage before, after;
    if (fromPreview) {
      p->Preview = true;
      p->PreviewRunner = [&](TPreviewForm& f) {
        f.FormShow();
        f.LastPageClick();
        before = f.GetCurrentPage().copy();
        f.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->click();
        f.FirstPageClick();
        f.LastPageClick();
        after = f.GetCurrentPage().copy();
      };
    }
    int chosenPages = 0;
    for (const bool second : {false, true}) {
      QFile::remove(pdf);
      w->BitBtn1Click();
      if (fromPreview) {
        QVERIFY(!before.isNull());
        QVERIFY(before == after);
      }
      const QString label = second ? QStringLiteral("second print") : QStringLiteral("first print");
      const double scale = second ? 1.0 : size;
      const double furnitureScale = second ? 1.0 : furniture;
      QVERIFY2(PdfInfo(pdf, "Page size:").startsWith(second ? QStringLiteral("595 x 842") : points),
               qPrintable(label + QStringLiteral(": ") + PdfInfo(pdf, "Page size:")));
      const QList<PdfPage> pages = PdfWords(pdf);
      const int total = static_cast<int>(pages.size());
      QCOMPARE(PdfInfo(pdf, "Pages:").toInt(), total);
      if (second) QCOMPARE(total, ownPages);
      if (!second) chosenPages = total;
      QHash<QString, int> seen;
      for (int page = 1; page <= total; ++page) {
        const QString where = QStringLiteral("%1, page %2").arg(label).arg(page);
        const PdfPage& sheet = pages[page - 1];
        const QString text = PdfText(pdf, page);
        QVERIFY2(text.contains(QStringLiteral("Strona %1 z %2").arg(page).arg(total)),
                 qPrintable(QStringLiteral("%1:\n%2").arg(where, text)));
        QVERIFY2(text.contains(QStringLiteral("CENTRALA KRT40")), qPrintable(where));
        for (const QString& line : text.split(u'\n')) ++seen[line.simplified()];

        // Nothing past the paper's edges.
        for (const PdfWord& word : sheet.words)
          QVERIFY2(word.left >= 0 && word.right <= sheet.size.width() + 0.5 &&
                       word.bottom <= sheet.size.height() + 0.5,
                   qPrintable(QStringLiteral("%1: \"%2\" past the edge").arg(where, word.text)));
        // The header: as far below the top edge as on A4, as high, and the
        // rows as far below it, all scaled as the header is.
        const qsizetype h = PdfWordIndex(sheet, QStringLiteral("CENTRALA"));
        QVERIFY2(h >= 0, qPrintable(where));
        const PdfWord& header = sheet.words[h];
        QVERIFY2(near(header.top, headerOnA4.top * furnitureScale) &&
                     near(header.Height(), headerOnA4.Height() * furnitureScale),
                 qPrintable(QStringLiteral("%1: header %2 pt from the top, %3 pt high; on A4 %4, %5")
                                .arg(where)
                                .arg(header.top)
                                .arg(header.Height())
                                .arg(headerOnA4.top)
                                .arg(headerOnA4.Height())));
        if (const qsizetype r = firstRow(sheet); page > 1 && r >= 0) {
          const PdfWord& row = sheet.words[r];
          QVERIFY2(near(row.top - header.top, rowsBelowHeader * furnitureScale),
                   qPrintable(QStringLiteral("%1: the rows begin %2 pt below the header, on A4 %3")
                                  .arg(where)
                                  .arg(row.top - header.top)
                                  .arg(rowsBelowHeader)));
          // The logo in the header, at its size scaled as the header is.
          const QRect red = page == 2 ? RedArea(pdf, page) : QRect();
          QVERIFY2(page != 2 || (near(red.height(), 36 * furnitureScale) && red.bottom() < row.top),
                   qPrintable(QStringLiteral("%1: the logo %2 pt high, %3 pt from the top, the rows at %4")
                                  .arg(where)
                                  .arg(red.height())
                                  .arg(red.top())
                                  .arg(row.top)));
        }
        // The page number: centred, as far above the bottom edge as on A4
        // and as high, scaled as the header is.
        const qsizetype n = PdfWordIndex(sheet, QStringLiteral("Strona"));
        QVERIFY2(n >= 0 && n + 3 < sheet.words.size(), qPrintable(where));
        const PdfWord& number = sheet.words[n];
        const double centre = (number.left + sheet.words[n + 3].right) / 2;
        QVERIFY2(std::abs(centre - sheet.size.width() / 2) < 8,
                 qPrintable(QStringLiteral("%1: page number centred at %2 of %3")
                                .arg(where)
                                .arg(centre)
                                .arg(sheet.size.width())));
        const double above = sheet.size.height() - number.top;
        QVERIFY2(near(above, numberAboveBottom * furnitureScale) &&
                     near(number.Height(), numberHeight * furnitureScale),
                 qPrintable(QStringLiteral("%1: page number %2 pt above the bottom, %3 pt high; on A4 %4, %5")
                                .arg(where)
                                .arg(above)
                                .arg(number.Height())
                                .arg(numberAboveBottom)
                                .arg(numberHeight)));
        // Every row at its size and at the left margin; the lines reach down
        // to the footer on every page but the last, and never into it.
        const PdfWord* previous = nullptr;
        double pitch = 0;
        for (qsizetype i = 0; i < sheet.words.size(); ++i) {
          if (!rowStart(sheet.words, i)) continue;
          const PdfWord& row = sheet.words[i];
          QVERIFY2(std::abs(row.Height() - rowHeight * scale) <= 0.015 * rowHeight * scale,
                   qPrintable(QStringLiteral("%1: \"%2\" %3 pt high, on A4 %4")
                                  .arg(where, row.text)
                                  .arg(row.Height())
                                  .arg(rowHeight)));
          QVERIFY2(std::abs(row.left - rowLeft * scale) < 1,
                   qPrintable(QStringLiteral("%1: \"%2\" at %3 pt").arg(where, row.text).arg(row.left)));
          if (previous) pitch = std::max(pitch, row.top - previous->top);
          previous = &row;
        }
        double lowest = 0;
        for (const PdfWord& word : sheet.words)
          if (word.top < number.top - 1) lowest = std::max(lowest, word.bottom);
        const double gap = number.top - lowest;
        QVERIFY2(gap > 0, qPrintable(QStringLiteral("%1: a row in the footer").arg(where)));
        if (page < total)
          QVERIFY2(gap < (0.15 * 72 + 4) * furnitureScale + pitch,
                   qPrintable(QStringLiteral("%1: %2 pt left empty above the footer").arg(where).arg(gap)));
      }
      for (const QString& line : expected) {
        if (line.simplified().isEmpty()) continue;
        QVERIFY2(seen.value(line.simplified()) == 1, qPrintable(QStringLiteral("%1: \"%2\" printed %3 times")
                                                                    .arg(label, line.simplified())
                                                                    .arg(seen.value(line.simplified()))));
      }
    }
    QCOMPARE(dialogs, 2);
    // The dialog takes every page the paper chosen in it can give.
    QVERIFY(offered >= chosenPages);
  }

  // The range chosen with the paper is judged on that paper: pages only it
  // has are printed with its numbers, once the user has been told how many
  // pages it gives and which of them print; a range that starts after its
  // last page prints nothing and says how many pages there are.
  void listingRangeOnThePaperChosen_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    // "own+k": k pages after the last on the listing's own paper; "N+k": k
    // after the last on the paper chosen.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("landscape, pages only it has") << int(QPageSize::A4) << true << "own+1"
                                                  << "N+0";
    QTest::newRow("landscape, past its end") << int(QPageSize::A4) << true << "own+1"
                                             << "N+50";
    QTest::newRow("landscape, after its last page") << int(QPageSize::A4) << true << "N+1"
                                                    << "N+3";
    QTest::newRow("its own paper, after its last page") << int(QPageSize::A4) << false << "N+1"
                                                        << "N+1";
    QTest::newRow("A5, the last two pages") << int(QPageSize::A5) << false << "N-1"
                                            << "N+0";
  }
  void listingRangeOnThePaperChosen() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, from);
    QFETCH(QString, to);
    FillListing();
    const QString pdf = TestSupport::PathIn(QStringLiteral("range.pdf"));
    auto w = Window(pdf);
    w->BitBtn1Click();
    const int ownPages = PdfInfo(pdf, "Pages:").toInt();
    TMWPrintObject* p = w->PrintObject();
    p->ShowPrintDialog = true;
    int first = 0, last = 0;
    p->PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
      printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      if (first > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, last);
      }
      return true;
    };
    QFile::remove(pdf);
    w->BitBtn1Click();  // all pages on the paper chosen
    const int pages = PdfInfo(pdf, "Pages:").toInt();
    QVERIFY(pages > 1);
    QVERIFY(PdfText(pdf, pages).contains(QStringLiteral("Strona %1 z %1").arg(pages)));
    if (landscape) QVERIFY(pages > ownPages);
    const auto page = [&](const QString& s) {
      const int k = s.mid(s.indexOf(QRegularExpression(QStringLiteral("[+-]")))).toInt();
      return (s.startsWith(QLatin1String("own")) ? ownPages : pages) + k;
    };
    first = page(from);
    last = page(to);
    QFile::remove(pdf);
    const qsizetype shown = UserPrompt::ShownMessages().size();
    w->BitBtn1Click();
    if (first > pages) {
      QVERIFY(!QFile::exists(pdf));
      QCOMPARE(UserPrompt::ShownMessages().size(), shown + 1);
      QCOMPARE(
          UserPrompt::ShownMessages().back().text,
          QStringLiteral("Na wybranym papierze wydruk ma stron: %1.\nStrony %2 nie ma, nic nie wydrukowano.")
              .arg(pages)
              .arg(first));
      return;
    }
    // Told first how many pages the paper gives and which of them print.
    QCOMPARE(UserPrompt::ShownMessages().size(), shown + 1);
    QCOMPARE(UserPrompt::ShownMessages().back().text,
             QStringLiteral("Na wybranym papierze wydruk ma stron: %1.\nDrukować strony od %2 do %3?\n\n"
                            "„Nie” wraca do okna drukowania.")
                 .arg(pages)
                 .arg(first)
                 .arg(std::min(last, pages)));
    const int printed = std::min(last, pages) - first + 1;
    QCOMPARE(PdfInfo(pdf, "Pages:").toInt(), printed);
    for (int k = 1; k <= printed; ++k) {
      const QString text = PdfText(pdf, k);
      QVERIFY2(text.contains(QStringLiteral("Strona %1 z %2").arg(first + k - 1).arg(pages)),
               qPrintable(text));
    }
  }

  // The print dialog opens offering the pages of the paper it opens on, the
  // preview's. When another paper is chosen in it, the user is told before
  // anything prints how many pages that paper gives and which of them are
  // to print; "Nie" opens the dialog again on that paper, offering its own
  // pages, and what is chosen there prints without asking again.
  void printDialogOffersThePagesOfItsPaper_data() {
    QTest::addColumn<bool>("otherPaper");  // A6 landscape chosen in the first dialog
    QTest::addColumn<bool>("no");          // the answer to the question
    QTest::addColumn<int>("again");        // in the dialog opened again: a page, 0 all, -1 cancel
    QTest::addColumn<QString>("offered");  // what each dialog offered, N the pages on A6 landscape
    QTest::addColumn<QString>("printed");  // the pages printed, empty for none
    QTest::newRow("the preview's paper") << false << false << 0 << "1-8 A4"
                                         << "1-8";
    QTest::newRow("another paper, told and printed") << true << false << 0 << "1-8 A4"
                                                     << "1-N";
    QTest::newRow("another paper, back to the dialog for one page") << true << true << 5 << "1-8 A4, 1-N A6L"
                                                                    << "5-5";
    QTest::newRow("another paper, back to the dialog, cancelled") << true << true << -1 << "1-8 A4, 1-N A6L"
                                                                  << "";
  }
  void printDialogOffersThePagesOfItsPaper() {
    QFETCH(bool, otherPaper);
    QFETCH(bool, no);
    QFETCH(int, again);
    QFETCH(QString, offered);
    QFETCH(QString, printed);
    FillListing();
    const QString pdf = TestSupport::PathIn(QStringLiteral("wydruk.pdf"));
    auto w = Window(pdf);
    TMWPrintObject* p = w->PrintObject();
    p->Preview = true;
    p->ShowPrintDialog = true;
    QStringList offers;
    p->PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      const QPageLayout layout = printer.pageLayout();
      offers << QStringLiteral("%1-%2 %3%4")
                    .arg(printer.printRange() == QPrinter::AllPages ? printer.fromPage() : -1)
                    .arg(printer.toPage())
                    .arg(layout.pageSize().key())
                    .arg(layout.orientation() == QPageLayout::Landscape ? QStringLiteral("L") : QString());
      if (offers.size() == 1) {
        if (otherPaper) {
          printer.setPageSize(QPageSize(QPageSize::A6));
          printer.setPageOrientation(QPageLayout::Landscape);
        }
        return true;
      }
      if (again < 0) return false;
      if (again > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(again, again);
      }
      return true;
    };
    p->PreviewRunner = [](TPreviewForm& f) {
      f.FormShow();
      f.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->click();
    };
    if (no) UserPrompt::QueueButton(QMessageBox::No);
    const qsizetype before = UserPrompt::ShownMessages().size();
    w->BitBtn1Click();

    // The pages of A6 landscape, as the question said them.
    QString n = QStringLiteral("8");
    QStringList questions;
    for (qsizetype i = before; i < UserPrompt::ShownMessages().size(); ++i)
      questions << UserPrompt::ShownMessages()[i].text;
    if (otherPaper) {
      QCOMPARE(questions.size(), 1);
      static const QRegularExpression told(QStringLiteral(
          "^Na wybranym papierze wydruk ma stron: (\\d+) \\(w podglądzie: 8\\)\\.\\nDrukować strony od 1 do "
          "(\\d+)\\?\\n\\n„Nie” wraca do okna drukowania\\.$"));
      const QRegularExpressionMatch m = told.match(questions[0]);
      QVERIFY2(m.hasMatch() && m.captured(1) == m.captured(2), qPrintable(questions[0]));
      n = m.captured(1);
      QVERIFY(n.toInt() > 8);
    } else {
      QCOMPARE(questions, QStringList());
    }
    QCOMPARE(offers.join(QStringLiteral(", ")), QString(offered).replace(u'N', n));
    if (printed.isEmpty()) {
      QVERIFY(!QFile::exists(pdf));
      return;
    }
    const QStringList range = QString(printed).replace(u'N', n).split(u'-');
    const int first = range[0].toInt();
    const int last = range[1].toInt();
    QCOMPARE(PdfInfo(pdf, "Pages:").toInt(), last - first + 1);
    QVERIFY(PdfInfo(pdf, "Page size:")
                .startsWith(otherPaper ? QStringLiteral("420 x 297") : QStringLiteral("595 x 842")));
    for (int page = first; page <= last; ++page)
      QVERIFY(PdfText(pdf, page - first + 1).contains(QStringLiteral("Strona %1 z %2").arg(page).arg(n)));
  }

  // A print into a file that cannot take it (the process's limit on file
  // sizes, a full disk) is reported once, with its reason, and leaves no
  // file; the prints after it from the same listing work: from the same
  // preview a part that fits, and from the preview opened again the whole
  // where there is room. A print too large again gives its own reason again.
  void failedPrintLeavesTheNextWorking_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("size limit") << false;
    QTest::newRow("full disk") << true;
  }
  void failedPrintLeavesTheNextWorking() {
    QFETCH(bool, fullDisk);
    // The whole listing takes about 120 kB, its first two pages about 24 kB;
    // a part that fits is made aside and then saved, so it takes twice its
    // size on the disk.
    constexpr int kRoom = 64 * 1024;
    QString small = TestSupport::Dir();
    std::optional<QScopeGuard<std::function<void()>>> unmount;
    if (fullDisk) {
      if (!TestSupport::RunAsSuperuser()) QSKIP("only the superuser mounts a disk");
      small = TestSupport::PathIn(QStringLiteral("disk"));
      QVERIFY(QDir().mkpath(small));
      if (QProcess::execute(QStringLiteral("mount"),
                            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                             QStringLiteral("size=%1").arg(kRoom), QStringLiteral("tmpfs"), small}) != 0)
        QSKIP("the disk could not be mounted");
      unmount.emplace(std::function<void()>([small] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), small});
      }));
    }
    const QString tooSmall = small + QStringLiteral("/rozmowy.pdf");
    const QString fits = small + QStringLiteral("/strony.pdf");
    const QString whole = TestSupport::PathIn(QStringLiteral("calosc.pdf"));
    const QString reason =
        fullDisk ? QStringLiteral("Brak wolnego miejsca na urządzeniu") : QStringLiteral("Plik jest za duży");
    FillListing(1500);
    auto w = Window();
    TMWPrintObject* p = w->PrintObject();
    p->Preview = true;
    p->ShowPrintDialog = true;
    QString target;
    int last = 0;  // 0: all pages
    p->PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      printer.setOutputFileName(target);
      if (last > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, last);
      }
      return true;
    };
    // Prints from the preview; what it said.
    const auto print = [&](TPreviewForm& f, const QString& file, int pages, bool limited) {
      target = file;
      last = pages;
      std::optional<TestSupport::FileSizeLimit> limit;
      if (limited) limit.emplace(kRoom);
      const qsizetype before = UserPrompt::ShownMessages().size();
      f.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->click();
      QStringList said;
      for (qsizetype i = before; i < UserPrompt::ShownMessages().size(); ++i)
        said << UserPrompt::ShownMessages()[i].text;
      return said;
    };
    const QStringList failed{
        QStringLiteral("Nie można zapisać wydruku do pliku\n%1\n\n%2").arg(tooSmall, reason)};
    // The pages of a printout, each with its number of all.
    const auto printed = [](const QString& file, int total) {
      const int pages = PdfInfo(file, "Pages:").toInt();
      for (int page = 1; page <= pages; ++page)
        if (!PdfText(file, page).contains(QStringLiteral("Strona %1 z %2").arg(page).arg(total))) return -1;
      return pages;
    };
    int previews = 0;
    int total = 0;
    QList<QStringList> said;
    QList<int> pages;
    p->PreviewRunner = [&](TPreviewForm& f) {
      f.FormShow();
      total = f.PageTotal();
      if (++previews == 1) {
        said << print(f, tooSmall, 0, !fullDisk) << print(f, tooSmall, 0, !fullDisk);
        said << print(f, fits, 2, !fullDisk);
        pages << printed(fits, total);
        QFile::remove(fits);
      } else {
        said << print(f, whole, 0, false);
        pages << printed(whole, total);
        said << print(f, tooSmall, 0, !fullDisk) << print(f, fits, 2, !fullDisk);
        pages << printed(fits, total);
      }
    };
    w->BitBtn1Click();
    w->BitBtn1Click();  // the preview opened again
    QCOMPARE(previews, 2);
    QVERIFY(total > 20);
    QCOMPARE(said, (QList<QStringList>{failed, failed, {}, {}, failed, {}}));
    QCOMPARE(pages, (QList<int>{2, total, 2}));
    QVERIFY(!QFile::exists(tooSmall));
    // On the disk, nothing but the part that fitted was left behind.
    if (fullDisk)
      QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList{QStringLiteral("strony.pdf")});
  }

  // A window keeps the VAT rate and the exchange's description of its build:
  // its status line, summary, printout and text file all say them after the
  // rate and the description (a call file of another exchange) changed.
  void windowKeepsItsRateAndDescription() {
    LoadFixture(LongLayout);
    const QString pdf = TestSupport::PathIn(QStringLiteral("own.pdf"));
    auto w = Window(pdf);
    VatPercent = 8;
    std::memcpy(ConfigImage.data() + Area::ExchangeDescription, "Hotel", 6);

    const QString gross = QStringLiteral("185.99 zl+VAT(22%) =     226.91 zl");
    QVERIFY(Child<QStatusBar>(w.get(), "Pasek")->currentMessage().contains(gross));
    const QString summary = Child<QPlainTextEdit>(w.get(), "tekst1")->toPlainText();
    QVERIFY(summary.contains(QStringLiteral("Vat(22%)")) && summary.contains(QStringLiteral("\nBiuro ")));

    const QString saved = TestSupport::PathIn(QStringLiteral("rozmowy.txt"));
    UserPrompt::QueueFileName(saved);
    Child<QAbstractButton>(w.get(), "FlatButton3")->click();
    const QList<QByteArray> written = ReadFile(saved).split('\n');
    QCOMPARE(written[2], QByteArray("Biuro") + QByteArray(58, ' ') + '\r');
    QVERIFY(written[written.size() - 2].contains(gross.toLatin1()));

    w->BitBtn1Click();
    const QString printed = PdfText(pdf).simplified();
    QVERIFY2(printed.contains(QStringLiteral("CENTRALA KRT40 Biuro Wydruk")), qPrintable(printed));
    QVERIFY(printed.contains(gross.simplified()));
    QVERIFY(!printed.contains(QStringLiteral("Hotel")) && !printed.contains(QStringLiteral("(08%)")));

    // A window built now takes the new values.
    auto later = Window();
    QCOMPARE(SummaryLines(later->Content())[1], QStringLiteral("Hotel").leftJustified(63));
    QVERIFY(Child<QStatusBar>(later.get(), "Pasek")->currentMessage().contains(QStringLiteral("VAT(08%)")));
  }

  // Two windows built under different layout flags each print their own
  // layout and totals, also the older one after the newer was built.
  void windowsPrintTheirOwnListing() {
    LoadFixture(LongLayout);
    const QString longPdf = TestSupport::PathIn(QStringLiteral("long.pdf"));
    const QString shortPdf = TestSupport::PathIn(QStringLiteral("short.pdf"));
    auto longWindow = Window(longPdf);
    LoadFixture(ShortLayout);
    auto shortWindow = Window(shortPdf);
    QCOMPARE(longWindow->ListingLayoutFlag(), LongLayout);
    longWindow->BitBtn1Click();
    shortWindow->BitBtn1Click();
    const QString longText = PdfText(longPdf);
    const QString shortText = PdfText(shortPdf);
    QVERIFY(longText.contains(QStringLiteral("CENTRALA KRT40")));
    QVERIFY(longText.contains(QStringLiteral("Strona 1 z 1")));
    QVERIFY(longText.contains(QStringLiteral("......0221234567 00:02`03 0012")));
    QVERIFY(longText.contains(QStringLiteral("185.99 zl+VAT(22%) =")));
    QVERIFY(shortText.contains(QStringLiteral("..0221234567 02`03 25 <0012>")));
    QVERIFY(shortText.contains(QStringLiteral("183.00 zl+VAT(22%) =")));
    QVERIFY(!shortText.contains(QStringLiteral("185.99")));
    // On A4 whatever the locale: the printer to a file names no paper.
    QVERIFY(PdfInfo(longPdf, "Page size:").startsWith(QStringLiteral("595 x 842 pts")));
  }
};

QTEST_MAIN(TestListing)
#include "tst_listing.moc"
