#pragma once
// The flat push button that TFlatButton and TFlatSpeedButton are made of: a
// one-pixel frame, a face that shows hover and press, an optional strip of
// one to four glyph images, a caption with an '&' accelerator, latching
// ("Down") within a group of buttons of the same parent, and a modal result
// that closes its modal dialog.

#include "flatabstractbutton.h"

#include <QImage>

class FlatPushButton : public FlatAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(TColor ColorHighLight READ ColorHighLight WRITE SetColorHighLight)
  Q_PROPERTY(TColor ColorShadow READ ColorShadow WRITE SetColorShadow)
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(bool Down READ Down WRITE SetDown)
  Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
  Q_PROPERTY(QImage Glyph READ Glyph WRITE SetGlyph)
  Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
  Q_PROPERTY(TButtonLayout Layout READ Layout WRITE SetLayout)
  Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
  Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

 public:
  // The caption; '&' marks the accelerator (Alt + that letter clicks).
  // Hides QAbstractButton::setText so that the caption's place follows.
  void setText(const QString& text);

  // Light and dark sides of the raised and sunken frames.
  TColor ColorHighLight() const { return colorHighLight_; }
  void SetColorHighLight(TColor value);
  TColor ColorShadow() const { return colorShadow_; }
  void SetColorShadow(TColor value);
  // By index: 0 ColorFocused, 1 ColorDown, 2 ColorBorder, 3 ColorHighLight,
  // 4 ColorShadow.
  void SetColors(int index, TColor value);

  // 0 makes a plain push button; buttons of one parent that share a
  // non-zero index latch down one at a time.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  bool Down() const { return down_; }
  // Ignored without a group, and refused when it would raise the down
  // button of a group that does not allow all buttons up.
  void SetDown(bool value);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool value);

  // A strip of NumGlyphs images side by side: up, disabled, down, latched.
  // Its bottom-left pixel's colour is transparent. Setting a strip whose
  // width is 1 to 4 times its height sets NumGlyphs to match.
  QImage Glyph() const { return glyph_; }
  void SetGlyph(const QImage& value);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  // -1 centres; values below -1 are refused.
  int Margin() const { return margin_; }
  void SetMargin(int value);
  // -1 spreads the free room evenly.
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);

  // Non-zero: a click ends the modal dialog the button is on with this
  // result, after the click's handlers ran.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }

 public Q_SLOTS:
  // Clicks as the mouse does: clicked() and then the modal result. Hides
  // QAbstractButton::click.
  void click();

 Q_SIGNALS:
  // A double click on a button that is down.
  void doubleClicked();

 protected:
  FlatPushButton(QWidget* parent, const QSize& size, TButtonLayout layout, const QMetaObject* groupClass);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void Accelerator() override;

 private:
  enum class ButtonState { Up, Disabled, Down, Exclusive };

  ButtonState State() const { return isEnabled() ? state_ : ButtonState::Disabled; }
  void Click();
  void ApplyModalResult();
  void UpdateExclusive();
  void ButtonPressed(int groupIndex, const FlatPushButton* sender);
  void UpdateTracking(bool underCursor);
  void UpdateLayout();
  void SetState(ButtonState state);
  QImage StateImage(ButtonState state) const;

  const QMetaObject* groupClass_;
  ButtonState state_ = ButtonState::Up;
  TColor colorHighLight_ = 0xFFFFFF;
  TColor colorShadow_ = 0x000000;
  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  QImage glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_;
  int margin_ = -1;
  int spacing_ = 4;
  int modalResult_ = mrNone;
  bool inClick_ = false;
  // Places of the caption and the glyph when the face is not sunk.
  QRect textBounds_;
  QPoint glyphPos_;
};
