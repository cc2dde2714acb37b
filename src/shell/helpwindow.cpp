/*
 * Reads the HTML help pages bundled as a Qt resource, takes each page's title and its
 * comma-separated keywords, and builds a keyword index that search compares without case or
 * diacritics. HelpTopics and HelpIndex build their lists on first call and keep them for the run,
 * and FindHelpKeywords filters that index by typed text. THelpWindow shows pages in one tab and
 * the search in another: typing refilters the keywords, choosing a keyword lists its pages, and
 * activating a page opens it. The Show functions keep one window in HelpWindow, create it on first
 * use and bring it to the front.
 */
#include "helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so PresentHelpWindow can tell whether a window exists.
THelpWindow* HelpWindow = nullptr;

// The pages live in a static library, so their resource must be registered
// by hand before the first look at ":/help".
static void InitHelpResource() {
  // A function-local static is initialised once, so calls from ReadPages and from each constructor
  // register the resource a single time.
  static const bool registered = [] {
    Q_INIT_RESOURCE(help);
    return true;
  }();
  Q_UNUSED(registered);
}

namespace {

const QString kFolder = QStringLiteral(":/help");
const QString kContentsPage = QStringLiteral("index.html");
const QString kHelpOnHelpPage = QStringLiteral("jak_uzywac.html");

// Lower case without diacritics: what the search compares.
QString FoldForSearch(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Lowers case first, then keeps only the base letter of each character that has a canonical
  // decomposition. For example "Źródło" becomes "zrodlo": ź and ó decompose, and ł takes the
  // explicit branch.
  for (const QChar c : text.toLower()) {
    if (c == QChar(0x0142)) {  // ł has no decomposition
      out += QLatin1Char('l');
    } else if (c.decompositionTag() == QChar::Canonical) {
      out += c.decomposition().at(0);
    } else {
      out += c;
    }
  }
  return out;
}

// Ties between equal folded forms fall back on the raw strings, so "Ala" and "Ąla" keep a fixed
// order instead of comparing equal.
bool FoldedLess(const QString& a, const QString& b) {
  const QString fa = FoldForSearch(a), fb = FoldForSearch(b);
  return fa != fb ? fa < fb : a < b;
}

// Parsing as HTML turns entities such as &amp; into characters and drops tags; simplified trims
// the text and collapses runs of whitespace.
QString PlainText(const QString& html) {
  return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

struct Page {
  HelpTopic topic;
  QStringList keywords;
};

QList<Page> ReadPages() {
  InitHelpResource();
  // The title match is non-greedy and may span lines. A page without a title gets an empty title,
  // because a failed match captures nothing.
  static const QRegularExpression titleRe(
      QStringLiteral("<title>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression keywordsRe(
      QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
      QRegularExpression::CaseInsensitiveOption);

  QList<Page> pages;
  // Pages are taken in file-name order, and a file that cannot be opened is skipped without
  // notice.
  const QStringList names = QDir(kFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    QFile f(kFolder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(f.readAll());
    Page page;
    page.topic.page = name;
    page.topic.title = PlainText(titleRe.match(html).captured(1));
    // Only a keywords meta tag written with name before content, in double quotes, is found. A
    // page without one yields a single empty piece, which is dropped below.
    const QStringList words = keywordsRe.match(html).captured(1).split(QLatin1Char(','));
    for (const QString& w : words) {
      // For example content="faktura, VAT ,, taryfa" gives faktura, VAT and taryfa.
      const QString keyword = PlainText(w);
      if (!keyword.isEmpty()) page.keywords.append(keyword);
    }
    pages.append(page);
  }
  return pages;
}

QList<HelpKeyword> BuildIndex() {
  // Keywords that differ only in case are one entry, spelt as first met.
  QMap<QString, HelpKeyword> byKey;
  for (const Page& page : ReadPages()) {
    for (const QString& word : page.keywords) {
      // A page that names a keyword twice, or in two cases, is listed under it only once; the
      // check compares page file names.
      HelpKeyword& entry = byKey[word.toLower()];
      if (entry.keyword.isEmpty()) entry.keyword = word;
      const bool listed = std::any_of(entry.topics.cbegin(), entry.topics.cend(),
                                      [&](const HelpTopic& t) { return t.page == page.topic.page; });
      if (!listed) entry.topics.append(page.topic);
    }
  }
  // values() come in the order of the lower-cased keys. The sorts below reorder the topics by
  // folded title and the keywords by folded spelling, so "Łącza" sits among the L words rather
  // than after Z.
  QList<HelpKeyword> index = byKey.values();
  for (HelpKeyword& entry : index) {
    std::sort(entry.topics.begin(), entry.topics.end(),
              [](const HelpTopic& a, const HelpTopic& b) { return FoldedLess(a.title, b.title); });
  }
  std::sort(index.begin(), index.end(),
            [](const HelpKeyword& a, const HelpKeyword& b) { return FoldedLess(a.keyword, b.keyword); });
  return index;
}

}  // namespace

QUrl HelpPageUrl(const QString& page) { return QUrl(QStringLiteral("qrc:/help/") + page); }

const QList<HelpTopic>& HelpTopics() {
  // Reads the pages again, apart from HelpIndex; both lists stay as first built for the rest of
  // the run.
  static const QList<HelpTopic> topics = [] {
    QList<HelpTopic> out;
    for (const Page& page : ReadPages()) out.append(page.topic);
    return out;
  }();
  return topics;
}

const QList<HelpKeyword>& HelpIndex() {
  static const QList<HelpKeyword> index = BuildIndex();
  return index;
}

// Keywords whose folded form starts with the key come first, then those containing it further on,
// each group in index order. For example "tar" gives "taryfa" before "retaryfikacja", and "lacz"
// finds "Łącze". A blank key returns the whole index.
QList<HelpKeyword> FindHelpKeywords(const QString& partialKey) {
  const QString key = FoldForSearch(partialKey.trimmed());
  if (key.isEmpty()) return HelpIndex();
  QList<HelpKeyword> starting, containing;
  for (const HelpKeyword& entry : HelpIndex()) {
    const qsizetype at = FoldForSearch(entry.keyword).indexOf(key);
    if (at == 0) {
      starting.append(entry);
    } else if (at > 0) {
      containing.append(entry);
    }
  }
  return starting + containing;
}

// Qt::Window makes this a top-level window even when it has a parent.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  InitHelpResource();
  HelpWindow = this;
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Pomoc VE40"));
  resize(820, 640);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  auto* buttons = new QHBoxLayout;
  // Each button is an auto-raised tool button with a standard style icon, added to the top row in
  // call order.
  const auto makeButton = [this, buttons](const char* name, const QString& text,
                                          QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    buttons->addWidget(b);
    return b;
  };
  Wstecz = makeButton("Wstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack);
  Dalej = makeButton("Dalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward);
  SpisTresci = makeButton("SpisTresci", QStringLiteral("Spis treści"), QStyle::SP_DirHomeIcon);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  Zakladki = new QTabWidget(this);
  Zakladki->setObjectName(QStringLiteral("Zakladki"));
  layout->addWidget(Zakladki, 1);

  // The page.
  KartaTresc = new QWidget;
  KartaTresc->setObjectName(QStringLiteral("KartaTresc"));
  auto* pageLayout = new QVBoxLayout(KartaTresc);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  Tresc = new QTextBrowser(KartaTresc);
  Tresc->setObjectName(QStringLiteral("Tresc"));
  // Links stay inside the browser, which follows them itself, so pages link to each other within
  // qrc:/help.
  Tresc->setOpenExternalLinks(false);
  pageLayout->addWidget(Tresc);
  Zakladki->addTab(KartaTresc, QStringLiteral("Treść"));

  // The search.
  KartaSzukaj = new QWidget;
  KartaSzukaj->setObjectName(QStringLiteral("KartaSzukaj"));
  auto* searchLayout = new QVBoxLayout(KartaSzukaj);
  auto* keyLabel = new QLabel(QStringLiteral("&Wpisz pierwsze litery szukanego słowa:"), KartaSzukaj);
  Klucz = new QLineEdit(KartaSzukaj);
  Klucz->setObjectName(QStringLiteral("Klucz"));
  Klucz->setClearButtonEnabled(true);
  // The filter lets arrow and Enter keys typed in the key field act on the keyword list; see
  // eventFilter.
  Klucz->installEventFilter(this);
  keyLabel->setBuddy(Klucz);
  auto* wordsLabel = new QLabel(QStringLiteral("Wybierz &słowo kluczowe:"), KartaSzukaj);
  Slowa = new QListWidget(KartaSzukaj);
  Slowa->setObjectName(QStringLiteral("Slowa"));
  wordsLabel->setBuddy(Slowa);
  auto* pagesLabel = new QLabel(QStringLiteral("Strony z t&ym słowem:"), KartaSzukaj);
  Strony = new QListWidget(KartaSzukaj);
  Strony->setObjectName(QStringLiteral("Strony"));
  pagesLabel->setBuddy(Strony);
  Pokaz = new QPushButton(QStringLiteral("&Pokaż"), KartaSzukaj);
  Pokaz->setObjectName(QStringLiteral("Pokaz"));
  Pokaz->setEnabled(false);
  auto* showRow = new QHBoxLayout;
  showRow->addStretch(1);
  showRow->addWidget(Pokaz);
  searchLayout->addWidget(keyLabel);
  searchLayout->addWidget(Klucz);
  searchLayout->addWidget(wordsLabel);
  searchLayout->addWidget(Slowa, 3);
  searchLayout->addWidget(pagesLabel);
  searchLayout->addWidget(Strony, 1);
  searchLayout->addLayout(showRow);
  Zakladki->addTab(KartaSzukaj, QStringLiteral("Szukaj"));

  Wstecz->setEnabled(false);
  Dalej->setEnabled(false);
  connect(Wstecz, &QToolButton::clicked, Tresc, &QTextBrowser::backward);
  connect(Dalej, &QToolButton::clicked, Tresc, &QTextBrowser::forward);
  connect(SpisTresci, &QToolButton::clicked, this, [this] { ShowPage(kContentsPage); });
  // The browser's history signals enable Back and Forward only while there is a page to go back or
  // forward to.
  connect(Tresc, &QTextBrowser::backwardAvailable, Wstecz, &QToolButton::setEnabled);
  connect(Tresc, &QTextBrowser::forwardAvailable, Dalej, &QToolButton::setEnabled);
  // Back and Forward lead to the page, wherever the user stood.
  connect(Tresc, &QTextBrowser::sourceChanged, this, [this] { Zakladki->setCurrentWidget(KartaTresc); });

  connect(Klucz, &QLineEdit::textChanged, this, &THelpWindow::FilterKeywords);
  connect(Slowa, &QListWidget::currentRowChanged, this, &THelpWindow::ListTopicsOfKeyword);
  connect(Slowa, &QListWidget::itemActivated, this, &THelpWindow::OpenKeyword);
  connect(Strony, &QListWidget::itemActivated, this, &THelpWindow::OpenChosenTopic);
  // Pokaz is usable only while a page row is current; clearing the list reports row -1 and
  // disables it.
  connect(Strony, &QListWidget::currentRowChanged, this, [this](int row) { Pokaz->setEnabled(row >= 0); });
  connect(Pokaz, &QPushButton::clicked, this, &THelpWindow::OpenChosenTopic);

  // Fills the keyword list with the whole index, with its first entry chosen, before the contents
  // page is shown.
  FilterKeywords(QString());
  Tresc->setSource(HelpPageUrl(kContentsPage));
}

THelpWindow::~THelpWindow() {
  if (HelpWindow == this) HelpWindow = nullptr;
}

void THelpWindow::ShowPage(const QString& page) {
  Tresc->setSource(HelpPageUrl(page));
  Zakladki->setCurrentWidget(KartaTresc);
  Tresc->setFocus();
}

void THelpWindow::ShowSearch(const QString& partialKey) {
  Zakladki->setCurrentWidget(KartaSzukaj);
  {
    // Blocking textChanged makes the filter below run exactly once, whether or not the text
    // actually changed.
    const QSignalBlocker block(Klucz);
    Klucz->setText(partialKey);
  }
  FilterKeywords(partialKey);
  Klucz->setFocus();
}

QString THelpWindow::CurrentPage() const { return Tresc->source().fileName(); }

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // While typing the key, the arrows move through the keywords and Enter
  // opens the one chosen.
  if (watched == Klucz && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      // Forwarding the event to Slowa moves its current row, which relists the pages. Returning
      // true keeps the line edit from handling these keys itself.
      case Qt::Key_PageDown: QCoreApplication::sendEvent(Slowa, event); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter: OpenKeyword(); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void THelpWindow::FilterKeywords(const QString& key) {
  m_found = FindHelpKeywords(key);
  // With signals blocked, clearing and refilling does not relist pages on each row change; that
  // happens once at the end, for row 0 or for -1 when nothing matched.
  const QSignalBlocker block(Slowa);
  Slowa->clear();
  for (const HelpKeyword& entry : std::as_const(m_found)) Slowa->addItem(entry.keyword);
  Slowa->setCurrentRow(m_found.isEmpty() ? -1 : 0);
  ListTopicsOfKeyword(Slowa->currentRow());
}

void THelpWindow::ListTopicsOfKeyword(int row) {
  // Clearing first means an invalid row leaves the page list empty.
  Strony->clear();
  if (row < 0 || row >= m_found.size()) return;
  for (const HelpTopic& topic : std::as_const(m_found[row].topics)) {
    auto* item = new QListWidgetItem(topic.title, Strony);
    // The page file name is kept under Qt::UserRole for OpenChosenTopic.
    item->setData(Qt::UserRole, topic.page);
  }
  Strony->setCurrentRow(0);
}

void THelpWindow::OpenKeyword() {
  const int row = Slowa->currentRow();
  if (row < 0 || row >= m_found.size()) return;
  const QList<HelpTopic>& topics = m_found[row].topics;
  // A single page opens at once. Every index entry holds at least one page, because BuildIndex
  // appends the page that first named the keyword.
  if (topics.size() == 1) {
    ShowPage(topics.first().page);
  } else {
    // Several pages share the keyword: the user picks one.
    Strony->setFocus();
  }
}

void THelpWindow::OpenChosenTopic() {
  const QListWidgetItem* item = Strony->currentItem();
  if (item) ShowPage(item->data(Qt::UserRole).toString());
}

namespace {
THelpWindow* PresentHelpWindow(QWidget* parent) {
  // The constructor stores itself in HelpWindow, so a bare new is enough; a given parent owns the
  // window, and its destructor clears HelpWindow.
  if (!HelpWindow) new THelpWindow(parent);
  // A minimized window is restored first, so that raise and activateWindow bring it to the front.
  if (HelpWindow->isMinimized()) HelpWindow->showNormal();
  HelpWindow->show();
  HelpWindow->raise();
  HelpWindow->activateWindow();
  return HelpWindow;
}
}  // namespace

void ShowHelpContents(QWidget* parent) { PresentHelpWindow(parent)->ShowPage(kContentsPage); }

void ShowHelpOnHelp(QWidget* parent) { PresentHelpWindow(parent)->ShowPage(kHelpOnHelpPage); }

// Opens the search tab with the key filled in and the matching keywords already listed.
void ShowHelpSearch(QWidget* parent, const QString& partialKey) {
  PresentHelpWindow(parent)->ShowSearch(partialKey);
}
