/*
 * A fixed-slot list box. SetItems and AddItem fill items_, sorted with a Polish, case-insensitive
 * collator when Sorted is on. selection_ holds one bit per item index, and topIndex_ picks which
 * items fill the slot rectangles that SetItemsRect lays out from the current height. resizeEvent
 * first snaps the height to a whole number of slots and only then recomputes the slots, so every
 * height change ends in SetItemsRect. Clicks select items or, in the arrow bands, scroll one item
 * and start a repeat timer that all list boxes share; the wheel scrolls by whole notches.
 */
#include "flatlistbox.h"

#include <QApplication>
#include <QCollator>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
// One repeat timer serves the list box whose arrow is held.
QTimer* g_scrollTimer = nullptr;
// The box the shared timer scrolls. As a QPointer it reads null once that box is destroyed, and
// the timer then stops itself.
QPointer<TFlatListBox> g_scrolling;
// Live list boxes: the first one creates the shared timer and the last one destroyed deletes it.
int g_listBoxes = 0;
// Delay before the first repeat, then the pace of later repeats, in ms.
constexpr int kFirstRepeat = 600;
constexpr int kRepeat = 100;

// Drops every character with a code of 32 or less (spaces and control characters) from both ends;
// a string made only of those becomes empty.
QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from].unicode() <= 32) ++from;
  while (to > from && s[to - 1].unicode() <= 32) --to;
  return s.mid(from, to - from);
}

// Items in the order the program's users read them, whatever the system's
// language: Polish alphabetical order (ą after a, ł after l, ś after s, ź and
// ż after z) without regard to case.
QCollator ItemOrder() {
  QCollator order{QLocale(QLocale::Polish, QLocale::Poland)};
  order.setCaseSensitivity(Qt::CaseInsensitive);
  return order;
}

// Items equal but for case keep the order they came in.
void SortItems(QStringList& items) { std::stable_sort(items.begin(), items.end(), ItemOrder()); }

// A triangle three pixels high with its corner box at (x, y), as the combo
// box's arrow.
void Triangle(QPainter& p, int x, int y, bool up, const QColor& color) {
  // Rows are 5, 3 and 1 pixels wide, all centred on x + 6. Up puts the 1-pixel tip at y and the
  // widest row at y + 2, down the reverse. Example: up at (10, 4) fills x 14..18 on row 6 and x 16
  // on row 4.
  for (int row = 0; row < 3; ++row) {
    const int half = 2 - row;
    const int at = up ? y + 2 - row : y + row;
    p.fillRect(QRect(x + 6 - half, at, 2 * half + 1, 1), color);
  }
}
}  // namespace

TFlatListBox::TFlatListBox(QWidget* parent) : QWidget(parent), colors_(this, 0xE1EAEB, true) {
  // Only the first list box creates the timer. Its timeout goes to whichever box last pressed an
  // arrow band, or stops the timer if that box is gone.
  if (!g_scrollTimer) {
    g_scrollTimer = new QTimer;
    g_scrollTimer->setInterval(kFirstRepeat);
    QObject::connect(g_scrollTimer, &QTimer::timeout, [] {
      if (g_scrolling)
        g_scrolling->ScrollTimerHandler();
      else
        g_scrollTimer->stop();
    });
  }
  ++g_listBoxes;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  resize(137, 99);
  // The slots are computed here as well, not left to resizeEvent. 99 pixels with no bands and
  // 17-pixel items gives (99 - 4) / 19 = 5 slots, which already fits exactly.
  SetItemsRect();
}

TFlatListBox::~TFlatListBox() {
  // Only the box that owns the repeat stops the timer, so another box's scrolling goes on.
  if (g_scrolling == this) g_scrollTimer->stop();
  if (--g_listBoxes == 0) {
    delete g_scrollTimer;
    g_scrollTimer = nullptr;
  }
}

void TFlatListBox::SetItems(const QStringList& value) {
  // More than MaxItems is refused outright, leaving the old items in place.
  if (value.size() > MaxItems) return;
  QStringList trimmed;
  for (const QString& s : value) trimmed << TrimBlanks(s);
  if (sorted_) SortItems(trimmed);
  items_ = trimmed;
  // Keeps the top index on an existing item: with topIndex_ 10 and four new items it becomes 3; an
  // empty list gives 0.
  topIndex_ = std::min(topIndex_, std::max(0, int(items_.size()) - 1));
  ItemsChanged();
}

void TFlatListBox::AddItem(const QString& item) {
  if (items_.size() >= MaxItems) return;
  // upper_bound puts the new item after any equal ones, the same order SortItems' stable sort
  // gives. The item is stored untrimmed, unlike in SetItems.
  if (sorted_)
    items_.insert(std::upper_bound(items_.begin(), items_.end(), item, ItemOrder()), item);
  else
    items_ << item;
  ItemsChanged();
}

void TFlatListBox::ItemsChanged() {
  // A disabled box keeps its selection bits across the change.
  if (isEnabled()) selection_.reset();
  update();
}

void TFlatListBox::SetItemsHeight(int value) {
  itemHeight_ = std::max(1, value);
  // Keeps the current slot count: with 5 slots and no bands, an item height of 20 gives 22 * 5 + 4
  // = 114 pixels.
  resize(width(), (itemHeight_ + 2) * visibleCount_ + Bands());
  SetItemsRect();
}

void TFlatListBox::SetScrollBars(bool value) {
  if (!StoreChanged(scrollBars_, value)) return;
  // Bands() grows from 4 to 24, so adding 20 pixels keeps the same number of slots.
  resize(width(), height() + (value ? 20 : -20));
  SetItemsRect();
}

void TFlatListBox::SetSorted(bool value) {
  if (!StoreChanged(sorted_, value)) return;
  if (sorted_) SortItems(items_);
  selection_.reset();
  update();
}

bool TFlatListBox::GetSelected(int index) const {
  // Out-of-range indexes read as unselected rather than reaching the bitset.
  return index >= 0 && index < MaxItems && selection_.test(std::size_t(index));
}

void TFlatListBox::SetSelected(int index, bool value) {
  // In single-selection mode the selection is cleared even when the index is out of range or value
  // is false.
  if (!multiSelect_) selection_.reset();
  if (index >= 0 && index < MaxItems) selection_.set(std::size_t(index), value);
  update();
}

int TFlatListBox::GetSelCount() const { return multiSelect_ ? int(selection_.count()) : -1; }

void TFlatListBox::SetColor(TColor value) {
  colors_.SetColor(value);
  advColors_.Calc();
  update();
}

void TFlatListBox::SetParentColor(bool value) {
  if (colors_.SetParentColor(value)) update();
}

void TFlatListBox::SetColors(int index, TColor value) {
  if (index < 0 || index > 3) return;
  colorsOf_[index] = value;
  update();
}

void TFlatListBox::SetAdvColors(int index, int value) {
  if (advColors_.SetPercent(index, value)) update();
}

void TFlatListBox::SetUseAdvColors(bool value) {
  if (advColors_.SetUse(value)) update();
}

void TFlatListBox::SetItemsRect() {
  // Whole slots of an item plus a 2-pixel gap; heights below Bands() give none.
  visibleCount_ = std::max(0, (height() - Bands()) / (itemHeight_ + 2));
  slots_.clear();
  // With bands, slots start below the 11-pixel top band and a gap; otherwise they start just
  // inside the frame. Each slot spans x 3..width-4 and is itemHeight_ tall, e.g. y 13..29 and
  // 32..48 with 17-pixel items.
  int y = scrollBars_ ? 13 : 3;
  for (int i = 0; i < visibleCount_; ++i) {
    slots_ << QRect(QPoint(3, y), QPoint(width() - 4, y + itemHeight_ - 1));
    y += itemHeight_ + 2;
  }
  update();
}

void TFlatListBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int count = std::max(0, (height() - Bands()) / (itemHeight_ + 2));
  // Example: height 100 without bands gives (100 - 4) / 19 = 5 slots and a snapped height of 99,
  // so the widget is resized to 99.
  const int snapped = (itemHeight_ + 2) * count + Bands();
  if (snapped != height()) {
    resize(width(), snapped);
    return;  // the resize comes back here
  }
  SetItemsRect();
}

void TFlatListBox::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // A palette change makes the derived colours recalculate before the repaint.
  if (e->type() == QEvent::PaletteChange) advColors_.PaletteChanged();
  update();
}

void TFlatListBox::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton && !items_.isEmpty()) {
    // Only a left click on a slot that holds an item selects; any other press falls through to the
    // band check.
    for (int i = 0; i < int(slots_.size()); ++i) {
      if (!slots_[i].contains(at)) continue;
      const int index = topIndex_ + i;
      // A slot below the last item holds nothing to select.
      if (index >= int(items_.size())) break;
      if (multiSelect_) {
        // Multi-select toggles the clicked item; single select makes it the only one.
        selection_.flip(std::size_t(index));
      } else {
        selection_.reset();
        selection_.set(std::size_t(index));
      }
      setFocus(Qt::MouseFocusReason);
      update();
      return;
    }
  }
  if (scrollBars_) {
    // Bands cover y 0..10 and height-11..height-1.
    const bool inTop = at.y() >= 0 && at.y() < BandHeight;
    const bool inBottom = at.y() >= height() - BandHeight && at.y() < height();
    // The press scrolls one item at once, then hands the repeat to the shared timer, whose first
    // tick comes after 600 ms. scrollingDown_ tells ScrollTimerHandler the direction.
    if (inTop || inBottom) {
      if (inTop && topIndex_ > 0) --topIndex_;
      if (inBottom && CanScrollDown()) ++topIndex_;
      setFocus(Qt::MouseFocusReason);
      update();
      scrollingDown_ = inBottom;
      // Claims the shared timer, so a band press here takes over any repeat another box left
      // running.
      g_scrolling = this;
      g_scrollTimer->setInterval(kFirstRepeat);
      g_scrollTimer->start();
    }
  }
  QWidget::mousePressEvent(e);
}

void TFlatListBox::mouseReleaseEvent(QMouseEvent* e) {
  // Only the box that owns the repeat stops it; the interval goes back to 600 ms for the next
  // press.
  if (g_scrolling == this) {
    g_scrollTimer->stop();
    g_scrollTimer->setInterval(kFirstRepeat);
  }
  QWidget::mouseReleaseEvent(e);
}

void TFlatListBox::ScrollTimerHandler() {
  // After the first 600 ms tick, later ticks come every 100 ms. The timer stops itself once the
  // list reaches either end.
  g_scrollTimer->setInterval(kRepeat);
  if (!scrollingDown_) {
    if (topIndex_ == 0)
      g_scrollTimer->stop();
    else
      --topIndex_;
  } else {
    // CanScrollDown holds while some item lies below the last slot: with 10 items and 5 slots,
    // topIndex_ stops at 5.
    if (!CanScrollDown())
      g_scrollTimer->stop();
    else
      ++topIndex_;
  }
  update();
}

void TFlatListBox::wheelEvent(QWheelEvent* e) {
  // Whole notches of 120; what a fine-grained wheel gives in between is kept
  // for the next turn.
  wheelRest_ += e->angleDelta().y();
  // Integer division truncates toward zero. With wheelRest_ 0, a delta of -180 gives -1 notch and
  // leaves -60; two deltas of 60 give nothing, then one notch.
  const int notches = wheelRest_ / 120;
  wheelRest_ -= notches * 120;
  if (notches == 0) return;
  // A zero or negative system setting scrolls a page (the visible slot count) per notch.
  const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : visibleCount_;
  const int count = int(items_.size());
  // Negative rotation moves down, never past count - visibleCount_, the same limit CanScrollDown
  // sets; positive rotation moves up, to 0 at most.
  if (notches < 0) {
    const int last = std::max(0, count - visibleCount_);
    topIndex_ = std::min(topIndex_ + lines * -notches, last);
  } else {
    topIndex_ = std::max(0, topIndex_ - lines * notches);
  }
  update();
}

void TFlatListBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor border = colors_.Paint(colorsOf_[1]);
  p.fillRect(rect(), colors_.Paint(colorsOf_[2]));
  FrameRect(p, rect(), border);
  const int w = width(), h = height();
  if (scrollBars_) {
    const QColor back = colors_.Paint();
    // x0 + 6 is the triangle's centre column, so the arrows sit at the middle of the width.
    const int x0 = w / 2 - 6;
    for (const bool up : {true, false}) {
      const QRect band = up ? QRect(0, 0, w, BandHeight) : QRect(0, h - BandHeight, w, BandHeight);
      p.fillRect(band, back);
      FrameRect(p, band, border);
      // Arrow rows fall at 4..6 in the top band (y 0..10) and at height-7..height-5 in the bottom
      // one.
      const int y0 = up ? 4 : h - 7;
      const bool can = isEnabled() && (up ? CanScrollUp() : CanScrollDown());
      if (can) {
        Triangle(p, x0, y0, up, colors_.Paint(colorsOf_[0]));
      } else {
        // A disabled arrow is drawn grey over a white copy one pixel down and right.
        Triangle(p, x0 + 1, y0 + 1, up, colors_.Paint(0xFFFFFF));
        Triangle(p, x0, y0, up, colors_.Paint(0x808080));
      }
    }
  }
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  p.setPen(palette().color(foregroundRole()));
  for (int i = 0; i < int(slots_.size()); ++i) {
    const int index = topIndex_ + i;
    // Slots below the last item are left blank.
    if (index >= int(items_.size())) break;
    const QRect slot = slots_[i];
    if (GetSelected(index)) {
      p.fillRect(slot, colors_.Paint(colorsOf_[3]));
      FrameRect(p, slot, border);
    }
    // Text is inset 3 pixels from the slot's sides.
    const QRect text = slot.adjusted(3, 0, -3, 0);
    if (isEnabled()) {
      p.setPen(palette().color(foregroundRole()));
      p.drawText(text, flags, items_[index]);
    } else {
      DrawEmbossedText(p, text, flags, items_[index], palette());
    }
  }
}
