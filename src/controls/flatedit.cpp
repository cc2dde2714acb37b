#include "flatedit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TFlatEdit::TFlatEdit(QWidget* parent) : QLineEdit(parent), flat_(this, 0xE1EAEB, true) {
  setFrame(false);
  // The frame takes three pixels a side; the line edit keeps two of its own
  // across and one down, so the text starts where a framed field's would.
  setTextMargins(1, 2, 1, 2);
  resize(121, 19);
  RedrawBorder();
}

void TFlatEdit::SetColors(int index, TColor value) {
  switch (index) {
    case 0: colorFocused_ = value; break;
    case 1: colorBorder_ = value; break;
    case 2: flat_.SetColor(value); break;
    default: return;
  }
  RedrawBorder();
}

void TFlatEdit::SetParentColor(bool value) {
  if (flat_.SetParentColor(value)) RedrawBorder();
}

void TFlatEdit::SetAdvColors(int index, int value) {
  if (index < 0 || index > 1) return;
  advColors_[index] = BoundAdvColors(value);
  if (!useAdvColors_) return;
  CalcAdvColors();
  RedrawBorder();
}

void TFlatEdit::SetUseAdvColors(bool value) {
  if (!StoreChanged(useAdvColors_, value)) return;
  flat_.SetParentColor(value);
  CalcAdvColors();
  RedrawBorder();
}

void TFlatEdit::CalcAdvColors() {
  if (!useAdvColors_) return;
  const TColor base = ColorFlat();
  colorFocused_ = flat_.Advanced(base, colorFocused_, advColors_[0], TColorCalcType::lighten);
  colorBorder_ = flat_.Advanced(base, colorBorder_, advColors_[1], TColorCalcType::darken);
}

bool TFlatEdit::Highlighted() const {
  if (hasFocus()) return true;
  // Hovering shows only while no other flat edit holds the focus.
  return hovered_ && !qobject_cast<TFlatEdit*>(QApplication::focusWidget());
}

void TFlatEdit::RedrawBorder() {
  // The text area's background is the colour the frame blends into.
  const QColor background = flat_.Paint(Highlighted() ? colorFocused_ : ColorFlat());
  if (palette().color(QPalette::Base) != background) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    ownPaletteChange_ = true;
    setPalette(pal);
    ownPaletteChange_ = false;
  }
  update();
}

int TFlatEdit::FontHeight() const { return QFontMetrics(font()).height() + 6; }

void TFlatEdit::NewAdjustHeight() {
  if (height() != FontHeight()) resize(width(), FontHeight());
}

QSize TFlatEdit::sizeHint() const { return QSize(121, FontHeight()); }

QSize TFlatEdit::minimumSizeHint() const { return QSize(QLineEdit::minimumSizeHint().width(), FontHeight()); }

bool TFlatEdit::event(QEvent* e) {
  // Once the form has placed it, before it is first shown: the height
  // follows the font whatever the form said.
  if (e->type() == QEvent::Polish) NewAdjustHeight();
  return QLineEdit::event(e);
}

void TFlatEdit::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  switch (e->type()) {
    case QEvent::FontChange: NewAdjustHeight(); break;
    case QEvent::PaletteChange:
      // The parent's colour or the system's changed: ColorFlat follows it
      // while it takes the parent's colour, and always with derived colours.
      if (ownPaletteChange_) break;
      if (useAdvColors_ && !flat_.ParentColor()) flat_.SetColor(flat_.ParentBackground());
      CalcAdvColors();
      RedrawBorder();
      break;
    case QEvent::EnabledChange: RedrawBorder(); break;
    default: break;
  }
}

void TFlatEdit::paintEvent(QPaintEvent* e) {
  const QColor background = palette().color(QPalette::Base);
  {
    QPainter p(this);
    p.fillRect(rect(), background);
  }
  QLineEdit::paintEvent(e);
  QPainter p(this);
  QRect r = rect();
  FrameRect(p, r, flat_.Paint(colorBorder_));
  r.adjust(1, 1, -1, -1);
  FrameRect(p, r, background);
  r.adjust(1, 1, -1, -1);
  FrameRect(p, r, background);
}

void TFlatEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  RedrawBorder();
}

void TFlatEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  RedrawBorder();
}

void TFlatEdit::enterEvent(QEnterEvent* e) {
  QLineEdit::enterEvent(e);
  if (!QApplication::activeWindow()) return;
  hovered_ = true;
  RedrawBorder();
}

void TFlatEdit::leaveEvent(QEvent* e) {
  QLineEdit::leaveEvent(e);
  hovered_ = false;
  RedrawBorder();
}
