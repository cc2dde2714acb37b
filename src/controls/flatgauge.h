#pragma once
// The horizontal progress bar of the transfer window: a one-pixel frame, a
// bar proportional to Progress within MinValue..MaxValue, and the percentage
// centred on it, in the background colour over the bar and in the bar colour
// beside it. Every change of value repaints at once, so a transfer that
// holds the event loop still shows its progress.

#include "flatcolors.h"

#include <QWidget>

class TFlatGauge : public QWidget {
  Q_OBJECT
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TColor BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(TColor BarColor READ BarColor WRITE SetBarColor)
  Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
  Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)

 public:
  explicit TFlatGauge(QWidget* parent = nullptr);

  // Background, as plain RGB.
  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return colors_.ParentColor(); }
  void SetParentColor(bool value);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor value) { SetColors(0, value); }
  TColor BarColor() const { return barColor_; }
  void SetBarColor(TColor value) { SetColors(1, value); }
  // By index: 0 BorderColor, 1 BarColor.
  void SetColors(int index, TColor value);

  // The range never turns over (a minimum above the maximum stops at the
  // maximum and the other way round) and the progress always stays inside.
  int MinValue() const { return minValue_; }
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value);
  int Progress() const { return progress_; }
  // Outside the range the nearer end is stored.
  void SetProgress(int value);
  bool ShowText() const { return showText_; }
  void SetShowText(bool value);

  // Whole percent done, truncated; 0 when the range is empty.
  int PercentDone() const;

  int AdvColorBorder() const { return advColors_.Percent(0); }
  void SetAdvColorBorder(int value) { SetAdvColors(0, value); }
  // Index 0: AdvColorBorder.
  void SetAdvColors(int index, int value);
  // Derive BorderColor from Color (and follow the parent's colour).
  bool UseAdvColors() const { return advColors_.Use(); }
  void SetUseAdvColors(bool value);

  QSize sizeHint() const override { return QSize(145, 25); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ClampProgress();

  FlatColors colors_;
  TColor borderColor_ = 0x555E66;
  TColor barColor_ = 0x996633;
  int minValue_ = 0;
  int maxValue_ = 100;
  int progress_ = 25;
  bool showText_ = true;
  FlatAdvColors advColors_{colors_, {{&borderColor_, 50, TColorCalcType::darken}}};
};
