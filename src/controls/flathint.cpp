/*
 * Replaces Qt's tooltips with a flat hint box. TFlatHint filters every application event, finds
 * the hovered control carrying a toolTip, and shows it after HintPause. It waits only
 * HintShortPause when a hint is showing or was just left, and hides it after HintHidePause or on a
 * click, key, wheel or deactivation. TFlatHintWindow places the box beside the cursor on the
 * screen's roomier side and paints the arrow strip toward the cursor's corner. Only the most
 * recently constructed TFlatHint acts.
 */
#include "flathint.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// Set by each constructor and cleared only by the destructor of the instance it names.
TFlatHint* installed = nullptr;

// Width of the arrow strip, and of strip and margins together.
constexpr int kStrip = 14;
// 14 for the strip, 2 for the frame and 6 for the text's 3-pixel side margins.
constexpr int kExtraWidth = 22;
constexpr int kExtraHeight = 6;
}  // namespace

TArrowPos HintArrowPos(const QPoint& cursor, const QRect& screen) {
  const QPoint p = cursor - screen.topLeft();
  // The quadrant holding the cursor names the arrow's corner. The box then opens toward the
  // screen's centre.
  const bool left = p.x() < screen.width() / 2, top = p.y() < screen.height() / 2;
  if (top) return left ? TArrowPos::NW : TArrowPos::NE;
  return left ? TArrowPos::SW : TArrowPos::SE;
}

QRect HintWindowRect(const QPoint& cursor, const QSize& size, TArrowPos pos) {
  // The box keeps clear of the cursor, further below the usual pointer.
  const int gap = pos == TArrowPos::NW ? 12 : 5;
  const int w = size.width(), h = size.height();
  const int x = cursor.x(), y = cursor.y();
  switch (pos) {
    case TArrowPos::NE: return QRect(x - w - gap, y + gap, w, h);
    case TArrowPos::NW: return QRect(x + gap, y + gap, w, h);
    case TArrowPos::SE: return QRect(x - w - gap, y - h - gap, w, h);
    case TArrowPos::SW: return QRect(x + gap, y - h - gap, w, h);
  }
  // Reached only for a value outside the four enumerators.
  return {};
}

QSize HintWindowSize(const QFont& font, int maxHintWidth, const QString& hint) {
  // max keeps the wrap width at least 1 when MaxHintWidth is 22 or less. With height 0,
  // boundingRect returns the height the wrapped text needs.
  const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, maxHintWidth - kExtraWidth), 0),
                                                     Qt::TextWordWrap, hint);
  return QSize(text.width() + kExtraWidth, text.height() + kExtraHeight);
}

// --- TFlatHintWindow ---------------------------------------------------------

TFlatHintWindow::TFlatHintWindow(TFlatHint* hint)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), hint_(hint) {
  // Showing never takes the focus from the application's window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFlatHintWindow::ActivateHint(const QPoint& cursor, const QString& text) {
  text_ = text;
  const QScreen* screen = QGuiApplication::screenAt(cursor);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // The cursor's screen, else the primary one, else a fixed 1024x768 area.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  arrowPos_ = HintArrowPos(cursor, area);
  setGeometry(HintWindowRect(cursor, HintWindowSize(hint_->Font(), hint_->MaxHintWidth(), text), arrowPos_));
  show();
  raise();
  update();
}

void TFlatHintWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect cr = rect();
  const bool stripLeft = arrowPos_ == TArrowPos::NW || arrowPos_ == TArrowPos::SW;
  const bool arrowTop = arrowPos_ == TArrowPos::NW || arrowPos_ == TArrowPos::NE;
  // The strip sits on the arrow's side, one pixel inside the frame.
  const QRect strip = stripLeft ? QRect(1, 1, kStrip, cr.height() - 2)
                                : QRect(cr.width() - 1 - kStrip, 1, kStrip, cr.height() - 2);
  const QRect text = stripLeft ? QRect(1 + kStrip, 1, cr.width() - 2 - kStrip, cr.height() - 2)
                               : QRect(1, 1, cr.width() - 2 - kStrip, cr.height() - 2);
  p.fillRect(strip, ToQColor(hint_->ColorArrowBackground(), palette()));
  p.fillRect(text, ToQColor(hint_->ColorBackground(), palette()));
  FrameRect(p, cr, ToQColor(hint_->ColorBorder(), palette()));

  // The arrow: one line through these points (as for the top-left corner),
  // mirrored towards the corner it points at.
  static constexpr int kArrow[18][2] = {{0, 0}, {0, 6}, {1, 6}, {1, 0}, {6, 0}, {6, 1},
                                        {2, 1}, {2, 4}, {5, 7}, {6, 7}, {3, 4}, {3, 3},
                                        {6, 6}, {7, 6}, {3, 2}, {4, 2}, {7, 5}, {7, 6}};
  // Two pixels in from the strip's corner; sx and sy mirror the points toward that corner.
  const QPoint anchor(stripLeft ? strip.left() + 2 : strip.right() - 2,
                      arrowTop ? strip.top() + 2 : strip.bottom() - 2);
  const int sx = stripLeft ? 1 : -1, sy = arrowTop ? 1 : -1;
  const QColor ink = ToQColor(hint_->ColorArrow(), palette());
  // Joins each point to the next: 17 segments.
  for (int i = 0; i + 1 < 18; ++i)
    DrawLineTo(p, anchor + QPoint(sx * kArrow[i][0], sy * kArrow[i][1]),
               anchor + QPoint(sx * kArrow[i + 1][0], sy * kArrow[i + 1][1]), ink);

  p.setFont(hint_->Font());
  p.setPen(ToQColor(clWindowText, palette()));
  p.drawText(text.adjusted(3, 1, -3, -1), Qt::TextWordWrap, text_);
}

// --- TFlatHint -----------------------------------------------------------------

TFlatHint::TFlatHint(QObject* parent) : QObject(parent), window_(new TFlatHintWindow(this)) {
  installed = this;
  showTimer_.setSingleShot(true);
  hideTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, &TFlatHint::ShowPending);
  // The timeout only hides the window; shown_ stays set, so moving within the same control shows
  // no hint again until it is left.
  connect(&hideTimer_, &QTimer::timeout, window_, &QWidget::hide);
  // The application-wide filter needs an existing application object.
  if (qApp) qApp->installEventFilter(this);
}

TFlatHint::~TFlatHint() {
  if (installed == this) installed = nullptr;
  // The window has no parent, so it is deleted here.
  delete window_;
}

TFlatHint* TFlatHint::Installed() { return installed; }

void TFlatHint::SetColors(int index, TColor value) {
  // An index outside 0..3 is ignored.
  if (index >= 0 && index < 4) colors_[index] = value;
}

bool TFlatHint::ShowHintFor(QWidget* control, const QPoint& cursor) {
  if (!control) return false;
  QString text = control->toolTip();
  bool canShow = true;
  // The handler may change the text or clear canShow to refuse the hint.
  if (OnShowHint) OnShowHint(text, canShow);
  if (!canShow || text.isEmpty()) return false;
  window_->ActivateHint(cursor, text);
  leftShownHint_.invalidate();
  shown_ = control;
  pending_ = nullptr;
  // The hint hides by itself after HintHidePause.
  hideTimer_.start(HintHidePause);
  return true;
}

void TFlatHint::HideHint() {
  leftShownHint_.invalidate();
  showTimer_.stop();
  hideTimer_.stop();
  pending_ = nullptr;
  shown_ = nullptr;
  window_->hide();
}

void TFlatHint::ShowPending() {
  // Leaving the control or moving to another one has already dropped or
  // replaced it.
  if (pending_) ShowHintFor(pending_, cursor_);
}

void TFlatHint::MouseOver(QWidget* widget) {
  // The control whose hint applies: the widget or the nearest parent with
  // a hint, within its window.
  QWidget* control = widget;
  while (control && control->toolTip().isEmpty() && !control->isWindow()) control = control->parentWidget();
  // A window without a hint means no control, which cancels any pending hint.
  if (control && control->toolTip().isEmpty()) control = nullptr;
  // Moving within the same control leaves the running timers alone.
  if (control == shown_ || (control && control == pending_)) return;
  // The control left is told before the one entered, so a hint that just
  // went for leaving counts as still showing.
  const bool showing =
      window_->isVisible() || (leftShownHint_.isValid() && leftShownHint_.elapsed() < HintPause);
  // A shown hint goes at once; the next control's hint follows after the shorter pause.
  window_->hide();
  hideTimer_.stop();
  shown_ = nullptr;
  pending_ = control;
  if (control)
    showTimer_.start(showing ? HintShortPause : HintPause);
  else
    showTimer_.stop();
}

bool TFlatHint::eventFilter(QObject* watched, QEvent* e) {
  // Only the installed instance acts, and it ignores non-widgets and its own window.
  if (installed != this || !watched->isWidgetType() || watched == window_) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (e->type()) {
    // Swallowing ToolTip stops Qt's own tooltip for every widget.
    case QEvent::ToolTip: return true;  // the hints are ours
    case QEvent::MouseMove: {
      const auto* me = static_cast<QMouseEvent*>(e);
      cursor_ = me->globalPosition().toPoint();
      // Moves with a button held update the cursor but never change the hinted control.
      if (me->buttons() == Qt::NoButton) MouseOver(widget);
      break;
    }
    case QEvent::Enter:
      cursor_ = static_cast<QEnterEvent*>(e)->globalPosition().toPoint();
      MouseOver(widget);
      break;
    case QEvent::Leave:
      if (widget == shown_ || widget == pending_) {
        const bool wasShown = widget == shown_ && window_->isVisible();
        HideHint();
        // Marks when a visible hint was left, so entering a neighbour within HintPause uses the
        // short pause.
        if (wasShown) leftShownHint_.start();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate: HideHint(); break;
    default: break;
  }
  return false;
}
