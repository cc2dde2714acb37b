/*
 * A flat progress bar that stores Position, Min and Max as given and turns them into a 0..100
 * Percent only when reading or drawing. In block mode, CheckBounds snaps the length to 3 pixels
 * plus whole 9-pixel blocks; it runs on every resize and on mode or orientation changes.
 * paintEvent then lights LitBlocks of the blocks from the left or bottom, while Smooth mode fills
 * one bar in proportion instead. Value setters repaint at once; colour setters schedule an update.
 */
#include "flatprogressbar.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QWidget(parent), colors_(this, 0xE1EAEB, true) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(defaultSize_);
}

void TFlatProgressBar::SetPosition(int value) {
  if (StoreChanged(position_, value)) repaint();
}

void TFlatProgressBar::SetMin(int value) {
  if (StoreChanged(min_, value)) repaint();
}

void TFlatProgressBar::SetMax(int value) {
  if (StoreChanged(max_, value)) repaint();
}

void TFlatProgressBar::SetStep(int value) {
  if (StoreChanged(step_, value)) repaint();
}

void TFlatProgressBar::StepBy(int n) {
  // Summed in 64 bits so position_ + n cannot overflow. Only Max caps the result, so a negative n
  // can go below Min.
  const qint64 next = qint64(position_) + n;
  SetPosition(int(std::min<qint64>(next, max_)));
}

void TFlatProgressBar::SetSmooth(bool value) {
  if (!StoreChanged(smooth_, value)) return;
  CheckBounds();
  update();
}

void TFlatProgressBar::SetOrientation(TProgressBarOrientation value) {
  if (!StoreChanged(orientation_, value)) return;
  // Swaps the default size and the current size, so a 147 x 16 bar becomes 16 x 147, then snaps
  // the new length.
  defaultSize_.transpose();
  resize(height(), width());
  CheckBounds();
  repaint();
}

void TFlatProgressBar::SetColor(TColor value) {
  colors_.SetColor(value);
  advColors_.Calc();
  update();
}

void TFlatProgressBar::SetParentColor(bool value) {
  if (colors_.SetParentColor(value)) update();
}

void TFlatProgressBar::SetColors(int index, TColor value) {
  if (index == 0)
    colorElement_ = value;
  else if (index == 1)
    colorBorder_ = value;
  else
    return;
  update();
}

void TFlatProgressBar::SetAdvColors(int index, int value) {
  if (advColors_.SetPercent(index, value)) update();
}

void TFlatProgressBar::SetUseAdvColors(bool value) {
  if (advColors_.SetUse(value)) update();
}

void TFlatProgressBar::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) {
    advColors_.PaletteChanged();
    update();
  }
}

int TFlatProgressBar::Percent() const {
  // Position is stored as given: it may lie far outside the range.
  return int(std::clamp<qint64>(PartOfRange(position_, min_, max_, 100), 0, 100));
}

int TFlatProgressBar::BlockCount() const {
  const int length = orientation_ == pbHorizontal ? width() : height();
  // Each block takes 9 pixels, and the frame and margins take 3: a 147-pixel length gives 144 / 9
  // = 16 blocks.
  return std::max(0, (length - 3) / (BlockSize + 1));
}

int TFlatProgressBar::LitBlocks() const {
  const int n = BlockCount();
  if (n == 0) return 0;
  // Each block stands for a whole share of 100 %; past 100 blocks every
  // block is one percent.
  const int per = std::max(1, 100 / n);
  // Example: 16 blocks give 100 / 16 = 6 percent each, so 50 % lights 8 blocks and 96 % or more
  // lights all 16.
  return std::min(n, Percent() / per);
}

void TFlatProgressBar::CheckBounds() {
  if (smooth_) return;
  // A whole number of blocks, and room for one at least.
  auto fit = [](int length) {
    // Below 12 pixels the length grows to 12, room for one block; otherwise it rounds down, so 150
    // becomes 147.
    if (length < 12) return 12;
    return (length - 3) / (BlockSize + 1) * (BlockSize + 1) + 3;
  };
  const QSize want =
      orientation_ == pbHorizontal ? QSize(fit(width()), height()) : QSize(width(), fit(height()));
  if (want != size()) resize(want);
}

void TFlatProgressBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  CheckBounds();
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, colors_.Paint());
  FrameRect(p, r, colors_.Paint(colorBorder_));
  const QColor element = colors_.Paint(colorElement_);
  const int w = width(), h = height();
  if (!smooth_) {
    const int lit = LitBlocks();
    for (int i = 0; i < lit; ++i) {
      // Block i spans x 2 + 9i .. 9 + 9i; vertical blocks stack upward from y h - 3.
      if (orientation_ == pbHorizontal)
        p.fillRect(QRect(QPoint(2 + 9 * i, 2), QPoint(2 + 9 * i + 7, h - 3)), element);
      else
        p.fillRect(QRect(QPoint(2, h - 10 - 9 * i), QPoint(w - 3, h - 3 - 9 * i)), element);
    }
    return;
  }
  const int percent = Percent();
  if (orientation_ == pbHorizontal) {
    // With width 147 and 50 % the bar fills x 2..71; at 100 % it reaches x 144.
    const int right = (w - 2) * percent / 100;  // exclusive
    if (right > 2) p.fillRect(QRect(2, 2, right - 2, h - 4), element);
  } else {
    // The top edge moves from h - 2 at 0 %, which draws nothing, up to 2 at 100 %.
    const int top = (h - 2) - (h - 4) * percent / 100;
    if (top < h - 2) p.fillRect(QRect(2, top, w - 4, h - 2 - top), element);
  }
}
