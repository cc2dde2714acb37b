#include "okno.h"

#include "d_ascii.h"
#include "flatbutton.h"
#include "flatspeedbutton.h"
#include "globals.h"
#include "printdrv.h"
#include "printerport.h"
#include "toolbarwindow.h"
#include "userprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const UserPrompt::FileDialog kSaveX{QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki |*.*"),
                                    QStringLiteral("txt"), QStringLiteral("*.txt")};
const QString kSaveXTitle = QStringLiteral("Zapisz rozmowy jako plik tekstowy");

}  // namespace

// ---------------------------------------------------------------------------

ListingModel::ListingModel(const Listing& listing, QObject* parent)
    : QAbstractTableModel(parent), m_listing(listing) {}

int ListingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_listing.GridRows() - 1;
}

int ListingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_listing.Columns();
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return ListingCell(m_listing, index.row() + 1, index.column());
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return ListingTitle(m_listing.layout, section);
}

// ---------------------------------------------------------------------------

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MDIChild"));
  setAttribute(Qt::WA_DeleteOnClose);
  BuildWindow();
  ustaw();
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::BuildWindow() {
  const ToolBarWindow frame = LayOutToolBarWindow(this, QStringLiteral("ToolBar1"));
  QVBoxLayout* layout = frame.layout;
  ToolBar1 = frame.bar;
  QHBoxLayout* bar = frame.row;
  // A tool bar button: named, captioned, explained, wide enough for its
  // caption, and placed after the ones before it.
  const auto addButton = [bar](QAbstractButton* b, const QString& name, const QString& text,
                               const QString& tip) {
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
    bar->addWidget(b);
  };
  DrukAsc = new TFlatSpeedButton(ToolBar1);
  addButton(DrukAsc, QStringLiteral("DrukAsc"), QStringLiteral("Drukuj (Ascii)"),
            QStringLiteral("Drukuj rozmowy w trybie Ascii"));
  FlatButton1 = new TFlatButton(ToolBar1);
  addButton(FlatButton1, QStringLiteral("FlatButton1"), QStringLiteral("Drukuj (Windows)"),
            QStringLiteral("Drukuj rozmowy w trybie Windows"));
  FlatButton3 = new TFlatButton(ToolBar1);
  addButton(FlatButton3, QStringLiteral("FlatButton3"), QStringLiteral("Zapisz (text)"),
            QStringLiteral("Zapisz rozmowy jako plik tekstowy"));
  MyImage = new QLabel(ToolBar1);
  MyImage->setObjectName(QStringLiteral("MyImage"));
  MyImage->hide();
  bar->addStretch(1);
  bar->addWidget(MyImage);
  connect(DrukAsc, &QAbstractButton::clicked, this, &TMDIChild::Druk_asc);
  connect(FlatButton1, &QAbstractButton::clicked, this, &TMDIChild::BitBtn1Click);
  connect(FlatButton3, &QAbstractButton::clicked, this, &TMDIChild::Druk_asc);

  karty = new QTabWidget(this);
  karty->setObjectName(QStringLiteral("karty"));
  Podsumowanie = new QWidget(karty);
  Podsumowanie->setObjectName(QStringLiteral("Podsumowanie"));
  auto* summary = new QVBoxLayout(Podsumowanie);
  tekst1 = new QPlainTextEdit(Podsumowanie);
  tekst1->setObjectName(QStringLiteral("tekst1"));
  tekst1->setReadOnly(true);
  tekst1->setLineWrapMode(QPlainTextEdit::NoWrap);
  tekst1->setAccessibleName(QStringLiteral("Podsumowanie"));  // its tab's caption heads it
  Memo2 = new QPlainTextEdit(Podsumowanie);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  auto* own = new QLabel(QStringLiteral("Własny tekst na wydruku:"), Podsumowanie);
  own->setBuddy(Memo2);
  Memo2->setAccessibleName(own->text());
  // Tab goes on to the next control, as from any field; the text is lines.
  for (QPlainTextEdit* text : {tekst1, Memo2}) text->setTabChangesFocus(true);
  summary->addWidget(tekst1, 2);
  summary->addWidget(own);
  summary->addWidget(Memo2, 1);
  karta2 = new QWidget(karty);
  karta2->setObjectName(QStringLiteral("karta2"));
  auto* details = new QVBoxLayout(karta2);
  details->setContentsMargins(0, 0, 0, 0);
  Kratka = new QTableView(karta2);
  Kratka->setObjectName(QStringLiteral("Kratka"));
  Kratka->setSelectionBehavior(QAbstractItemView::SelectRows);
  Kratka->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Kratka->verticalHeader()->hide();
  Kratka->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Kratka->setWordWrap(false);
  Kratka->setAccessibleName(QString::fromUtf8("Szczegóły"));  // its tab's caption heads it
  // A list of rows: the arrows move the row, Tab goes on to the next control.
  Kratka->setTabKeyNavigation(false);
  details->addWidget(Kratka);
  karty->addTab(Podsumowanie, QStringLiteral("Podsumowanie"));
  karty->addTab(karta2, QStringLiteral("Szczegóły"));
  karty->setCurrentWidget(karta2);
  layout->addWidget(karty, 1);

  Pasek = new QStatusBar(this);
  Pasek->setObjectName(QStringLiteral("Pasek"));
  Pasek->setSizeGripEnabled(false);
  layout->addWidget(Pasek);

  Drukuj = new TMWPrintObject(this);
  Drukuj->setObjectName(QStringLiteral("Drukuj"));
  Drukuj->AutomaticPaging = true;
  Drukuj->Preview = true;
  Drukuj->ShowProgress = true;
  Drukuj->ShowPrintDialog = true;
  Drukuj->SetShowTotalPages(true);
  Drukuj->PrintPageNumbers = true;
  Drukuj->ShowCancelBtn = true;
  Drukuj->Transparent = false;
  Drukuj->Orientation = poPortrait;
  Drukuj->PaperSize = PAPER_A4;  // unless the printer names its own paper
  Drukuj->Measurement = mtInches;
  Drukuj->StartPercent = P3_Seventy;
  Drukuj->ProgressBarMax = 100;
  Drukuj->ProgressBarInc = 1;
  Drukuj->ProgressFormColor = QApplication::palette().color(QPalette::Button);
  Drukuj->ProgressTextColor = Qt::black;
  Drukuj->Prompts.Message = [this](const QString& text) {
    UserPrompt::Message(this, QStringLiteral("..UWAGA.."), text);
  };
  Drukuj->Prompts.Confirm = [this](const QString& text) {
    return UserPrompt::Message(this, QStringLiteral("..UWAGA.."), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
  };
  Drukuj->Prompts.Ask = [this](const QString& text) {
    return UserPrompt::Message(this, QStringLiteral("..UWAGA.."), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
  };
  connect(Drukuj, &TMWPrintObject::OnNewPage, this, &TMDIChild::Dodaj);
  resize(900, 500);
}

void TMDIChild::SetLogo(const QImage& logo) {
  m_logo = logo;
  MyImage->setPixmap(QPixmap::fromImage(logo));
}

void TMDIChild::ustaw() {
  tekst1->setFont(CallFont);
  Kratka->setFont(CallFont);
  m_listing = BuildListing();
  ::ListingLayoutFlag = m_listing.layout;
  delete m_model;
  m_model = new ListingModel(m_listing, this);
  Kratka->setModel(m_model);
  for (int c = 0; c < m_listing.Columns(); ++c)
    Kratka->setColumnWidth(c, ListingColumnWidth(m_listing.layout, c));
  Kratka->verticalHeader()->setDefaultSectionSize(QFontMetrics(CallFont).height() + 4);
  tekst1->setPlainText(SummaryLines(m_listing).join(QLatin1Char('\n')));
  Pasek->showMessage(StatusLine(m_listing));
}

bool TMDIChild::SummaryActive() const { return karty->currentWidget() == Podsumowanie; }

QStringList TMDIChild::SummaryPrintLines() const {
  return NoteLines(Memo2->toPlainText()) + NoteLines(tekst1->toPlainText());
}

void TMDIChild::BitBtn1Click() {
  const QString date = PrintDateText(QDateTime::currentDateTime());
  const QStringList body = SummaryActive() ? SummaryPrintLines() : PrintedRows(m_listing);
  Drukuj->Start();
  const QSizeF own(Drukuj->GetPageWidthInches(), Drukuj->GetPageHeightInches());
  // Printed on other paper, the listing is laid out again for it, with the
  // same lines and date.
  Drukuj->LayOut = [this, date, body, own] { WritePrintout(date, body, own); };
  WritePrintout(date, body, own);
  Drukuj->Quit();
}

// The printout on the page the print object lays out on. On the job's own
// paper (`own`) the page is the listing's as it always was; on other paper
// it keeps its distances from that paper's edges: its bottom, with the
// footer and the page number, and its right edge, with the footer's box and
// the logo, follow the paper, and the lines flow onto the pages it gives.
// On a sheet narrower than the own paper (A5 or A6 turned landscape) the
// header and the footer, with the space above and below them, take the size
// the whole page has on that sheet upright, where everything is scaled to
// its width; kept at the own paper's size they would leave half of such a
// low page to the header, the footer and the blank below it. The rows keep
// their own size.
void TMDIChild::WritePrintout(const QString& date, const QStringList& body, const QSizeF& own) {
  const float pageWidth = Drukuj->GetPageWidthInches();
  const float pageHeight = Drukuj->GetPageHeightInches();
  const auto ownShort = static_cast<float>(std::min(own.width(), own.height()));
  const float pageShort = std::min(pageWidth, pageHeight);
  const float s = ownShort - pageShort < SamePaperInches ? 1.0f : pageShort / ownShort;
  m_furnitureScale = s;
  const float top = 0.5f * s;
  const float bottom = pageHeight - (static_cast<float>(own.height()) - 10.25f) * s;
  const float left = 0.6f;
  const float right = 7.6f + pageWidth - static_cast<float>(own.width());
  const TMWFontInfo header(QStringLiteral("Times New Roman"), 12 * s, 0, Qt::blue);
  Drukuj->SetMeasure(mtInches);
  Drukuj->SetFontInfo(header);
  Drukuj->SetMargins(top, bottom, left, right);
  Drukuj->SetDetailTopBottom(top + 1.0f * s, bottom - 0.4f * s);
  Drukuj->SetHeaderDim(left, top, right, top + 1.0f * s, false, 0, Qt::white);
  Drukuj->SetFooterDim(left, bottom - 0.3f * s, right, bottom, true, 4, Qt::white);
  Drukuj->SetHeaderInfo(1, 0.6f * s, QStringLiteral("CENTRALA KRT40"), 0, header);
  Drukuj->SetHeaderInfo(2, 0.8f * s, m_listing.description, 0, header);
  Drukuj->SetHeaderInfo(3, 1.0f * s, date, 0, header);
  Drukuj->SetHeaderInfo(4, 1.2f * s, QStringLiteral("*******************************************"), 0,
                        header);
  Drukuj->SetPageNumberInfo(bottom - 0.25f * s, QStringLiteral("Strona %d"), 1, true, header);
  Drukuj->SetFontInfo(CallFont);
  Drukuj->NextLine();
  for (const QString& line : body) {
    if (!Drukuj->Running()) break;  // cancelled
    Drukuj->WriteLine(left, -2, line);
    Drukuj->NextLine();
  }
}

// The logo at the top right of the page, within the margins in force, at
// the size of the header it stands in.
void TMDIChild::Dodaj() {
  const TMWPrintObject::MarginsInches m = Drukuj->GetMargins();
  const float s = m_furnitureScale;
  const auto inches = [s](int pixels) {
    return s < 1 ? static_cast<float>(pixels) / static_cast<float>(MeasureDpi) * s : -1.0f;
  };
  Drukuj->PrintGraphic(m.Right - 1.5f * s, m.Top + 0.1f * s, inches(m_logo.width()), inches(m_logo.height()),
                       m_logo);
}

void TMDIChild::Druk_asc() { WriteText(sender() != FlatButton3); }

void TMDIChild::WriteText(bool toPort) {
  QString target;
  if (toPort) {
    if (!Dascii) new TDascii(window());
    // Only "Drukuj" prints: a dialog closed any other way is a cancel.
    if (Dascii->exec() != TDascii::ResultPrint) return;
  } else {
    target = UserPrompt::SaveFileName(this, kSaveX, kSaveXTitle);
    if (target.isEmpty()) return;
  }
  const QStringList lines =
      SummaryActive() ? SummaryPrintLines() : TextExportRows(m_listing, QDateTime::currentDateTime());
  const QByteArray bytes = TextExportBytes(lines, toPort);

  WriteResult result;
  if (toPort) {
    const QString name = PrinterPortName(AsciiPrinterPort);
    const QString device = PrinterPortDevice(AsciiPrinterPort);
    if (device.isEmpty()) {
      UserPrompt::Message(this, QStringLiteral("..UWAGA.."),
                          QStringLiteral("Drukarka %1 nie jest podłączona (brak urządzenia %2).")
                              .arg(name, PrinterPortDevices(AsciiPrinterPort).join(QStringLiteral(", "))));
      return;
    }
    result = WriteToDevice(device, bytes);
    if (!result.ok)
      UserPrompt::Message(
          this, QStringLiteral("..UWAGA.."),
          QStringLiteral("Wydruk na %1 (%2) nie powiódł się:\n%3").arg(name, device, result.error));
  } else {
    result = WriteToFile(target, bytes);
    if (!result.ok)
      UserPrompt::FileError(this, QStringLiteral("Nie zapisano rozmów do pliku"), target, result.error);
  }
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  // A print job still open ends with the window.
  if (Drukuj->Running()) Drukuj->Abort();
  QWidget::closeEvent(event);
}
