#pragma once
// A flat strip of text tabs along the top or the bottom of a page area that
// holds child controls. It keeps only which tab is active and says when that
// changes; showing the matching controls is the owner's business. Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the tab from anywhere in its
// window, as a click does.

#include "flatcolors.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class TFlatTabControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList Tabs READ Tabs WRITE SetTabs)
  Q_PROPERTY(int ActiveTab READ ActiveTab WRITE SetActiveTab)
  Q_PROPERTY(TFlatTabPosition TabPosition READ TabPosition WRITE SetTabPosition)
  Q_PROPERTY(int TabHeight READ TabHeight WRITE SetTabHeight)
  Q_PROPERTY(int TabSpacing READ TabSpacing WRITE SetTabSpacing)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(TColor ColorUnselectedTab READ ColorUnselectedTab WRITE SetColorUnselectedTab)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)

 public:
  explicit TFlatTabControl(QWidget* parent = nullptr);

  // Captions; '&' marks the accelerator (Alt + that letter picks the tab).
  // Blanks and control characters around each caption are dropped.
  QStringList Tabs() const { return tabs_; }
  void SetTabs(const QStringList& value);
  int ActiveTab() const { return activeTab_; }
  // Kept within the tabs; with tabs it always reports TabChanged.
  void SetActiveTab(int value);
  TFlatTabPosition TabPosition() const { return tabPosition_; }
  // The child controls move with the page.
  void SetTabPosition(TFlatTabPosition value);
  int TabHeight() const { return tabHeight_; }
  void SetTabHeight(int value);  // below 0 becomes 0
  int TabSpacing() const { return tabSpacing_; }
  void SetTabSpacing(int value);  // below 1 becomes 1

  // The page and the active tab, as plain RGB.
  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return colors_.ParentColor(); }
  void SetParentColor(bool value);
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor value) { SetColors(0, value); }
  TColor ColorUnselectedTab() const { return colorUnselectedTab_; }
  void SetColorUnselectedTab(TColor value) { SetColors(1, value); }
  // By index: 0 ColorBorder, 1 ColorUnselectedTab.
  void SetColors(int index, TColor value);
  int AdvColorBorder() const { return advColors_.Percent(0); }
  void SetAdvColorBorder(int value) { SetAdvColors(0, value); }
  void SetAdvColors(int index, int value);
  bool UseAdvColors() const { return advColors_.Use(); }
  void SetUseAdvColors(bool value);

  // Where each tab lies, in the control's coordinates.
  const QList<QRect>& TabRects() const { return tabRects_; }

  QSize sizeHint() const override { return QSize(289, 193); }

 Q_SIGNALS:
  void TabChanged();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void SetTabRect();
  void UpdateShortcuts();

  FlatColors colors_;
  QStringList tabs_;
  QList<QRect> tabRects_;
  QList<int> shortcuts_;  // one per tab, 0 where the caption has no accelerator
  int activeTab_ = 0;
  TFlatTabPosition tabPosition_ = tpTop;
  int tabHeight_ = 16;
  int tabSpacing_ = 4;
  TColor colorBorder_ = 0x8396A0;
  TColor colorUnselectedTab_ = 0x996633;
  FlatAdvColors advColors_{colors_, {{&colorBorder_, 50, TColorCalcType::darken}}};
};
