/*
 * Paints a progress bar from a FlatColors background and a border that FlatAdvColors can derive by
 * darkening Color. The range setters keep MinValue at or below MaxValue and clamp Progress after
 * every change. Value changes repaint at once. paintEvent renders the bar and the background into
 * two off-screen images and shows the left part of one beside the right part of the other.
 */
#include "flatgauge.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

TFlatGauge::TFlatGauge(QWidget* parent) : QWidget(parent), colors_(this, 0xE0E9EF, false) {
  // Every paint fills the whole rectangle, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(sizeHint());
}

void TFlatGauge::SetColor(TColor value) {
  colors_.SetColor(value);
  update();
}

void TFlatGauge::SetParentColor(bool value) {
  if (colors_.SetParentColor(value)) update();
}

void TFlatGauge::SetColors(int index, TColor value) {
  if (index == 0)
    borderColor_ = value;
  else if (index == 1)
    barColor_ = value;
  update();
}

// Valid only because the setters keep min at or below max, as std::clamp needs.
void TFlatGauge::ClampProgress() { progress_ = std::clamp(progress_, minValue_, maxValue_); }

void TFlatGauge::SetMinValue(int value) {
  if (value == minValue_) return;
  // With max 100, SetMinValue(150) stores 100, and the progress becomes 100.
  minValue_ = std::min(value, maxValue_);
  ClampProgress();
  repaint();
}

void TFlatGauge::SetMaxValue(int value) {
  if (value == maxValue_) return;
  maxValue_ = std::max(value, minValue_);
  ClampProgress();
  repaint();
}

void TFlatGauge::SetProgress(int value) {
  // Repaints only when the clamped value differs from the stored one.
  if (StoreChanged(progress_, std::clamp(value, minValue_, maxValue_))) repaint();
}

void TFlatGauge::SetShowText(bool value) {
  if (StoreChanged(showText_, value)) repaint();
}

// The progress always lies within the range, so the part fits an int.
int TFlatGauge::PercentDone() const { return int(PartOfRange(progress_, minValue_, maxValue_, 100)); }

void TFlatGauge::SetAdvColors(int index, int value) {
  if (advColors_.SetPercent(index, value)) update();
}

void TFlatGauge::SetUseAdvColors(bool value) {
  if (advColors_.SetUse(value)) update();
}

void TFlatGauge::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) {
    // While derived colours are in use, the parent's colour is taken again and the border
    // recalculated.
    advColors_.PaletteChanged();
    update();
  }
}

void TFlatGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int cw = width(), ch = height();
  const QColor background = colors_.Paint();
  const QColor bar = colors_.Paint(barColor_);
  p.fillRect(rect(), background);
  FrameRect(p, rect(), colors_.Paint(borderColor_));

  // The bar and the background are drawn whole, each with the text in the
  // other's colour, and the gauge shows the bar's left part and the
  // background's right part.
  const int iw = cw - 4, ih = ch - 4;
  // Below 5 pixels in either direction only the background and frame are painted.
  if (iw <= 0 || ih <= 0) return;
  const QString text = QStringLiteral("%1 %").arg(PercentDone());
  const QFontMetrics fm(font());
  // The text is centred horizontally and its line centred vertically in the image, with the
  // baseline at ascent below the line's top.
  const QPoint textAt(cw / 2 - fm.horizontalAdvance(text) / 2, ih / 2 - fm.height() / 2 + fm.ascent());
  auto compose = [&](const QColor& fill, const QColor& ink) {
    QImage image(iw, ih, QImage::Format_RGB32);
    image.fill(fill);
    if (showText_) {
      QPainter ip(&image);
      ip.setFont(font());
      ip.setPen(ink);
      ip.drawText(textAt, text);
    }
    return image;
  };
  const QImage barImage = compose(bar, background);
  const QImage backImage = compose(background, bar);

  const QRect inner = rect().adjusted(3, 3, -3, -3);
  const int done = int(PartOfRange(progress_, minValue_, maxValue_, iw));
  // inner is 2 narrower than iw, so barWidth is done-2 and drawImage scales the done-wide source
  // to it. At width 145 and done 35, 35 source pixels fill 33.
  const int barWidth = inner.width() - (iw - done);
  if (done > 0 && barWidth > 0)
    p.drawImage(QRect(inner.left(), inner.top(), barWidth, inner.height()), barImage, QRect(0, 0, done, ih));
  // The background image is shown from column done onwards, so the percentage text stays in place
  // across the join.
  if (iw - done > 0 && inner.width() - done > 0)
    p.drawImage(QRect(inner.left() + done, inner.top(), inner.width() - done, inner.height()), backImage,
                QRect(done, 0, iw - done, ih));
}
