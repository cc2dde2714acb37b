/*
 * Keeps the hover state of the flat buttons. Enter and leave events set and clear it, and one
 * process-wide record names the single control showing hover. A 100 ms timer, shared by all
 * instances and deleted with the last one, clears the hover once the cursor has gone without a
 * leave event. The colour setters store a value and repaint, palette, enable and font changes
 * repaint too, and an unambiguous shortcut runs the subclass's Accelerator.
 */
#include "flatabstractbutton.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace {
// The control showing hover, and the timer that watches it.
QPointer<FlatAbstractButton> g_mouseInControl;
// Created by the first constructor and deleted when g_instanceCount, the number of live instances,
// falls back to zero.
QTimer* g_mouseTimer = nullptr;
int g_instanceCount = 0;
}  // namespace

FlatAbstractButton::FlatAbstractButton(QWidget* parent, TColor colorFocused, const QSize& defaultSize)
    : QAbstractButton(parent),
      colors_(this, 0xE1EAEB, true),
      colorFocused_(colorFocused),
      defaultSize_(defaultSize) {
  resize(defaultSize);
  if (!g_mouseTimer) {
    g_mouseTimer = new QTimer;
    g_mouseTimer->setInterval(100);
    // The slot is static, so each tick checks whichever control g_mouseInControl names at that
    // moment.
    QObject::connect(g_mouseTimer, &QTimer::timeout, &FlatAbstractButton::MouseTimerTick);
  }
  ++g_instanceCount;
}

FlatAbstractButton::~FlatAbstractButton() {
  RemoveMouseTimer();
  if (--g_instanceCount == 0) {
    delete g_mouseTimer;
    g_mouseTimer = nullptr;
  }
}

bool FlatAbstractButton::UnderCursor() const {
  if (!isVisible()) return false;
  const QWidget* at = QApplication::widgetAt(QCursor::pos());
  // Where the platform cannot tell which window is under a point (or the
  // mouse is outside the program), Qt's own enter and leave tracking is
  // all there is.
  if (!at) return underMouse();
  // A child under the cursor counts as being over the button, so moving onto an inner widget does
  // not end the hover.
  return at == this || isAncestorOf(at);
}

void FlatAbstractButton::TrackMouse() {
  if (UnderCursor())
    MouseEnter();
  else
    MouseLeave();
}

void FlatAbstractButton::MouseTimerTick() {
  FlatAbstractButton* b = g_mouseInControl;
  // The hovered control was deleted and the QPointer cleared, so the timer stops itself.
  if (!b) {
    if (g_mouseTimer) g_mouseTimer->stop();
    return;
  }
  if (!b->UnderCursor()) b->MouseLeave();
}

void FlatAbstractButton::RemoveMouseTimer() {
  // Only the control holding the hover record may clear it; any other control leaves the timer
  // running.
  if (g_mouseInControl != this) return;
  g_mouseInControl = nullptr;
  if (g_mouseTimer) g_mouseTimer->stop();
}

void FlatAbstractButton::SetColor(TColor value) {
  colors_.SetColor(value);
  update();
}

void FlatAbstractButton::SetParentColor(bool value) {
  if (colors_.SetParentColor(value)) update();
}

void FlatAbstractButton::StoreColor(TColor& slot, TColor value) {
  slot = value;
  update();
}

void FlatAbstractButton::SetColorFocused(TColor value) { StoreColor(colorFocused_, value); }
void FlatAbstractButton::SetColorDown(TColor value) { StoreColor(colorDown_, value); }
void FlatAbstractButton::SetColorBorder(TColor value) { StoreColor(colorBorder_, value); }

void FlatAbstractButton::SetAdvColors(int index, int value) {
  if (advColors_.SetPercent(index, value)) update();
}

void FlatAbstractButton::SetUseAdvColors(bool value) {
  if (advColors_.SetUse(value)) update();
}

void FlatAbstractButton::SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

void FlatAbstractButton::MouseEnter() {
  if (!isEnabled()) return;
  if (g_mouseInControl != this) {
    // Only one control shows hover.
    if (FlatAbstractButton* previous = g_mouseInControl) previous->MouseLeave();
    g_mouseInControl = this;
    if (g_mouseTimer) g_mouseTimer->start();
  }
  if (!hovered_) {
    hovered_ = true;
    update();
  }
}

void FlatAbstractButton::MouseLeave() {
  // While dragging_ is set, the hover look is kept until the release. A disabled control changes
  // nothing here, since the EnabledChange case already cleared its state.
  if (isEnabled() && hovered_ && !dragging_) {
    hovered_ = false;
    RemoveMouseTimer();
    update();
  }
}

bool FlatAbstractButton::event(QEvent* e) {
  // An ambiguous shortcut, where controls share an accelerator, is left to QAbstractButton::event
  // instead of running Accelerator.
  if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
    Accelerator();
    return true;
  }
  return QAbstractButton::event(e);
}

void FlatAbstractButton::changeEvent(QEvent* e) {
  QAbstractButton::changeEvent(e);
  switch (e->type()) {
    case QEvent::PaletteChange:
      // The parent's or the system's colours changed: derived colours follow.
      advColors_.PaletteChanged();
      update();
      break;
    case QEvent::EnabledChange:
      // Disabling drops hover and press at once, because MouseLeave ignores a disabled control.
      if (!isEnabled()) {
        hovered_ = false;
        dragging_ = false;
        RemoveMouseTimer();
      }
      update();
      break;
    case QEvent::FontChange: update(); break;
    default: break;
  }
}

void FlatAbstractButton::enterEvent(QEnterEvent* e) {
  QAbstractButton::enterEvent(e);
  // An inactive program shows no hover.
  if (QApplication::activeWindow()) MouseEnter();
}

void FlatAbstractButton::leaveEvent(QEvent* e) {
  QAbstractButton::leaveEvent(e);
  MouseLeave();
}

// Calling QWidget's handlers skips QAbstractButton's Space handling, so Space does not click the
// button here.
void FlatAbstractButton::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }
void FlatAbstractButton::keyReleaseEvent(QKeyEvent* e) { QWidget::keyReleaseEvent(e); }
