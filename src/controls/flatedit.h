#pragma once
// The single-line text field of the dialogs: no border of its own but a
// three-pixel frame it paints itself, an outer pixel in ColorBorder and two
// in the background colour, which is ColorFocused while it has the focus
// (or the mouse is over it and no other flat edit has the focus) and
// ColorFlat otherwise. Its height follows its font: the line height plus 6.

#include "flatcolors.h"

#include <QLineEdit>

class TFlatEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(TColor ColorFocused READ ColorFocused WRITE SetColorFocused)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(TColor ColorFlat READ ColorFlat WRITE SetColorFlat)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(int AdvColorFocused READ AdvColorFocused WRITE SetAdvColorFocused)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)

 public:
  explicit TFlatEdit(QWidget* parent = nullptr);

  TColor ColorFocused() const { return colorFocused_; }
  void SetColorFocused(TColor value) { SetColors(0, value); }
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor value) { SetColors(1, value); }
  // The background when not highlighted, as plain RGB; the parent's colour
  // while ParentColor is set. Setting it turns ParentColor off.
  TColor ColorFlat() const { return flat_.Color(); }
  void SetColorFlat(TColor value) { SetColors(2, value); }
  // By index: 0 ColorFocused, 1 ColorBorder, 2 ColorFlat.
  void SetColors(int index, TColor value);
  bool ParentColor() const { return flat_.ParentColor(); }
  void SetParentColor(bool value);

  int AdvColorFocused() const { return advColors_[0]; }
  void SetAdvColorFocused(int value) { SetAdvColors(0, value); }
  int AdvColorBorder() const { return advColors_[1]; }
  void SetAdvColorBorder(int value) { SetAdvColors(1, value); }
  // By index: 0 AdvColorFocused, 1 AdvColorBorder.
  void SetAdvColors(int index, int value);
  // Derive ColorFocused and ColorBorder from ColorFlat (and follow the
  // parent's colour).
  bool UseAdvColors() const { return useAdvColors_; }
  void SetUseAdvColors(bool value);

  // Whether the focused look is on.
  bool Highlighted() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void CalcAdvColors();
  void RedrawBorder();
  void NewAdjustHeight();
  int FontHeight() const;

  FlatColors flat_;
  TColor colorFocused_ = 0xFFFFFF;
  TColor colorBorder_ = 0x8396A0;
  int advColors_[2] = {10, 50};
  bool useAdvColors_ = false;
  bool hovered_ = false;
  bool ownPaletteChange_ = false;
};
