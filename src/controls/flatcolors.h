#pragma once
// The colour side every flat control shares: its own colour, which follows
// the parent's background while ParentColor is set, the derived ("advanced")
// colours, and the turning of any TColor into paint against the control's
// palette.

#include "flatutils.h"

#include <array>
#include <cstddef>
#include <initializer_list>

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

// The colours a control derives from its own ("advanced" colours): the
// border of the gauge, progress bar, tab control and list box, and the
// focused, down and border colours of the flat buttons. Each has its
// lightness step (AdvColor..., by index in the order given) and all of them
// are derived or none (UseAdvColors); while they are, the control follows its
// parent's colour. Every setter says whether the control wants repainting.
class FlatAdvColors {
 public:
  struct Derived {
    TColor* color;  // the control's stored colour, rewritten when derived
    int percent;
    TColorCalcType type;
  };

  // At most three colours.
  FlatAdvColors(FlatColors& colors, std::initializer_list<Derived> derived);

  int Percent(int index) const { return derived_[std::size_t(index)].percent; }
  bool Use() const { return use_; }
  // An index out of range changes nothing and returns false.
  bool SetPercent(int index, int value);
  // False when the setting stays as it was.
  bool SetUse(bool value);
  // The colours derived again from the control's colour, while in use.
  void Calc();
  // The palette changed: while in use, the parent's colour is taken again.
  void PaletteChanged();

 private:
  FlatColors& colors_;
  std::array<Derived, 3> derived_{};
  int count_ = 0;
  bool use_ = false;
};
