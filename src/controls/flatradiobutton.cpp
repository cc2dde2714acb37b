#include "flatradiobutton.h"

#include <QPainter>

TFlatRadioButton::TFlatRadioButton(QWidget* parent) : FlatCheckButton(parent, 0x000000, false) {}

void TFlatRadioButton::SetChecked(bool value) {
  if (value == Checked()) return;
  SetTabStop(value);
  StoreChecked(value);
  if (!value) return;
  if (QWidget* parent = parentWidget()) {
    for (QObject* child : parent->children()) {
      auto* other = qobject_cast<TFlatRadioButton*>(child);
      if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
    }
  }
  Q_EMIT clicked(true);
}

void TFlatRadioButton::Toggle() {
  if (!Checked()) SetChecked(true);
}

void TFlatRadioButton::Accelerator() {
  if (CanFocus()) setFocus(Qt::ShortcutFocusReason);
}

void TFlatRadioButton::focusInEvent(QFocusEvent* e) {
  FlatCheckButton::focusInEvent(e);
  if (dragging_ && hovered_) SetChecked(true);
}

QRect TFlatRadioButton::MarkBox() const {
  return MarkRight() ? QRect(width() - 11, 3, 10, 10) : QRect(1, 3, 10, 10);
}

void TFlatRadioButton::DrawMark(QPainter& p, const QRect& box, const QColor& fill) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  // An outline drawn with a one-pixel pen covers one pixel more than the
  // rectangle it is given.
  p.setPen(PaintColor(ColorBorder()));
  p.setBrush(fill);
  p.drawEllipse(box.adjusted(0, 0, -1, -1));
  if (Checked()) {
    p.setPen(CheckColor());
    p.setBrush(CheckColor());
    p.drawEllipse(QRect(box.left() + 3, box.top() + 3, 3, 3));
  }
}
