#pragma once
// The keys a tab bar answers to from anywhere in its window, as the
// platform's tab controls do: Ctrl+Tab and Ctrl+PgDn select the next tab,
// Ctrl+Shift+Tab and Ctrl+PgUp the one before, round from the last to the
// first and back. The tab changes as a click changes it, so the bar's own
// change signal runs the owner's handler. The keys do nothing while the bar
// is hidden or disabled, or while another window (a prompt) is active; the
// focus stays where it is.

#include <functional>

class QTabBar;
class QWidget;

namespace TabKeys {

// A bar with `count()` tabs, `current()` the one shown; `select(i)` shows
// tab i as a click on it does. `selectable(i)` (when given) says whether tab
// i can be chosen; the keys pass over those that cannot.
void Install(QWidget* bar, std::function<int()> count, std::function<int()> current,
             std::function<void(int)> select, std::function<bool(int)> selectable = {});
// Qt's tab bar; its disabled and hidden tabs are passed over.
void Install(QTabBar* bar);

}  // namespace TabKeys
