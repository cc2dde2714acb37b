#pragma once
// The program's own help: Polish HTML pages compiled into the program under
// ":/help", a keyword index built from the keywords each page declares in its
// <meta name="keywords" content="a, b, c">, and one non-modal window that
// shows the pages and searches the index.

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;

struct HelpTopic {
  QString page;   // file name in the help folder, e.g. "pliki.html"
  QString title;  // the page's <title>
};

struct HelpKeyword {
  QString keyword;
  QList<HelpTopic> topics;  // every page that declares the keyword, by title
};

// The address under which the viewer shows a page ("pliki.html" or
// "funkcje.html#lcr").
QUrl HelpPageUrl(const QString& page);

// Every page of the help, by file name.
const QList<HelpTopic>& HelpTopics();

// The whole keyword index in alphabetical order, built once.
const QList<HelpKeyword>& HelpIndex();

// The keywords for a partly typed key: first those that begin with it, then
// those that contain it further on. Case and Polish diacritics do not count,
// so "bl" finds "błąd"; an empty key gives the whole index.
QList<HelpKeyword> FindHelpKeywords(const QString& partialKey);

// The help window: a "Treść" tab with the page and Back, Forward and Contents
// buttons, and a "Szukaj" tab with the keyword search.
class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);
  ~THelpWindow() override;

  // Shows a page (a file name, optionally with "#anchor") on the "Treść" tab.
  void ShowPage(const QString& page);
  // Opens the "Szukaj" tab with the key typed in and the list filtered by it.
  void ShowSearch(const QString& partialKey);
  // The file name of the page shown.
  QString CurrentPage() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void FilterKeywords(const QString& key);
  void ListTopicsOfKeyword(int row);
  void OpenKeyword();
  void OpenChosenTopic();

 private:
  QTabWidget* Zakladki = nullptr;
  QWidget* KartaTresc = nullptr;
  QWidget* KartaSzukaj = nullptr;
  QTextBrowser* Tresc = nullptr;
  QToolButton* Wstecz = nullptr;
  QToolButton* Dalej = nullptr;
  QToolButton* SpisTresci = nullptr;
  QLineEdit* Klucz = nullptr;
  QListWidget* Slowa = nullptr;
  QListWidget* Strony = nullptr;
  QPushButton* Pokaz = nullptr;
  QList<HelpKeyword> m_found;  // what Slowa lists, row for row
};

// The one help window, created on first use as a child window of the parent
// given then; none before that or after it is destroyed.
extern THelpWindow* HelpWindow;

// The three ways the "Pomoc" menu opens the help: the contents page, the page
// on using the help, and the keyword search (the menu passes an empty key).
void ShowHelpContents(QWidget* parent);
void ShowHelpOnHelp(QWidget* parent);
void ShowHelpSearch(QWidget* parent, const QString& partialKey);
