/*
 * Builds the frameless progress window and holds the two globals that tie it to a print job:
 * PrintBarForm, the window, and BarPrn, the print object its cancel button reaches. The
 * constructor lays out a sunken coloured panel holding a bold caption, a white well with a 0–100
 * bar that shows no text, and a cancel button that starts hidden, then centres the window on its
 * screen. Each update clamps its value to the bar's range, repaints and processes pending events,
 * so the button can be pressed in the middle of a job. The button's slot sets m_busy around its
 * call into BarPrn.
 */
#include "printdr2.h"

#include "printdrv.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

// Reset by the destructor only when it still points at the form being destroyed, so the global
// never names a deleted window.
TPrintBarForm* PrintBarForm = nullptr;
TMWPrintObject* BarPrn = nullptr;

TPrintBarForm::TPrintBarForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("PrintBarForm"));
  setFixedSize(287, 94);
  QFont f(QStringLiteral("System"));
  f.setPixelSize(13);
  setFont(f);

  PrintPanel = new QFrame(this);
  PrintPanel->setObjectName(QStringLiteral("PrintPanel"));
  PrintPanel->setGeometry(rect());
  PrintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PrintPanel->setLineWidth(3);
  PrintPanel->setAutoFillBackground(true);

  PrintCaption = new QLabel(PrintPanel);
  PrintCaption->setObjectName(QStringLiteral("PrintCaption"));
  PrintCaption->setGeometry(3, 3, width() - 6, 21);
  PrintCaption->setAlignment(Qt::AlignCenter);
  QFont bold = f;
  bold.setBold(true);
  PrintCaption->setFont(bold);

  Panel2 = new QFrame(PrintPanel);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setGeometry(26, 31, 236, 22);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setLineWidth(2);
  Panel2->setAutoFillBackground(true);
  QPalette white = Panel2->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel2->setPalette(white);

  PrintBar = new QProgressBar(Panel2);
  PrintBar->setObjectName(QStringLiteral("PrintBar"));
  // Taken after Panel2's frame style and line width are set, so the bar fills only the area inside
  // the sunken border.
  PrintBar->setGeometry(Panel2->contentsRect());
  PrintBar->setRange(0, 100);
  PrintBar->setTextVisible(false);

  CancelBtn = new QPushButton(QStringLiteral("&Przerwij"), PrintPanel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(102, 56, 84, 28);
  CancelBtn->setAutoDefault(false);
  CancelBtn->hide();
  connect(CancelBtn, &QPushButton::clicked, this, &TPrintBarForm::CancelBtnClick);

  SetColors(Qt::blue, Qt::yellow);
  // The form is first centred on its screen; PrintFromPreview may move it afterwards over the main
  // window.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

TPrintBarForm::~TPrintBarForm() {
  if (PrintBarForm == this) PrintBarForm = nullptr;
}

void TPrintBarForm::SetColors(const QColor& panel, const QColor& text) {
  QPalette p = PrintPanel->palette();
  p.setColor(QPalette::Window, panel);
  PrintPanel->setPalette(p);
  QPalette t = PrintCaption->palette();
  t.setColor(QPalette::WindowText, text);
  PrintCaption->setPalette(t);
}

void TPrintBarForm::SetCancel(const QString& caption, bool visible) {
  CancelBtn->setText(caption);
  CancelBtn->setVisible(visible);
}

// A negative maximum becomes 0, so the range never runs below the fixed minimum of 0.
void TPrintBarForm::SetMax(int max) { PrintBar->setMaximum(std::max(max, 0)); }
int TPrintBarForm::Position() const { return PrintBar->value(); }
QString TPrintBarForm::DisplayText() const { return PrintCaption->text(); }

void TPrintBarForm::Pump() {
  repaint();
  QCoreApplication::processEvents();
}

void TPrintBarForm::UpdateBar(int n) {
  // With the range 0 to 100, UpdateBar(130) shows 100 and UpdateBar(-5) shows 0.
  PrintBar->setValue(std::clamp(n, PrintBar->minimum(), PrintBar->maximum()));
  Pump();
}

void TPrintBarForm::IncBar(int n) {
  PrintBar->setValue(std::min(PrintBar->value() + n, PrintBar->maximum()));
  Pump();
}

void TPrintBarForm::SetDisplayText(const QString& text) {
  PrintCaption->setText(text);
  Pump();
}

void TPrintBarForm::CancelBtnClick() {
  // m_busy stays true for the whole of OnCancelPrint, which may close the progress window;
  // CloseProgress reads Busy() and then hides the form and defers its deletion instead of deleting
  // it while its own slot is still running.
  m_busy = true;
  if (BarPrn) BarPrn->OnCancelPrint();
  m_busy = false;
}
