// The main window: menus by access level, the window menu, the clock, the
// held-button picture and the listing caption.

#include "dode50v.h"
#include "globals.h"
#include "ktory_port.h"
#include "l_ampki.h"
#include "lcdscreen.h"
#include "testsupport.h"
#include "userprompt.h"
#include "w_ysw.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>

namespace {
// The items whose enabled state menusByLevel checks, in the order the characters of its "enabled"
// column follow: character i says whether kLevelItems[i] should be enabled.
const QStringList kLevelItems = {"OdczytrozmwzKRT1",
                                 "FileOpenItem",
                                 "DyskRozmowy",
                                 "RozmowyR",
                                 "VAT1",
                                 "Raportzpracycentrali1",
                                 "Wyswietlaczcentrali1",
                                 "Zerowania1",
                                 "Retaryfikacja1",
                                 "Blok6",
                                 "Zerowaniecentrali1",
                                 "dostep"};
}  // namespace

// Each test gets a freshly built main window from init, and cleanup destroys it, so menus,
// subwindows and the clock never carry over from one test to the next.
class TestMainWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<DODE50V> w;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
  }
  void cleanup() { w.reset(); }

  void menusByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("listings");
    QTest::addColumn<QString>("enabled");  // of kLevelItems, in order
    QTest::addColumn<bool>("service");
    // Each level enables a longer prefix of kLevelItems: level 1 the first four, level 2 seven (up
    // to Wyswietlaczcentrali1), level 3 ten (up to Blok6), and level 4 all twelve.
    QTest::newRow("0") << 0 << 0 << "000000000000" << false;
    QTest::newRow("1") << 1 << 0 << "111100000000" << false;
    QTest::newRow("2") << 2 << 0 << "111111100000" << false;
    QTest::newRow("3") << 3 << 0 << "111111111100" << false;
    QTest::newRow("4") << 4 << 0 << "111111111111" << false;
    // Levels 6 and 8 also open one subwindow, so the window items are checked enabled as well;
    // among these rows, only level 8 shows the service menu.
    QTest::newRow("6") << 6 << 1 << "111111111111" << false;
    QTest::newRow("8") << 8 << 1 << "111111111111" << true;
  }
  void menusByLevel() {
    QFETCH(int, level);
    QFETCH(int, listings);
    QFETCH(QString, enabled);
    QFETCH(bool, service);
    AccessLevel = level;
    // The subwindows are added before UpdateMenuItems, so the window items are judged with the
    // listings already open.
    for (int i = 0; i < listings; ++i) w->ClientArea()->addSubWindow(new QWidget)->show();
    w->UpdateMenuItems();
    for (int i = 0; i < kLevelItems.size(); ++i) {
      QAction* a = w->MenuItem(kLevelItems[i]);
      QVERIFY2(a, qPrintable(kLevelItems[i]));
      // The item's name goes with the failure, since a failed row otherwise names no item.
      QVERIFY2(a->isEnabled() == (enabled[i] == QLatin1Char('1')), qPrintable(kLevelItems[i]));
    }
    QCOMPARE(w->MenuItem(QStringLiteral("ORBALIN1"))->isVisible(), service);
    // The four window items are enabled exactly when at least one subwindow is open, whatever the
    // level.
    for (const char* name :
         {"WindowCascadeItem", "WindowTileItem", "WindowArrangeItem", "WindowMinimizeItem"})
      QCOMPARE(w->MenuItem(QString::fromLatin1(name))->isEnabled(), listings > 0);
    // items that no level gates
    QVERIFY(w->MenuItem(QStringLiteral("Zapisznadysku1"))->isEnabled());
    QVERIFY(w->MenuItem(QStringLiteral("Kod3"))->isEnabled());
  }

  // Texts are compared with their '&' mnemonics; separators are written as "-", and both pairs of
  // adjacent separators are part of the expected File menu.
  void menuOrderAndShortcuts() {
    QStringList top;
    for (QAction* a : w->menuBar()->actions()) top << a->text();
    QCOMPARE(top, (QStringList{"&Zbiory", "Rozmowy", "Liczniki", "Inne", "Funkcje", "Zerowania", "&Okna",
                               "Dodatki", "Ustawienia", "ZENKAR", "&Pomoc"}));
    QStringList file;
    for (QAction* a : w->MenuItem(QStringLiteral("File1"))->menu()->actions())
      file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(file, (QStringList{"&Laduj konfigurację z dysku", "Zapisz konfigurację na dysku", "-",
                                "Ładuj rozmowy z dysku", "Zapisz rozmowy na dysku", "-", "-",
                                "Odbierz konfigurację z KRT", "Odbierz rozmowy z KRT", "-", "-",
                                "Koniec programu"}));
    QCOMPARE(w->MenuItem(QStringLiteral("RozmowyR"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
    QCOMPARE(w->MenuItem(QStringLiteral("FileOpenItem"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Alt+L")));
  }

  // The display, busy-lamp and port items each open their window modally.
  void linkWindowItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::newRow("display") << "Wyswietlaczcentrali1"
                             << "Wysw";
    QTest::newRow("busy lamps") << "Zaj2"
                                << "Lampki";
    QTest::newRow("ports") << "RS232"
                           << "KtoryPort";
  }
  // The forms are created here, parented to the main window, and the chosen item must open the one
  // whose object name matches.
  void linkWindowItems() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    new TKtoryPort(w.get());
    new TWysw(w.get());
    new TLampki(w.get());
    // Level 2 enables Wyswietlaczcentrali1, per the table above.
    AccessLevel = 2;
    w->UpdateMenuItems();
    QString shown;
    // Fires once trigger's modal loop runs; with the main window as context, a timer still pending
    // is dropped when cleanup destroys the window. If no modal shows, `shown` stays empty and the
    // compare fails.
    QTimer::singleShot(0, w.get(), [&shown] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      shown = modal->objectName();
      modal->close();
    });
    w->MenuItem(item)->trigger();
    QCOMPARE(shown, form);
  }

  void ctiMenuFollowsFirmware() {
    QVERIFY(w->MenuItem(QStringLiteral("MenuCTI"))->isVisible());
    w->SetMenuCTIVisible(false);
    QVERIFY(!w->MenuItem(QStringLiteral("MenuCTI"))->isVisible());
  }

  void clockBlinks() {
    MainClock c;
    const QTime t(9, 5);
    QStringList texts;
    QList<bool> refresh;
    for (int i = 0; i < 4; ++i) {
      // All four steps get the same time; only the tick count changes what is shown. refreshLcd is
      // true on ticks 1 and 3, so two ticks make one second.
      const MainClock::Tick tick = c.Step(t);
      texts << c.text;
      refresh << tick.refreshLcd;
    }
    // the colon is on for two ticks and off for two; the LCD is refreshed
    // once a second
    QCOMPARE(texts, (QStringList{"09 05", "09:05", "09:05", "09 05"}));
    QCOMPARE(refresh, (QList<bool>{true, false, true, false}));
  }

  // While the button is held, the picture appears only from the second tick on, and the first tick
  // after release hides it.
  void heldButtonShowsPicture() {
    MainClock c;
    c.MouseDown();
    QVERIFY(!c.Step(QTime(0, 0)).showPicture);
    QVERIFY(c.Step(QTime(0, 0)).showPicture);
    c.MouseUp();
    QVERIFY(!c.Step(QTime(0, 0)).showPicture);
    // released before the second tick: never
    c.MouseDown();
    QVERIFY(!c.Step(QTime(0, 0)).showPicture);
    c.MouseUp();
    QVERIFY(!c.Step(QTime(0, 0)).showPicture);
    QVERIFY(!c.Step(QTime(0, 0)).showPicture);
  }

  // "Zegarek" toggles the clock; CzasPlus is one tick, and the LCD follows the toggle only on the
  // next tick.
  void clockFollowsItsMenuItem() {
    auto* lcd = w->findChild<TLCDScreen*>(QStringLiteral("LCD"));
    auto* picture = w->findChild<QLabel*>(QStringLiteral("Obrazek"));
    // The window is shown first, so isVisible can report true for its children.
    w->show();
    w->MenuItem(QStringLiteral("Zegarek"))->trigger();
    QVERIFY(w->ClockShown());
    w->CzasPlus();
    QVERIFY(lcd->isVisible());
    QCOMPARE(lcd->Lines().size(), 1);
    w->MenuItem(QStringLiteral("Zegarek"))->trigger();
    w->CzasPlus();
    QVERIFY(!lcd->isVisible());
    w->MyszkaDw();
    w->CzasPlus();
    QVERIFY(!picture->isVisible());
    w->CzasPlus();
    QVERIFY(picture->isVisible());
    // Release hides the picture at once, with no tick needed.
    w->MyszkaUp();
    QVERIFY(!picture->isVisible());
  }

  void windowMenu() {
    for (int i = 0; i < 3; ++i) w->ClientArea()->addSubWindow(new QWidget)->show();
    // All three are minimized; zamknijWszystkie then closes them, and QTRY_VERIFY keeps the event
    // loop running until the list is empty.
    w->WindowMinimizeItemClick();
    for (QMdiSubWindow* s : w->ClientArea()->subWindowList()) QVERIFY(s->isMinimized());
    w->zamknijWszystkie();
    QTRY_VERIFY(w->ClientArea()->subWindowList().isEmpty());
    QVERIFY(!w->MenuItem(QStringLiteral("WindowTileItem"))->isEnabled());
  }

  void listingCaption() {
    // Format: slashes in the date, a dot before the seconds, and the count in parentheses after
    // two spaces.
    QCOMPARE(ListingCaption(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)), 1),
             QStringLiteral("Wydruk wykonano   2024/03/07 godz. 09:05.02  (1)"));
    // the full year, also late in a century
    QCOMPARE(ListingCaption(QDateTime(QDate(2095, 12, 31), QTime(23, 59, 59)), 2),
             QStringLiteral("Wydruk wykonano   2095/12/31 godz. 23:59.59  (2)"));
  }

  // The chosen family is kept, but the size is clamped: 30 becomes 20 and 5 becomes 7.
  void fontChoice() {
    UserPrompt::QueueFont(QFont(QStringLiteral("DejaVu Sans Mono"), 30));
    w->zmianaFontu();
    QCOMPARE(CallFont.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(CallFont.pointSize(), 20);
    UserPrompt::QueueFont(QFont(QStringLiteral("DejaVu Sans Mono"), 5));
    w->zmianaFontu();
    QCOMPARE(CallFont.pointSize(), 7);
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
