#pragma once
// What the flat push buttons, check boxes and radio buttons share: the face
// colour that follows the parent, the hover, pressed and border colours with
// their derived ("advanced") variants, and the hover state kept from the
// mouse entering and leaving.

#include "flatcolors.h"

#include <QAbstractButton>

class FlatAbstractButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TColor ColorFocused READ ColorFocused WRITE SetColorFocused)
  Q_PROPERTY(TColor ColorDown READ ColorDown WRITE SetColorDown)
  Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
  Q_PROPERTY(int AdvColorFocused READ AdvColorFocused WRITE SetAdvColorFocused)
  Q_PROPERTY(int AdvColorDown READ AdvColorDown WRITE SetAdvColorDown)
  Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)
  Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)
  Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

 public:
  // The face as plain RGB: the parent's background while ParentColor is set.
  TColor Color() const { return colors_.Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return colors_.ParentColor(); }
  void SetParentColor(bool value);

  TColor ColorFocused() const { return colorFocused_; }
  void SetColorFocused(TColor value);
  TColor ColorDown() const { return colorDown_; }
  void SetColorDown(TColor value);
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor value);

  // Lightness steps of the derived colours: index 0 focused, 1 down, 2 border.
  int AdvColorFocused() const { return advColors_.Percent(0); }
  void SetAdvColorFocused(int value) { SetAdvColors(0, value); }
  int AdvColorDown() const { return advColors_.Percent(1); }
  void SetAdvColorDown(int value) { SetAdvColors(1, value); }
  int AdvColorBorder() const { return advColors_.Percent(2); }
  void SetAdvColorBorder(int value) { SetAdvColors(2, value); }
  void SetAdvColors(int index, int value);
  // Derive the focused, down and border colours from Color (and follow the
  // parent's colour).
  bool UseAdvColors() const { return advColors_.Use(); }
  void SetUseAdvColors(bool value);

  // Reached with Tab; every one of these controls takes the focus on a click
  // whatever this says.
  bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
  void SetTabStop(bool value);

 protected:
  FlatAbstractButton(QWidget* parent, TColor colorFocused, const QSize& defaultSize);
  ~FlatAbstractButton() override;

  bool Hovered() const { return hovered_; }
  bool Dragging() const { return dragging_; }
  QColor PaintColor(TColor color) const { return colors_.Paint(color); }

  // The mouse came over the control / went away. Leaving while a button is
  // held on the control keeps the hover look until the release.
  void MouseEnter();
  void MouseLeave();
  // Whether the mouse is over this control now (not just at the last event
  // it was sent): a click's handlers may have run a dialog meanwhile.
  bool UnderCursor() const;
  // The hover look set to where the mouse is now.
  void TrackMouse();
  // The caption's accelerator was pressed with Alt.
  virtual void Accelerator() = 0;

  QSize sizeHint() const override { return defaultSize_; }
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  // No keyboard activation of its own: only what a subclass adds.
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

  FlatColors colors_;
  bool hovered_ = false;
  bool dragging_ = false;

 private:
  // One control at a time shows hover; a shared timer checks every 100 ms
  // that the mouse is still over it, for the leave events Qt does not send
  // (a modal dialog opened or closed while the mouse moved on).
  static void MouseTimerTick();
  void RemoveMouseTimer();

  void StoreColor(TColor& slot, TColor value);

  TColor colorFocused_;
  TColor colorDown_ = 0xC5D6D9;
  TColor colorBorder_ = 0x8396A0;
  FlatAdvColors advColors_{colors_,
                           {{&colorFocused_, 10, TColorCalcType::lighten},
                            {&colorDown_, 10, TColorCalcType::darken},
                            {&colorBorder_, 50, TColorCalcType::darken}}};
  QSize defaultSize_;
};
