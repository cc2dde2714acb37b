#include "flatcolors.h"

#include <QWidget>

FlatColors::FlatColors(const QWidget* owner, TColor color, bool parentColor)
    : owner_(owner), color_(color), parentColor_(parentColor) {}

TColor FlatColors::Color() const {
  return parentColor_ ? ParentBackground() : ColorToRGB(color_, owner_->palette());
}

bool FlatColors::SetColor(TColor color) {
  const TColor before = Color();
  color_ = color;
  parentColor_ = false;
  return Color() != before;
}

bool FlatColors::SetParentColor(bool on) {
  if (parentColor_ == on) return false;
  // Leaving the parent's colour keeps it as the control's own.
  if (!on) color_ = ParentBackground();
  parentColor_ = on;
  return true;
}

TColor FlatColors::ParentBackground() const {
  const QWidget* parent = owner_->parentWidget();
  if (!parent) return FromQColor(owner_->palette().color(QPalette::Active, QPalette::Window));
  return FromQColor(parent->palette().color(QPalette::Active, parent->backgroundRole()));
}

QColor FlatColors::Paint(TColor color) const { return ToQColor(color, owner_->palette()); }

TColor FlatColors::Advanced(TColor base, TColor current, int percent, TColorCalcType type) const {
  return CalcAdvancedColor(base, current, percent, type, owner_->palette());
}
