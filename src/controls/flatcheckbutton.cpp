/*
 * Draws and drives the shared mark-and-caption control. A press takes the focus and sets
 * dragging_; the release clears it and calls the subclass's Toggle only when it happens over the
 * control. Painting picks the mark's fill from focus, hover and press before the subclass draws
 * the mark. Disabled controls ignore the mouse and draw their caption embossed.
 */
#include "flatcheckbutton.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

FlatCheckButton::FlatCheckButton(QWidget* parent, TColor colorMark, bool tabStop)
    : FlatAbstractButton(parent, 0xFFFFFF, QSize(121, 17)), colorMark_(colorMark) {
  setCheckable(true);
  SetTabStop(tabStop);
}

void FlatCheckButton::SetColors(int index, TColor value) {
  switch (index) {
    case 0: SetColorFocused(value); break;
    case 1: SetColorDown(value); break;
    case 2: SetMarkColor(value); break;
    case 3: SetColorBorder(value); break;
    // Any other index is ignored.
    default: break;
  }
}

void FlatCheckButton::SetMarkColor(TColor value) {
  colorMark_ = value;
  update();
}

void FlatCheckButton::SetMarkRight(bool right) {
  markRight_ = right;
  update();
}

void FlatCheckButton::click() {
  if (isEnabled()) Toggle();
}

void FlatCheckButton::StoreChecked(bool value) {
  setChecked(value);
  update();
}

QColor FlatCheckButton::CheckColor() const { return PaintColor(isEnabled() ? colorMark_ : clBtnShadow); }

void FlatCheckButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colors_.Paint());

  const bool active = hasFocus() || hovered_;
  // ColorDown while pressed and focused or hovered, ColorFocused when focused or hovered,
  // otherwise the face Color.
  const TColor fill = active ? (dragging_ ? ColorDown() : ColorFocused()) : Color();
  DrawMark(p, MarkBox(), PaintColor(fill));

  const int align = markRight_ ? Qt::AlignRight : Qt::AlignLeft;
  const QRect textRect =
      markRight_ ? QRect(1, 1, width() - 17, height() - 2) : QRect(16, 1, width() - 17, height() - 2);
  const int flags = align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
  if (isEnabled()) {
    p.setPen(palette().color(foregroundRole()));
    p.drawText(textRect, flags, text());
  } else {
    DrawEmbossedText(p, textRect, flags, text(), palette());
  }
}

void FlatCheckButton::mousePressEvent(QMouseEvent* e) {
  // Other buttons are ignored, so the event goes on to the parent.
  if (e->button() != Qt::LeftButton || !isEnabled()) {
    e->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  dragging_ = true;
  update();
}

void FlatCheckButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled()) {
    e->ignore();
    return;
  }
  dragging_ = false;
  // Only a release over the control counts as a click.
  const bool inside = rect().contains(e->position().toPoint());
  // Toggle runs clicked handlers that may delete this control, so the QPointer is checked before
  // any member is touched again.
  QPointer<FlatCheckButton> self(this);
  const QPoint cursorAtRelease = QCursor::pos();
  if (inside) Toggle();
  if (!self) return;
  update();
  // As for the push button: its handlers may have run a dialog while the
  // mouse went elsewhere.
  if (QCursor::pos() != cursorAtRelease || !isVisible() || !window()->isActiveWindow())
    TrackMouse();
  else if (!inside)
    MouseLeave();
}

void FlatCheckButton::focusInEvent(QFocusEvent* e) {
  FlatAbstractButton::focusInEvent(e);
  update();
}

void FlatCheckButton::focusOutEvent(QFocusEvent* e) {
  FlatAbstractButton::focusOutEvent(e);
  // Losing the focus drops the hover look too; a disabled control keeps its state.
  if (isEnabled()) hovered_ = false;
  update();
}
