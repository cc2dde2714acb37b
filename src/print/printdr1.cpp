/*
 * Shows recorded print pages in a maximized dialog, one page at a time at one of five zoom steps,
 * and prints them. The constructor builds a toolbar and a scroll pane, then points the global
 * pointers at this form. On the first show, FormShow resets to page 1 and calls ZoomFactorChange.
 * That rebuilds the page image at the chosen zoom, and CopyCurrentCanvas has the print object
 * replay the current page onto it. Every page change ends in PgNumbExit, which clamps the number
 * and redraws. A single event filter on the form and its children routes keys and focus loss.
 */
#include "printdr1.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The constructor sets these globals; the destructor clears each one only if it still points at
// this form's own object.
TPreviewForm* PreviewForm = nullptr;
QImage* NewImage = nullptr;
TMWPrintObject* PreviewPrn = nullptr;
std::array<int, 6> ScaleAmount{};

// Any id outside 1001 to 1013 yields an empty string.
QString PrintString(int id) {
  switch (id) {
    case 1001: return QStringLiteral("Podglad wydruku");
    case 1002: return QStringLiteral("&Przerwij");
    case 1003: return QStringLiteral("&Zamknij");
    case 1004: return QStringLiteral("Zamknij podglad");
    case 1005: return QStringLiteral("&Drukuj");
    case 1006: return QStringLiteral("Drukuj dokument");
    case 1007: return QStringLiteral("ZOOM");
    case 1008: return QStringLiteral("pierwsza strona");
    case 1009: return QStringLiteral("poprzednia strona");
    case 1010: return QStringLiteral("nastepna strona");
    case 1011: return QStringLiteral("ostatnia strona");
    case 1012: return QStringLiteral("Drukuje.......");
    case 1013: return QStringLiteral("Przygotowanie.......");
    default: return {};
  }
}

namespace {

// Matches the five entries of the zoom list. ScaleAmount has a sixth slot, which ZoomFactorChange
// never reads because it clamps the index to 0..4.
constexpr int kZoomSteps = 5;
// One inch is 0.0254 m, so a resolution of 96 dpi gives lround(96 / 0.0254) = 3780 dots per meter.
constexpr double kDotsPerMeterPerDpi = 1.0 / 0.0254;

// A flat 25x25 tool button at height 8 and column x. It never takes focus, so clicking it leaves
// keyboard focus where it was.
QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int x) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setGeometry(x, 8, 25, 25);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A button that shows only a picture is named by its hint (the last page's
// hint grows the page count when shown; its name stays).
void NameByHint(QToolButton* b) { b->setAccessibleName(b->toolTip()); }

// A 92x30 push button with an icon at column x; the caller sets its text and hint.
QPushButton* BitmapButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int x) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setGeometry(x, 3, 92, 30);
  b->setAutoDefault(false);  // Enter in the page field moves on, it does not press a button
  return b;
}

}  // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PreviewForm"));
  PreviewForm = this;
  NewImage = &m_image;
  // Refilled on every construction; slot i is the percent used for zoom-list entry i.
  ScaleAmount = {52, 64, 78, 94, 100, 0};
  resize(620, 460);
  QFont f = font();
  f.setPointSize(8);
  f.setBold(true);
  setFont(f);
  setWindowTitle(PrintString(1001));
  setWindowState(Qt::WindowMaximized);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(40);
  Panel2->setAutoFillBackground(true);

  CloseBtn = BitmapButton(Panel2, "CloseBtn", QStyle::SP_DialogCloseButton, 7);
  CloseBtn->setText(PrintString(1003));
  CloseBtn->setToolTip(PrintString(1004));
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

  PrintBtn = BitmapButton(Panel2, "PrintBtn", QStyle::SP_FileDialogDetailedView, 109);
  PrintBtn->setText(PrintString(1005));
  PrintBtn->setToolTip(PrintString(1006));
  connect(PrintBtn, &QPushButton::clicked, this, &TPreviewForm::PrintBtnClick);

  ZoomLabel = new QLabel(PrintString(1007), Panel2);
  ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  ZoomLabel->setGeometry(210, 14, 80, 14);
  ZoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  ZoomFactor = new QComboBox(Panel2);
  ZoomFactor->setObjectName(QStringLiteral("ZoomFactor"));
  ZoomFactor->setGeometry(300, 10, 64, 21);
  ZoomFactor->addItems({QStringLiteral("60 %"), QStringLiteral("70 %"), QStringLiteral("80 %"),
                        QStringLiteral("90 %"), QStringLiteral("100 %")});
  // activated fires only on a user's choice, not on setCurrentIndex. FormShow and FormKeyPress
  // therefore call ZoomFactorChange themselves.
  connect(ZoomFactor, &QComboBox::activated, this, &TPreviewForm::ZoomFactorChange);
  ZoomLabel->setBuddy(ZoomFactor);

  FirstPage = SpeedButton(Panel2, "FirstPage", QStyle::SP_MediaSkipBackward, 408);
  FirstPage->setToolTip(PrintString(1008));
  connect(FirstPage, &QToolButton::clicked, this, &TPreviewForm::FirstPageClick);
  PrevPage = SpeedButton(Panel2, "PrevPage", QStyle::SP_MediaSeekBackward, 439);
  PrevPage->setToolTip(PrintString(1009));
  connect(PrevPage, &QToolButton::clicked, this, &TPreviewForm::PrevPageClick);

  PgNumb = new QLineEdit(QStringLiteral("1"), Panel2);
  PgNumb->setObjectName(QStringLiteral("PgNumb"));
  PgNumb->setGeometry(468, 11, 35, 20);
  PgNumb->setFrame(false);
  PgNumb->setAlignment(Qt::AlignCenter);
  // Only digits ever get in, typed or pasted.
  PgNumb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), PgNumb));
  PgNumb->setAccessibleName(QStringLiteral("numer strony"));  // between the page buttons; no caption shows

  NextPage = SpeedButton(Panel2, "NextPage", QStyle::SP_MediaSeekForward, 510);
  NextPage->setToolTip(PrintString(1010));
  connect(NextPage, &QToolButton::clicked, this, &TPreviewForm::NextPageClick);
  LastPage = SpeedButton(Panel2, "LastPage", QStyle::SP_MediaSkipForward, 539);
  LastPage->setToolTip(PrintString(1011));
  connect(LastPage, &QToolButton::clicked, this, &TPreviewForm::LastPageClick);

  TMWPanelLabel = new QLabel(Panel2);
  TMWPanelLabel->setObjectName(QStringLiteral("TMWPanelLabel"));
  TMWPanelLabel->setGeometry(575, 14, 65, 14);

  PreviewPane = new QScrollArea(this);
  PreviewPane->setObjectName(QStringLiteral("PreviewPane"));
  PreviewPane->setBackgroundRole(QPalette::Dark);
  // The sheet keeps its own size; FormResize sizes it to the page image plus a margin.
  PreviewPane->setWidgetResizable(false);
  m_sheet = new QWidget;
  m_sheet->setBackgroundRole(QPalette::Dark);
  PreviewPane->setWidget(m_sheet);
  DisplayPage = new QLabel(m_sheet);
  DisplayPage->setObjectName(QStringLiteral("DisplayPage"));
  // A starting size only; CopyCurrentCanvas resizes the label to the image each time it draws.
  DisplayPage->setGeometry(10, 10, 2000, 2000);
  PreviewPane->setAccessibleName(PrintString(1001));  // the window's caption heads the page
  for (QToolButton* b : {FirstPage, PrevPage, NextPage, LastPage}) NameByHint(b);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel2);
  layout->addWidget(PreviewPane, 1);

  // The page image is laid out on the same fixed resolution as the document.
  m_resolution = MeasureDpi;
  installEventFilter(this);
  // Covers the form and every child created above; the destructor removes the filter from the
  // children.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TPreviewForm::~TPreviewForm() {
  for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
  if (PreviewForm == this) PreviewForm = nullptr;
  if (NewImage == &m_image) NewImage = nullptr;
  if (PreviewPrn == m_prn) PreviewPrn = nullptr;
}

// Sets both the member and the global. Without a print object, PageTotal is 0 and pages show as
// blank white sheets.
void TPreviewForm::SetPreviewPrn(TMWPrintObject* prn) {
  m_prn = prn;
  PreviewPrn = prn;
}

int TPreviewForm::PageTotal() const { return m_prn ? m_prn->TotalPageCount() : 0; }

void TPreviewForm::SetOrient(TPrinterOrientation orientation) { m_orientation = orientation; }

// The Percentages value is used directly as a zoom-list index; anything above 4 becomes the last
// entry.
void TPreviewForm::SetStartPercent(Percentages percent) {
  // The list has five entries; the full page has the last of them.
  m_startStep = std::min<int>(percent, kZoomSteps - 1);
}

// Uses the base resolution with no zoom factor, so the size does not change with the zoom step.
int TPreviewForm::GetWidth() const {
  return PageSizePixels(m_resolution, m_resolution, m_orientation).width();
}
int TPreviewForm::GetHeight() const {
  return PageSizePixels(m_resolution, m_resolution, m_orientation).height();
}

// Spontaneous shows come from the window system, such as restoring from minimized. Only the
// program's own show resets to page 1.
void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// The last-page hint gets the count appended, e.g. "ostatnia strona (12)"; NameByHint already
// fixed the accessible name to the plain hint.
void TPreviewForm::FormShow() {
  ZoomFactor->setCurrentIndex(m_startStep);
  m_page = 1;
  PgNumb->setText(QStringLiteral("1"));
  LastPage->setToolTip(PrintString(1011) + QStringLiteral(" (") + QString::number(PageTotal()) +
                       QLatin1Char(')'));
  ZoomFactorChange();
}

// Rebuilds the page image at the chosen zoom. At step 0 the factor is 52 / 100 = 0.52; with a
// resolution of 100 and a width of 8.5, the image is lround(100 * 8.5 * 0.52) = 442 pixels wide.
// Landscape swaps width and height.
void TPreviewForm::ZoomFactorChange() {
  const int step = std::clamp(ZoomFactor->currentIndex(), 0, kZoomSteps - 1);
  const double factor = ScaleAmount[static_cast<std::size_t>(step)] / 100.0;
  DisplayPage->hide();
  const bool landscape = m_orientation == poLandscape;
  const double w = landscape ? tPageHeight : tPageWidth;
  const double h = landscape ? tPageWidth : tPageHeight;
  m_image = QImage(static_cast<int>(std::lround(m_resolution * w * factor)),
                   static_cast<int>(std::lround(m_resolution * h * factor)), QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(m_resolution * kDotsPerMeterPerDpi));
  m_image.setDotsPerMeterX(dpm);
  m_image.setDotsPerMeterY(dpm);
  // Text shrinks with the page.
  m_fontDpi = static_cast<int>(m_resolution * factor);
  // The print object must carry the preview's scale before it replays the page.
  if (m_prn) m_prn->SetScale(static_cast<float>(factor));
  CopyCurrentCanvas();
  DisplayPage->show();
  FormResize();
}

// Clears the image, lends it to the print object, replays page m_page and detaches the image
// again. With no print object or document, a blank white page is shown.
void TPreviewForm::CopyCurrentCanvas() {
  ClearDisplayCanvas();
  if (m_prn && m_prn->Document() && !m_image.isNull()) {
    m_prn->SetPrnPrinter(&m_image, m_fontDpi);
    m_prn->PrintPage(m_prn->Document()->Get(m_page), m_page);
    m_prn->SetPrnPrinter(nullptr);
  }
  DisplayPage->setPixmap(QPixmap::fromImage(m_image));
  DisplayPage->resize(m_image.size());
}

// Centres the page across the pane and keeps its height. For an 800-pixel pane and a 442-pixel
// image, x = (800 - 442) / 2 = 179; a narrower pane gives x = 0.
void TPreviewForm::ClearDisplayCanvas() {
  m_image.fill(Qt::white);
  const int pane = PreviewPane->viewport()->width();
  DisplayPage->move(pane > m_image.width() ? (pane - m_image.width()) / 2 : 0, DisplayPage->y());
}

// Keeps the form at least 480 wide. It saves the scroll positions and scrolls to the origin before
// resizing the sheet and moving the page, then restores them. The sheet is the image plus 30
// pixels, and at least as wide as the pane, so there is room to centre the page.
void TPreviewForm::FormResize() {
  if (width() < 480) resize(480, height());
  QScrollBar* h = PreviewPane->horizontalScrollBar();
  QScrollBar* v = PreviewPane->verticalScrollBar();
  const int hv = h->value();
  const int vv = v->value();
  h->setValue(0);
  v->setValue(0);
  const int pane = PreviewPane->viewport()->width();
  m_sheet->resize(std::max(pane, m_image.width() + 30), m_image.height() + 30);
  DisplayPage->move(pane > m_image.width() ? (pane - m_image.width()) / 2 : 5, 10);
  h->setValue(hv);
  v->setValue(vv);
}

// The single path that changes pages. An empty field means 1, and a digit string too long for
// qint64 means the last page. The result is clamped to 1..last, where last is at least 1 even with
// no pages. With 12 pages, "0" becomes 1 and "999" becomes 12.
void TPreviewForm::PgNumbExit() {
  const qint64 last = std::max(PageTotal(), 1);
  bool ok = false;
  qint64 n = PgNumb->text().isEmpty() ? 1 : PgNumb->text().toLongLong(&ok);
  if (!PgNumb->text().isEmpty() && !ok) n = last;  // more digits than any number: past the end
  n = std::clamp<qint64>(n, 1, last);
  PgNumb->setText(QString::number(n));
  m_page = static_cast<int>(n);
  CopyCurrentCanvas();
  FormResize();
}

void TPreviewForm::FirstPageClick() {
  PgNumb->setText(QStringLiteral("1"));
  PgNumbExit();
}

// With no pages this writes "0", which PgNumbExit clamps to 1.
void TPreviewForm::LastPageClick() {
  PgNumb->setText(QString::number(PageTotal()));
  PgNumbExit();
}

// An empty field reads as 0, so nothing happens.
void TPreviewForm::PrevPageClick() {
  const qint64 n = PgNumb->text().toLongLong();
  if (n <= 1) return;
  PgNumb->setText(QString::number(n - 1));
  PgNumbExit();
}

// Stops at PageTotal; an empty field reads as 0 and moves to page 1.
void TPreviewForm::NextPageClick() {
  const qint64 n = PgNumb->text().toLongLong();
  if (n >= PageTotal()) return;
  PgNumb->setText(QString::number(n + 1));
  PgNumbExit();
}

// Prints at full scale and then restores the preview's scale, so the shown zoom still matches the
// print object afterwards.
void TPreviewForm::PrintBtnClick() {
  if (!m_prn) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const float scale = m_prn->GetScale();
  m_prn->SetScale(1.0f);
  m_prn->PrintFromPreview();
  m_prn->SetScale(scale);
  QApplication::restoreOverrideCursor();
}

// Shows a blank sheet and sets the page to 0 without replaying anything, until the next page
// change.
void TPreviewForm::Abort() {
  m_page = 0;
  ClearDisplayCanvas();
  DisplayPage->setPixmap(QPixmap::fromImage(m_image));
}

// Returns true when the key is handled. PageUp clicks NextPage and PageDown clicks PrevPage. Up
// and Down scroll by 10 pixels, kept within the scroll bar's range.
bool TPreviewForm::FormKeyDown(int key) {
  QScrollBar* v = PreviewPane->verticalScrollBar();
  switch (key) {
    case Qt::Key_Escape: CloseBtn->click(); return true;
    case Qt::Key_PageUp: NextPage->click(); return true;
    case Qt::Key_PageDown: PrevPage->click(); return true;
    case Qt::Key_Up: v->setValue(std::max(0, v->value() - 10)); return true;
    case Qt::Key_Down: v->setValue(std::min(v->value() + 10, v->maximum())); return true;
    default: return false;
  }
}

// '+' and '-' step through the zoom list and stop at its ends, yet the image is rebuilt even at an
// end.
bool TPreviewForm::FormKeyPress(QChar key) {
  const int step = ZoomFactor->currentIndex();
  if (key == QLatin1Char('+')) {
    if (step < ZoomFactor->count() - 1) ZoomFactor->setCurrentIndex(step + 1);
  } else if (key == QLatin1Char('-')) {
    if (step > 0) ZoomFactor->setCurrentIndex(step - 1);
  } else {
    return false;
  }
  ZoomFactorChange();
  return true;
}

// Keys are checked in this order: Tab passes through, then navigation keys, then Enter in the page
// field, then '+' and '-'. So '+' in the page field zooms rather than being dropped as a
// non-digit.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Shift+Tab go on to the next or previous control from anywhere.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
      return QDialog::eventFilter(watched, event);
    if (FormKeyDown(key->key())) return true;
    // Moving focus sends the page field a FocusOut, which the branch below turns into PgNumbExit.
    if (watched == PgNumb && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      focusNextChild();  // leaving the field shows the page typed
      return true;
    }
    const QString text = key->text();
    if (!text.isEmpty() && FormKeyPress(text.front())) return true;
    // The page field takes digits only; every other character is dropped.
    if (watched == PgNumb && !text.isEmpty() && !text.front().isDigit()) return true;
  } else if (event->type() == QEvent::FocusOut && watched == PgNumb) {
    // Leaving the field for another control, not the window losing focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Other reasons, such as Tab, a mouse click or the Enter key above, commit the typed page.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) PgNumbExit();
  }
  return QDialog::eventFilter(watched, event);
}
