/*
 * Watches one form's window-state changes through an event filter and turns the rise and fall of
 * the minimized bit into OnMinimize and OnRestore. A static list of owning forms keeps each form
 * to one instance.
 */
#include "flatanimwnd.h"

#include <QEvent>
#include <QList>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <stdexcept>

namespace {
// The forms that already carry one.
QList<const QWidget*>& Owners() {
  static QList<const QWidget*> owners;
  return owners;
}
}  // namespace

TFlatAnimWnd::TFlatAnimWnd(QWidget* owner) : QObject(owner), form_(owner) {
  // A null owner or one already listed throws before anything is registered or filtered.
  if (!owner || Owners().contains(owner)) throw std::invalid_argument("Owner must be TFORM");
  Owners() << owner;
  owner->installEventFilter(this);
}

TFlatAnimWnd::~TFlatAnimWnd() {
  // The form may be going already; only its address is used.
  Owners().removeAll(form_.data());
  Owners().removeAll(parent());
}

void TFlatAnimWnd::Minimize() {
  if (form_) form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
}

bool TFlatAnimWnd::eventFilter(QObject* watched, QEvent* e) {
  if (watched == form_ && e->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    // Comparing only the old and new minimized bits means a change of maximized or full-screen
    // state alone emits nothing.
    const bool was = change->oldState() & Qt::WindowMinimized;
    const bool now = form_->windowState() & Qt::WindowMinimized;
    if (!was && now) Q_EMIT OnMinimize();
    if (was && !now) Q_EMIT OnRestore();
  }
  return QObject::eventFilter(watched, e);
}
