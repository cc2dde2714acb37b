// Memory a long session keeps: the program's windows made as at start-up, a
// listing of calls opened from the main window, then printed to a PDF file
// from its preview through the print dialog and written as a text file
// through the file dialog, many times over, the dialogs answered as a user
// answers them. Prints the heap in use and the resident size after a warm-up
// and after each series; what a series leaves behind, per print, export or
// listing, is the growth divided by its count.
//
//   build/bench/bench_memory [count]      (50 of each by default)

#include "benchcommon.h"
#include "dode50v.h"
#include "globals.h"
#include "okno.h"
#include "printdr1.h"
#include "program.h"
#include "settings.h"
#include "wybor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

struct Memory {
  double heapKb = 0;  // what the program holds of the heap
  double rssKb = 0;   // what the system gives it
};

Memory Now() {
  Memory m;
#if defined(__GLIBC__)
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  m.heapKb = static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
#endif
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (statm.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() > 1) m.rssKb = fields[1].toDouble() * 4.0;
  }
  return m;
}

// Lets the windows closed so far go.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// Answers the modal windows as a user does: "Przegladaj" in the selection,
// "Drukuj" and then "Zamknij" in the preview, the file named in the print
// dialog and in the file dialog. A message box is a failure: it is counted
// and closed.
class User : public QObject {
 public:
  User(const QString& pdf, const QString& text) : m_pdf(pdf), m_text(text) {
    connect(&m_timer, &QTimer::timeout, this, &User::Answer);
    m_timer.start(5);
  }
  int Messages() const { return m_messages; }

 private:
  // What it does runs after this turn of the timer: a window it opens is
  // answered by the timer's later turns, which do not come while one runs.
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) m_answered = nullptr;  // the same window opened again is answered again
    if (!modal || modal == m_answered) return;
    m_answered = modal;
    QTimer::singleShot(0, modal, [this, modal] { Act(modal); });
  }

  void Act(QWidget* modal) {
    if (auto* selection = qobject_cast<Twybierz*>(modal)) {
      selection->done(Twybierz::ResultBrowse);
    } else if (auto* preview = qobject_cast<TPreviewForm*>(modal)) {
      const bool printed = m_printed == preview;
      m_printed = preview;
      m_answered = nullptr;  // answered again once the print is over
      preview->findChild<QAbstractButton*>(QString::fromLatin1(printed ? "CloseBtn" : "PrintBtn"))->click();
    } else if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
      if (auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"))) name->setText(m_pdf);
      print->accept();
    } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      // Typed into the name field, as a user does.
      const QFileInfo target(m_text);
      files->setDirectory(target.path());
      if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(target.fileName());
      QMetaObject::invokeMethod(files, "accept");
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      ++m_messages;
      std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
      box->reject();
    }
  }

  QString m_pdf, m_text;
  QTimer m_timer;
  QPointer<QWidget> m_answered;
  QPointer<TPreviewForm> m_printed;
  int m_messages = 0;
};

TMDIChild* OpenListing() {
  MainWindow->Przegladanie();
  Settle();
  const QList<TMDIChild*> open = MainWindow->findChildren<TMDIChild*>();
  return open.isEmpty() ? nullptr : open.constLast();
}

void CloseListing(TMDIChild* listing) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(listing->parentWidget()))
    frame->close();
  else
    listing->close();
  Settle();
}

void Print(TMDIChild* listing, const QString& pdf) {
  QFile::remove(pdf);
  listing->findChild<QAbstractButton*>(QStringLiteral("FlatButton1"))->click();
  Settle();
  if (!QFile::exists(pdf)) std::fprintf(stderr, "no printout\n");
}

void Export(TMDIChild* listing, const QString& text) {
  QFile::remove(text);
  listing->findChild<QAbstractButton*>(QStringLiteral("FlatButton3"))->click();
  Settle();
  if (!QFile::exists(text)) std::fprintf(stderr, "no text file\n");
}

void Report(const char* what, const Memory& before, const Memory& after, int count) {
  std::printf("%-28s heap %9.0f kB (%+8.1f kB, %+6.2f kB each)  rss %9.0f kB (%+8.1f kB)\n", what,
              after.heapKb, after.heapKb - before.heapKb, (after.heapKb - before.heapKb) / count, after.rssKb,
              after.rssKb - before.rssKb);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetupApplication(app);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  // The session's files (the numbers list, the settings) stay in a folder of its own.
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  SetSettingsFileForTest(dir.filePath(QStringLiteral("ve40.ini")));
  const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
  const QString text = dir.filePath(QStringLiteral("rozmowy.txt"));

  CreateForms({QStringLiteral("ve40")});
  MainWindow->show();
  bench::FillListingRecords(4711);
  CallCount = 400;
  User user(pdf, text);

  // Warm-up: every window and dialog made once, and the caches Qt fills on
  // first use (fonts, glyphs, the print and file dialogs' own) filled.
  for (int i = 0; i < 3; ++i) {
    TMDIChild* listing = OpenListing();
    if (!listing) {
      std::fprintf(stderr, "no listing opened\n");
      return 1;
    }
    Print(listing, pdf);
    Export(listing, text);
    CloseListing(listing);
  }
  TMDIChild* listing = OpenListing();
  for (int i = 0; i < 10; ++i) {
    Print(listing, pdf);
    Export(listing, text);
  }
  const Memory warm = Now();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("%d calls, %d of each\n%-28s heap %9.0f kB  rss %9.0f kB\n", CallCount, count,
              "after the warm-up", warm.heapKb, warm.rssKb);

  for (int i = 0; i < count; ++i) Print(listing, pdf);
  const Memory printed = Now();
  Report("after the prints", warm, printed, count);

  for (int i = 0; i < count; ++i) Export(listing, text);
  const Memory exported = Now();
  Report("after the exports", printed, exported, count);

  CloseListing(listing);
  const Memory before = Now();
  for (int i = 0; i < count; ++i)
    if (TMDIChild* another = OpenListing()) CloseListing(another);
  const Memory opened = Now();
  Report("after listings opened/closed", before, opened, count);

  if (user.Messages() > 0) std::printf("%d message boxes: something failed\n", user.Messages());
  DestroyForms();
  return 0;
}
