#pragma once
// The subscriber meters: for each of the 32 ports and the 32 virtual
// subscribers, the calls and pulses since the meter was last zeroed, priced
// with price 1 and VAT, as a coloured report; and its printout on the
// printer, page by page with "Strona n" in the footer.

#include "printcmds.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QPaintDevice;
class QStatusBar;
class QTextEdit;
class TFlatButton;

struct MeterReading {
  int number = 0;  // directory number
  int pulses = 0;
  int calls = 0;
  std::int64_t value = 0;  // pulses x price 1, hundredths of "zl"
  double cost = 0;         // the same in "zl"
};

// Meter record k (0..63) at 0x5A00 + 10 k, priced with PulsePrice[0].
MeterReading ReadMeter(int k, int number);
// Ports 0..31 in ascending order of directory number, equal numbers by port.
std::vector<int> MeterPortOrder();

struct MeterLine {
  QString text;
  QColor color;
};
// The report's lines with their colours, and the grand total in "zl" (the
// sum of the meters' whole hundredths).
std::vector<MeterLine> MeterReportLines(double* total = nullptr);
// "RAZEM: ... +Vat(22%) = ..." of the status panel, VAT as ApplyVat gives it.
QString MeterTotalText(double total);

// Where each line of a printout goes: page (0-based) and row. Rows start at
// 4; the five header rows and one empty row open the first page; a page holds
// rows up to `rowsPerPage`.
struct MeterPlacement {
  int page = 0;
  int row = 0;
};
std::vector<MeterPlacement> MeterPrintLayout(int headerLines, int bodyLines, int rowsPerPage);
// The printout's font for a device: the report's own, made smaller when the
// widest line would not fit in `width` device pixels.
QFont MeterPrintFont(const QFont& font, const QStringList& lines, int width, QPaintDevice* device);

class TFlicznik : public QDialog {
  Q_OBJECT

 public:
  explicit TFlicznik(QWidget* parent = nullptr);
  ~TFlicznik() override;

  // Test seams: the page-range dialog, and a PDF file instead of the printer.
  TMWPrintDialogFn PrintDialog;
  QString OutputFileName;

  QStringList ReportLines() const;

 public Q_SLOTS:
  void start();         // builds the report
  void BitBtn1Click();  // "Drukuj"
  void stop();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* ToolBar1 = nullptr;
  TFlatButton* FlatButton1 = nullptr;
  QTextEdit* Opis = nullptr;
  QStatusBar* Info = nullptr;
};

extern TFlicznik* Flicznik;
