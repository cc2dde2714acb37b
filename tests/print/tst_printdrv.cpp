// The print object: page geometry, the job from Start to a PDF file, page
// ranges, page numbers, cancelling, paging and the writing calls.

#include "files.h"
#include "filesaves.h"
#include "printdr1.h"
#include "printdr2.h"
#include "printtest.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using namespace PrintTest;

namespace {

// Answers the page-range dialog with a range (0, 0 for "all pages").
TMWPrintDialogFn Range(int first, int last, int* offered = nullptr) {
  return [=](QPrinter& printer, int total, QWidget*) {
    if (offered) *offered = total;
    if (first > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(first, last);
    }
    return true;
  };
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The listing, whose tab and font change on page 2 and stay so.
void RecordStateChangeOnPage2(TMWPrintObject& p) {
  StartListing(p);
  while (p.TotalPageCount() < 2) WriteBody(p, 1);
  p.SetTab(1.5f);
  p.SetFontInformation(QStringLiteral("DejaVu Sans"), 12, fsBold);
  p.SetFontColor(Qt::red);
  while (p.TotalPageCount() < 4) WriteBody(p, 1);
}

// The leftmost dark pixel between the header and the footer of a page at 96 dpi.
int LeftmostBodyInk(const QImage& page) {
  int leftmost = page.width();
  for (int y = 150; y < 930 && y < page.height(); ++y)
    for (int x = 0; x < leftmost; ++x)
      if (qGray(page.pixel(x, y)) < 160) leftmost = x;
  return leftmost;
}

}  // namespace

class TestPrintObject : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void marginsFallBackToThePrintableArea_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<float>>("given");     // top, bottom, left, right
    QTest::addColumn<QList<float>>("expected");  // in inches
    QTest::newRow("inside the page") << int(mtInches) << QList<float>{0.5f, 10.25f, 0.6f, 7.6f}
                                     << QList<float>{0.5f, 10.25f, 0.6f, 7.6f};
    QTest::newRow("left and right wider than the page")
        << int(mtInches) << QList<float>{0.5f, 10.25f, 1, 8} << QList<float>{0.5f, 10.25f, 0, 8.5f};
    QTest::newRow("left 0, right negative")
        << int(mtInches) << QList<float>{0.5f, 10.25f, 0, -1} << QList<float>{0.5f, 10.25f, 0, 8.5f};
    QTest::newRow("top and bottom as high as the page")
        << int(mtInches) << QList<float>{1, 10, 0.6f, 7.6f} << QList<float>{0, 11, 0.6f, 7.6f};
    QTest::newRow("right beyond the paper is clamped")
        << int(mtInches) << QList<float>{0.5f, 10.25f, 0.2f, 8.3f} << QList<float>{0.5f, 10.25f, 0.2f, 8.3f};
    QTest::newRow("millimetres") << int(mtMM) << QList<float>{12.7f, 260.35f, 15.24f, 193.04f}
                                 << QList<float>{0.5f, 10.25f, 0.6f, 7.6f};
    QTest::newRow("layout pixels") << int(mtPixels) << QList<float>{48, 984, 57.6f, 729.6f}
                                   << QList<float>{0.5f, 10.25f, 57.0f / 96, 729.0f / 96};
  }

  void marginsFallBackToThePrintableArea() {
    QFETCH(int, unit);
    QFETCH(QList<float>, given);
    QFETCH(QList<float>, expected);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.Measurement = static_cast<MeasureType>(unit);
    p.Start();
    // Start's own margins are the printable area, whatever the caller's unit.
    const auto start = p.GetMargins();
    QCOMPARE(start.Top, 0.0f);
    QCOMPARE(start.Bottom, 11.0f);
    QCOMPARE(start.Right, 8.5f);
    p.SetMargins(given[0], given[1], given[2], given[3]);
    const auto m = p.GetMargins();
    const QList<float> got{m.Top, m.Bottom, m.Left, m.Right};
    for (int i = 0; i < 4; ++i)
      QVERIFY2(std::abs(got[i] - expected[i]) < 1e-4f, qPrintable(QString::number(i)));
    p.Abort();
  }

  // Values recorded in layout pixels land on a 600-dpi device 6.25 times as far.
  void devicePixelsScaleToTheDevice() {
    QImage device(1300, 700, QImage::Format_RGB32);
    device.fill(Qt::white);
    device.setDotsPerMeterX(23622);  // 600 dpi
    device.setDotsPerMeterY(23622);
    TMWPrintObject p;
    p.Measurement = mtPixels;
    p.SetPrnPrinter(&device);
    QCOMPARE(p.PixelRatio(), 6.25f);
    p.SetPenColor(Qt::black);
    p.MoveTo(96, 96);
    p.LineTo(192, 96);
    p.SetPrnPrinter(nullptr);
    QVERIFY(!Dark(device, 599, 600));
    QVERIFY(Dark(device, 600, 600));
    QVERIFY(Dark(device, 1199, 600));
    QVERIFY(!Dark(device, 1201, 600));
    QVERIFY(!Dark(device, 900, 599));
  }

  // A job whose caller writes nothing still has its one page, with the
  // header, the footer and the page number.
  void emptyJobPrintsOnePage() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString pdf = TestSupport::PathIn(QStringLiteral("empty.pdf"));
    p.SetOutputFileName(pdf);
    p.PrintPageNumbers = true;
    p.Start();
    p.SetHeaderInfo(1, 0.6f, QStringLiteral("NAGLOWEK"), 0, HeaderFont());
    p.SetFooterDim(0.6f, 9.95f, 7.6f, 10.25f, true, 4, Qt::white);
    p.SetFooterInfo(1, 10.0f, QStringLiteral("STOPKA"), 2, HeaderFont());
    p.SetPageNumberInfo(10.5f, QStringLiteral("Strona %d"), 1, true, HeaderFont());
    p.Quit();
    QVERIFY(!p.Document());
    QCOMPARE(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(QLatin1String("NAGLOWEK")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("STOPKA")));
    QVERIFY(text.contains(QLatin1String("Strona 1 z 1")));
    QVERIFY(messages.isEmpty());
  }

  // The range chosen in the dialog is printed, within the document; every
  // page carries its own number and the final total.
  void printsTheChosenRange_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // -1 stands for the last page.
    QTest::newRow("2 to 3") << 2 << 3 << 2 << 3;
    QTest::newRow("all pages") << 0 << 0 << 1 << -1;
    QTest::newRow("beyond the last page") << 4 << 999 << 4 << -1;
    QTest::newRow("the last page") << -1 << -1 << -1 << -1;
  }

  void printsTheChosenRange() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowPrintDialog = true;
    const QString pdf = TestSupport::PathIn(QStringLiteral("range.pdf"));
    p.SetOutputFileName(pdf);
    int printed = 0;
    connect(&p, &TMWPrintObject::OnLastPage, [&] { ++printed; });
    StartListing(p);
    WriteBody(p, 300);
    const int total = p.TotalPageCount();
    QVERIFY(total >= 5);
    auto which = [total](int n) { return n == -1 ? total : n; };
    int offered = 0;
    p.PrintDialog = Range(which(from), which(to), &offered);
    first = which(first);
    last = which(last);
    p.Quit();
    QCOMPARE(offered, total);
    QCOMPARE(printed, 1);
    QCOMPARE(PdfPages(pdf), last - first + 1);
    for (int page = first; page <= last; ++page) {
      const QString text = PdfText(pdf, page - first + 1, page - first + 1);
      QVERIFY2(text.contains(QStringLiteral("Strona %1 z %2").arg(page).arg(total)), qPrintable(text));
      QVERIFY(text.contains(QLatin1String("CENTRALA KRT40")));
    }
  }

  void cancelledDialogPrintsNothing() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowPrintDialog = true;
    p.PrintDialog = [](QPrinter&, int, QWidget*) { return false; };
    const QString pdf = TestSupport::PathIn(QStringLiteral("none.pdf"));
    p.SetOutputFileName(pdf);
    bool began = false;
    connect(&p, &TMWPrintObject::BeforePrint, [&] { began = true; });
    StartListing(p);
    WriteBody(p, 10);
    p.Quit();
    QVERIFY(!began);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(!p.Document());
  }

  // A print to a file that cannot be written is reported with the file and
  // the reason, not taken for a finished print; a FIFO there neither holds
  // the print nor gets the bytes.
  void printToFileThatFailsIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no/such/folder/x.pdf"
                                    << "Nie ma takiego pliku ani folderu";
    QTest::newRow("folder") << "dir.pdf"
                            << "To jest folder, nie plik";
    QTest::newRow("fifo") << "fifo.pdf"
                          << "To nie jest zwykły plik (urządzenie, kolejka lub gniazdo)";
  }
  void printToFileThatFailsIsReported() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir().mkpath(TestSupport::PathIn(QStringLiteral("dir.pdf")));
    TestSupport::MakeFifo(TestSupport::PathIn(QStringLiteral("fifo.pdf")));
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString path = TestSupport::PathIn(name);
    p.SetOutputFileName(path);
    bool finished = false;
    connect(&p, &TMWPrintObject::AfterPrint, [&] { finished = true; });
    StartListing(p);
    p.Quit();
    QVERIFY(!finished);
    QCOMPARE(messages,
             QStringList{QStringLiteral("Nie można zapisać wydruku do pliku\n%1\n\n%2").arg(path, reason)});
  }

  // A print to a file reaches the file only once it is whole. A print cut
  // short halfway (here by a limit on the size of any file written, as
  // ulimit -f sets) is reported with the file and why, and leaves an earlier
  // file as it was and no other file behind; a file marked read-only is
  // refused before the print.
  void printToFileCutShortLeavesTheOldFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("over an earlier file") << "earlier"
                                          << "Plik jest za duży";
    QTest::newRow("new file") << "new"
                              << "Plik jest za duży";
    QTest::newRow("earlier file marked read-only") << "read-only"
                                                   << "Plik jest tylko do odczytu";
  }
  void printToFileCutShortLeavesTheOldFile() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = TestSupport::PathIn(QStringLiteral("old.pdf"));
    const QByteArray old = "%PDF-1.4 an earlier printout";
    if (file != QStringLiteral("new")) TestSupport::WriteAll(path, old);
    if (file == QStringLiteral("read-only")) QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const QStringList files =
        QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.SetOutputFileName(path);
    StartListing(p);
    WriteBody(p, 150);
    {
      const TestSupport::FileSizeLimit full(file == QStringLiteral("read-only") ? 1u << 30 : 3000);
      p.Quit();
    }
    QCOMPARE(messages,
             QStringList{QStringLiteral("Nie można zapisać wydruku do pliku\n%1\n\n%2").arg(path, reason)});
    if (file == QStringLiteral("new"))
      QVERIFY(!QFile::exists(path));
    else
      QCOMPARE(TestSupport::ReadAll(path), old);
    QCOMPARE(QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             files);
  }

  // The printer does not say why its file came out cut short; the commit
  // tells a file stopped at the size limit of this process from one cut
  // short otherwise, and neither reaches the target.
  void printFileCutShortGivesTheReason_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no limit") << 0 << "Wydruk nie został zapisany w całości";
    QTest::newRow("stopped at the limit") << 3000 << "Plik jest za duży";
    QTest::newRow("short of a limit") << 100000 << "Wydruk nie został zapisany w całości";
  }
  void printFileCutShortGivesTheReason() {
    QFETCH(int, limit);
    QFETCH(QString, reason);
    const QString path = TestSupport::PathIn(QStringLiteral("out.pdf"));
    const QByteArray old = "%PDF-1.4 an earlier printout";
    TestSupport::WriteAll(path, old);
    PrintFileOutput out(path);
    QString error;
    QVERIFY2(out.Open(&error), qPrintable(error));
    const QByteArray cut = "%PDF-1.4\n" + QByteArray(5000, 'x');
    std::optional<TestSupport::FileSizeLimit> full;
    if (limit > 0) full.emplace(limit);
    {
      QFile printer(out.PrinterFileName());
      QVERIFY(printer.open(QIODevice::WriteOnly | QIODevice::Truncate));
      printer.write(cut);
    }
    QVERIFY(!out.Commit(&error));
    full.reset();
    QCOMPARE(error, reason);
    QCOMPARE(TestSupport::ReadAll(path), old);
  }

  // Every print starts on a new printer (one whose output failed once stays
  // failed) that takes over what the print before left: the next dialog
  // finds the file, the colours and the page order chosen in the last one.
  void nextPrintKeepsTheChoicesMade() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowPrintDialog = true;
    p.Preview = true;
    p.SetOutputFileName(TestSupport::PathIn(QStringLiteral("first.pdf")));
    const QString chosen = TestSupport::PathIn(QStringLiteral("chosen.pdf"));
    QStringList seen;
    p.PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      seen << QStringLiteral("%1 %2 %3")
                  .arg(QFileInfo(printer.outputFileName()).fileName())
                  .arg(printer.colorMode())
                  .arg(printer.pageOrder());
      printer.setOutputFileName(chosen);
      printer.setColorMode(QPrinter::GrayScale);
      printer.setPageOrder(QPrinter::LastPageFirst);
      return true;
    };
    p.PreviewRunner = [&p](TPreviewForm&) {
      p.PrintFromPreview();
      p.PrintFromPreview();
    };
    StartListing(p);
    WriteBody(p, 10);
    p.Quit();
    QCOMPARE(seen,
             (QStringList{
                 QStringLiteral("first.pdf %1 %2").arg(QPrinter::Color).arg(QPrinter::FirstPageFirst),
                 QStringLiteral("chosen.pdf %1 %2").arg(QPrinter::GrayScale).arg(QPrinter::LastPageFirst)}));
    QCOMPARE(PdfPages(chosen), 1);
    QVERIFY(messages.isEmpty());
  }

  // A PDF is taken for whole only with its start, its end and every object
  // its cross-reference table lists where the table says.
  void pdfCompleteness_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("whole");
    QTest::newRow("as printed") << "none" << true;
    QTest::newRow("last line break lost") << "cut 1" << true;
    QTest::newRow("end mark cut") << "cut 4" << false;
    QTest::newRow("cut in the table") << "cut 200" << false;
    QTest::newRow("cut halfway") << "cut half" << false;
    QTest::newRow("only the start") << "keep 1000" << false;
    QTest::newRow("empty") << "keep 0" << false;
    QTest::newRow("a block lost in the middle") << "lose 512" << false;
    QTest::newRow("an object's head overwritten") << "blank object" << false;
    QTest::newRow("not a PDF") << "start" << false;
  }
  void pdfCompleteness() {
    QFETCH(QString, damage);
    QFETCH(bool, whole);
    static QByteArray printed;
    if (printed.isEmpty()) {
      QStringList messages;
      TMWPrintObject p;
      Quiet(p, messages);
      const QString path = TestSupport::PathIn(QStringLiteral("whole.pdf"));
      p.SetOutputFileName(path);
      StartListing(p);
      WriteBody(p, 100);
      p.Quit();
      printed = TestSupport::ReadAll(path);
      QCOMPARE(PdfPages(path), p.TotalPageCount());
    }
    QByteArray pdf = printed;
    const qsizetype half = pdf.size() / 2;
    if (damage.startsWith(QStringLiteral("cut ")))
      pdf.chop(damage == QStringLiteral("cut half") ? half : damage.mid(4).toInt());
    else if (damage.startsWith(QStringLiteral("keep ")))
      pdf.truncate(damage.mid(5).toInt());
    else if (damage == QStringLiteral("lose 512"))
      pdf.remove(half, 512);
    else if (damage == QStringLiteral("blank object"))
      pdf.replace(pdf.indexOf("3 0 obj"), 7, QByteArray(7, '\0'));
    else if (damage == QStringLiteral("start"))
      pdf[1] = 'X';
    QCOMPARE(PdfComplete(pdf), whole);
  }

  void cancelWhileRecording_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered Yes") << true;
    QTest::newRow("answered No") << false;
  }

  // The cancel button fires OnCancel once; the job then records nothing and
  // Quit shows and prints nothing.
  void cancelWhileRecording() {
    QFETCH(bool, yes);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowProgress = true;
    p.ShowCancelBtn = true;
    p.Preview = true;
    int asked = 0;
    p.Prompts.Confirm = [&](const QString& text) {
      ++asked;
      return text == QLatin1String("Abort printing?") && yes;
    };
    int cancels = 0;
    connect(&p, &TMWPrintObject::OnCancel, [&] { ++cancels; });
    bool previewed = false;
    p.PreviewRunner = [&](TPreviewForm&) { previewed = true; };
    StartListing(p);
    WriteBody(p, 5);
    QVERIFY(PrintBarForm);
    auto* cancel = PrintBarForm->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
    QVERIFY(cancel && cancel->isVisible());
    cancel->click();
    cancel->click();
    QCOMPARE(cancels, yes ? 1 : 0);
    QCOMPARE(asked, yes ? 1 : 2);
    QVERIFY(PrintBarForm->isVisible());
    const int recorded = LastCount(p);
    WriteBody(p, 5);
    p.NewPage();
    QCOMPARE(LastCount(p) == recorded, yes);
    p.Quit();
    QCOMPARE(previewed, !yes);
    QVERIFY(!p.Document());
    QVERIFY(!PrintBarForm);
  }

  // Cancelling a print stops it after the page being printed; OnCancel
  // stays silent. A print to a file that was cancelled is no printout: the
  // file is not written (an earlier one keeps its bytes, a new name gets no
  // file, no temporary file stays) and the user is told so.
  void cancelWhilePrinting_data() {
    QTest::addColumn<bool>("earlier");
    QTest::newRow("over an earlier file") << true;
    QTest::newRow("new file") << false;
  }
  void cancelWhilePrinting() {
    QFETCH(bool, earlier);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowProgress = true;
    const QString pdf = TestSupport::PathIn(QStringLiteral("cancel.pdf"));
    const QByteArray old = "%PDF-1.4 an earlier printout";
    if (earlier) TestSupport::WriteAll(pdf, old);
    const QStringList files =
        QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    p.SetOutputFileName(pdf);
    int cancels = 0;
    connect(&p, &TMWPrintObject::OnCancel, [&] { ++cancels; });
    QString caption;
    bool cancelShown = false;
    connect(&p, &TMWPrintObject::OnFirstPage, [&] {
      caption = PrintBarForm->DisplayText();
      auto* cancel = PrintBarForm->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
      cancelShown = cancel->isVisible();
      cancel->click();
    });
    StartListing(p);
    WriteBody(p, 200);
    QVERIFY(p.TotalPageCount() > 2);
    p.Quit();
    QCOMPARE(caption, QStringLiteral("Drukuje......."));
    QVERIFY(cancelShown);
    QCOMPARE(cancels, 0);
    QCOMPARE(messages, QStringList{QStringLiteral("Wydruk nie został zapisany do pliku\n%1\n\n"
                                                  "Wydruk przerwano")
                                       .arg(pdf)});
    if (earlier)
      QCOMPARE(TestSupport::ReadAll(pdf), old);
    else
      QVERIFY(!QFile::exists(pdf));
    QCOMPARE(QDir(TestSupport::Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             files);
  }

  void progressWindowWhileRecording_data() {
    QTest::addColumn<bool>("cancelButton");
    QTest::newRow("with cancel button") << true;
    QTest::newRow("without") << false;
  }

  void progressWindowWhileRecording() {
    QFETCH(bool, cancelButton);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.ShowProgress = true;
    p.ShowCancelBtn = cancelButton;
    p.ProgressBarMax = 50;
    p.ProgressBarInc = 7;
    p.SetOutputFileName(TestSupport::PathIn(QStringLiteral("p.pdf")));
    p.Start();
    QVERIFY(PrintBarForm && PrintBarForm->isVisible());
    QCOMPARE(BarPrn, &p);
    QCOMPARE(PrintBarForm->DisplayText(), QStringLiteral("Przygotowanie......."));
    QCOMPARE(PrintBarForm->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->isVisible(), cancelButton);
    // Neither Esc nor a close request hides it while its job runs.
    QTest::keyClick(PrintBarForm, Qt::Key_Escape);
    PrintBarForm->close();
    QVERIFY(PrintBarForm->isVisible());
    for (int i = 0; i < 10; ++i) p.Increment();
    QCOMPARE(PrintBarForm->Position(), 50);  // not beyond the maximum
    p.Quit();
    QVERIFY(!PrintBarForm);
    QVERIFY(!BarPrn);
  }

  // A page replays from the state it began with, so it looks the same
  // whichever page was drawn before it, on the preview and on paper.
  void pagesReplayFromTheirOwnStart() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.Preview = true;
    RecordStateChangeOnPage2(p);
    QImage afterFirst, afterSecond, afterLast;
    p.PreviewRunner = [&](TPreviewForm& preview) {
      auto show = [&](int page) {
        preview.findChild<QLineEdit*>(QStringLiteral("PgNumb"))->setText(QString::number(page));
        preview.PgNumbExit();
        return preview.GetCurrentPage().copy();
      };
      preview.FormShow();  // 100 %
      afterFirst = show(3);
      show(2);
      afterSecond = show(3);
      show(p.TotalPageCount());
      afterLast = show(3);
    };
    p.Quit();
    QVERIFY(afterFirst == afterSecond);
    QVERIFY(afterFirst == afterLast);
    QVERIFY(LeftmostBodyInk(afterFirst) >= static_cast<int>(2.1 * 96));  // the tab set on page 2

    // Page 3 printed alone is page 3 of the whole print.
    TMWPrintObject q;
    Quiet(q, messages);
    const QString all = TestSupport::PathIn(QStringLiteral("all.pdf"));
    const QString one = TestSupport::PathIn(QStringLiteral("one.pdf"));
    for (const QString& file : {all, one}) {
      q.SetOutputFileName(file);
      q.ShowPrintDialog = file == one;
      q.PrintDialog = Range(3, 3);
      RecordStateChangeOnPage2(q);
      q.Quit();
    }
    QCOMPARE(PdfPages(one), 1);
    const QImage alone = PdfImage(one, 1, 96, TestSupport::PathIn(QStringLiteral("one")));
    QVERIFY(!alone.isNull());
    QVERIFY(alone == PdfImage(all, 3, 96, TestSupport::PathIn(QStringLiteral("all"))));
    QVERIFY(LeftmostBodyInk(alone) >= static_cast<int>(2.1 * 96));
    QVERIFY(messages.isEmpty());
  }

  void automaticPaging_data() {
    QTest::addColumn<bool>("automatic");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
  }

  // With automatic paging each page takes the lines that fit in the detail
  // area; without it text runs below the area on the same page.
  void automaticPaging() {
    QFETCH(bool, automatic);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.AutomaticPaging = automatic;
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetDetailTopBottom(1, 2);
    const float lh = p.GetLineHeightInches();
    const int perPage = static_cast<int>(1 / lh);
    p.NextLine();
    WriteBody(p, 3 * perPage);
    if (automatic) {
      for (int page = 1; page <= 3; ++page) {
        const auto texts = Commands<TMWText>(p.Document()->Get(page), commText);
        QCOMPARE(static_cast<int>(texts.size()), perPage);
        QCOMPARE(texts.front()->Y, 1.0f);
        QVERIFY(texts.back()->Y + lh <= 2.0f + 1e-4f);
      }
    } else {
      QCOMPARE(p.TotalPageCount(), 1);
      QVERIFY(Commands<TMWText>(p.Document()->Get(1), commText).back()->Y > 3.0f);
      // Turned on, the next line written below the area goes to a new page.
      p.SetAutoPaging(true);
      const int pages = p.TotalPageCount();
      p.WriteLine(1, -2, QStringLiteral("x"));
      QCOMPARE(p.TotalPageCount(), pages + 1);
      QCOMPARE(Commands<TMWText>(LastPage(p), commText).back()->Y, 1.0f);
    }
    p.Abort();
  }

  // X = -1 continues right after the previous text; after NextLine it
  // starts at the left margin.
  void writeLineContinuesAfterThePreviousText() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString pdf = TestSupport::PathIn(QStringLiteral("cont.pdf"));
    p.SetOutputFileName(pdf);
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetMargins(1, 10, 2, 7);
    p.SetDetailTopBottom(1, 10);
    p.NextLine();
    p.WriteLine(-1, -2, QStringLiteral("AAAA"));
    p.WriteLine(-1, -2, QStringLiteral("BBBB"));
    p.NextLine();
    p.WriteLine(-1, -2, QStringLiteral("CCCC"));
    p.NextLine();
    p.WriteLine(-5, -2, QStringLiteral("DDDD"));  // any other negative X: the left margin
    QCOMPARE(Commands<TMWText>(LastPage(p), commText).front()->X, -1.0f);
    p.Quit();
    QStringList lines;
    for (const QString& line : PdfText(pdf).split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line;
    QVERIFY2(lines.size() == 3, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines[0].trimmed(), QStringLiteral("AAAABBBB"));
    QCOMPARE(lines[1].indexOf(QLatin1String("CCCC")), lines[0].indexOf(QLatin1String("AAAA")));
    QCOMPARE(lines[2].indexOf(QLatin1String("DDDD")), lines[0].indexOf(QLatin1String("AAAA")));
  }

  void formatPageNumber_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");  // "-" for a format that is refused
    QTest::newRow("plain") << "Strona %d"
                           << "Strona 7";
    QTest::newRow("width") << "%3d."
                           << "  7.";
    QTest::newRow("left") << "%-3d|"
                          << "7  |";
    QTest::newRow("digits") << "%.3d"
                            << "007";
    QTest::newRow("percent") << "100%% %u"
                             << "100% 7";
    QTest::newRow("no number") << "Strona"
                               << "Strona";
    QTest::newRow("a string") << "Strona %s"
                              << "-";
    QTest::newRow("two numbers") << "%d %d"
                                 << "-";
    QTest::newRow("a lone percent") << "Strona %"
                                    << "-";
    QTest::newRow("huge width") << "%999999999d"
                                << "-";
  }

  void formatPageNumber() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const auto text = FormatPageNumber(format, 7);
    QCOMPARE(text.has_value(), expected != QLatin1String("-"));
    if (text) QCOMPARE(*text, expected);
  }

  // A format that would read what is not there is reported once and printed
  // as it stands.
  void badPageNumberFormatIsReported() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString pdf = TestSupport::PathIn(QStringLiteral("fmt.pdf"));
    p.SetOutputFileName(pdf);
    StartListing(p);
    p.SetPageNumberInfo(10.0f, QStringLiteral("Strona %s"), 1, false, HeaderFont());
    WriteBody(p, 100);
    const int pages = p.TotalPageCount();
    p.Quit();
    QVERIFY(pages > 1);
    QCOMPARE(messages, QStringList{QStringLiteral("Blad formatowania.")});
    QCOMPARE(PdfText(pdf).count(QLatin1String("Strona %s")), pages);
  }

  void wrapText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chars");  // the width, in characters of the monospaced font
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("at blanks") << "aaa bbb ccc ddd" << 8 << QStringList{"aaa bbb", "ccc ddd"};
    QTest::newRow("fits") << "aaa bbb" << 20 << QStringList{"aaa bbb"};
    QTest::newRow("a word wider than the line")
        << "abcdefghijklmnop" << 5 << QStringList{"abcde", "fghij", "klmno", "p"};
    QTest::newRow("long word after a short one") << "ab cdefghij" << 5 << QStringList{"ab", "cdefg", "hij"};
    QTest::newRow("empty") << "" << 5 << QStringList{""};
  }

  void wrapText() {
    QFETCH(QString, text);
    QFETCH(int, chars);
    QFETCH(QStringList, lines);
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.Start();
    p.SetFontInfo(BodyFont());
    const float fits = p.GetTextWidthInches(QString(chars, QLatin1Char('M')));
    const float over = p.GetTextWidthInches(QString(chars + 1, QLatin1Char('M')));
    QCOMPARE(p.WrapText(text, 1, 1 + (fits + over) / 2), lines);
    p.Abort();
  }

  void columns() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetDetailTopBottom(1, 10);
    p.CreateColumn(1, 1, 1);
    p.CreateColumn(2, 2.5f, 0.5f);
    const int before = LastCount(p);
    p.CreateColumn(21, 3, 1);
    p.CreateColumn(0, 3, 1);
    QCOMPARE(LastCount(p), before);
    QCOMPARE(p.GetColumnLeft(1), 1.0f);
    QCOMPARE(p.GetColumnRight(2), 3.0f);
    QCOMPARE(messages, QStringList(2, QStringLiteral("Wartosc Kolumny musi byc z zakresu 1 i 20.")));

    messages.clear();
    p.WriteLineColumnArray(-1, {1, 2}, {0}, {QStringLiteral("a"), QStringLiteral("b")}, false, false);
    QCOMPARE(messages, QStringList{QStringLiteral("TMWPrintObject Error: array sizes different.")});
    QCOMPARE(LastCount(p), before);

    // The short cell is written on the first row, beside the wrapped one.
    p.WriteLineColumnArray(2, {1, 2}, {0, 2}, {QStringLiteral("jeden"), QStringLiteral("dwa trzy cztery")},
                           true, false);
    const auto texts = Commands<TMWText>(LastPage(p), commText);
    QCOMPARE(texts.size(), std::size_t(4));
    QCOMPARE(texts[0]->Text, QStringLiteral("jeden"));
    QCOMPARE(texts[0]->Y, 2.0f);
    QCOMPARE(texts[1]->Y, 2.0f);
    QVERIFY(texts[3]->Y > texts[2]->Y);
    QCOMPARE(p.GetYPosition(), 2.0f);  // saved and restored
    p.Abort();
  }

  // The wrapping calls take back only the Y they saved themselves, also
  // when their rows cross a page.
  void yStackStaysBalanced() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.AutomaticPaging = true;
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetDetailTopBottom(1, 2);
    p.CreateColumn(1, 1, 0.5f);
    const float lh = p.GetLineHeightInches();
    const QString text = QStringLiteral("raz dwa trzy cztery piec szesc siedem osiem");
    p.SetYPosition(1.5f);
    p.SaveCurrentY();  // the caller's own
    p.SetYPosition(2 - lh);
    p.WriteLineWrap(1, 3, -2, text, false, true);  // does not fit: a new page first
    QCOMPARE(p.TotalPageCount(), 2);
    p.SetYPosition(2 - 2 * lh);
    p.WriteLineColumnArray(-2, {1}, {0}, {text}, true, false);  // runs onto a new page
    QVERIFY(p.TotalPageCount() > 2);
    p.RestoreCurrentY();
    QCOMPARE(p.GetYPosition(), 1.5f);
    QVERIFY(messages.isEmpty());
    p.Abort();
  }

  // The page number is written again with the final total, still centred.
  void pageNumberStaysCentred() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString pdf = TestSupport::PathIn(QStringLiteral("centre.pdf"));
    p.SetOutputFileName(pdf);
    StartListing(p);
    while (p.TotalPageCount() < 12) WriteBody(p, 1);
    p.Quit();
    // The words of "Strona 1 z 12" on page 1, from pdftotext's boxes.
    const QString boxes = QString::fromUtf8(Run(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
    const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\""));
    double left = 1e9, right = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
      const auto match = m.next();
      if (match.captured(2).toDouble() < 700) continue;  // the footer is at 10 inches
      left = std::min(left, match.captured(1).toDouble());
      right = std::max(right, match.captured(3).toDouble());
    }
    const double centre = (0.6 + 7.6) / 2 * 72;
    QVERIFY2(std::abs((left + right) / 2 - centre) < 1.5, qPrintable(QString::number((left + right) / 2)));
  }

  // Any picture Qt reads prints: a JPEG lands on the PDF page where it was put.
  void jpegPicturePrints() {
    QImage source(48, 24, QImage::Format_RGB32);
    source.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(source.save(&buffer, "JPG"));
    const QImage picture = QImage::fromData(jpeg, "JPG");
    QVERIFY(!picture.isNull());

    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    const QString pdf = TestSupport::PathIn(QStringLiteral("jpeg.pdf"));
    p.SetOutputFileName(pdf);
    p.Start();
    p.PrintGraphic(1, 2, -1, -1, picture);  // its own size: half an inch by a quarter
    p.PrintGraphic(-1, 5, 2, 1, picture);   // centred, 2 by 1 inches
    p.Quit();
    const QImage page = PdfImage(pdf, 1, 96, TestSupport::PathIn(QStringLiteral("jpeg")));
    QCOMPARE(page.size(), QSize(816, 1056));
    auto red = [&](int x, int y) {
      const QColor c = page.pixelColor(x, y);
      return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    QVERIFY(red(96 + 24, 192 + 12));
    QVERIFY(!red(96 + 60, 192 + 12));
    QVERIFY(red(408, 480 + 48));     // the middle of the centred one
    QVERIFY(red(312 + 4, 480 + 4));  // (8.5 - 2) / 2 = 3.25 inches from the left
    QVERIFY(!red(312 - 4, 528));
  }

  // Without a preview no window is made, and none is left behind.
  void noWindowWithoutPreview() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.SetOutputFileName(TestSupport::PathIn(QStringLiteral("nw.pdf")));
    bool seen = false;
    connect(&p, &TMWPrintObject::OnFirstPage, [&] { seen = PreviewForm != nullptr; });
    StartListing(p);
    WriteBody(p, 60);
    p.Quit();
    QVERIFY(!seen);
    QVERIFY(!PreviewForm);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TPreviewForm*>(w));
  }

  // A page is begun only for what is written on it: a body that exactly
  // fills its pages ends on its last line's page, and the page total counts
  // only those pages; one line more takes a page of its own. A picture drawn
  // at every page end stays on the pages that carry it.
  void bodyThatFillsItsPagesExactly_data() {
    QTest::addColumn<int>("pages");  // pages the body fills
    QTest::addColumn<int>("extra");  // lines beyond them
    QTest::addColumn<int>("printed");
    QTest::newRow("one page") << 1 << 0 << 1;
    QTest::newRow("two pages") << 2 << 0 << 2;
    QTest::newRow("one page and a line") << 1 << 1 << 2;
    QTest::newRow("a line short of one page") << 1 << -1 << 1;
  }
  void bodyThatFillsItsPagesExactly() {
    QFETCH(int, pages);
    QFETCH(int, extra);
    QFETCH(int, printed);
    QStringList messages;
    int perPage = 0;
    {
      TMWPrintObject probe;
      Quiet(probe, messages);
      StartListing(probe);
      while (probe.TotalPageCount() == 1) {
        WriteBody(probe, 1);
        ++perPage;
      }
      probe.Abort();
    }
    QVERIFY(perPage > 10);

    const QString file = TestSupport::PathIn(QStringLiteral("full.pdf"));
    TMWPrintObject p;
    Quiet(p, messages);
    p.SetOutputFileName(file);
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::black);
    int pageEnds = 0;
    connect(&p, &TMWPrintObject::OnNewPage, [&](TMWPrintObject* sender) {
      ++pageEnds;
      sender->PrintGraphic(6.1f, 0.6f, -1, -1, logo);
    });
    StartListing(p);
    const int lines = pages * perPage + extra;
    WriteBody(p, lines);
    p.Quit();
    QCOMPARE(PdfPages(file), printed);
    QCOMPARE(pageEnds, printed);
    const QString last = PdfText(file, printed, printed);
    QVERIFY2(last.contains(QStringLiteral("%1 rozmowa").arg(lines, 4, 10, QLatin1Char('0'))),
             qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("Strona %1 z %1").arg(printed)));
    QVERIFY(PdfText(file, 1, 1).contains(QStringLiteral("Strona 1 z %1").arg(printed)));
    QVERIFY(messages.isEmpty());
  }

  // A printout goes on its own paper unless the print dialog chose another
  // (or the printer names its own), never on the locale's: on A4 for the
  // listing.
  void paperOfThePrintout_data() {
    QTest::addColumn<int>("chosen");  // a QPageSize id chosen in the dialog, -1 for none, -2 for no dialog
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSize>("points");
    QTest::newRow("no dialog") << -2 << false << QSize(595, 842);
    QTest::newRow("dialog leaves the paper") << -1 << false << QSize(595, 842);
    QTest::newRow("Legal chosen") << int(QPageSize::Legal) << false << QSize(612, 1008);
    QTest::newRow("Letter chosen") << int(QPageSize::Letter) << false << QSize(612, 792);
    QTest::newRow("landscape chosen") << -1 << true << QSize(842, 595);
  }
  void paperOfThePrintout() {
    QFETCH(int, chosen);
    QFETCH(bool, landscape);
    QFETCH(QSize, points);
    QStringList messages;
    const QString file = TestSupport::PathIn(QStringLiteral("paper.pdf"));
    TMWPrintObject p;
    Quiet(p, messages);
    p.SetOutputFileName(file);
    p.PaperSize = PAPER_A4;  // as the listing's
    p.ShowPrintDialog = chosen != -2;
    QString offered;
    p.PrintDialog = [&](QPrinter& printer, int, QWidget*) {
      offered = printer.pageLayout().pageSize().name();
      if (chosen >= 0) printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(chosen)));
      if (landscape) printer.setPageOrientation(QPageLayout::Landscape);
      return true;
    };
    StartListing(p);
    WriteBody(p, 3);
    p.Quit();
    QCOMPARE(PdfPageSize(file), points);
    if (p.ShowPrintDialog) QCOMPARE(offered, QStringLiteral("A4"));
    QVERIFY(PdfText(file).contains(QStringLiteral("0003 rozmowa")));
  }

  // A header or footer line "at the next line" written while a page ends
  // with automatic paging goes where the line falls; it never starts a page
  // (which would end in the same line again, without end).
  void furnitureAtTheNextLineStartsNoPage() {
    QStringList messages;
    const QString file = TestSupport::PathIn(QStringLiteral("furniture.pdf"));
    TMWPrintObject p;
    Quiet(p, messages);
    p.SetOutputFileName(file);
    StartListing(p);
    p.SetHeaderInfo(3, -1, QStringLiteral("naglowek w nastepnej linii"), 0, HeaderFont());
    p.SetFooterInfo(1, -1, QStringLiteral("stopka w nastepnej linii"), 0, HeaderFont());
    WriteBody(p, 120);
    QCOMPARE(p.TotalPageCount(), 3);
    p.Quit();
    QCOMPARE(PdfPages(file), 3);
    QVERIFY(PdfText(file, 3, 3).contains(QStringLiteral("stopka w nastepnej linii")));
  }

  // Two print objects recording at once, as two listing windows do: each
  // keeps its own pages, and one ending or going never touches the other's.
  void objectsKeepTheirOwnPages() {
    QStringList messages;
    const QString fileA = TestSupport::PathIn(QStringLiteral("own-a.pdf"));
    const QString fileB = TestSupport::PathIn(QStringLiteral("own-b.pdf"));
    TMWPrintObject a;
    Quiet(a, messages);
    a.SetOutputFileName(fileA);
    StartListing(a);
    a.WriteLine(0.6f, -2, QStringLiteral("pierwsze okno"));
    a.NextLine();
    {
      TMWPrintObject b;
      Quiet(b, messages);
      b.SetOutputFileName(fileB);
      StartListing(b);
      WriteBody(b, 80);
      b.Quit();
      TMWPrintObject c;  // started and destroyed while a still records
      Quiet(c, messages);
      StartListing(c);
      WriteBody(c, 3);
    }
    WriteBody(a, 3);
    a.Quit();
    QVERIFY(messages.isEmpty());
    QCOMPARE(PdfPages(fileB), 2);
    QCOMPARE(PdfPages(fileA), 1);
    const QString textA = PdfText(fileA);
    QVERIFY(textA.contains(QStringLiteral("pierwsze okno")));
    QVERIFY(textA.contains(QStringLiteral("0003 rozmowa")));
    QVERIFY(PdfText(fileB).contains(QStringLiteral("0080 rozmowa")));
  }

  // A job still open when its owner goes is ended, not leaked.
  void objectDestroyedMidJob() {
    {
      TMWPrintObject p;
      p.ShowCancelBtn = true;
      StartListing(p);
      WriteBody(p, 60);
      QVERIFY(p.Document() && PrintBarForm);
    }
    // Its pages went with it.
    QVERIFY(!PrintBarForm);
    QVERIFY(!BarPrn);
  }
};

QTEST_MAIN(TestPrintObject)
#include "tst_printdrv.moc"
