// The main window's call-record items: listings through the selection dialog,
// several side by side and closed together, the meters, statistics and work
// report windows, and re-tariffing with its confirmations.

#include "callfixture.h"
#include "configimage.h"
#include "d_ascii.h"
#include "dode50v.h"
#include "globals.h"
#include "licznik.h"
#include "okno.h"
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
#include <QTimer>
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
