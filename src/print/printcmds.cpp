/*
 * Implements the page store and the choice of pages to print. TMWPages owns its TMWPageList
 * objects, and each page owns its commands; both are numbered from 1 and return nullptr out of
 * range. Commands go only to the last page, so NewPage must come before the first Store.
 * SetPrintOptions runs a page-range dialog and turns its result into FirstPage and LastPage, which
 * CountCommands reads.
 */
#include "printcmds.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

float tPageWidth = 0;
float tPageHeight = 0;

QSize PageSizePixels(int dpiX, int dpiY, TPrinterOrientation orientation) {
  const bool landscape = orientation == poLandscape;
  const float w = landscape ? tPageHeight : tPageWidth;
  const float h = landscape ? tPageWidth : tPageHeight;
  // Landscape swaps width and height before scaling, and the cast truncates: 8.27 in at 96 dpi
  // gives 793.92, which becomes 793.
  return {static_cast<int>(static_cast<float>(dpiX) * w), static_cast<int>(static_cast<float>(dpiY) * h)};
}

void TMWPageList::Add(std::unique_ptr<TMWPrintCommand> command) { m_commands.push_back(std::move(command)); }

TMWPrintCommand* TMWPageList::Get(int n) const {
  if (n < 1 || n > GetCount()) return nullptr;
  return m_commands[static_cast<std::size_t>(n - 1)].get();
}

void TMWPages::NewPage() {
  // PageCount follows the vector's size through NewPage, DropLastPage and ClearAll.
  ++PageCount;
  m_pages.push_back(std::make_unique<TMWPageList>());
}

void TMWPages::DropLastPage() {
  if (m_pages.empty()) return;
  m_pages.pop_back();
  --PageCount;
}

void TMWPages::Add(std::unique_ptr<TMWPrintCommand> command) {
  if (!m_pages.empty()) m_pages.back()->Add(std::move(command));
}

TMWPageList* TMWPages::Get(int n) const {
  if (n < 1 || n > GetCount()) return nullptr;
  return m_pages[static_cast<std::size_t>(n - 1)].get();
}

void TMWPages::ClearAll() {
  while (!m_pages.empty()) m_pages.pop_back();
  PageCount = 0;
  FirstPage = 0;
  LastPage = 0;
}

int TMWPages::CountCommands() const {
  int count = 0;
  // The range is clipped to the pages that exist. A FirstPage of 0, as after ClearAll, counts from
  // page 1, and a LastPage of 0 counts nothing.
  for (int p = std::max(FirstPage, 1); p <= std::min(LastPage, GetCount()); ++p) count += Get(p)->GetCount();
  return count;
}

void TMWPages::StoreGeneral(CommandSet code) {
  // commNewPage is the only code that starts a page instead of being stored.
  if (code == commNewPage)
    NewPage();
  else
    Store<TMWPrintCommand>(code);
}

std::optional<QPageSize> PrinterOwnPaper(const QPrinter& printer) {
  // Only native printers with a name qualify; PDF output always gives nothing.
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
    return std::nullopt;
  const QPageSize paper = QPrinterInfo::printerInfo(printer.printerName()).defaultPageSize();
  if (!paper.isValid()) return std::nullopt;
  return paper;
}

QPageSize DefaultPaper(const QPrinter& printer) {
  return PrinterOwnPaper(printer).value_or(QPageSize(QPageSize::A4));
}

bool PlatformPrintDialog(QPrinter& printer, int totalPages, QWidget* parent, int offeredPages) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, totalPages);
  dialog.setFromTo(1, offeredPages > 0 ? std::min(offeredPages, totalPages) : totalPages);
  return dialog.exec() == QDialog::Accepted;
}

bool TMWPages::SetPrintOptions(QPrinter& printer, int totalPages, const TMWPrintDialogFn& dialog,
                               QWidget* parent, int mostPages) {
  // Both counts are at least 1, and most is never below total.
  const int total = std::max(totalPages, 1);
  const int most = std::max(mostPages, total);
  // A range left over from an earlier print must not be taken for a choice:
  // the dialog offers all pages, from 1 to those of the paper it opens on.
  printer.setPrintRange(QPrinter::AllPages);
  printer.setFromTo(1, total);
  const bool accepted =
      dialog ? dialog(printer, most, parent) : PlatformPrintDialog(printer, most, parent, total);
  if (!accepted) return false;
  int first = 1;
  int last = most;
  // A fromPage of 0 means no range was chosen, so all pages, 1 to most, are kept.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = printer.fromPage();
    last = printer.toPage();
  }
  // Whatever was typed, the range stays within the document and is never empty.
  FirstPage = std::clamp(first, 1, most);
  // Example: with most = 5, a typed range of 7-3 gives FirstPage 5 and LastPage clamp(3, 5, 5) =
  // 5.
  LastPage = std::clamp(last, FirstPage, most);
  return true;
}
