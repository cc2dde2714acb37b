#pragma once
// The program's tooltips. A TFlatHint (the main window keeps one) takes
// over every widget's toolTip(): half a second after the mouse comes to rest
// over a control its hint shows beside the cursor, away from the nearest
// screen corner, in a borderless box with a narrow coloured strip holding a
// small arrow that points at the cursor; moving straight on to another
// control shows that one's hint after 25 ms; a hint hides after 5 s, on a
// click or a key, or when the mouse leaves the control.

#include "flatutils.h"

#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class TFlatHint;

// Where the hint box goes for the cursor at `cursor` on `screen`, for a box
// of `size`; `pos` is the corner of the screen quarter the cursor is in.
TArrowPos HintArrowPos(const QPoint& cursor, const QRect& screen);
QRect HintWindowRect(const QPoint& cursor, const QSize& size, TArrowPos pos);
// The box a hint text needs: word-wrapped within maxHintWidth - 22 pixels of
// text, plus 22 across and 6 down for the strip and the margins.
QSize HintWindowSize(const QFont& font, int maxHintWidth, const QString& hint);

class TFlatHintWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TFlatHintWindow(TFlatHint* hint);

  // Shows `text` beside the cursor at `cursor` (global coordinates).
  void ActivateHint(const QPoint& cursor, const QString& text);
  QString Text() const { return text_; }
  TArrowPos ArrowPos() const { return arrowPos_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TFlatHint* hint_;
  QString text_;
  TArrowPos arrowPos_ = TArrowPos::NW;
};

class TFlatHint : public QObject {
  Q_OBJECT
  Q_PROPERTY(TColor ColorBackground READ ColorBackground WRITE SetColorBackground)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(TColor ColorArrowBackground READ ColorArrowBackground WRITE SetColorArrowBackground)
  Q_PROPERTY(TColor ColorArrow READ ColorArrow WRITE SetColorArrow)
  Q_PROPERTY(int MaxHintWidth READ MaxHintWidth WRITE SetMaxHintWidth)
  Q_PROPERTY(QFont Font READ Font WRITE SetHintFont)

 public:
  // Installs itself as the program's tooltip until destroyed (the latest
  // one created wins).
  explicit TFlatHint(QObject* parent = nullptr);
  ~TFlatHint() override;

  // The TFlatHint in charge, or none.
  static TFlatHint* Installed();

  TColor ColorBackground() const { return colors_[0]; }
  void SetColorBackground(TColor value) { SetColors(0, value); }
  TColor ColorBorder() const { return colors_[1]; }
  void SetColorBorder(TColor value) { SetColors(1, value); }
  TColor ColorArrowBackground() const { return colors_[2]; }
  void SetColorArrowBackground(TColor value) { SetColors(2, value); }
  TColor ColorArrow() const { return colors_[3]; }
  void SetColorArrow(TColor value) { SetColors(3, value); }
  // By index: 0 ColorBackground, 1 ColorBorder, 2 ColorArrowBackground,
  // 3 ColorArrow. Takes effect at the next hint.
  void SetColors(int index, TColor value);
  // Pixels, strip and margins included.
  int MaxHintWidth() const { return maxHintWidth_; }
  void SetMaxHintWidth(int value) { maxHintWidth_ = value; }
  QFont Font() const { return font_; }
  void SetHintFont(const QFont& value) { font_ = value; }

  // May change a hint's text or stop it (canShow false) before it shows.
  std::function<void(QString& hintStr, bool& canShow)> OnShowHint;

  // Shows the hint of `control` (its toolTip()) at the cursor `cursor`, as
  // the timer does; false when there is nothing to show.
  bool ShowHintFor(QWidget* control, const QPoint& cursor);
  void HideHint();
  TFlatHintWindow* Window() const { return window_; }
  // The wait before the awaited hint shows, in ms; -1 when none is awaited.
  int PendingPause() const { return showTimer_.isActive() ? showTimer_.interval() : -1; }

  static constexpr int HintPause = 500;       // ms at rest before a hint shows
  static constexpr int HintShortPause = 25;   // ms from one hint to the next
  static constexpr int HintHidePause = 5000;  // ms a hint stays

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void MouseOver(QWidget* widget);
  void ShowPending();

  TColor colors_[4] = {0xFFFFFF, 0x000000, 0x53D2FF, 0x000000};
  int maxHintWidth_ = 200;
  QFont font_;
  TFlatHintWindow* window_;
  QPointer<QWidget> pending_;  // the control whose hint is awaited
  QPointer<QWidget> shown_;    // the control whose hint shows
  QPoint cursor_;              // where the mouse was last seen, global
  QTimer showTimer_;
  QTimer hideTimer_;
  // Runs from the moment a shown hint went because the mouse left its
  // control: the next control entered soon after shows its hint at once.
  QElapsedTimer leftShownHint_;
};
