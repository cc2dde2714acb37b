/*
 * Installs one application-wide key filter that drops key presses made with Alt (or Alt+Shift) and
 * a printable character, so they type nothing, while menus and menu bars still receive them;
 * TypesNothing holds the test that the filter applies.
 */
#include "altkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace AltKeys {

namespace {

class AltKeyFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Other events, and every key that does type something, go on to normal handling; returning
    // true stops the key before any widget sees it.
    if (event->type() != QEvent::KeyPress || !TypesNothing(*static_cast<QKeyEvent*>(event)))
      return QObject::eventFilter(watched, event);
    // A menu matches its items' letters with Alt held too.
    if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) return false;
    return true;
  }
};

}  // namespace

bool TypesNothing(Qt::KeyboardModifiers modifiers, const QString& text) {
  // Shift and keypad bits are dropped first, so Alt+Shift+A still counts, while Ctrl+Alt, which
  // Alt Gr sends on Windows, does not.
  const Qt::KeyboardModifiers held = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (held != Qt::AltModifier && held != (Qt::AltModifier | Qt::GroupSwitchModifier)) return false;
  return !text.isEmpty() && text.at(0).isPrint();
}

bool TypesNothing(const QKeyEvent& key) { return TypesNothing(key.modifiers(), key.text()); }

void Install() {
  static QPointer<AltKeyFilter> installed;  // goes with the application it was made for
  // The QPointer clears when the filter, a child of qApp, is deleted with it, so a later
  // application gets a new one.
  if (!qApp || installed) return;
  installed = new AltKeyFilter(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace AltKeys
