#pragma once
// The check box of the dialogs: an 11 x 11 box with a tick beside a
// word-wrapped caption. Toggles on a left click released over it, on Space
// while it has the focus, and on Alt + its accelerator (which also focuses
// it). Editors preset it with SetChecked, and their clicked() handlers run
// on every change, from code too.

#include "flatcheckbutton.h"

class TFlatCheckBox : public FlatCheckButton {
  Q_OBJECT
  Q_PROPERTY(TColor ColorCheck READ ColorCheck WRITE SetColorCheck)
  Q_PROPERTY(TCheckBoxLayout Layout READ Layout WRITE SetLayout)

 public:
  explicit TFlatCheckBox(QWidget* parent = nullptr);

  void SetChecked(bool value) override;

  TColor ColorCheck() const { return MarkColor(); }
  void SetColorCheck(TColor value) { SetMarkColor(value); }
  // The side of the box; the caption takes the rest.
  TCheckBoxLayout Layout() const { return MarkRight() ? checkboxRight : checkboxLeft; }
  void SetLayout(TCheckBoxLayout value) { SetMarkRight(value == checkboxRight); }

 protected:
  void Toggle() override;
  void Accelerator() override;
  QRect MarkBox() const override;
  void DrawMark(QPainter& p, const QRect& box, const QColor& fill) const override;
  void keyPressEvent(QKeyEvent* e) override;
};
