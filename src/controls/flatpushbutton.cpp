/*
 * Implements a flat button whose look follows one of four states: Up, Disabled, Down or Exclusive
 * (latched). It draws a one-pixel frame, a face, the matching image from a glyph strip and a
 * caption, at the places UpdateLayout works out again whenever the text, font, size, glyph,
 * layout, margin or spacing changes. A mouse press, move and release drive the state. On release,
 * a grouped button toggles its latch through SetDown, then Click emits clicked() and ends a modal
 * QDialog with modalResult_. Latching calls UpdateExclusive, which hands the news to each sibling
 * FlatPushButton of the same groupClass_ through ButtonPressed; a latched sibling then rises and
 * takes this button's allowAllUp_.
 */
#include "flatpushbutton.h"

#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

FlatPushButton::FlatPushButton(QWidget* parent, const QSize& size, TButtonLayout layout,
                               const QMetaObject* groupClass)
    : FlatAbstractButton(parent, 0xE1EAEB, size), groupClass_(groupClass), layout_(layout) {
  // Runs here so textBounds_ and glyphPos_ hold real places before the first paint.
  UpdateLayout();
  // A click that comes another way than Click() (QAbstractButton::click()
  // through a base pointer, a tool driving the button) still ends the
  // dialog, once the event loop is back from the click's handlers.
  connect(this, &QAbstractButton::clicked, this, [this] {
    // While inClick_ is set, Click applies the result itself, so queuing here as well would end
    // the dialog twice.
    if (!inClick_) QMetaObject::invokeMethod(this, &FlatPushButton::ApplyModalResult, Qt::QueuedConnection);
  });
}

void FlatPushButton::setText(const QString& text) {
  QAbstractButton::setText(text);
  // A new caption moves both the caption and the glyph.
  UpdateLayout();
}

void FlatPushButton::SetColorHighLight(TColor value) {
  colorHighLight_ = value;
  update();
}

void FlatPushButton::SetColorShadow(TColor value) {
  colorShadow_ = value;
  update();
}

void FlatPushButton::SetColors(int index, TColor value) {
  switch (index) {
    case 0: SetColorFocused(value); break;
    case 1: SetColorDown(value); break;
    case 2: SetColorBorder(value); break;
    case 3: SetColorHighLight(value); break;
    case 4: SetColorShadow(value); break;
    default: break;
  }
}

void FlatPushButton::SetGroupIndex(int value) {
  // Siblings that share the new index take this button's allowAllUp_, and a latched sibling rises
  // if this one is down.
  if (StoreChanged(groupIndex_, value)) UpdateExclusive();
}

void FlatPushButton::SetDown(bool value) {
  // Without a group nothing latches: a true value becomes false and, with down_ already false,
  // returns at the next check.
  if (groupIndex_ == 0) value = false;
  if (value == down_) return;
  // A latched button of a group that must keep one down is raised only by
  // another button of the group.
  if (down_ && !allowAllUp_) return;
  // down_ must be set before UpdateExclusive, because ButtonPressed reads sender->down_ to decide
  // whether a sibling rises.
  down_ = value;
  if (value) {
    SetState(ButtonState::Exclusive);
    UpdateExclusive();
  } else {
    // Raising tells no sibling, so the group may end with none down only where allowAllUp_ let
    // this through.
    SetState(ButtonState::Up);
  }
}

void FlatPushButton::SetAllowAllUp(bool value) {
  if (!StoreChanged(allowAllUp_, value)) return;
  // The new flag spreads to the group, since each receiving sibling copies allowAllUp_.
  UpdateExclusive();
}

void FlatPushButton::SetGlyph(const QImage& value) {
  glyph_ = value;
  // The count is taken only from a strip made of whole squares: 64 x 16 gives 4 images, while 80 x
  // 16 gives 5, which is over 4 and falls back to 1. For a width such as 70 x 16, numGlyphs_ keeps
  // its old value.
  if (!glyph_.isNull() && glyph_.width() % glyph_.height() == 0) {
    const int count = glyph_.width() / glyph_.height();
    numGlyphs_ = count > 4 ? 1 : count;
  }
  UpdateLayout();
  update();
}

void FlatPushButton::SetNumGlyphs(int value) {
  value = BoundNumGlyphs(value);
  if (!StoreChanged(numGlyphs_, value)) return;
  UpdateLayout();
  update();
}

void FlatPushButton::SetLayout(TButtonLayout value) {
  if (!StoreChanged(layout_, value)) return;
  UpdateLayout();
  update();
}

void FlatPushButton::SetMargin(int value) {
  // Values below -1 and unchanged values return without a relayout.
  if (value == margin_ || value < -1) return;
  margin_ = value;
  UpdateLayout();
  update();
}

void FlatPushButton::SetSpacing(int value) {
  if (!StoreChanged(spacing_, value)) return;
  UpdateLayout();
  update();
}

void FlatPushButton::click() {
  // Disabled buttons ignore click(); Click itself does not check.
  if (isEnabled()) Click();
}

void FlatPushButton::Click() {
  // A clicked() slot may delete the button, and the QPointer goes null when that happens. The
  // early return then avoids touching members, including inClick_.
  QPointer<FlatPushButton> self(this);
  inClick_ = true;
  Q_EMIT clicked(false);
  if (!self) return;
  inClick_ = false;
  // Runs after every directly connected slot, so the dialog closes only once the handlers are
  // done.
  ApplyModalResult();
}

void FlatPushButton::ApplyModalResult() {
  if (modalResult_ == mrNone) return;
  // Only a modal, visible QDialog window is ended; any other window is left as it is.
  if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isModal() && dialog->isVisible())
    dialog->done(modalResult_);
}

void FlatPushButton::Accelerator() {
  if (isEnabled()) Click();
}

void FlatPushButton::UpdateExclusive() {
  // A plain button (index 0) or one without a parent has no group to notify.
  if (groupIndex_ == 0 || !parentWidget()) return;
  // Groups are kept within one class of button.
  for (QObject* child : parentWidget()->children()) {
    auto* other = qobject_cast<FlatPushButton*>(child);
    // Comparing groupClass_ keeps TFlatSpeedButton groups apart from those of other classes, since
    // each passes its own meta-object.
    if (other && other != this && other->groupClass_ == groupClass_) other->ButtonPressed(groupIndex_, this);
  }
}

void FlatPushButton::ButtonPressed(int groupIndex, const FlatPushButton* sender) {
  if (groupIndex != groupIndex_) return;
  // Only a latched sender raises a latched sibling; allowAllUp_ is copied in every case, so the
  // group follows the last button that notified it.
  if (sender->down_ && down_) {
    down_ = false;
    SetState(ButtonState::Up);
  }
  allowAllUp_ = sender->allowAllUp_;
}

void FlatPushButton::UpdateTracking(bool underCursor) {
  // The hover look ends up matching where the mouse is.
  if (!isEnabled()) return;
  hovered_ = !underCursor;
  if (underCursor)
    MouseEnter();
  else
    MouseLeave();
}

void FlatPushButton::SetState(ButtonState state) {
  // Repaints only on a real change.
  if (state == state_) return;
  state_ = state;
  update();
}

void FlatPushButton::UpdateLayout() {
  // Places are computed over the whole rect from (0, 0) for the unsunk face; paintEvent adds the
  // one-pixel shift when sunk.
  CalcButtonLayout(QFontMetrics(font()), rect(), QPoint(0, 0), layout_, spacing_, margin_, glyph_, numGlyphs_,
                   text(), textBounds_, glyphPos_);
}

void FlatPushButton::resizeEvent(QResizeEvent* e) {
  FlatAbstractButton::resizeEvent(e);
  UpdateLayout();
}

void FlatPushButton::changeEvent(QEvent* e) {
  FlatAbstractButton::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    UpdateLayout();
  } else if (e->type() == QEvent::EnabledChange) {
    // state_ is written directly. On enabling, it goes back to Exclusive for a latched grouped
    // button and to Up otherwise.
    if (!isEnabled())
      state_ = ButtonState::Disabled;
    else if (state_ == ButtonState::Disabled)
      state_ = down_ && groupIndex_ != 0 ? ButtonState::Exclusive : ButtonState::Up;
    // UpdateTracking returns early when the button is disabled, so the hover is synced only when
    // it is enabled again.
    UpdateTracking(UnderCursor());
  }
}

void FlatPushButton::mousePressEvent(QMouseEvent* e) {
  // Ignored events go on to the parent.
  if (e->button() != Qt::LeftButton || !isEnabled()) {
    e->ignore();
    return;
  }
  // A latched button keeps its Exclusive look while pressed.
  if (!down_) SetState(ButtonState::Down);
  // Move and release act only after a press here, so a release that starts elsewhere does nothing.
  dragging_ = true;
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
}

void FlatPushButton::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const bool inside = rect().contains(e->position().toPoint());
  // An unlatched button shows Down only while the pointer is inside, and Up once it is dragged
  // out.
  if (down_)
    SetState(ButtonState::Exclusive);
  else
    SetState(inside ? ButtonState::Down : ButtonState::Up);
}

void FlatPushButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const bool inside = rect().contains(e->position().toPoint());
  // A plain button springs up and drops the hover. A grouped release inside toggles the latch,
  // which SetDown may refuse when allowAllUp_ is false. A release outside restores the look.
  if (groupIndex_ == 0) {
    hovered_ = false;
    SetState(ButtonState::Up);
  } else if (inside) {
    SetDown(!down_);
  } else {
    SetState(down_ ? ButtonState::Exclusive : ButtonState::Up);
  }
  QPointer<FlatPushButton> self(this);
  // Read before the handlers run, so any mouse movement during them can be detected.
  const QPoint cursorAtRelease = QCursor::pos();
  if (inside)
    Click();
  else
    MouseLeave();
  if (!self) return;
  // The click's handlers may have opened or closed a dialog while the mouse
  // went elsewhere: the hover follows where the mouse is once they are done,
  // and the release point only while the mouse has not moved since.
  const bool stayed = QCursor::pos() == cursorAtRelease && isVisible() && window()->isActiveWindow();
  UpdateTracking(stayed ? inside : UnderCursor());
}

void FlatPushButton::mouseDoubleClickEvent(QMouseEvent* e) {
  mousePressEvent(e);
  // The press is replayed first to set the pressed look; doubleClicked is emitted only when the
  // button is latched.
  if (e->button() == Qt::LeftButton && down_) Q_EMIT doubleClicked();
}

QImage FlatPushButton::StateImage(ButtonState state) const {
  // Example: a 64 x 16 strip with count 4 gives Exclusive image 4, so w = 16 and the copy covers
  // 48..64. With count 2, Down and Exclusive use image 1. A 70-pixel strip with count 4 has w =
  // 17; image 4 spans 51..70, 19 pixels wide, and is scaled to 17.
  const int count = numGlyphs_;
  int image = 1;  // 1-based place in the strip
  switch (state) {
    case ButtonState::Up: image = 1; break;
    case ButtonState::Disabled: image = count >= 2 ? 2 : 1; break;
    case ButtonState::Down: image = count >= 3 ? 3 : 1; break;
    case ButtonState::Exclusive: image = count >= 3 ? count : 1; break;
  }
  const int w = glyph_.width() / count;
  const int h = glyph_.height();
  const int left = (image - 1) * w;
  // The last image takes whatever the division left over.
  const int right = image == count ? glyph_.width() : image * w;
  QImage part = glyph_.copy(left, 0, right - left, h);
  if (part.width() != w) part = part.scaled(w, h);
  return part;
}

namespace {
// The image with every pixel of the colour `transparent` see-through.
QImage Masked(const QImage& image, QRgb transparent) {
  // ARGB32 lets setPixel(0) make a fully clear pixel; only the RGB part is compared, so alpha is
  // ignored.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if ((out.pixel(x, y) & RGB_MASK) == (transparent & RGB_MASK)) out.setPixel(x, y, 0);
  return out;
}
}  // namespace

void FlatPushButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ButtonState state = State();
  const bool sunk = state == ButtonState::Down || state == ButtonState::Exclusive;
  // A sunk face shifts the glyph and caption by one pixel right and down.
  const QPoint offset = sunk ? QPoint(1, 1) : QPoint(0, 0);

  // These defaults stand for Disabled and for Up without hover.
  TColor topLeft = ColorBorder(), bottomRight = ColorBorder(), face = Color();
  switch (state) {
    case ButtonState::Up:
      if (hovered_) {
        topLeft = colorHighLight_;
        bottomRight = colorShadow_;
        face = ColorFocused();
      }
      break;
    case ButtonState::Disabled: break;
    case ButtonState::Down:
      topLeft = colorShadow_;
      bottomRight = colorHighLight_;
      face = ColorDown();
      break;
    case ButtonState::Exclusive:
      topLeft = colorShadow_;
      bottomRight = colorHighLight_;
      face = hovered_ ? ColorFocused() : ColorDown();
      break;
  }
  QRect r = rect();
  Frame3D(p, r, PaintColor(topLeft), PaintColor(bottomRight));
  p.fillRect(r, PaintColor(face));

  if (!glyph_.isNull()) {
    // The transparent colour comes from the bottom-left pixel of the whole strip, not of the
    // chosen image.
    QRgb transparent = glyph_.pixel(0, glyph_.height() - 1);
    QImage image = StateImage(state);
    // A one-image strip has no disabled image, so one is generated and its own corner colour
    // becomes transparent.
    if (numGlyphs_ == 1 && state == ButtonState::Disabled) {
      image = CreateDisabledBitmap(image, 0x000000, clBtnFace, clBtnHighlight, clBtnShadow, true, palette());
      transparent = image.pixel(0, image.height() - 1);
    }
    p.drawImage(glyphPos_ + offset, Masked(image, transparent));
  }

  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  const QRect textRect = textBounds_.translated(offset);
  if (state == ButtonState::Disabled) {
    // Disabled captions are drawn embossed instead of in the foreground colour.
    DrawEmbossedText(p, textRect, flags, text(), palette());
  } else {
    p.setPen(palette().color(foregroundRole()));
    p.drawText(textRect, flags, text());
  }
}
