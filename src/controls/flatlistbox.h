#pragma once
// A flat list box: a framed white area with up to 256 items in fixed-height
// slots, single or multiple selection, and instead of a scroll bar an
// optional pair of arrow bands at the top and the bottom that scroll one item
// per click and repeat while held (600 ms, then every 100 ms). The height
// always fits a whole number of slots.

#include "flatcolors.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <bitset>

class QTimer;

class TFlatListBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemsHeight)
  Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
  Q_PROPERTY(bool ScrollBars READ ScrollBars WRITE SetScrollBars)
  Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TColor ColorArrow READ ColorArrow WRITE SetColorArrow)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(TColor ColorItemsRect READ ColorItemsRect WRITE SetColorItemsRect)
  Q_PROPERTY(TColor ColorItemsSelect READ ColorItemsSelect WRITE SetColorItemsSelect)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)

 public:
  static constexpr int MaxItems = 256;
  static constexpr int BandHeight = 11;  // each arrow band

  explicit TFlatListBox(QWidget* parent = nullptr);
  ~TFlatListBox() override;

  // A list of more than 256 strings is refused. Each string is kept
  // without the blanks around it (the caller's list stays as it is).
  QStringList Items() const { return items_; }
  void SetItems(const QStringList& value);
  // Changing the items of an enabled list box clears the selection.
  void AddItem(const QString& item);

  int ItemHeight() const { return itemHeight_; }
  void SetItemsHeight(int value);  // below 1 becomes 1
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value) { multiSelect_ = value; }
  // The arrow bands make the control 20 pixels taller.
  bool ScrollBars() const { return scrollBars_; }
  void SetScrollBars(bool value);
  // Sorted items are in Polish alphabetical order without regard to case,
  // whatever the system's language. Sorting clears the selection.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);

  bool GetSelected(int index) const;
  // Without MultiSelect the selection is cleared first.
  void SetSelected(int index, bool value);
  // -1 without MultiSelect.
  int GetSelCount() const;

  int TopIndex() const { return topIndex_; }
  int VisibleCount() const { return visibleCount_; }
  const QList<QRect>& SlotRects() const { return slots_; }

  // The arrow bands' background, as plain RGB.
  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return colors_.ParentColor(); }
  void SetParentColor(bool value);
  TColor ColorArrow() const { return colorsOf_[0]; }
  void SetColorArrow(TColor value) { SetColors(0, value); }
  TColor ColorBorder() const { return colorsOf_[1]; }
  void SetColorBorder(TColor value) { SetColors(1, value); }
  TColor ColorItemsRect() const { return colorsOf_[2]; }
  void SetColorItemsRect(TColor value) { SetColors(2, value); }
  TColor ColorItemsSelect() const { return colorsOf_[3]; }
  void SetColorItemsSelect(TColor value) { SetColors(3, value); }
  // By index: 0 ColorArrow, 1 ColorBorder, 2 ColorItemsRect, 3 ColorItemsSelect.
  void SetColors(int index, TColor value);
  int AdvColorBorder() const { return advColors_.Percent(0); }
  void SetAdvColorBorder(int value) { SetAdvColors(0, value); }
  void SetAdvColors(int index, int value);
  bool UseAdvColors() const { return advColors_.Use(); }
  void SetUseAdvColors(bool value);

  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void ItemsChanged();
  void SetItemsRect();
  int Bands() const { return scrollBars_ ? 24 : 4; }
  bool CanScrollUp() const { return topIndex_ > 0; }
  bool CanScrollDown() const { return topIndex_ + visibleCount_ + 1 <= int(items_.size()); }
  void ScrollTimerHandler();

  FlatColors colors_;
  QStringList items_;
  std::bitset<MaxItems> selection_;
  int topIndex_ = 0;
  int visibleCount_ = 0;
  QList<QRect> slots_;
  bool scrollingDown_ = false;
  int wheelRest_ = 0;  // rotation short of a whole notch
  int itemHeight_ = 17;
  bool multiSelect_ = false;
  bool scrollBars_ = false;
  bool sorted_ = false;
  TColor colorsOf_[4] = {0x000000, 0x8396A0, 0xFFFFFF, 0x9CDEF7};
  FlatAdvColors advColors_{colors_, {{&colorsOf_[1], 40, TColorCalcType::darken}}};
};
