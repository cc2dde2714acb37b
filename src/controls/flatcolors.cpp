/*
 * FlatColors holds a control's own colour, or follows its parent's background while ParentColor is
 * set, and turns any TColor into paint with the control's palette. FlatAdvColors keeps pointers to
 * up to three of the control's stored colours and rewrites them from FlatColors::Color through
 * Advanced while in use. Switching it on also turns ParentColor on, so the derived colours track
 * the parent.
 */
#include "flatcolors.h"

#include <QWidget>

FlatColors::FlatColors(const QWidget* owner, TColor color, bool parentColor)
    : owner_(owner), color_(color), parentColor_(parentColor) {}

TColor FlatColors::Color() const {
  // The parent's background is read on every call, so the result follows the parent without any
  // stored copy.
  return parentColor_ ? ParentBackground() : ColorToRGB(color_, owner_->palette());
}

bool FlatColors::SetColor(TColor color) {
  const TColor before = Color();
  color_ = color;
  parentColor_ = false;
  // Compares what is shown, not what is stored: if the parent's background already equals the new
  // colour, this returns false even though following stopped.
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

FlatAdvColors::FlatAdvColors(FlatColors& colors, std::initializer_list<Derived> derived) : colors_(colors) {
  // Entries keep the order given, which is the index SetPercent and Percent use.
  for (const Derived& d : derived) derived_[std::size_t(count_++)] = d;
}

bool FlatAdvColors::SetPercent(int index, int value) {
  if (index < 0 || index >= count_) return false;
  derived_[std::size_t(index)].percent = BoundAdvColors(value);
  Calc();
  return true;
}

bool FlatAdvColors::SetUse(bool value) {
  if (value == use_) return false;
  use_ = value;
  // Switching off leaves the parent's current background as the control's own colour, through
  // SetParentColor.
  colors_.SetParentColor(value);
  Calc();
  return true;
}

void FlatAdvColors::Calc() {
  if (!use_) return;
  const TColor base = colors_.Color();
  for (int i = 0; i < count_; ++i) {
    Derived& d = derived_[std::size_t(i)];
    *d.color = colors_.Advanced(base, *d.color, d.percent, d.type);
  }
}

void FlatAdvColors::PaletteChanged() {
  if (!use_) return;
  // Turns following back on in case SetColor switched it off since.
  colors_.SetParentColor(true);
  Calc();
}
