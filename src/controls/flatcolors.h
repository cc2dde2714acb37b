#pragma once
// The colour side every flat control shares: its own colour, which follows
// the parent's background while ParentColor is set, the derived ("advanced")
// colours, and the turning of any TColor into paint against the control's
// palette.

#include "flatutils.h"

class QWidget;

class FlatColors {
 public:
  FlatColors(const QWidget* owner, TColor color, bool parentColor);

  // The control's colour as plain RGB: the parent's background while
  // ParentColor is set, else the stored value.
  TColor Color() const;
  // Stores a colour of the control's own and stops following the parent.
  // True when the colour shown changes.
  bool SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  // True when the setting changed.
  bool SetParentColor(bool on);

  // The parent's background (the control's own palette without a parent).
  TColor ParentBackground() const;

  // Any colour of the control, ready to paint with.
  QColor Paint(TColor color) const;
  QColor Paint() const { return Paint(Color()); }

  // A colour derived from `base` by CalcAdvancedColor, system colours taken
  // from the control's palette.
  TColor Advanced(TColor base, TColor current, int percent, TColorCalcType type) const;

 private:
  const QWidget* owner_;
  TColor color_;
  bool parentColor_;
};
