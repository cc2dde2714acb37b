// The preview window: zoom steps, paging, keys, printing from it.

#include "printdr1.h"
#include "printtest.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace PrintTest;

namespace {

// Records a listing of `pages` pages and runs `drive` on its preview, opened
// as the print object opens it.
void WithPreview(int pages, Percentages zoom, const std::function<void(TPreviewForm&)>& drive,
                 const std::function<void(TMWPrintObject&)>& more = {}) {
  QStringList messages;
  TMWPrintObject p;
  Quiet(p, messages);
  p.Preview = true;
  p.StartPercent = zoom;
  p.PreviewRunner = [&](TPreviewForm& preview) {
    preview.FormShow();
    drive(preview);
  };
  StartListing(p);
  while (p.TotalPageCount() < pages) WriteBody(p, 1);
  WriteBody(p, 1);
  if (more) more(p);
  p.Quit();
}

QString Zoom(TPreviewForm& f) { return f.findChild<QComboBox*>(QStringLiteral("ZoomFactor"))->currentText(); }
QLineEdit* Field(TPreviewForm& f) { return f.findChild<QLineEdit*>(QStringLiteral("PgNumb")); }

}  // namespace

class TestPreview : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  // The page field is no trap for Tab: Tab and Shift+Tab go round the
  // window's controls from it and back, and leaving it by Tab shows the
  // page typed, as Enter does.
  void tabLeavesThePageField() {
    WithPreview(3, P3_Seventy, [](TPreviewForm& f) {
      f.show();
      f.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&f));
      QLineEdit* field = Field(f);
      field->setFocus();
      const QStringList round{"PreviewPane", "CloseBtn", "PrintBtn", "ZoomFactor", "PgNumb"};
      QCOMPARE(TestSupport::TabStops(), round);
      QStringList back(round.rbegin() + 1, round.rend());
      back << QStringLiteral("PgNumb");
      QCOMPARE(TestSupport::TabStops(true), back);
      QCOMPARE(f.GetPageNumber(), 1);
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("3"));
      QTest::keyClick(field, Qt::Key_Tab);
      QCOMPARE(f.GetPageNumber(), 3);
      QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("PreviewPane"));
      // Typed letters still do not get in.
      field->setFocus();
      QTest::keyClicks(field, QStringLiteral("a\t"));
      QCOMPARE(field->text(), QStringLiteral("3"));
    });
  }

  void opensAtItsStartZoom_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QSize>("size");
    QTest::newRow("P3_Seventy: 80 % shows 78 %") << int(P3_Seventy) << "80 %" << QSize(636, 824);
    QTest::newRow("P1_Fifty: 60 % shows 52 %") << int(P1_Fifty) << "60 %" << QSize(424, 549);
    QTest::newRow("P6_Full: the whole page") << int(P6_Full) << "100 %" << QSize(816, 1056);
  }

  void opensAtItsStartZoom() {
    QFETCH(int, start);
    QFETCH(QString, entry);
    QFETCH(QSize, size);
    WithPreview(1, static_cast<Percentages>(start), [&](TPreviewForm& f) {
      QCOMPARE(f.objectName(), QStringLiteral("PreviewForm"));
      QCOMPARE(PreviewForm, &f);
      QCOMPARE(f.windowTitle(), QStringLiteral("Podglad wydruku"));
      QCOMPARE(Zoom(f), entry);
      QCOMPARE(f.GetCurrentPage().size(), size);
      QCOMPARE(f.GetPageNumber(), 1);
      QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("CloseBtn"))->text(), QStringLiteral("&Zamknij"));
      QCOMPARE(f.findChild<QWidget*>(QStringLiteral("LastPage"))->toolTip(),
               QStringLiteral("ostatnia strona (1)"));
    });
    QVERIFY(!PreviewForm);
  }

  // At 78 % on a 96-dpi page, a line from (1, 1) to (2, 1) inches runs from
  // pixel 74 up to pixel 149 on row 74; text shrinks with the page.
  void drawsAtTheZoom() {
    WithPreview(
        1, P3_Seventy,
        [](TPreviewForm& f) {
          const QImage& page = f.GetCurrentPage();
          auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
          QVERIFY(!dark(73, 74));
          for (int x = 74; x < 149; ++x) QVERIFY2(dark(x, 74), qPrintable(QString::number(x)));
          QVERIFY(!dark(149, 74));
          QVERIFY(!dark(100, 73));
          QVERIFY(!dark(100, 75));
          // The body line at 1.5 inches (row 112) starts at the left margin,
          // 0.6 inch scaled once: pixel 44.
          int leftmost = page.width();
          for (int y = 112; y < 130; ++y)
            for (int x = 0; x < leftmost; ++x)
              if (qGray(page.pixel(x, y)) < 160) leftmost = x;
          QVERIFY2(leftmost >= 44 && leftmost <= 48, qPrintable(QString::number(leftmost)));
        },
        [](TMWPrintObject& p) { p.DrawLine(1, 1, 2, 1, 1); });
  }

  void pageFieldClamps_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("999") << "999" << 5;
    QTest::newRow("more digits than any number") << "99999999999999999999999" << 5;
  }

  void pageFieldClamps() {
    QFETCH(QString, typed);
    QFETCH(int, page);
    WithPreview(5, P6_Full, [&](TPreviewForm& f) {
      QCOMPARE(f.PageTotal(), 5);
      Field(f)->setText(typed);
      f.PgNumbExit();
      QCOMPARE(f.GetPageNumber(), page);
      QCOMPARE(Field(f)->text(), QString::number(page));
    });
  }

  // Only digits get into the page field; Enter shows the page typed.
  void pageFieldTyping() {
    WithPreview(5, P6_Full, [](TPreviewForm& f) {
      QLineEdit* field = Field(f);
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("4a-"));
      QCOMPARE(field->text(), QStringLiteral("4"));
      QCOMPARE(Zoom(f), QStringLiteral("90 %"));  // "-" went to the zoom, not the field
      const QImage first = f.GetCurrentPage().copy();
      f.PgNumbExit();
      QCOMPARE(f.GetPageNumber(), 4);
      QVERIFY(f.GetCurrentPage() != first);
    });
  }

  void keys() {
    WithPreview(5, P5_Ninety, [](TPreviewForm& f) {
      QTest::keyClick(&f, Qt::Key_PageDown);  // back, on the first page: nothing
      QCOMPARE(f.GetPageNumber(), 1);
      QTest::keyClick(&f, Qt::Key_PageUp);
      QCOMPARE(f.GetPageNumber(), 2);
      f.LastPageClick();
      QCOMPARE(f.GetPageNumber(), 5);
      QTest::keyClick(&f, Qt::Key_PageUp);  // on the last page: nothing
      QCOMPARE(f.GetPageNumber(), 5);
      f.FirstPageClick();
      QCOMPARE(f.GetPageNumber(), 1);

      QTest::keyClick(&f, '+');
      QCOMPARE(Zoom(f), QStringLiteral("100 %"));
      QCOMPARE(f.GetCurrentPage().width(), 816);
      QTest::keyClick(&f, '+');  // at 100 %: drawn at 100 % again
      QCOMPARE(Zoom(f), QStringLiteral("100 %"));
      QCOMPARE(f.GetCurrentPage().width(), 816);
      QTest::keyClick(&f, '-');
      QCOMPARE(Zoom(f), QStringLiteral("90 %"));
      QCOMPARE(f.GetCurrentPage().width(), 767);  // 8.5 inches at 94 %

      f.setResult(QDialog::Accepted);
      QTest::keyClick(&f, Qt::Key_Escape);  // closes, as the close button does
      QCOMPARE(f.result(), int(QDialog::Rejected));
    });
  }

  void narrowWindowIsWidened() {
    WithPreview(1, P6_Full, [](TPreviewForm& f) {
      f.setWindowState(Qt::WindowNoState);
      f.resize(300, 400);
      f.FormResize();
      QCOMPARE(f.width(), 480);
    });
  }

  // The print button prints the document and leaves the preview as it was.
  void printButtonPrints() {
    const QString pdf = TestSupport::PathIn(QStringLiteral("preview.pdf"));
    QImage before, after;
    WithPreview(
        3, P3_Seventy,
        [&](TPreviewForm& f) {
          Field(f)->setText(QStringLiteral("2"));
          f.PgNumbExit();
          before = f.GetCurrentPage().copy();
          f.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->click();
          f.NextPageClick();
          f.PrevPageClick();
          after = f.GetCurrentPage().copy();
          QCOMPARE(f.GetPageNumber(), 2);
          QCOMPARE(Zoom(f), QStringLiteral("80 %"));
        },
        [&](TMWPrintObject& p) { p.SetOutputFileName(pdf); });
    QVERIFY(before == after);
    QCOMPARE(PdfPages(pdf), 3);
    QVERIFY(PdfText(pdf, 3, 3).contains(QLatin1String("Strona 3 z 3")));
  }

  // Printed from the preview on other paper, the pages are the preview's
  // pages shrunk onto it, footer and page number included; the preview goes
  // on showing them on their own paper.
  void printingOnOtherPaperLeavesThePreview_data() {
    QTest::addColumn<int>("paper");  // QPageSize id
    QTest::addColumn<bool>("landscape");
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << true;
    QTest::newRow("A5") << int(QPageSize::A5) << false;
  }
  void printingOnOtherPaperLeavesThePreview() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    const QString pdf = TestSupport::PathIn(QStringLiteral("other-paper.pdf"));
    QImage before, after;
    WithPreview(
        3, P5_Ninety,  // at 94 %: the footer is drawn below 8.3 in
        [&](TPreviewForm& f) {
          f.LastPageClick();
          before = f.GetCurrentPage().copy();
          f.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->click();
          f.FirstPageClick();
          f.LastPageClick();
          after = f.GetCurrentPage().copy();
        },
        [&](TMWPrintObject& p) {
          p.SetOutputFileName(pdf);
          p.ShowPrintDialog = true;
          p.PrintDialog = [&](QPrinter& printer, int, QWidget*) {
            printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return true;
          };
        });
    QVERIFY(before == after);
    QCOMPARE(PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page)
      QVERIFY2(PdfText(pdf, page, page).contains(QStringLiteral("Strona %1 z 3").arg(page)),
               qPrintable(PdfText(pdf, page, page)));
  }
};

QTEST_MAIN(TestPreview)
#include "tst_printpreview.moc"
