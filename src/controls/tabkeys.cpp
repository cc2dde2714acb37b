/*
 * Gives any tab-like widget window-wide keys that cycle through its tabs, using four callbacks for
 * the tab count, the current tab, selecting a tab and an optional test of whether a tab can be
 * chosen. Each key gets a QShortcut owned by the bar, and every shortcut calls one shared stepping
 * lambda with +1 or -1.
 */
#include "tabkeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>

namespace TabKeys {

void Install(QWidget* bar, std::function<int()> count, std::function<int()> current,
             std::function<void(int)> select, std::function<bool(int)> selectable) {
  const auto step = [count, current, select, selectable](int by) {
    const int n = count();
    if (n <= 0) return;
    // A current() of -1 (no tab shown) is treated as tab 0, so stepping still starts from a valid
    // index.
    const int from = std::max(0, current());
    // i stops at n-1, so the current tab is never chosen again; if no other tab is selectable, the
    // key does nothing.
    for (int i = 1; i < n; ++i) {
      // The second modulo keeps negative steps in 0..n-1: with n = 5, from = 0 and by = -1, (0 -
      // 1) % 5 is -1, and (-1 + 5) % 5 is 4.
      const int tab = ((from + by * i) % n + n) % n;
      if (!selectable || selectable(tab)) {
        select(tab);
        return;
      }
    }
  };
  const struct {
    QKeyCombination key;
    int by;
  } keys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
              {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},  // also Shift+Backtab, as the platform sends it
              {Qt::CTRL | Qt::Key_PageDown, 1},
              {Qt::CTRL | Qt::Key_PageUp, -1}};
  for (const auto& k : keys) {
    auto* shortcut = new QShortcut(QKeySequence(k.key), bar);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, bar, [step, by = k.by] { step(by); });
  }
}

void Install(QTabBar* bar) {
  Install(
      bar, [bar] { return bar->count(); }, [bar] { return bar->currentIndex(); },
      [bar](int tab) { bar->setCurrentIndex(tab); },
      [bar](int tab) { return bar->isTabEnabled(tab) && bar->isTabVisible(tab); });
}

}  // namespace TabKeys
