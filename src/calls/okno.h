#pragma once
// A call listing window: built once when it is made, from the records, the
// selection and the prices as they stand, then only shown, printed through
// its own print object (with preview) and written as plain text to a printer
// port or a text file. Several can be open at once; each keeps its own
// layout, totals, VAT rate, exchange description and print object. The
// window frees itself when closed.

#include "listing.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QSizeF>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTableView;
class QTabWidget;
class TFlatButton;
class TFlatSpeedButton;
class TMWPrintObject;

// The grid's rows and cells straight from a listing: no item per cell.
class ListingModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ListingModel(const Listing& listing, QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const Listing& m_listing;
};

class TMDIChild : public QWidget {
  Q_OBJECT

 public:
  explicit TMDIChild(QWidget* parent = nullptr);
  ~TMDIChild() override;

  const Listing& Content() const { return m_listing; }
  std::uint8_t ListingLayoutFlag() const { return m_listing.layout; }
  double ListingCostTotal() const { return m_listing.Total(); }
  TMWPrintObject* PrintObject() const { return Drukuj; }
  // The picture printed at the top right of every page.
  void SetLogo(const QImage& logo);
  // The lines of the active tab: the user's text and the summary on
  // "Podsumowanie", the grid's rows on "Szczegóły".
  bool SummaryActive() const;
  QStringList SummaryPrintLines() const;

 public Q_SLOTS:
  void ustaw();         // builds the content
  void BitBtn1Click();  // "Drukuj (Windows)"
  void Dodaj();         // on every new page: the logo
  void Druk_asc();      // "Drukuj (Ascii)" and "Zapisz (text)"
  void FormResize() {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void WritePrintout(const QString& date, const QStringList& body, const QSizeF& own);
  // Writes the active tab as text to a port (true) or a file; reports any
  // failure and says nothing of a write that did not happen.
  void WriteText(bool toPort);

  Listing m_listing;
  ListingModel* m_model = nullptr;
  QWidget* ToolBar1 = nullptr;
  TFlatSpeedButton* DrukAsc = nullptr;
  TFlatButton* FlatButton1 = nullptr;
  TFlatButton* FlatButton3 = nullptr;
  QLabel* MyImage = nullptr;
  QImage m_logo;
  QTabWidget* karty = nullptr;
  QWidget* Podsumowanie = nullptr;
  QWidget* karta2 = nullptr;
  QPlainTextEdit* tekst1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QTableView* Kratka = nullptr;
  QStatusBar* Pasek = nullptr;
  TMWPrintObject* Drukuj = nullptr;
  // The size of the header and footer of the printout being laid out, to
  // that on the listing's own paper.
  float m_furnitureScale = 1.0f;
};
