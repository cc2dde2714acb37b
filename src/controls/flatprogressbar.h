#pragma once
// A flat progress bar: a framed area filled with separate 8-pixel blocks or,
// Smooth, with one bar, from the left or (vertical) from the bottom. The
// share shown is Position within Min..Max; block mode keeps the control's
// length a whole number of blocks.

#include "flatcolors.h"

#include <QWidget>

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TFlatProgressBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Position READ Position WRITE SetPosition)
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Step READ Step WRITE SetStep)
  Q_PROPERTY(bool Smooth READ Smooth WRITE SetSmooth)
  Q_PROPERTY(TProgressBarOrientation Orientation READ Orientation WRITE SetOrientation)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TColor ColorElement READ ColorElement WRITE SetColorElement)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)

 public:
  static constexpr int BlockSize = 8;  // and one pixel between blocks

  explicit TFlatProgressBar(QWidget* parent = nullptr);

  // Stored as given; the drawing keeps within 0..100 % of Min..Max.
  int Position() const { return position_; }
  void SetPosition(int value);  // repaints at once
  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  int Step() const { return step_; }
  void SetStep(int value);
  // Position + Step (or n), but no further than Max.
  void StepIt() { StepBy(step_); }
  void StepBy(int n);

  bool Smooth() const { return smooth_; }
  void SetSmooth(bool value);
  // A change swaps width and height.
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation value);

  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return colors_.ParentColor(); }
  void SetParentColor(bool value);
  TColor ColorElement() const { return colorElement_; }
  void SetColorElement(TColor value) { SetColors(0, value); }
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor value) { SetColors(1, value); }
  // By index: 0 ColorElement, 1 ColorBorder.
  void SetColors(int index, TColor value);
  int AdvColorBorder() const { return advColors_.Percent(0); }
  void SetAdvColorBorder(int value) { SetAdvColors(0, value); }
  void SetAdvColors(int index, int value);
  // Derive ColorBorder from Color (and follow the parent's colour).
  bool UseAdvColors() const { return advColors_.Use(); }
  void SetUseAdvColors(bool value);

  // Whole percent of Min..Max that Position reaches, 0..100; 0 for an empty
  // range.
  int Percent() const;
  // Blocks that fit, and how many of them are lit.
  int BlockCount() const;
  int LitBlocks() const;

  QSize sizeHint() const override { return defaultSize_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void CheckBounds();

  FlatColors colors_;
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
  TColor colorElement_ = 0x996633;
  TColor colorBorder_ = 0x8396A0;
  FlatAdvColors advColors_{colors_, {{&colorBorder_, 50, TColorCalcType::darken}}};
  QSize defaultSize_{147, 16};
};
