/*
 * The transfer dialog: it shows a flying-sheet animation, a gauge and two text lines, and forwards
 * each TransferEngine signal to one of them. Showing the dialog starts the engine. "Przerwij",
 * Escape and closing the window all become an abort while a transfer runs. When the engine reports
 * Finished, an error box appears if TransferResult is non-zero, then End() runs. The dialog then
 * closes as Rejected if the user aborted, else as Accepted.
 */
#include "transmit.h"

#include "blad.h"
#include "flatbutton.h"
#include "flatgauge.h"
#include "flatutils.h"
#include "globals.h"
#include "transferengine.h"
#include "userprompt.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor; the destructor clears it only if it still points at this dialog.
TTransmit* Transmit = nullptr;

namespace {

// A sheet flying from one folder to the other while the transfer runs.
class CopyAnimation : public QWidget {
 public:
  static constexpr int kWidth = 272;

  explicit CopyAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, 60);
    m_timer.setInterval(100);
    // Each 100 ms tick moves the sheet one of 24 frames along, wrapping from the last frame back
    // to the first.
    connect(&m_timer, &QTimer::timeout, this, [this] {
      // Only where the sheet was and where it goes: the line's own work
      // comes first.
      const QRect before = SheetRect();
      m_frame = (m_frame + 1) % kFrames;
      update(before.united(SheetRect()));
    });
  }

 protected:
  void showEvent(QShowEvent*) override { m_timer.start(); }
  void hideEvent(QHideEvent*) override {
    m_timer.stop();
    // The next show resumes from frame 20, not from the start of the flight.
    m_frame = kStopFrame;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    auto folder = [&p](int x) {
      p.setPen(QColor(0x80, 0x60, 0x00));
      p.setBrush(QColor(0xF0, 0xD0, 0x60));
      p.drawRect(x, 24, 44, 30);
      p.drawRect(x, 18, 18, 6);
    };
    folder(16);
    folder(width() - 60);
    const QRect sheet = SheetRect();
    // SheetRect has a pixel of margin on each side, so the sheet itself starts one pixel in.
    const int x = sheet.x() + 1, y = sheet.y() + 1;
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(x, y, 16, 20);
    for (int i = 0; i < 3; ++i) p.drawLine(x + 3, y + 5 + 4 * i, x + 13, y + 5 + 4 * i);
  }

 private:
  // The flying sheet, with a pixel to spare around it.
  QRect SheetRect() const {
    // With t = frame/23, x runs from 40 to 216 and y dips on a parabola from 30 to 6 at
    // mid-flight. For example, frame 20 gives t ≈ 0.87, so x = 193 and y = 30 − 10 = 20.
    const double t = double(m_frame) / (kFrames - 1);
    const int x0 = 40, x1 = kWidth - 56;
    const int x = x0 + int((x1 - x0) * t);
    const int y = 30 - int(24 * 4 * t * (1 - t));
    return QRect(x - 1, y - 1, 18, 22);
  }

  static constexpr int kFrames = 24;
  static constexpr int kStopFrame = 20;
  QTimer m_timer;
  int m_frame = kStopFrame;
};

}  // namespace

TTransmit::TTransmit(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_engine(new TransferEngine(this)) {
  Transmit = this;
  setObjectName(QStringLiteral("Transmit"));
  setWindowTitle(QStringLiteral("Transmisja"));
  setModal(true);

  Animate1 = new CopyAnimation(this);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Pasek = new TFlatGauge(this);
  Pasek->setObjectName(QStringLiteral("Pasek"));
  Pasek->setFixedSize(249, 25);
  Pasek->SetAdvColorBorder(0);
  Pasek->SetProgress(0);
  // Fixed widths: a changing text must not resize the window.
  Napis2 = new QLabel(this);
  Napis2->setObjectName(QStringLiteral("Napis2"));
  Napis2->setAlignment(Qt::AlignCenter);
  Napis2->setFixedWidth(CopyAnimation::kWidth);
  Napis1 = new QLabel(this);
  Napis1->setObjectName(QStringLiteral("Napis1"));
  Napis1->setAlignment(Qt::AlignCenter);
  Napis1->setFixedWidth(CopyAnimation::kWidth);
  Przerwij = new TFlatButton(this);
  Przerwij->setObjectName(QStringLiteral("Przerwij"));
  Przerwij->setText(QStringLiteral("Przerwij"));
  Przerwij->SetModalResult(mrCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(Animate1, 0, Qt::AlignHCenter);
  layout->addWidget(Pasek, 0, Qt::AlignHCenter);
  layout->addWidget(Napis2);
  layout->addWidget(Napis1);
  layout->addWidget(Przerwij, 0, Qt::AlignHCenter);

  // The button only asks the engine to abort; the dialog closes later through OnEngineFinished.
  connect(Przerwij, &QAbstractButton::clicked, this, &TTransmit::Zamknij);
  connect(m_engine, &TransferEngine::CaptionChanged, this, &QWidget::setWindowTitle);
  connect(m_engine, &TransferEngine::PortTextChanged, Napis2, &QLabel::setText);
  connect(m_engine, &TransferEngine::StatusTextChanged, Napis1, &QLabel::setText);
  connect(m_engine, &TransferEngine::GaugeRangeChanged, this, &TTransmit::SetGaugeRange);
  connect(m_engine, &TransferEngine::GaugeChanged, this, &TTransmit::SetGauge);
  connect(m_engine, &TransferEngine::UserMessage, this,
          [this](const QString& text) { UserPrompt::Message(this, QStringLiteral("Ve40"), text); });
  connect(m_engine, &TransferEngine::Finished, this, &TTransmit::OnEngineFinished);
}

TTransmit::~TTransmit() {
  if (Transmit == this) Transmit = nullptr;
}

std::uint32_t TTransmit::UserAbort() const { return m_engine->UserAbort(); }

void TTransmit::SetGaugeRange(int minimum, int maximum) {
  // Widen before narrowing, so the range never turns over on the way.
  Pasek->SetMaxValue(std::max(maximum, Pasek->MaxValue()));
  Pasek->SetMinValue(minimum);
  Pasek->SetMaxValue(maximum);
}
void TTransmit::SetGauge(int progress) { Pasek->SetProgress(progress); }

void TTransmit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  startuj();
}

void TTransmit::startuj() {
  // A second show during a running transfer does not start another one.
  if (m_engine->IsRunning()) return;
  m_ending = false;
  Pasek->SetProgress(Pasek->MinValue());
  m_engine->Start();
}

void TTransmit::Zamknij() { m_engine->Abort(); }

void TTransmit::OnEngineFinished() {
  // m_ending makes the end handling run once per transfer, and only while the engine still reports
  // running.
  if (!m_engine->IsRunning() || m_ending) return;
  m_ending = true;
  koncz();
  // Any non-zero UserAbort closes the dialog as Rejected, even if a block or programming frame was
  // already stored.
  QDialog::done(m_engine->UserAbort() ? QDialog::Rejected : QDialog::Accepted);
}

// The end of a transfer: the error box first, so the caller sees the modal
// call return only after it was closed; then the port is settled.
void TTransmit::koncz() {
  if (TransferResult != 0) {
    if (!Blad1) new TBlad1(parentWidget());
    Blad1->ShowForResult();
  }
  // This runs only after the error box above has returned.
  m_engine->End();
}

void TTransmit::done(int result) {
  // Any close request during a transfer becomes an abort. The dialog stays open until Finished
  // arrives.
  if (m_engine->IsRunning()) {
    // Closing while a transfer runs is an abort; the transfer's end closes us.
    m_engine->Abort();
    return;
  }
  QDialog::done(result);
}

// Escape and the window's close go through done(), so they abort a running transfer instead of
// closing the dialog.
void TTransmit::reject() { done(QDialog::Rejected); }
