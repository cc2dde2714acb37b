#pragma once
// The tool-bar button: 25 x 25, glyph above the caption, never takes the
// keyboard focus. Its groups are its own, apart from those of TFlatButton.

#include "flatpushbutton.h"

class TFlatSpeedButton : public FlatPushButton {
  Q_OBJECT

 public:
  explicit TFlatSpeedButton(QWidget* parent = nullptr);
};
