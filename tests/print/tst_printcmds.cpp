// The recorded document: page lists, and the commands each call of the print
// object leaves in the page (replay's page-number look-ahead depends on them).

#include "printtest.h"
#include "testsupport.h"

#include <QtTest>

#include <functional>

using namespace PrintTest;

namespace {

using C = CommandSet;
// The four commands each plain text write leaves, in order: a measure, the Y the text is written
// at, a second measure and the text itself. The centred and right-aligned rows expect this run
// between two tab commands.
const std::vector<C> kWrite{commMeasure, commSetY, commMeasure, commText};

// Appends the parts in the order given, so Join({{commTab}, kWrite, {commTab}}) yields six codes:
// tab, measure, set-Y, measure, text, tab. An empty part adds nothing.
std::vector<C> Join(std::initializer_list<std::vector<C>> parts) {
  std::vector<C> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One table row: the QTest row name, the call made on a started print object, and the exact codes
// that call must append to the last page, in order.
struct Row {
  const char* name;
  std::function<void(TMWPrintObject&)> call;
  std::vector<C> expected;
};

// The rows are built once, on first use, as a function-local static. recordedSequences_data and
// recordedSequences therefore index the same vector, and only the row index travels through QTest.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"WriteLine", [](TMWPrintObject& p) { p.WriteLine(1, -2, QStringLiteral("x")); }, kWrite},
      {"WriteLineCenter", [](TMWPrintObject& p) { p.WriteLineCenter(-2, QStringLiteral("x")); },
       Join({{commTab}, kWrite, {commTab}})},
      {"WriteLineRight", [](TMWPrintObject& p) { p.WriteLineRight(3, QStringLiteral("x")); },
       Join({{commTab}, kWrite, {commTab}})},
      {"WriteLineColumn", [](TMWPrintObject& p) { p.WriteLineColumn(1, -2, QStringLiteral("x")); }, kWrite},
      {"WriteLineColumnCenter",
       [](TMWPrintObject& p) { p.WriteLineColumnCenter(1, -2, QStringLiteral("x")); },
       Join({{commTab}, kWrite, {commTab}})},
      {"WriteLineColumnRight", [](TMWPrintObject& p) { p.WriteLineColumnRight(1, -2, QStringLiteral("x")); },
       Join({{commTab}, kWrite, {commTab}})},
      {"column outside 1..20 writes nothing", [](TMWPrintObject& p) { p.WriteLineColumn(21, -2, "x"); }, {}},
      {"NextLine", [](TMWPrintObject& p) { p.NextLine(); }, {commNewLine}},
      {"SetTopOfPage", [](TMWPrintObject& p) { p.SetTopOfPage(); }, {commTopOfPage}},
      {"DrawBox",
       [](TMWPrintObject& p) { p.DrawBox(1, 1, 2, 2, 3); },
       {commBColor, commLineWidth, commFrameRect, commLineWidth, commBColor}},
      {"DrawBoxShade",
       [](TMWPrintObject& p) { p.DrawBoxShade(1, 1, 2, 2, 3, Qt::yellow); },
       {commLineWidth, commBColor, commFillRect, commBColor, commFrameRect, commLineWidth, commBColor}},
      {"DrawBoxShaded",
       [](TMWPrintObject& p) { p.DrawBoxShaded(1, 1, 2, 2, 3, 200); },
       {commLineWidth, commBColor, commFillRect, commBColor, commFrameRect, commLineWidth, commBColor}},
      {"SaveCurrentY, RestoreCurrentY",
       [](TMWPrintObject& p) {
         // Saving and then restoring at once records one command each, with no Y command between
         // them.
         p.SaveCurrentY();
         p.RestoreCurrentY();
       },
       {commSaveY, commRestoreY}},
      {"SetAutoPaging", [](TMWPrintObject& p) { p.SetAutoPaging(false); }, {commAutoPageFalse}},
      {"SetFontInfo", [](TMWPrintObject& p) { p.SetFontInfo(HeaderFont()); }, {commFont}},
      {"SetFontInformation",
       [](TMWPrintObject& p) { p.SetFontInformation("Arial", 10, fsBold); },
       {commFont}},
      {"SetFontColor", [](TMWPrintObject& p) { p.SetFontColor(Qt::red); }, {commFColor}},
      {"SetMargins", [](TMWPrintObject& p) { p.SetMargins(1, 10, 1, 7); }, {commMargins}},
      {"SetDetailTopBottom", [](TMWPrintObject& p) { p.SetDetailTopBottom(1, 9); }, {commDetailArea}},
      {"CreateColumn", [](TMWPrintObject& p) { p.CreateColumn(2, 3, 1); }, {commColumn}},
      {"SetHeaderInfo",
       [](TMWPrintObject& p) { p.SetHeaderInfo(1, 0.5f, "h", 0, HeaderFont()); },
       {commHeaderInf}},
      {"SetFooterInformation",
       [](TMWPrintObject& p) { p.SetFooterInformation(10, 10, "f", 2, "Arial", 8, 0); },
       {commFooterInf}},
      {"header line 11 is ignored",
       [](TMWPrintObject& p) { p.SetHeaderInfo(11, 0.5f, "h", 0, HeaderFont()); },
       {}},
      {"SetHeaderDimensions",
       [](TMWPrintObject& p) { p.SetHeaderDimensions(0.5f, 0.5f, 8, 1, true, 2, 200); },
       {commHeaderDim}},
      {"SetFooterDim",
       [](TMWPrintObject& p) { p.SetFooterDim(0.5f, 10, 8, 10.5f, true, 2, Qt::white); },
       {commFooterDim}},
      {"SetPageNumberInfo",
       [](TMWPrintObject& p) { p.SetPageNumberInfo(10, "Strona %d", 1, true, HeaderFont()); },
       {commPageNumber}},
      {"SetTab", [](TMWPrintObject& p) { p.SetTab(1); }, {commTab}},
      {"SetYPosition", [](TMWPrintObject& p) { p.SetYPosition(3); }, {commSetY}},
      {"SetMeasure", [](TMWPrintObject& p) { p.SetMeasure(mtMM); }, {commMeasure}},
      {"SetLineWidth", [](TMWPrintObject& p) { p.SetLineWidth(3); }, {commLineWidth}},
      {"SetPenWidth", [](TMWPrintObject& p) { p.SetPenWidth(3); }, {commLineWidth}},
      {"pen and brush setters",
       [](TMWPrintObject& p) {
         // Each setter records exactly one command, in call order. The brush colour uses the same
         // commBColor code that the box-drawing rows record.
         p.SetPenColor(Qt::red);
         p.SetPenStyle(psDot);
         p.SetPenMode(pmXor);
         p.SetBrushColor(Qt::green);
         p.SetBrushStyle(bsCross);
       },
       {commPColor, commPStyle, commPMode, commBColor, commBrushStyle}},
      {"shapes",
       [](TMWPrintObject& p) {
         // Twelve drawing calls, each expected to leave exactly one command in the same order as
         // the list below. DrawLine is expected to leave a single commLine, not a move and a line.
         p.MoveTo(1, 1);
         p.LineTo(2, 2);
         p.Ellipse(1, 1, 2, 2);
         p.FillRect(1, 1, 2, 2);
         p.FrameRect(1, 1, 2, 2);
         p.FloodFill(1, 1, Qt::black, fsBorder);
         p.Arc(1, 1, 2, 2, 1, 1, 2, 2);
         p.Pie(1, 1, 2, 2, 1, 1, 2, 2);
         p.PolyLine({1, 1, 2, 2});
         p.Polygon({1, 1, 2, 2, 1, 2});
         p.DrawLine(1, 1, 2, 1, 1);
         p.PrintGraphic(-1, 1, -1, -1, QImage(4, 4, QImage::Format_RGB32));
       },
       {commMoveTo, commLineTo, commEllipse, commFillRect, commFrameRect, commFloodFill, commArc, commPie,
        commPolyLine, commPolygon, commLine, commGraphic}},
      {"WritePageNumber centred",
       [](TMWPrintObject& p) {
         // PrintPageNumbers must be on for WritePageNumber to record anything, as the row without
         // it shows. In the expected tail, automatic paging comes back on because
         // recordedSequences turned it on before the call.
         p.PrintPageNumbers = true;
         p.SetPageNumberInfo(10, "Strona %d", 1, true, HeaderFont());
         p.WritePageNumber();
       },
       Join({{commPageNumber, commFont, commAutoPageFalse, commWritePage, commTab},
             kWrite,
             {commTab, commAutoPageTrue, commFont}})},
      {"WritePageNumber at the left margin",
       [](TMWPrintObject& p) {
         // Paging is off before the call, so after the write it is set back to off, not on. The
         // left-aligned number, with alignment 0, also has no pair of tabs around its write.
         p.PrintPageNumbers = true;
         p.SetAutoPaging(false);
         p.SetPageNumberInfo(10, "Strona %d", 0, false, HeaderFont());
         p.WritePageNumber();
       },
       Join({{commAutoPageFalse, commPageNumber, commFont, commAutoPageFalse, commWritePage},
             kWrite,
             {commAutoPageFalse, commFont}})},
      {"WritePageNumber without PrintPageNumbers",
       [](TMWPrintObject& p) {
         // With PrintPageNumbers left off, only SetPageNumberInfo's own command appears;
         // WritePageNumber adds nothing.
         p.SetPageNumberInfo(10, "Strona %d", 1, true, HeaderFont());
         p.WritePageNumber();
       },
       {commPageNumber}},
      {"WriteHeader: a line",
       [](TMWPrintObject& p) {
         // The header line is written in its own font, and a second font command follows the
         // write, so the expected sequence is font, write, font.
         p.SetHeaderInfo(3, 0.7f, "h", 1, HeaderFont());
         p.WriteHeader();
       },
       Join({{commHeaderInf, commFont}, kWrite, {commFont}})},
      {"WriteFooter: a shaded box and a line",
       [](TMWPrintObject& p) {
         // A footer box with a white colour records its fill before its frame, then the footer
         // text between two font commands.
         p.SetFooterDim(0.6f, 9.95f, 7.6f, 10.25f, true, 4, Qt::white);
         p.SetFooterInfo(1, 10, "f", 2, HeaderFont());
         p.WriteFooter();
       },
       Join({{commFooterDim, commFooterInf, commLineWidth, commBColor, commFillRect, commBColor,
              commFrameRect, commLineWidth, commBColor, commFont},
             kWrite,
             {commFont}})},
      {"WriteHeader: a black box is only framed",
       [](TMWPrintObject& p) {
         // With a black box colour, no fill command is expected, only the frame between the colour
         // and width commands.
         p.SetHeaderDim(0.6f, 0.5f, 7.6f, 1.5f, true, 1, Qt::black);
         p.WriteHeader();
       },
       {commHeaderDim, commBColor, commLineWidth, commFrameRect, commLineWidth, commBColor, commFont}},
  };
  return rows;
}

}  // namespace

// Each slot runs after init, which resets the shared test state, so no case sees what another
// left.
class TestPrintCommands : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  // Commands stored before the first page are dropped, and commNewPage opens a page instead of
  // being stored. Get returns null for any index outside 1..count, for pages and for commands
  // alike.
  void pageLists() {
    TMWPages pages;
    pages.StoreGeneral(commNewLine);  // no page yet: dropped
    QCOMPARE(pages.GetCount(), 0);
    pages.StoreGeneral(commNewPage);  // a page, not a command
    QCOMPARE(pages.GetCount(), 1);
    QCOMPARE(pages.PageCount, 1);
    QCOMPARE(pages.Get(1)->GetCount(), 0);
    pages.StoreGeneral(commNewLine);
    pages.StoreTab(1.5f);
    pages.StoreGeneral(commNewPage);
    pages.StoreText(1, 2, QStringLiteral("x"), Qt::white);
    QCOMPARE(pages.Get(1)->Get(1)->Code(), commNewLine);
    QCOMPARE(static_cast<const TMWTab*>(pages.Get(1)->Get(2))->Value, 1.5f);
    QVERIFY(!pages.Get(1)->Get(3));
    QVERIFY(!pages.Get(1)->Get(0));
    QVERIFY(!pages.Get(3));
    QVERIFY(!pages.Get(0));
    // CountCommands counts only the pages from FirstPage to LastPage. Pages 1 and 2 hold 2 + 1 = 3
    // commands; page 2 alone holds just the text, so 1.
    pages.FirstPage = 1;
    pages.LastPage = 2;
    QCOMPARE(pages.CountCommands(), 3);
    pages.FirstPage = 2;
    QCOMPARE(pages.CountCommands(), 1);
    // ClearAll empties the list and also resets PageCount and LastPage to 0.
    pages.ClearAll();
    QCOMPARE(pages.GetCount(), 0);
    QCOMPARE(pages.PageCount, 0);
    QCOMPARE(pages.LastPage, 0);
  }

  // Of 150 values, only the first 100 are kept, 0 through 99, so the last value kept is 99.
  void polygonKeepsAtMost100Values() {
    QList<float> values;
    for (int i = 0; i < 150; ++i) values << static_cast<float>(i);
    TMWPolygon polygon(commPolygon, values);
    QCOMPARE(polygon.Count(), 100);
    QCOMPARE(polygon.Values.last(), 99.0f);
  }

  void recordedSequences_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(Rows().size()); ++i)
      QTest::newRow(Rows()[static_cast<std::size_t>(i)].name) << i;
  }

  // Every row starts from the same state: a started job with the body font, detail area 1..10 and
  // column 1. `before` counts the commands already on the last page, so only what the row's call
  // adds is compared.
  void recordedSequences() {
    QFETCH(int, row);
    const Row& r = Rows()[static_cast<std::size_t>(row)];
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.AutomaticPaging = true;
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetDetailTopBottom(1, 10);
    p.CreateColumn(1, 1, 2);
    const int before = LastCount(p);
    r.call(p);
    // No row's call may start a second page.
    QCOMPARE(p.Document()->GetCount(), 1);
    QCOMPARE(Codes(LastPage(p), before), r.expected);
    // Abort ends the job without printing it.
    p.Abort();
  }

  // Both ends of a page break, with handlers that draw on each side.
  void newPageSequence() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.AutomaticPaging = true;
    p.PrintPageNumbers = true;
    // Both handlers draw a line, so the expected lists show which page each handler's command
    // lands on.
    connect(&p, &TMWPrintObject::OnNewPage, [](TMWPrintObject* s) { s->DrawLine(1, 1, 2, 1, 1); });
    connect(&p, &TMWPrintObject::AfterNewPage, [](TMWPrintObject* s) { s->DrawLine(1, 2, 2, 2, 1); });
    p.Start();
    p.SetFontInfo(BodyFont());
    p.SetDetailTopBottom(1, 10);
    p.SetHeaderInfo(1, 0.5f, QStringLiteral("h"), 0, HeaderFont());
    p.SetPageNumberInfo(10.2f, QStringLiteral("Strona %d"), 1, true, HeaderFont());
    // `before` marks the end of page 1's commands, so oldPage holds only what NewPage adds there.
    const int before = LastCount(p);
    p.NewPage();
    QCOMPARE(p.Document()->GetCount(), 2);
    QCOMPARE(p.TotalPageCount(), 2);
    // Closing a page records the header line, then the footer's font, then the page number, then
    // the OnNewPage line. That line is bracketed by automatic paging turned off and back on.
    const auto oldPage = Join({{commFont},
                               kWrite,
                               {commFont},  // header line
                               {commFont},  // the footer's font restored
                               {commFont, commAutoPageFalse, commWritePage, commTab},
                               kWrite,
                               {commTab, commAutoPageTrue, commFont},  // page number
                               {commAutoPageFalse, commLine, commAutoPageTrue}});
    QCOMPARE(Codes(p.Document()->Get(1), before), oldPage);
    // The new page opens with the AfterNewPage line, then the top-of-page mark, then the body
    // font. The fifth command must carry BodyFont.
    const std::vector<C> newPage{commAutoPageFalse, commLine, commAutoPageTrue, commTopOfPage, commFont};
    QCOMPARE(Codes(p.Document()->Get(2)), newPage);
    QCOMPARE(static_cast<const TMWFont*>(p.Document()->Get(2)->Get(5))->Font, BodyFont());

    // A line that would pass the bottom starts a page and records no new line.
    p.SetYPosition(10 - p.GetLineHeightInches());
    // Y sits one line height above the detail bottom, 10, so the next line would pass it. onPage2
    // marks how many commands page 2 held before NextLine.
    const int onPage2 = LastCount(p);
    p.NextLine();
    QCOMPARE(p.Document()->GetCount(), 3);
    const auto tail = Codes(p.Document()->Get(2), onPage2);
    QVERIFY(std::find(tail.begin(), tail.end(), commNewLine) == tail.end());
    // The new page resumes at the detail top, 1.
    QCOMPARE(p.GetYPosition(), 1.0f);
    p.Abort();
  }

  // Callers' units become inches (and shapes layout pixels) when recorded.
  void unitsAreConvertedWhenRecorded() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    p.Start();
    p.SetMeasure(mtMM);
    // Under mtMM, 25.4 mm is one inch, so the recorded X1 is 1, Y2 (50.8 mm) is 2 and X2 (76.2 mm)
    // is 3.
    p.DrawLine(25.4f, 50.8f, 76.2f, 50.8f, 2);
    // Shape points are recorded in layout pixels at 96 per inch: 25.4 mm becomes 96 and 12.7 mm
    // becomes 48.
    p.MoveTo(25.4f, 12.7f);
    p.SetMeasure(mtPixels);
    // Under mtPixels a Y is still recorded in inches: 48 / 96 = 0.5.
    p.SetYPosition(48);
    // Values given in pixels are already layout pixels, so 200.7 is recorded unchanged.
    p.LineTo(200.7f, 10);
    const auto lines = Commands<TMWLine>(LastPage(p), commLine);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0]->X1, 1.0f);
    QCOMPARE(lines[0]->Y2, 2.0f);
    QCOMPARE(lines[0]->X2, 3.0f);
    const auto moves = Commands<TMWGraphicPoint>(LastPage(p), commMoveTo);
    QCOMPARE(moves[0]->GetX1(), 96.0f);
    QCOMPARE(moves[0]->GetY1(), 48.0f);
    QCOMPARE(Commands<TMWSetY>(LastPage(p), commSetY).back()->Value, 0.5f);
    QCOMPARE(Commands<TMWGraphicPoint>(LastPage(p), commLineTo)[0]->GetX1(), 200.7f);  // pixels kept as given
    p.Abort();
  }

  // The document holds its own copy: a picture the caller changes later,
  // in whatever format it was read, prints as it was.
  void pictureIsCopied() {
    QStringList messages;
    TMWPrintObject p;
    Quiet(p, messages);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    p.Start();
    // The first call records a copy of the 8x8 red image. The null image is still recorded, but
    // with Copied 0.
    p.PrintGraphic(1, 1, -1, -1, picture);
    p.PrintGraphic(1, 1, -1, -1, QImage());
    // Refilling the caller's image after recording must leave the recorded picture red at (3,3).
    picture.fill(Qt::blue);
    const auto graphics = Commands<TMWGraphic>(LastPage(p), commGraphic);
    QCOMPARE(graphics.size(), std::size_t(2));
    QCOMPARE(graphics[0]->Copied, 1);
    QCOMPARE(graphics[0]->Picture.pixelColor(3, 3), QColor(Qt::red));
    // A width of -1 is recorded as given.
    QCOMPARE(graphics[0]->Width, -1.0f);
    QCOMPARE(graphics[1]->Copied, 0);
    p.Abort();
  }
};

// QTEST_MAIN provides main, which runs every private slot in turn.
QTEST_MAIN(TestPrintCommands)
#include "tst_printcmds.moc"
