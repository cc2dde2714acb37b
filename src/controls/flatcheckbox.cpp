/*
 * Implements the check box's toggling and drawing. Every path (release, Space, accelerator,
 * click()) ends in SetChecked, which stores the state and then emits clicked with the new value.
 */
#include "flatcheckbox.h"

#include <QKeyEvent>
#include <QPainter>

TFlatCheckBox::TFlatCheckBox(QWidget* parent) : FlatCheckButton(parent, 0x000000, true) {}

void TFlatCheckBox::SetChecked(bool value) {
  // Setting the current value returns before any signal, so a handler that sets the same value
  // again does not recurse.
  if (value == Checked()) return;
  StoreChecked(value);
  Q_EMIT clicked(value);
}

void TFlatCheckBox::Toggle() { SetChecked(!Checked()); }

void TFlatCheckBox::Accelerator() {
  // A hidden or disabled box ignores its accelerator.
  if (!CanFocus()) return;
  setFocus(Qt::ShortcutFocusReason);
  Toggle();
}

void TFlatCheckBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && hasFocus()) {
    Toggle();
    return;
  }
  FlatCheckButton::keyPressEvent(e);
}

QRect TFlatCheckBox::MarkBox() const {
  // The 11 x 11 box sits 3 pixels down, one pixel in from the left, or 12 from the right edge: for
  // the default width of 121 its left edge is at 109.
  return MarkRight() ? QRect(width() - 12, 3, 11, 11) : QRect(1, 3, 11, 11);
}

void TFlatCheckBox::DrawMark(QPainter& p, const QRect& box, const QColor& fill) const {
  p.fillRect(box, fill);
  if (Checked()) {
    // The tick: three strokes down to the right, three up to the right.
    const QColor ink = CheckColor();
    const QPoint o = box.topLeft();
    DrawLineTo(p, o + QPoint(2, 4), o + QPoint(6, 8), ink);
    DrawLineTo(p, o + QPoint(2, 5), o + QPoint(5, 8), ink);
    DrawLineTo(p, o + QPoint(2, 6), o + QPoint(5, 9), ink);
    DrawLineTo(p, o + QPoint(8, 2), o + QPoint(4, 6), ink);
    DrawLineTo(p, o + QPoint(8, 3), o + QPoint(4, 7), ink);
    DrawLineTo(p, o + QPoint(8, 4), o + QPoint(5, 7), ink);
  }
  FrameRect(p, box, PaintColor(ColorBorder()));
}
