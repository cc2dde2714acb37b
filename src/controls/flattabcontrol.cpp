/*
 * Implements a tab strip above or below a page. Tab captions, their rectangles and their mnemonic
 * shortcut ids are kept in parallel lists indexed by tab. SetTabRect must run again whenever the
 * captions, font, size, tab height, spacing or position change, and UpdateShortcuts whenever the
 * captions change. A mouse press, a shortcut or TabKeys all select a tab through SetActiveTab,
 * which clamps the index and emits TabChanged. paintEvent draws the page outline, then each tab,
 * opening the active tab into the page.
 */
#include "flattabcontrol.h"

#include "tabkeys.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace {
// A caption without what surrounds it up to the blank (codes 0..32).
QString TrimBlanks(const QString& s) {
  // Example: "  &File\t" becomes "&File".
  qsizetype from = 0, to = s.size();
  while (from < to && s[from].unicode() <= 32) ++from;
  while (to > from && s[to - 1].unicode() <= 32) --to;
  return s.mid(from, to - from);
}

// The caption measured and shown: its first '&' goes.
QString WithoutFirstAmpersand(const QString& s) {
  QString out = s;
  // Only the first '&' is removed, so "&&x" measures as "&x". The caption is drawn with
  // Qt::TextShowMnemonic, which hides the mark.
  const qsizetype at = out.indexOf(QLatin1Char('&'));
  if (at >= 0) out.remove(at, 1);
  return out;
}
}  // namespace

TFlatTabControl::TFlatTabControl(QWidget* parent) : QWidget(parent), colors_(this, 0xE1EAEB, true) {
  // paintEvent fills the whole rect, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The size is set before SetTabRect because bottom tabs take their y from height().
  resize(sizeHint());
  SetTabRect();
  TabKeys::Install(
      this, [this] { return int(tabs_.size()); }, [this] { return activeTab_; },
      [this](int tab) { SetActiveTab(tab); });
}

void TFlatTabControl::SetTabs(const QStringList& value) {
  tabs_.clear();
  for (const QString& s : value) tabs_ << TrimBlanks(s);
  // Keeps the index in range: active tab 5 with 3 new captions becomes 2, and an empty list gives
  // 0.
  activeTab_ = tabs_.isEmpty() ? 0 : std::min<int>(activeTab_, int(tabs_.size()) - 1);
  UpdateShortcuts();
  SetTabRect();
  update();
}

void TFlatTabControl::SetActiveTab(int value) {
  if (tabs_.isEmpty()) {
    activeTab_ = 0;
    return;
  }
  // Emits TabChanged even when the index stays the same; an empty list sets 0 and emits nothing.
  activeTab_ = std::clamp(value, 0, int(tabs_.size()) - 1);
  Q_EMIT TabChanged();
  update();
}

void TFlatTabControl::SetTabPosition(TFlatTabPosition value) {
  if (value == tabPosition_) return;
  // The page moves to the other side of the strip, so child widgets shift by tabHeight_: down when
  // tabs go on top, up when they go below. Top-level windows are left where they are.
  const int dy = value == tpTop ? tabHeight_ : -tabHeight_;
  for (QObject* child : children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) w->move(w->pos() + QPoint(0, dy));
  }
  tabPosition_ = value;
  SetTabRect();
  update();
}

void TFlatTabControl::SetTabHeight(int value) {
  // A negative height becomes 0; spacing below 1 becomes 1.
  tabHeight_ = std::max(0, value);
  SetTabRect();
  update();
}

void TFlatTabControl::SetTabSpacing(int value) {
  tabSpacing_ = std::max(1, value);
  SetTabRect();
  update();
}

void TFlatTabControl::SetColor(TColor value) {
  colors_.SetColor(value);
  // The derived colours are recalculated from the new base colour.
  advColors_.Calc();
  update();
}

void TFlatTabControl::SetParentColor(bool value) {
  if (colors_.SetParentColor(value)) update();
}

void TFlatTabControl::SetColors(int index, TColor value) {
  // Index 0 is the border and index 1 the unselected tabs; any other index returns without a
  // repaint.
  if (index == 0)
    colorBorder_ = value;
  else if (index == 1)
    colorUnselectedTab_ = value;
  else
    return;
  update();
}

void TFlatTabControl::SetAdvColors(int index, int value) {
  if (advColors_.SetPercent(index, value)) update();
}

void TFlatTabControl::SetUseAdvColors(bool value) {
  if (advColors_.SetUse(value)) update();
}

void TFlatTabControl::SetTabRect() {
  tabRects_.clear();
  const QFontMetrics fm(font());
  int x = 0;
  const int y = tabPosition_ == tpTop ? 0 : height() - tabHeight_;
  for (const QString& caption : tabs_) {
    // Each tab is its caption's width plus 20 pixels: a 40-pixel caption gives a 60-pixel tab, and
    // the next tab starts at 60 + tabSpacing_.
    const int w = fm.horizontalAdvance(WithoutFirstAmpersand(caption)) + 20;
    tabRects_ << QRect(x, y, w, tabHeight_);
    x += w + tabSpacing_;
  }
}

void TFlatTabControl::UpdateShortcuts() {
  // An id of 0 stands for a caption without a mnemonic, so nothing was grabbed for it.
  for (int id : shortcuts_)
    if (id) releaseShortcut(id);
  shortcuts_.clear();
  for (const QString& caption : tabs_) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    // A 0 is stored for such captions to keep shortcuts_ indexed like tabs_.
    shortcuts_ << (key.isEmpty() ? 0 : grabShortcut(key));
  }
}

bool TFlatTabControl::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut) {
    const int id = static_cast<QShortcutEvent*>(e)->shortcutId();
    const qsizetype tab = shortcuts_.indexOf(id);
    // The shortcut is consumed even when its tab is already active; focus moves only when the tab
    // changes.
    if (id != 0 && tab >= 0) {
      if (tab != activeTab_) {
        SetActiveTab(int(tab));
        setFocus(Qt::ShortcutFocusReason);
      }
      return true;
    }
  }
  return QWidget::event(e);
}

void TFlatTabControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SetTabRect();
  update();
}

void TFlatTabControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  switch (e->type()) {
    case QEvent::PaletteChange:
      advColors_.PaletteChanged();
      update();
      break;
    case QEvent::FontChange:
      SetTabRect();
      update();
      break;
    case QEvent::EnabledChange: update(); break;
    default: break;
  }
}

void TFlatTabControl::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  for (int i = 0; i < int(tabRects_.size()); ++i) {
    // A click on the active tab changes nothing, but the base class still receives the event.
    if (tabRects_[i].contains(at) && i != activeTab_) {
      SetActiveTab(i);
      setFocus(Qt::MouseFocusReason);
      break;
    }
  }
  QWidget::mousePressEvent(e);
}

void TFlatTabControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor page = colors_.Paint();
  const QColor border = colors_.Paint(colorBorder_);
  const QColor unselected = colors_.Paint(colorUnselectedTab_);
  p.fillRect(rect(), page);
  const bool top = tabPosition_ == tpTop;
  const QRect pageRect = top ? QRect(0, tabHeight_, width(), height() - tabHeight_)
                             : QRect(0, 0, width(), height() - tabHeight_);
  // The page's outline; the active tab's side of it is opened below.
  FrameRect(p, pageRect, border);
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  for (int i = 0; i < int(tabRects_.size()); ++i) {
    const QRect tab = tabRects_[i];
    const bool active = i == activeTab_;
    p.fillRect(tab, active ? page : unselected);
    // Outline on three sides; the side towards the page is the page's edge.
    const int edge = top ? tab.top() : tab.bottom();
    p.fillRect(QRect(tab.left(), edge, tab.width(), 1), border);
    p.fillRect(QRect(tab.left(), tab.top(), 1, tab.height()), border);
    p.fillRect(QRect(tab.right(), tab.top(), 1, tab.height()), border);
    if (active) {
      // Open towards the page: the page's edge under the tab takes its face.
      const int join = top ? pageRect.top() : pageRect.bottom();
      // Inset by one pixel at each end so the tab's side lines stay.
      p.fillRect(QRect(tab.left() + 1, join, tab.width() - 2, 1), page);
    }
    // Captions of inactive tabs are drawn in the page colour. The active one uses the foreground
    // colour, or the unselected colour while disabled.
    QColor ink = page;
    if (active) ink = isEnabled() ? palette().color(foregroundRole()) : unselected;
    p.setPen(ink);
    p.drawText(tab, flags, tabs_[i]);
  }
}
