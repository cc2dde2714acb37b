// The program's own help: its pages and links, one page per menu describing
// every item, the keyword index, and the help window.

#include "dode50v.h"
#include "helpwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Reads a page from the help resources; when the resource cannot be opened the result is empty,
// and callers use that empty result as the sign that the page does not exist.
QByteArray PageBytes(const QString& page) {
  QFile f(QStringLiteral(":/help/") + page);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document the viewer builds from a page.
std::unique_ptr<QTextDocument> Document(const QString& page) {
  // The page's bytes are decoded as UTF-8 before setHtml, so a missing page gives an empty
  // document with no headings or anchors.
  auto doc = std::make_unique<QTextDocument>();
  doc->setHtml(QString::fromUtf8(PageBytes(page)));
  return doc;
}

// What the viewer can scroll to: the names and ids of the page's elements.
QSet<QString> AnchorNames(const QTextDocument& doc) {
  // Anchor names are kept on character formats, so every fragment of every block is visited; the
  // set drops names that appear on several fragments.
  QSet<QString> names;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QStringList n = it.fragment().charFormat().anchorNames();
      names.unite(QSet<QString>(n.cbegin(), n.cend()));
    }
  }
  return names;
}

// Text is simplified so line breaks and runs of spaces inside a heading collapse to single spaces
// before the prefix comparison in menuPages; level 1 is used for the single-title check, level 3
// for menu items.
QStringList Headings(const QTextDocument& doc, int level) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() == level) out.append(b.text().simplified());
  }
  return out;
}

// Every href and src of a page, as written.
QStringList References(const QString& html) {
  // Captures the text inside double quotes after href= or src=, ignoring case; being static, the
  // expression is compiled once for all pages.
  static const QRegularExpression re(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                     QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (auto it = re.globalMatch(html); it.hasNext();) out.append(it.next().captured(1));
  return out;
}

// Linear search in topic order, so the first topic with the title wins; an empty string means no
// page has that title, which the menu tests report as a failure.
QString PageWithTitle(const QString& title) {
  for (const HelpTopic& t : HelpTopics()) {
    if (t.title == title) return t.page;
  }
  return QString();
}

// Removes every mnemonic marker and the surrounding spaces, e.g. "&Laduj konfigurację z dysku"
// becomes "Laduj konfigurację z dysku" and "Zerowanie statystyki " becomes "Zerowanie statystyki".
QString MenuCaption(QString caption) { return caption.remove(QLatin1Char('&')).trimmed(); }

// The main window's menus: top-level caption and item captions, in order.
struct Menu {
  // Kept as a plain char pointer so it can be handed straight to QTest::newRow as the row tag,
  // marker and all.
  const char* caption;
  QStringList items;
};
const QList<Menu>& MainMenus() {
  // Built once on first call; captions keep their '&' markers and are cleaned by MenuCaption
  // before any comparison. A menu with no items, such as "Rozmowy", still needs a page but no
  // headings, since zero matched items equals its empty list.
  static const QList<Menu> menus = {
      {"&Zbiory",
       {"&Laduj konfigurację z dysku", "Zapisz konfigurację na dysku", "Ładuj rozmowy z dysku",
        "Zapisz rozmowy na dysku", "Odbierz konfigurację z KRT", "Odbierz rozmowy z KRT", "Koniec programu"}},
      {"Rozmowy", {}},
      {"Liczniki", {}},
      {"Inne",
       {"Statystyka połączeń odebranych", "Wyświetlacz centrali", "Zajętość abonentów",
        "Kody blokowania telefonów", "Raport z pracy centrali", "CTI"}},
      {"Funkcje",
       {"Informacja",
        "Data i czas",
        "Praca nocna i weekendowa",
        "Cena impulsu",
        "Dzwonki szkolne",
        "Bramofony",
        "Inne ustawienia",
        "Numery skrócone",
        "Aparaty systemowe",
        "Numery grupowe",
        "Funkcje ISDN",
        "LCR",
        "Uprawnienia abonentów",
        "Uprawnienia linii miejskich",
        "Numery dozwolone/zabronione",
        "Numery kierunkowe",
        "Taryfy",
        "Godziny ulg",
        "Dni świąteczne",
        "Kod"}},
      {"Zerowania",
       {"Przesłanie pełnej konfiguracji", "Zerowanie kodów indywidualnych", "Zerowanie statystyki ",
        "Zerowanie bufora rozmów", "Zerowanie liczników", "Zerowanie wybranego licznika",
        "Zmiana kodu dostępu do KRT", "Zerowanie centrali"}},
      {"&Okna", {"Kaskadowo", "Obok siebie", "Minimalizuj wszystkie", "Zamknij wszystkie"}},
      {"Dodatki", {"Re-taryfikacja"}},
      {"Ustawienia",
       {"Stawka VAT", "Wybór RS232, USB lub TCP", "Czcionka", "Wersja programu w centrali",
        "Wyświetlaj &Zegar"}},
      {"ZENKAR", {"Ustaw bufor", "Wykonaj EPROM", "Kopiowania"}},
      {"&Pomoc", {"Zawartość pomocy", "Jak używac pomocy", "Szukaj w pomocy", "&O programie.."}},
  };
  return menus;
}

// Looks up a named control in the global help window; a missing window or control stops the whole
// run with qFatal instead of returning null, so callers dereference the result without checking.
template <typename T>
T* Child(const char* name) {
  T* w = HelpWindow ? HelpWindow->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!w) qFatal("help window control %s missing", name);
  return w;
}

// Tests tell the contents tab from the search tab by the object name of the widget this returns.
QWidget* CurrentTab() { return Child<QTabWidget>("Zakladki")->currentWidget(); }

}  // namespace

class TestHelp : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QVERIFY(!HelpTopics().isEmpty()); }  // registers the pages
  void init() { TestSupport::ResetState(); }
  // Deleting a null pointer does nothing, so tests that never open the window, or whose window
  // already went with its parent, clean up without harm.
  void cleanup() { delete HelpWindow; }

  // Each topic's page must be non-empty, decode as UTF-8 without error, have a title, declare
  // keywords, hold exactly one level-1 heading and more than 100 characters of text.
  void everyPageLoads() {
    const QStringList files =
        QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
    QCOMPARE(files.size(), HelpTopics().size());
    QVERIFY(files.contains(QStringLiteral("index.html")));
    QVERIFY(files.contains(QStringLiteral("jak_uzywac.html")));
    for (const HelpTopic& t : HelpTopics()) {
      const QByteArray bytes = PageBytes(t.page);
      QVERIFY2(!bytes.isEmpty(), qPrintable(t.page));
      QStringDecoder utf8(QStringDecoder::Utf8);
      const QString text = utf8(bytes);
      QVERIFY2(!utf8.hasError(), qPrintable(t.page + QStringLiteral(" is not UTF-8")));
      QVERIFY2(!t.title.isEmpty(), qPrintable(t.page + QStringLiteral(" has no title")));
      QVERIFY2(text.contains(QStringLiteral("name=\"keywords\"")),
               qPrintable(t.page + QStringLiteral(" declares no keywords")));
      const auto doc = Document(t.page);
      QVERIFY2(Headings(*doc, 1).size() == 1, qPrintable(t.page + QStringLiteral(": one <h1>")));
      QVERIFY2(doc->toPlainText().size() > 100, qPrintable(t.page));
    }
  }

  // Failures are collected rather than stopping at the first, so one run lists every broken link.
  void everyLinkResolves() {
    QStringList broken;
    for (const HelpTopic& t : HelpTopics()) {
      const QUrl base = HelpPageUrl(t.page);
      for (const QString& ref : References(QString::fromUtf8(PageBytes(t.page)))) {
        const QUrl target = base.resolved(QUrl(ref));
        const QString file = target.fileName();
        // A reference counts as inside help only if it resolves to the qrc scheme, lies directly
        // under /help/ and names a resource with content; any other scheme, such as an outside web
        // address, lands in the broken list.
        const bool inHelp = target.scheme() == QLatin1String("qrc") &&
                            target.path() == QStringLiteral("/help/") + file && !PageBytes(file).isEmpty();
        if (!inHelp) {
          broken.append(t.page + QStringLiteral(" -> ") + ref);
        } else if (target.hasFragment() && !AnchorNames(*Document(file)).contains(target.fragment())) {
          broken.append(t.page + QStringLiteral(" -> ") + ref + QStringLiteral(" (no anchor)"));
        }
      }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral("\n"))));
  }

  void contentsLinksEveryPage() {
    // Only file names are kept, so a link like "funkcje.html#lcr" counts as linking funkcje.html.
    QSet<QString> linked;
    for (const QString& ref : References(QString::fromUtf8(PageBytes(QStringLiteral("index.html")))))
      linked.insert(QUrl(ref).fileName());
    for (const HelpTopic& t : HelpTopics()) {
      if (t.page != QLatin1String("index.html") && t.page != QLatin1String("style.css"))
        QVERIFY2(linked.contains(t.page), qPrintable(t.page + QStringLiteral(" not in contents")));
    }
  }

  // Each menu has its page, and the page has a heading for every item of the
  // menu, in the menu's order.
  void menuPages_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    // The row tag is the raw caption with its marker, e.g. "&Zbiory", while the column value
    // carries the same text for cleaning later.
    for (const Menu& m : MainMenus()) QTest::newRow(m.caption) << QString::fromUtf8(m.caption) << m.items;
  }
  void menuPages() {
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    const QString page = PageWithTitle(MenuCaption(caption));
    QVERIFY2(!page.isEmpty(), qPrintable(QStringLiteral("no page titled ") + MenuCaption(caption)));
    const QStringList headings = Headings(*Document(page), 3);
    // next advances only when a heading starts with the caption of the item it waits for, so extra
    // headings between items are allowed but order is enforced: for items A, B and headings B, A,
    // B is skipped, A matches, next stays 1 and the message names B.
    qsizetype next = 0;
    for (const QString& h : headings) {
      if (next < items.size() && h.startsWith(MenuCaption(items[next]))) ++next;
    }
    QVERIFY2(next == items.size(),
             qPrintable(QStringLiteral("%1: no heading for \"%2\" after the items before it")
                            .arg(page, next < items.size() ? MenuCaption(items[next]) : QString())));
  }

  void mainWindowMenusHavePages() {
    // Checks the real menu bar, so a menu added to the window without a help page fails here even
    // if MainMenus is not updated.
    DODE50V w(QStringList{QStringLiteral("ve40")});
    const QList<QAction*> menus = w.menuBar()->actions();
    QVERIFY2(!menus.isEmpty(), "the main window has no menu bar");
    for (const QAction* a : menus) {
      if (a->isSeparator()) continue;
      QVERIFY2(!PageWithTitle(MenuCaption(a->text())).isEmpty(), qPrintable(a->text()));
    }
  }

  void indexFindsPartialKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("page");
    // Rows cover a prefix, a number, a word without diacritics, a different case and a key found
    // inside a keyword rather than at its start.
    QTest::newRow("tcp") << "tcp"
                         << "polaczenie.html";
    QTest::newRow("port 5001") << "5001"
                               << "polaczenie.html";
    QTest::newRow("bł") << "bł"
                        << "bledy.html";
    QTest::newRow("BL, no diacritics") << "BL"
                                       << "bledy.html";
    QTest::newRow("k40") << "k40"
                         << "pliki.html";
    QTest::newRow("wykaz.num") << "wykaz.n"
                               << "pliki.html";
    QTest::newRow("inside a keyword") << "bez centr"
                                      << "poziomy.html";
    QTest::newRow("zenkar") << "Zenk"
                            << "zenkar.html";
    QTest::newRow("level 6") << "praca bez"
                             << "poziomy.html";
  }
  void indexFindsPartialKeys() {
    QFETCH(QString, key);
    QFETCH(QString, page);
    const QList<HelpKeyword> found = FindHelpKeywords(key);
    QVERIFY2(!found.isEmpty(), qPrintable(key));
    // Passes when any returned keyword lists the page among its topics; other matches may lead
    // elsewhere.
    bool onPage = false;
    for (const HelpKeyword& k : found) {
      for (const HelpTopic& t : k.topics) onPage = onPage || t.page == page;
    }
    QVERIFY2(onPage, qPrintable(key + QStringLiteral(" does not lead to ") + page));
  }

  void indexOrderAndWholeList() {
    // Keywords that begin with the key come before those that contain it.
    const QList<HelpKeyword> lcr = FindHelpKeywords(QStringLiteral("lcr"));
    // Once a keyword containing "lcr" only inside has been seen, a keyword starting with "lcr" may
    // not follow: "lcr" then "Tablica LCR pusta" passes, the reverse fails at "lcr".
    bool inner = false;
    for (const HelpKeyword& k : lcr) {
      const bool starts = k.keyword.toLower().startsWith(QLatin1String("lcr"));
      QVERIFY2(starts || k.keyword.toLower().contains(QLatin1String("lcr")), qPrintable(k.keyword));
      QVERIFY2(!(starts && inner), qPrintable(k.keyword));
      inner = inner || !starts;
    }
    QVERIFY(inner);  // "Tablica LCR pusta" and the like are there too

    QVERIFY(FindHelpKeywords(QStringLiteral("qqzzy")).isEmpty());

    // An empty key lists every keyword that any page declares, once.
    const QList<HelpKeyword> all = FindHelpKeywords(QString());
    // The empty key must return the whole index; the set then rejects any keyword listed twice
    // when compared in lower case.
    QCOMPARE(all.size(), HelpIndex().size());
    QSet<QString> listed;
    for (const HelpKeyword& k : all) {
      QVERIFY2(!listed.contains(k.keyword.toLower()), qPrintable(k.keyword));
      listed.insert(k.keyword.toLower());
    }
    // Expects the name attribute before content, both double-quoted; each comma-separated keyword,
    // trimmed and lowered, must appear in the full list.
    static const QRegularExpression keywords(QStringLiteral("name=\"keywords\" content=\"([^\"]*)\""));
    for (const HelpTopic& t : HelpTopics()) {
      const QString declared = keywords.match(QString::fromUtf8(PageBytes(t.page))).captured(1);
      for (const QString& w : declared.split(QLatin1Char(','), Qt::SkipEmptyParts))
        QVERIFY2(listed.contains(w.trimmed().toLower()), qPrintable(t.page + QStringLiteral(": ") + w));
    }
  }

  void sharedKeywordListsEveryPage() {
    const QList<HelpKeyword> kod = FindHelpKeywords(QStringLiteral("kod"));
    QVERIFY(!kod.isEmpty());
    // The exact keyword must come first, ahead of longer ones that begin with it.
    QCOMPARE(kod.first().keyword, QStringLiteral("kod"));
    QSet<QString> pages;
    for (const HelpTopic& t : kod.first().topics) pages.insert(t.page);
    // A set smaller than the topic list would mean one page is listed twice under the keyword.
    QCOMPARE(pages.size(), kod.first().topics.size());
    QVERIFY(pages.contains(QStringLiteral("funkcje.html")));
    QVERIFY(pages.contains(QStringLiteral("poziomy.html")));
  }

  void threeWaysOpenOneWindow() {
    {
      QWidget parent;
      ShowHelpContents(&parent);
      THelpWindow* w = HelpWindow;
      QVERIFY(w);
      QVERIFY(w->isVisible());
      QVERIFY(w->isWindow());
      QCOMPARE(w->parentWidget(), &parent);
      QCOMPARE(w->windowTitle(), QStringLiteral("Pomoc VE40"));
      QCOMPARE(w->CurrentPage(), QStringLiteral("index.html"));
      QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaTresc"));
      const QTextDocument* shown = Child<QTextBrowser>("Tresc")->document();
      QVERIFY(shown->toPlainText().contains(QStringLiteral("Menu programu")));
      // The shared style sheet reaches the viewer: it colours the headings.
      QVERIFY(shown->begin().charFormat().hasProperty(QTextFormat::ForegroundBrush));

      ShowHelpOnHelp(&parent);
      QCOMPARE(HelpWindow, w);
      QCOMPARE(w->CurrentPage(), QStringLiteral("jak_uzywac.html"));
      QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaTresc"));

      ShowHelpSearch(&parent, QString());
      QCOMPARE(HelpWindow, w);
      QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaSzukaj"));
      QCOMPARE(Child<QLineEdit>("Klucz")->text(), QString());
      QCOMPARE(Child<QListWidget>("Slowa")->count(), HelpIndex().size());
      // With an empty key the whole index is shown and the first row is selected.
      QCOMPARE(Child<QListWidget>("Slowa")->currentRow(), 0);

      int windows = 0;
      // The help window is counted among top-level widgets because it is a window of its own
      // despite having a parent.
      for (QWidget* top : QApplication::topLevelWidgets()) windows += qobject_cast<THelpWindow*>(top) ? 1 : 0;
      QCOMPARE(windows, 1);
    }
    QVERIFY(!HelpWindow);  // went with its parent
  }

  void searchAsYouType() {
    QWidget parent;
    ShowHelpSearch(&parent, QString());
    auto* key = Child<QLineEdit>("Klucz");
    auto* words = Child<QListWidget>("Slowa");
    QTest::keyClicks(key, QStringLiteral("TC"));
    QCOMPARE(words->count(), FindHelpKeywords(QStringLiteral("tc")).size());
    QVERIFY(words->count() < HelpIndex().size());
    QTest::keyClicks(key, QStringLiteral("p"));
    const QList<HelpKeyword> tcp = FindHelpKeywords(QStringLiteral("tcp"));
    QCOMPARE(words->count(), tcp.size());
    for (int i = 0; i < words->count(); ++i) QCOMPARE(words->item(i)->text(), tcp[i].keyword);
    QVERIFY(words->count() >= 2);

    // The arrows move through the list without leaving the key.
    QTest::keyClick(key, Qt::Key_Down);
    QCOMPARE(words->currentRow(), 1);
    QTest::keyClick(key, Qt::Key_Up);
    QCOMPARE(words->currentRow(), 0);

    // Enter opens the page of a keyword that only one page declares.
    key->clear();
    QTest::keyClicks(key, QStringLiteral("port 50"));
    QCOMPARE(words->currentItem()->text(), QStringLiteral("port 5001"));
    QTest::keyClick(key, Qt::Key_Return);
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("polaczenie.html"));
    QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaTresc"));

    // A key that matches nothing empties both lists.
    ShowHelpSearch(&parent, QStringLiteral("qqzzy"));
    QCOMPARE(words->count(), 0);
    QCOMPARE(Child<QListWidget>("Strony")->count(), 0);
    // With no page listed, the show button must be disabled.
    QVERIFY(!Child<QPushButton>("Pokaz")->isEnabled());
  }

  void keywordOfSeveralPagesListsThem() {
    QWidget parent;
    // Opening the contents first makes index.html the page that Enter must leave unchanged.
    ShowHelpContents(&parent);
    ShowHelpSearch(&parent, QStringLiteral("kod"));
    const HelpKeyword kod = FindHelpKeywords(QStringLiteral("kod")).first();
    auto* pages = Child<QListWidget>("Strony");
    QCOMPARE(pages->count(), kod.topics.size());
    for (int i = 0; i < pages->count(); ++i) QCOMPARE(pages->item(i)->text(), kod.topics[i].title);

    // Enter does not guess: the page stays until one is chosen.
    QTest::keyClick(Child<QLineEdit>("Klucz"), Qt::Key_Return);
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("index.html"));
    QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaSzukaj"));

    // Row 1 exists because the keyword was shown in sharedKeywordListsEveryPage to lead to at
    // least funkcje.html and poziomy.html.
    pages->setCurrentRow(1);
    QTest::mouseClick(Child<QPushButton>("Pokaz"), Qt::LeftButton);
    QCOMPARE(HelpWindow->CurrentPage(), kod.topics[1].page);
    QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaTresc"));
  }

  void backForwardContents() {
    QWidget parent;
    ShowHelpContents(&parent);
    auto* back = Child<QToolButton>("Wstecz");
    auto* forward = Child<QToolButton>("Dalej");
    // Nothing lies ahead in the history at first, so forward starts disabled.
    QVERIFY(!forward->isEnabled());
    // History becomes index.html, pliki.html, funkcje.html#lcr; two steps back reach index.html
    // and one forward returns to pliki.html.
    HelpWindow->ShowPage(QStringLiteral("pliki.html"));
    HelpWindow->ShowPage(QStringLiteral("funkcje.html#lcr"));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("pliki.html"));
    QVERIFY(forward->isEnabled());
    back->click();
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("index.html"));
    forward->click();
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("pliki.html"));

    // Back from the search tab shows the page it leads to.
    ShowHelpSearch(&parent, QString());
    // From pliki.html one step back gives index.html, and the window switches from the search tab
    // to the contents tab to show it.
    back->click();
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("index.html"));
    QCOMPARE(CurrentTab()->objectName(), QStringLiteral("KartaTresc"));

    HelpWindow->ShowPage(QStringLiteral("bledy.html"));
    // The contents button returns to index.html from any page.
    Child<QToolButton>("SpisTresci")->click();
    QCOMPARE(HelpWindow->CurrentPage(), QStringLiteral("index.html"));
  }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
