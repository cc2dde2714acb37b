#pragma once
// A radio button: a 10 x 10 circle, with a dot when checked, beside a
// word-wrapped caption. However it becomes checked (a click, SetChecked,
// setChecked, toggle(), the accessibility interface, an arrow key), every
// other TFlatRadioButton of the same GroupIndex under the same parent is
// unchecked, each change giving toggled(); only SetChecked(true), a click and
// an arrow key fire clicked(). Nothing else unchecks it: SetChecked(false),
// setChecked(false) and toggle() leave a checked button checked, so its group
// never ends up with none checked while one was. A checked button is reached
// with Tab, an unchecked one is not; the arrow keys check and focus the next
// (Right, Down) or the previous (Left, Up) button of the group. Alt + the
// accelerator only focuses it. Assistive technologies see a radio button.

#include "flatcheckbutton.h"

class QButtonGroup;

class TFlatRadioButton : public FlatCheckButton {
  Q_OBJECT
  Q_PROPERTY(TColor ColorDot READ ColorDot WRITE SetColorDot)
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(TRadioButtonLayout Layout READ Layout WRITE SetLayout)

 public:
  explicit TFlatRadioButton(QWidget* parent = nullptr);

  void SetChecked(bool value) override;

  TColor ColorDot() const { return MarkColor(); }
  void SetColorDot(TColor value) { SetMarkColor(value); }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value) { groupIndex_ = value; }
  TRadioButtonLayout Layout() const { return MarkRight() ? radioRight : radioLeft; }
  void SetLayout(TRadioButtonLayout value) { SetMarkRight(value == radioRight); }

 protected:
  void Toggle() override;
  void Accelerator() override;
  QRect MarkBox() const override;
  void DrawMark(QPainter& p, const QRect& box, const QColor& fill) const override;
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // setChecked() and toggle() come through here, signals blocked or not.
  void checkStateSet() override;
  // QAbstractButton::click() and animateClick(): a checked button stays so.
  void nextCheckState() override;

 private:
  // The other buttons of the group, unchecked.
  void UncheckGroup();
  // Unchecked because another button of its group became checked.
  void Uncheck();
  // The buttons of its group, itself included, in the parent's order.
  QList<TFlatRadioButton*> Group() const;

  int groupIndex_ = 0;
  // An exclusive group of its own: the class library then refuses to uncheck
  // it while it is checked, whoever asks (setChecked(false), toggle()).
  QButtonGroup* keeper_;
};
