#pragma once
// What TFlatCheckBox and TFlatRadioButton share: a small mark (a box or a
// circle) whose fill shows hover, focus and press, beside a word-wrapped
// caption; Checked set from code fires clicked() like a click does, and
// setting the value it already has does nothing at all.

#include "flatabstractbutton.h"

class FlatCheckButton : public FlatAbstractButton {
  Q_OBJECT
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

 public:
  bool Checked() const { return isChecked(); }
  // On a change: toggled(value), then clicked(value).
  virtual void SetChecked(bool value) = 0;

  // By index: 0 ColorFocused, 1 ColorDown, 2 the mark (tick or dot),
  // 3 ColorBorder.
  void SetColors(int index, TColor value);

 public Q_SLOTS:
  // As a click of the mouse. Hides QAbstractButton::click.
  void click();

 protected:
  FlatCheckButton(QWidget* parent, TColor colorMark, bool tabStop);

  TColor MarkColor() const { return colorMark_; }
  void SetMarkColor(TColor value);
  bool MarkRight() const { return markRight_; }
  void SetMarkRight(bool right);

  // Stores the state (toggled) and redraws; no clicked().
  void StoreChecked(bool value);
  // A release of the left button over the control.
  virtual void Toggle() = 0;
  // Where the mark goes, for the side it is on.
  virtual QRect MarkBox() const = 0;
  // Draws the mark filled with `fill`, checked or not.
  virtual void DrawMark(QPainter& p, const QRect& box, const QColor& fill) const = 0;
  // The colour of a checked mark: the mark colour, or the shadow when disabled.
  QColor CheckColor() const;

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool CanFocus() const { return isEnabled() && isVisible(); }

 private:
  TColor colorMark_;
  bool markRight_ = false;
};
