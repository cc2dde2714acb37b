#pragma once
// The drop-down list of the dialogs drawn flat: a one-pixel border, an arrow
// button 11 pixels wide with a small triangle (pointing up while the list is
// open), and, for the list style, the selection shown as a highlighted strip
// while the control has the focus. Items, the current index and text and
// their signals are QComboBox's.

#include "flatcolors.h"

#include <QComboBox>

// csDropDown: the text can be typed; csDropDownList: only the items.
enum TComboBoxStyle { csDropDown, csDropDownList };

class TFlatComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(TColor ColorArrow READ ColorArrow WRITE SetColorArrow)
  Q_PROPERTY(TColor ColorArrowBackground READ ColorArrowBackground WRITE SetColorArrowBackground)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(int AdvColorArrowBackground READ AdvColorArrowBackground WRITE SetAdvColorArrowBackground)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
  Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)

 public:
  static constexpr int ButtonWidth = 11;

  explicit TFlatComboBox(QWidget* parent = nullptr);

  // Background of the text and of the open list, as plain RGB.
  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  TColor ColorArrow() const { return colorArrow_; }
  void SetColorArrow(TColor value) { SetColors(0, value); }
  TColor ColorArrowBackground() const { return colorArrowBackground_; }
  void SetColorArrowBackground(TColor value) { SetColors(1, value); }
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor value) { SetColors(2, value); }
  // By index: 0 ColorArrow, 1 ColorArrowBackground, 2 ColorBorder.
  void SetColors(int index, TColor value);

  int AdvColorBorder() const { return advColors_[0]; }
  void SetAdvColorBorder(int value) { SetAdvColors(0, value); }
  int AdvColorArrowBackground() const { return advColors_[1]; }
  void SetAdvColorArrowBackground(int value) { SetAdvColors(1, value); }
  // By index: 0 AdvColorBorder, 1 AdvColorArrowBackground.
  void SetAdvColors(int index, int value);
  // Derive ColorBorder and ColorArrowBackground from the parent's colour.
  bool UseAdvColors() const { return useAdvColors_; }
  void SetUseAdvColors(bool value);

  // Kept for the forms; a change of font sets it back to 13.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value) { itemHeight_ = value; }

  TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
  void SetStyle(TComboBoxStyle value);

  bool ListOpen() const { return listOpen_; }
  // The arrow button, in the control's coordinates.
  QRect ButtonRect() const;

  void showPopup() override;
  void hidePopup() override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The list closes by other ways than hidePopup (Esc, a click elsewhere):
  // its window's hiding ends the open look whichever way it went.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CalcAdvColors();
  void ApplyColor();

  FlatColors colors_;
  TColor colorArrow_ = 0x000000;
  TColor colorArrowBackground_ = 0xC5D6D9;
  TColor colorBorder_ = 0x8396A0;
  int advColors_[2] = {50, 10};
  bool useAdvColors_ = false;
  int itemHeight_ = 13;
  bool listOpen_ = false;
};
