// The main window's call-record items: listings through the selection dialog,
// several side by side and closed together, the meters, statistics and work
// report windows, and re-tariffing with its confirmations.

#include "callfixture.h"
#include "callselection.h"
#include "configimage.h"
#include "czas.h"
#include "d_ascii.h"
#include "dode50v.h"
#include "editorcommon.h"
#include "files.h"
#include "globals.h"
#include "licznik.h"
#include "listing.h"
#include "nowacena.h"
#include "okno.h"
#include "program.h"
#include "raport.h"
#include "statystyka.h"
#include "testsupport.h"
#include "userprompt.h"
#include "wybor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace CallFixture;

namespace {

// Runs `during` once the next modal window shows; a failed check still closes it.
void WhenModal(const std::function<void(QWidget*)>& during) {
  QTimer::singleShot(0, [during] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) qFatal("no modal window");
    QTimer::singleShot(10000, modal, &QWidget::close);
    during(modal);
  });
}

void Click(QWidget* parent, const char* name) {
  auto* b = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (!b) qFatal("no button %s", name);
  b->click();
}

// The text written from the listing window's active tab, without the line
// that holds the time of writing.
QString SavedText(TMDIChild& listing) {
  const QString path = TestSupport::PathIn(QStringLiteral("zapis.txt"));
  UserPrompt::QueueFileName(path);
  Click(&listing, "FlatButton3");
  QStringList lines = QString::fromLatin1(TestSupport::ReadAll(path)).split(QStringLiteral("\r\n"));
  lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Wydruk wykonano")); });
  return lines.join(QLatin1Char('\n'));
}

// Every number the program writes or shows, from fixed records, meters and
// times: the listing's files, printout and status line, the meter report,
// the work report, the status texts, and the amounts read back from text.
QStringList NumberTexts() {
  const QDateTime when(QDate(2027, 5, 3), QTime(9, 5, 2));
  const Listing l = BuildListing();
  QStringList out = TextExportRows(l, when);
  out << SummaryLines(l) << StatusLine(l) << PrintedRows(l);
  double total = 0;
  for (const MeterLine& line : MeterReportLines(&total)) out << line.text;
  out << MeterTotalText(total) << WorkReportLines() << ListingCaption(when, 1234)
      << CallsFileStatus(1234, QStringLiteral("a.r40"), 7) << ClockDateText(when) << ClockTimeText(when)
      << CostText(1234.5) << MinCostText(123456) << PulsePriceText(123456)
      << QString::number(ParseMinCost(QStringLiteral("1234.56")), 'f', 6)
      << QString::number(LeadingNumber(QStringLiteral("1234.56")), 'f', 6);

  TMDIChild listing;
  const QAbstractItemModel* grid = listing.findChild<QTableView*>(QStringLiteral("Kratka"))->model();
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int column = 0; column < grid->columnCount(); ++column)
      out << grid->index(row, column).data().toString();
  out << listing.findChild<QStatusBar*>(QStringLiteral("Pasek"))->currentMessage();
  out << SavedText(listing);
  listing.findChild<QTabWidget*>(QStringLiteral("karty"))->setCurrentIndex(0);
  out << SavedText(listing);
  return out;
}

}  // namespace

class TestListings : public QObject {
  Q_OBJECT

  std::unique_ptr<DODE50V> w;

  QList<QMdiSubWindow*> Listings() const { return w->ClientArea()->subWindowList(); }

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
    new TFlicznik(w.get());
    new Twybierz(w.get());
    new TStat(w.get());
    new TDascii(w.get());
    new TRaport(w.get());
    w->show();
    Call c;
    c.pulses = 10;
    Put(0, Long(c));
    Put(1, Long(c));
  }
  void cleanup() { w.reset(); }

  // The main window ends with a listing open and active: the frame, which
  // reports another listing active as it hides them, calls nothing of the
  // window being torn down (the sanitizer build sees such a call).
  void endsWithAListingOpen() {
    w->CreateMDIChild(QStringLiteral("Rozmowy"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w.reset();
  }

  // The listing's tables and texts are no trap for Tab: the grid is a list of
  // rows whose row the arrows move, and Tab and Shift+Tab go round the tab
  // bar and the page's controls and back, on either tab.
  void tabLeavesTheListing() {
    Put(2, Long(Call{}));
    TMDIChild* listing = w->CreateMDIChild(QStringLiteral("Rozmowy"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* grid = listing->findChild<QTableView*>(QStringLiteral("Kratka"));
    grid->setFocus();
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    const QString tabs = QStringLiteral("qt_tabwidget_tabbar");
    QCOMPARE(TestSupport::TabStops(), QStringList({tabs, "Kratka"}));
    QCOMPARE(TestSupport::TabStops(true), QStringList({tabs, "Kratka"}));
    QCOMPARE(grid->currentIndex().row(), 1);  // Tab moved no row
    // "Podsumowanie": the summary and the user's own text, which takes no Tab.
    listing->findChild<QTabWidget*>(QStringLiteral("karty"))->setCurrentIndex(0);
    auto* own = listing->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    listing->findChild<QWidget*>(QStringLiteral("tekst1"))->setFocus();
    QCOMPARE(TestSupport::TabStops(), QStringList({"Memo2", tabs, "tekst1"}));
    QCOMPARE(TestSupport::TabStops(true), QStringList({tabs, "Memo2", "tekst1"}));
    QVERIFY(own->toPlainText().isEmpty());
  }

  // "Rozmowy" and the tool button open a listing only through "Przegladaj";
  // each new one is numbered after those open, and "Zamknij wszystkie"
  // closes them all.
  void listingsFromTheMenuAndTheToolButton() {
    WhenModal([](QWidget* d) { Click(d, "FlatButton1"); });  // "Rezygnuj"
    w->MenuItem(QStringLiteral("Rozmowy1"))->trigger();
    QVERIFY(Listings().isEmpty());

    WhenModal([](QWidget* d) { Click(d, "FlatButton2"); });  // "Przegladaj"
    w->MenuItem(QStringLiteral("Rozmowy1"))->trigger();
    WhenModal([](QWidget* d) { Click(d, "FlatButton2"); });
    Click(w.get(), "FlatSpeedButton3");
    QCOMPARE(Listings().size(), 2);
    QVERIFY(Listings()[0]->windowTitle().startsWith(QStringLiteral("Wydruk wykonano   ")));
    QVERIFY(Listings()[0]->windowTitle().endsWith(QStringLiteral("  (1)")));
    QVERIFY(Listings()[1]->windowTitle().endsWith(QStringLiteral("  (2)")));
    auto* listing = qobject_cast<TMDIChild*>(Listings()[1]->widget());
    QVERIFY(listing);
    QCOMPARE(listing->Content().listedCount, 2);
    QVERIFY(w->MenuItem(QStringLiteral("WindowMinimizeItem"))->isEnabled());

    w->MenuItem(QStringLiteral("WindowMinimizeItem"))->trigger();  // "Zamknij wszystkie"
    QTRY_VERIFY(Listings().isEmpty());
    QVERIFY(!w->MenuItem(QStringLiteral("WindowMinimizeItem"))->isEnabled());
  }

  // The Polish locale of the program's start-up gives Qt's widgets Polish
  // dates, and leaves every number the program formats as it was on a C
  // system: amounts above a thousand keep their point and no grouping.
  void numbersKeepTheirFormInPolish() {
    const TestSupport::StartupUndo undo;
    QLocale::setDefault(QLocale::c());
    ConfigImage[Area::UnitPricesV1 + 2] = 0x12;
    ConfigImage[Area::UnitPricesV1 + 5] = 0x35;
    ConfigImage[Area::TrunkSettings + 1 + 2 * 2] = 0x80;  // line 3 priced with price 2
    for (int i = 0; i < 4; ++i) {
      Call c;
      c.trunk = 2, c.port = i, c.pulses = 1999, c.hours = 1, c.minutes = 23, c.seconds = 45;
      Put(i, Long(c));
    }
    const std::uint8_t meter[] = {0x01, 0x23, 0x45, 0x12, 0x34};  // 12345 pulses, 1234 calls
    for (int k = 0; k < 5; ++k) ConfigImage[Area::SubscriberMeters + 5 + k] = meter[k];
    const QStringList onC = NumberTexts();
    QVERIFY(onC.contains(QStringLiteral("       RAZEM:               3414.29 zl")));

    SetupApplication(*qApp);  // as the program starts
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QString::fromUtf8("1234,50"));
    const QStringList onPolish = NumberTexts();
    QCOMPARE(onPolish.size(), onC.size());
    for (qsizetype i = 0; i < onC.size(); ++i) QCOMPARE(onPolish[i], onC[i]);
  }

  void windowsOfTheMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("Liczniki") << "L1"
                              << "Flicznik";
    QTest::newRow("Statystyka") << "Statystykapolaczenodebranych1"
                                << "Stat";
    QTest::newRow("Raport") << "Raportzpracycentrali1"
                            << "Raport";
  }
  void windowsOfTheMenu() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    AccessLevel = 4;
    w->UpdateMenuItems();
    QString shown;
    WhenModal([&shown](QWidget* d) {
      shown = d->objectName();
      d->close();
    });
    w->MenuItem(item)->trigger();
    QCOMPARE(shown, window);
  }

  void metersFromTheToolButton() {
    QString shown;
    WhenModal([&shown](QWidget* d) {
      shown = d->objectName();
      d->close();
    });
    Click(w.get(), "FlatSpeedButton4");
    QCOMPARE(shown, QStringLiteral("Flicznik"));
  }

  // Two confirmations, both OK, before the records change; the closing message
  // says how many counts were capped.
  void retariffing_data() {
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<bool>("done");
    QTest::newRow("first cancelled") << QList<int>{QMessageBox::Cancel} << false;
    QTest::newRow("second cancelled") << QList<int>{QMessageBox::Ok, QMessageBox::Cancel} << false;
    QTest::newRow("both confirmed") << QList<int>{QMessageBox::Ok, QMessageBox::Ok} << true;
  }
  void retariffing() {
    QFETCH(QList<int>, buttons);
    QFETCH(bool, done);
    // Every number in zone 17 at 0.01 s: a 1-minute call would be 6001 pulses.
    ConfigImage[Area::TariffTable + 17 * 2 + 1] = 1;
    for (const int b : buttons) UserPrompt::QueueButton(static_cast<QMessageBox::StandardButton>(b));
    w->Retaryfikacja1Click();
    QCOMPARE(DecodeCall(CallRecordOffset(0)).pulses, done ? 1999 : 10);
    const auto& shown = UserPrompt::ShownMessages();
    QCOMPARE(shown.size(), int(buttons.size()) + (done ? 1 : 0));
    QCOMPARE(shown[0].text,
             QStringLiteral("Nastąpi przetaryfikowanie rozmów aktualnie załadowanych !\nKontynuowac ?"));
    if (done) {
      QCOMPARE(shown.last().caption, QStringLiteral("..UWAGA.."));
      QCOMPARE(shown.last().text,
               QStringLiteral("Retaryfikacja zakończona !\nRozmów z liczbą impulsów ograniczoną do "
                              "1999: 2"));
    }
  }
};

QTEST_MAIN(TestListings)
#include "tst_listings.moc"
