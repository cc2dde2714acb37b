#pragma once
// The push button of the dialogs: 97 x 33, glyph left of the caption; takes
// the focus when clicked but is not reached with Tab unless TabStop is set.

#include "flatpushbutton.h"

class TFlatButton : public FlatPushButton {
  Q_OBJECT

 public:
  explicit TFlatButton(QWidget* parent = nullptr);
};
