// What a screen reader is told of the program's controls: each is named by
// what a sighted user reads on it or beside it.

#include "a_parat.h"
#include "blad.h"
#include "dode50v.h"
#include "globals.h"
#include "informacja.h"
#include "l_ampki.h"
#include "lcdscreen.h"
#include "nowy_kod.h"
#include "okno.h"
#include "oprog.h"
#include "printdr1.h"
#include "program.h"
#include "testsupport.h"
#include "w_prowadz.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

QString NameOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// The viewport, scroll bars and corner button of a list or table, the text
// field inside a combo or spin box and the menu bar's overflow arrow are the
// owner's own parts: the owner is what a screen reader names.
bool IsInnerPart(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QMenuBar*>(p))
      return true;
  return false;
}

// What a control is called. A combo box is announced by the item it shows,
// which on this platform is its name whatever name it is given; what it is
// comes from the label tied to it.
QString CalledBy(QWidget* c) {
  if (!qobject_cast<QComboBox*>(c)) return NameOf(c);
  const auto tied = QAccessible::queryAccessibleInterface(c)->relations(QAccessible::Label);
  return tied.isEmpty() ? QString() : tied.first().first->text(QAccessible::Name);
}

// A control the user types in, chooses with or ticks: not a plain button
// that does something, nor a tab bar.
bool TakesInput(const QWidget* c) {
  if (!(c->focusPolicy() & Qt::TabFocus) || qobject_cast<const QTabBar*>(c)) return false;
  const auto* b = qobject_cast<const QAbstractButton*>(c);
  return !b || b->isCheckable();
}

// The names of a cell's headings. The table hands each heading out anew and
// keeps none: it is handed to the registry, which deletes it.
QStringList HeadingNames(const QList<QAccessibleInterface*>& headings) {
  QStringList names;
  for (QAccessibleInterface* heading : headings) {
    if (!heading) continue;
    names << heading->text(QAccessible::Name);
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(heading));
  }
  return names;
}

// The heading a screen reader says with a cell of the column: that of the
// column's last cell, or the model's when the table has no rows yet.
QString ColumnHeading(QTableView* table, int column) {
  QAccessibleTableInterface* grid = QAccessible::queryAccessibleInterface(table)->tableInterface();
  if (!grid || grid->rowCount() == 0) return table->model()->headerData(column, Qt::Horizontal).toString();
  QAccessibleInterface* cell = grid->cellAt(grid->rowCount() - 1, column);
  QAccessibleTableCellInterface* place = cell ? cell->tableCellInterface() : nullptr;
  if (!place) return QString();
  const QStringList names = HeadingNames(place->columnHeaderCells());
  return names.value(0);
}

// A caption as it is read: no accelerator marks, blanks run together.
QString Plain(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
  return text.simplified();
}

}  // namespace

class TestAccessible : public QObject {
  Q_OBJECT

  std::unique_ptr<DODE50V> w;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
  }
  void cleanup() { w.reset(); }

  // The tool buttons that show only a picture are named by their hint; the
  // code button by its caption, the access level.
  void toolButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("odb") << "odb"
                         << "Odbiór rozmów z centrali (Cltr+Alt+R)";
    QTest::newRow("FlatSpeedButton2") << "FlatSpeedButton2"
                                      << "Odczyt rozmów z dysku";
    QTest::newRow("FlatSpeedButton3") << "FlatSpeedButton3"
                                      << "Przegladanie rozmów";
    QTest::newRow("FlatSpeedButton4") << "FlatSpeedButton4"
                                      << "Liczniki abonenckie";
    QTest::newRow("FlatSpeedButton5") << "FlatSpeedButton5"
                                      << "Informacja umieszczana na wydrukach";
    QTest::newRow("KKal") << "KKal"
                          << "Kalendarz wlacz/wylacz";
    QTest::newRow("kluczyk") << "kluczyk"
                             << "Poziom 0";
  }
  void toolButtons() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    auto* b = w->findChild<QAbstractButton*>(button);
    QVERIFY(b);
    QCOMPARE(NameOf(b), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(b)->role(), QAccessible::PushButton);
  }

  // A dot-matrix screen is static text named by what it shows: the clock's
  // time, the about box's line whatever its scrolling shows of it now.
  void screens() {
    auto* clock = w->findChild<TLCDScreen*>(QStringLiteral("LCD"));
    QVERIFY(clock);
    w->show();
    w->MenuItem(QStringLiteral("Zegarek"))->trigger();
    w->CzasPlus();
    // The time, with its colon whether the screen shows it lit or not.
    for (int tick = 0; tick < 4; ++tick) {
      w->CzasPlus();
      const QString shown = QString::fromLatin1(clock->Lines().value(0));
      QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d[: ]\\d\\d$")).match(shown).hasMatch());
      QCOMPARE(NameOf(clock), QString(shown).replace(2, 1, QLatin1Char(':')));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(clock)->role(), QAccessible::StaticText);

    TOprogM about(w.get());
    auto* line = about.findChild<TLCDScreen*>(QStringLiteral("LCDScreen1"));
    QVERIFY(line);
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 .."));
    for (int i = 0; i < 7; ++i) QMetaObject::invokeMethod(line, "TimerOnTimer");
    QVERIFY(line->Model().DisplayCopy().value(0).startsWith("programowanie"));  // it has scrolled
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 .."));
    line->AddLine(QStringLiteral("  drugi wiersz "));
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 ..\ndrugi wiersz"));
    line->setAccessibleName(QStringLiteral("Napis"));  // a name the owner gives wins
    QCOMPARE(NameOf(line), QStringLiteral("Napis"));
  }

  // Fields are named by the label beside them; the code prompt's field, with
  // no label, by the prompt's caption.
  void fields() {
    Tdruk info(w.get());
    QCOMPARE(NameOf(info.findChild<QLineEdit*>(QStringLiteral("Opis"))),
             QStringLiteral("Opis centrali (drukowany na wydrukach):"));
    TKod code(w.get());
    QCOMPARE(NameOf(code.findChild<QLineEdit*>(QStringLiteral("Password"))), QStringLiteral("Podaj kod"));
    TAparat phones(w.get());
    for (const auto& [field, name] :
         {std::pair{"Zacisk", "Zacisk:"}, std::pair{"LedT", "Lampki, Aparat"},
          std::pair{"KeyT", "Przyciski, Aparat"}, std::pair{"LedK", "Lampki, Konsola"},
          std::pair{"KeyK", "Przyciski, Konsola"}})
      QCOMPARE(NameOf(phones.findChild<QWidget*>(QString::fromLatin1(field))), QString::fromLatin1(name));
  }

  // Fields, lists and grid cells of the other windows are named by the text
  // a sighted user reads beside or above them: the label tied to the field,
  // both halves of a row ("od godz" .. "do godz"), a cell's row and column
  // headings, the window's caption over a list that has no label of its own.
  void namesRead_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* form, const char* control, const char* name) {
      QTest::addRow("%s.%s", form, control) << form << control << QString::fromUtf8(name);
    };
    row("WiazkiForm", "CB1", "Wiązka 1, LM1");
    row("WiazkiForm", "CB19", "Wiązka 3, LM3");
    row("WiazkiForm", "CB64", "Wiązka 8, LM8");
    row("WiazkiForm", "W4", "Wiązka 4");
    row("wybierz", "Abonent", "Abonenci:");
    row("wybierz", "Oddnia", "Od dnia:");
    row("wybierz", "StopG", "Od dnia: godz:");
    row("wybierz", "StartG", "Do dnia: godz:");
    row("wybierz", "dlugie", "Dluzsze niz:");
    row("Ulgi", "Ulga1a", "Taryfa ulgowa 1 od godz");
    row("Ulgi", "Ulga4b", "Taryfa ulgowa 4 do godz");
    row("Linie", "Px", "Prefix:");
    row("Linie", "DZ6", "Dzwonienie odbierają abonenci, 6");
    row("UprAb", "Numer", "Numer:");
    row("NKierunkowy", "lista2", "Tablica nr2");
    row("Wysw", "linia2", "Adres 2");
    row("KtoryPort", "Numer", "Wybierz:");
    row("TCPForm", "Edit_IP", "Numer IP:");
    row("Cena", "NCena2", "Cena jednostki nr 2");
    row("Dzwonki", "Czas", "Czas dzwonka: GG:MM");
    row("Swieta", "Lista", "miesiąc/dzień");
    row("Skrot", "lista", "Numery skrócone");
    // Fields that share a caption are told apart by their row or group.
    row("Noc", "noc1a", "w dni powszednie: od godz:");
    row("Noc", "Noc2b", "w soboty: do godz:");
    row("Noc", "noc3a", "w niedziele i swieta: od godz:");
    row("Brama", "Nr1", "Zacisk, Bramofon 1");
    row("Brama", "Nr2", "Zacisk, Bramofon 2");
    row("Brama", "Przyciski32", "od 3 do 10 przycisków, Bramofon 2");
    row("Brama", "Abonent1", "Dzwonek odbierają: np 20,23, Bramofon 1");
    row("UprAb", "W0_3", "0: Lm3");
    row("UprAb", "LM3", "81x: Lm3");
    // By the caption beside it, without the blanks after it.
    row("G_rupy", "Grupa1", "Numer \"85\"");
    row("G_rupy", "Grupa2", "Numer \"86\"");
    row("Add_LCR", "NumWyb3", "Alternatywny prefiks  centrali");
    // By its own label, not the group's caption.
    row("i_sdn", "msn", "Numer");
    row("i_sdn", "tei", "TEI");
    row("i_sdn", "DDI", "A");
    // A bar by the line it stands for.
    row("Stat", "LM1", "LM1");
    row("Stat", "LM8", "LM8");
    // A busy lamp by whose it is, while no name has come for it.
    row("Lampki", "Led0", "Abonent 01");
    row("Lampki", "Led31", "Abonent 32");
    row("Lampki", "LM3", "Linia 3");
  }
  void namesRead() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, name);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    auto* window = MainWindow->findChild<QWidget*>(form);
    QVERIFY(window);
    auto* c = window->findChild<QWidget*>(control);
    QVERIFY(c);
    QCOMPARE(NameOf(c), name);
    DestroyForms();
  }

  // A grid that draws its titles as its first row and its row numbers as its
  // first column gives a screen reader the same as headings: a cell is read
  // with its column's title and its row's number.
  void cellsReadWithHeadings_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("columnHeading");
    QTest::addColumn<QString>("rowHeading");
    QTest::newRow("Taryfy, zone 0, normal") << "Taryfy"
                                            << "Tablica" << 0 << 1 << "normalna"
                                            << "00";
    QTest::newRow("Taryfy, zone 23, discount 4") << "Taryfy"
                                                 << "Tablica" << 23 << 5 << "ulgowa4"
                                                 << "23";
    QTest::newRow("Taryfy, zone column") << "Taryfy"
                                         << "Tablica" << 6 << 0 << "Tar"
                                         << "06";
    QTest::newRow("Wybor, number") << "wybierz"
                                   << "wykaz1" << 0 << 1 << "Numer"
                                   << "01";
    QTest::newRow("Wybor, description") << "wybierz"
                                        << "wykaz1" << 11 << 2 << "Opis numeru"
                                        << "12";
  }
  void cellsReadWithHeadings() {
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, columnHeading);
    QFETCH(QString, rowHeading);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    auto* grid = MainWindow->findChild<QWidget*>(form)->findChild<QTableView*>(table);
    QVERIFY(grid);
    QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    QVERIFY(cells);
    QAccessibleInterface* cell = cells->cellAt(row, column);
    QVERIFY(cell && cell->tableCellInterface());
    const QStringList columnHeadings = HeadingNames(cell->tableCellInterface()->columnHeaderCells());
    const QStringList rowHeadings = HeadingNames(cell->tableCellInterface()->rowHeaderCells());
    DestroyForms();
    QCOMPARE(columnHeadings, QStringList{columnHeading});
    QCOMPARE(rowHeadings, QStringList{rowHeading});
  }

  // The titles over a grid are read once, as its columns' headings: the
  // grid, shown and filled, holds as many rows as it has entries, its first
  // row is its first entry, and it is named by what it is, not by its titles.
  void titlesReadOnce_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("Taryfy") << "Taryfy"
                            << "Tablica"
                            << "Taryfy" << 24
                            << QStringList{"Tar", "normalna", "ulgowa1", "ulgowa2", "ulgowa3", "ulgowa4"}
                            << "00 Bezpl. Bezpl. Bezpl. Bezpl. Bezpl.";
    QTest::newRow("Wybor") << "wybierz"
                           << "wykaz1" << QString::fromUtf8("Wykaz numerów") << 100
                           << QStringList{"Lp.", "Numer", "Opis numeru"} << "01 ............";
  }
  void titlesReadOnce() {
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstRow);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    auto* window = MainWindow->findChild<QWidget*>(form);
    QVERIFY(window);
    window->show();  // fills the grid
    auto* grid = window->findChild<QTableView*>(table);
    QVERIFY(grid);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* cells = reader->tableInterface();
    QVERIFY(cells);
    const QString called = reader->text(QAccessible::Name);
    const int rowCount = cells->rowCount();
    QStringList headings, first;
    int titlesAsCells = 0;
    for (int column = 0; column < cells->columnCount(); ++column) {
      QAccessibleInterface* cell = cells->cellAt(0, column);
      QVERIFY(cell && cell->tableCellInterface());
      headings << HeadingNames(cell->tableCellInterface()->columnHeaderCells());
      first << cell->text(QAccessible::Name);
    }
    // Every child the grid hands out, headings and cells, says a title once.
    for (int child = 0; child < reader->childCount(); ++child) {
      QAccessibleInterface* part = reader->child(child);
      if (part && titles.contains(part->text(QAccessible::Name)) && part->role() != QAccessible::ColumnHeader)
        ++titlesAsCells;
    }
    window->hide();
    DestroyForms();
    QCOMPARE(called, name);
    QCOMPARE(rowCount, rows);
    QCOMPARE(headings, titles);
    QCOMPARE(first.join(QLatin1Char(' ')).simplified(), firstRow);
    QCOMPARE(titlesAsCells, 0);
  }

  // A combo box is announced by the item it shows, which on this platform is
  // its name whatever name it is given; what it is comes from the label tied
  // to it, shown or not.
  void comboLabels_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("label");
    QTest::newRow("UprAb.Ograniczenia") << "UprAb"
                                        << "Ograniczenia"
                                        << "Ograniczenia:";
    QTest::newRow("UprAb.Zacisk") << "UprAb"
                                  << "Zacisk"
                                  << "Zacisk";
    QTest::newRow("Linie.Zaliczanie") << "Linie"
                                      << "Zaliczanie"
                                      << "Zaliczanie:";
    QTest::newRow("KtoryPort.Porty") << "KtoryPort"
                                     << "Porty"
                                     << "Port:";
    QTest::newRow("Ulgi.Lista") << "Ulgi"
                                << "Lista"
                                << "Godziny ulg";
    QTest::newRow("Kopia.Ktora") << "Kopia"
                                 << "Ktora"
                                 << "do linii";
    QTest::newRow("Linie.OP1") << "Linie"
                               << "OP1"
                               << "Zwloka, 1";
    QTest::newRow("Linie.OP6") << "Linie"
                               << "OP6"
                               << "Zwloka, 6";
    QTest::newRow("Aparat.Aparaty") << "Aparat"
                                    << "Aparaty"
                                    << "Aparat";
    QTest::newRow("Aparat.Konsole") << "Aparat"
                                    << "Konsole"
                                    << "Konsola";
    QTest::newRow("i_sdn.zacisk") << "i_sdn"
                                  << "zacisk"
                                  << "Zacisk";
    QTest::newRow("i_sdn.dzwoni") << "i_sdn"
                                  << "dzwoni"
                                  << "B";
    QTest::newRow("Inne.MAXFLASH") << "Inne"
                                   << "MAXFLASH"
                                   << "Czas flash, maksymalny";
  }
  void comboLabels() {
    QFETCH(QString, form);
    QFETCH(QString, combo);
    QFETCH(QString, label);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    auto* c = MainWindow->findChild<QWidget*>(form)->findChild<QComboBox*>(combo);
    QVERIFY(c);
    QCOMPARE(CalledBy(c), label);
    DestroyForms();
  }

  // A listing's and the print preview's controls, made when they are asked
  // for: the tab pages' contents by their tab, the field by its caption, the
  // page buttons by their hints, the page field by what it holds.
  void listingAndPreview() {
    TMDIChild listing;
    for (const auto& [control, name] : {std::pair{"Kratka", "Szczegóły"}, std::pair{"tekst1", "Podsumowanie"},
                                        std::pair{"Memo2", "Własny tekst na wydruku:"}})
      QCOMPARE(NameOf(listing.findChild<QWidget*>(QString::fromLatin1(control))), QString::fromUtf8(name));
    TPreviewForm preview;
    for (const auto& [control, name] :
         {std::pair{"FirstPage", "pierwsza strona"}, std::pair{"PrevPage", "poprzednia strona"},
          std::pair{"NextPage", "nastepna strona"}, std::pair{"LastPage", "ostatnia strona"},
          std::pair{"PgNumb", "numer strony"}, std::pair{"ZoomFactor", "ZOOM"}})
      QCOMPARE(CalledBy(preview.findChild<QWidget*>(QString::fromLatin1(control))), QString::fromUtf8(name));
  }

  // The one-field entry prompts name their field by the caption they show
  // for the entry being edited.
  void entryPromptsFollowTheirCaption() {
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    auto* prompt = MainWindow->findChild<QDialog*>(QStringLiteral("Wprowadz"));
    QVERIFY(prompt);
    auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("Edytuj"));
    for (const auto& [kind, caption] :
         {std::pair{int(EntryBell), "Godz/min:"}, std::pair{int(EntryHoliday), "miesiąc/dzień:"},
          std::pair{int(EntryPrefix), "numer:"}}) {
      EntryKind = kind;
      prompt->show();
      QCOMPARE(NameOf(field), QString::fromUtf8(caption));
      prompt->hide();
    }
    DestroyForms();
  }

  // The transfer error box is an alert that says its two lines, its caption
  // being a blank.
  void errorBoxIsAnAlert_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("201") << 201 << "Blad transmisji"
                         << "(brak odpowiedzi)";
    QTest::newRow("400") << 400 << "Brak potwierdzenia"
                         << "(po przeslaniu)";
    QTest::newRow("303") << 303 << "Odczyt przerwany" << QString();
  }
  void errorBoxIsAnAlert() {
    QFETCH(int, result);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    TransferResult = result;
    Blad1->show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Blad1);
    const auto role = box->role();
    const QString name = box->text(QAccessible::Name);
    const QString description = box->text(QAccessible::Description);
    Blad1->hide();
    DestroyForms();
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(name, line1);
    QCOMPARE(description, line2);
  }

  // In every window the program creates at start-up, and in a listing and
  // the print preview, every control Tab reaches, every button, every screen,
  // every bar and every busy lamp has a name a screen reader can say: those the window shows
  // at once and those it shows later (on a tab, at some access level, once
  // it has something to show). The name is what the screen shows: no two
  // controls a user types in or chooses with share one, nor two buttons,
  // none has blanks round it, and a caption tied to a control is carried by
  // its name. Every column of a table has a heading a cell is read with,
  // not the number a table gives a column that has none.
  void everyControlNamed_data() {
    QTest::addColumn<QString>("form");
    TestSupport::ResetState();
    CreateForms({QStringLiteral("ve40")});
    QTest::newRow("DODE50V") << "DODE50V";
    int forms = 1;
    for (QWidget* c : MainWindow->findChildren<QWidget*>()) {
      if (!c->isWindow() || c->parentWidget() != MainWindow || qobject_cast<QMenu*>(c)) continue;
      QTest::newRow(qPrintable(c->objectName())) << c->objectName();
      ++forms;
    }
    DestroyForms();
    QVERIFY(forms >= 48);
    QTest::newRow("MDIChild") << "MDIChild";
    QTest::newRow("PreviewForm") << "PreviewForm";
  }
  void everyControlNamed() {
    QFETCH(QString, form);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    std::unique_ptr<QWidget> own;  // the windows made when they are asked for
    if (form == QStringLiteral("MDIChild"))
      own = std::make_unique<TMDIChild>();
    else if (form == QStringLiteral("PreviewForm"))
      own = std::make_unique<TPreviewForm>();
    QWidget* window = own                                 ? own.get()
                      : form == QStringLiteral("DODE50V") ? MainWindow
                                                          : MainWindow->findChild<QWidget*>(form);
    QVERIFY(window && window->isWindow());
    QStringList unnamed, padded, shared, untold, unheaded;
    QMultiMap<QString, QString> inputs, buttons;  // name -> control
    int checked = 0;
    for (QWidget* c : window->findChildren<QWidget*>()) {
      // A control that hands its focus on (a tab page's frame, a calendar)
      // is said as the one it hands it to.
      if (c->window() != window || IsInnerPart(c) || c->focusProxy()) continue;
      if (!(c->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(c) &&
          !qobject_cast<TLCDScreen*>(c) && !qobject_cast<QProgressBar*>(c) && !qobject_cast<TLampShape*>(c))
        continue;
      // A screen is named by what it shows: a hidden one shows nothing. The
      // main window's font holder and the lamps' log are never shown.
      if (!c->isVisibleTo(window) &&
          (qobject_cast<TLCDScreen*>(c) || c->objectName() == QLatin1String("Wzor") ||
           c->objectName() == QLatin1String("Memo1")))
        continue;
      ++checked;
      const QString control =
          QStringLiteral("%1 (%2)").arg(c->objectName(), QLatin1String(c->metaObject()->className()));
      const QString name = CalledBy(c);
      if (name.trimmed().isEmpty()) {
        unnamed << control;
        continue;
      }
      if (name != name.trimmed()) padded << QStringLiteral("%1 \"%2\"").arg(control, name);
      if (TakesInput(c))
        inputs.insert(name, control);
      else
        buttons.insert(name, control);
      // Qt's month view, inside the holiday calendar, is Qt's own: it draws
      // the day names as its first row.
      auto* table = qobject_cast<QTableView*>(c);
      if (table && !qobject_cast<QCalendarWidget*>(table->parentWidget())) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
          if (table->isColumnHidden(column)) continue;
          const QString heading = ColumnHeading(table, column);
          if (heading.trimmed().isEmpty() || heading == QString::number(column + 1))
            unheaded << QStringLiteral("%1 column %2 \"%3\"").arg(control).arg(column).arg(heading);
        }
      }
    }
    for (const auto* named : {&inputs, &buttons})
      for (const QString& name : named->uniqueKeys())
        if (named->count(name) > 1)
          shared << QStringLiteral("\"%1\": %2")
                        .arg(name, QStringList(named->values(name)).join(QStringLiteral(", ")));
    // A caption on the screen tied to its control is in the control's name.
    for (QLabel* label : window->findChildren<QLabel*>()) {
      QWidget* buddy = label->buddy();
      const QString caption = Plain(label->text());
      if (!buddy || label->window() != window || label->isHidden() || caption.isEmpty()) continue;
      if (!Plain(CalledBy(buddy)).contains(caption))
        untold
            << QStringLiteral("%1 \"%2\" not in \"%3\"").arg(buddy->objectName(), caption, CalledBy(buddy));
    }
    own.reset();
    DestroyForms();
    QVERIFY(checked > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral(", "))));
    QVERIFY2(padded.isEmpty(),
             qPrintable(QStringLiteral("blanks round: ") + padded.join(QStringLiteral(", "))));
    QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("shared: ") + shared.join(QStringLiteral("; "))));
    QVERIFY2(untold.isEmpty(),
             qPrintable(QStringLiteral("caption not said: ") + untold.join(QStringLiteral("; "))));
    QVERIFY2(unheaded.isEmpty(),
             qPrintable(QStringLiteral("column without heading: ") + unheaded.join(QStringLiteral("; "))));
  }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
