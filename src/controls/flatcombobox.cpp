/*
 * Draws a QComboBox flat: paintEvent paints the background, text area, border and arrow button
 * itself. A proxy style puts the edit field and the arrow's hit area on the same rectangles
 * paintEvent uses. listOpen_ is set by showPopup and cleared by hidePopup or by the list window's
 * Hide event, and it flips the triangle and suppresses the focus highlight. The border and arrow
 * background can be derived by darkening the parent's background.
 */
#include "flatcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace {

// Puts the typing field and the arrow of a flat combo box where it draws
// them, so that the field, the clicks on the arrow and the drawing agree.
class FlatComboStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                       const QWidget* widget) const override {
    // Only flat combo boxes get these rectangles; other widgets keep the base style's.
    if (cc == CC_ComboBox && qobject_cast<const TFlatComboBox*>(widget)) {
      const QRect r = opt->rect;
      if (sc == SC_ComboBoxEditField)
        return QRect(3, 3, r.width() - TFlatComboBox::ButtonWidth - 8, r.height() - 6);
      // Clicks on the arrow land exactly on the painted button.
      if (sc == SC_ComboBoxArrow) return static_cast<const TFlatComboBox*>(widget)->ButtonRect();
    }
    return QProxyStyle::subControlRect(cc, opt, sc, widget);
  }
};

// The small triangle of the arrow button with its top-left corner at (x, y).
void DrawTriangle(QPainter& p, int x, int y, bool up, const QColor& color) {
  for (int row = 0; row < 3; ++row) {
    const int half = 2 - row;  // 5, 3 and 1 pixels wide
    // Pointing up, the widest row goes lowest (y+2); pointing down, it goes at y.
    const int at = up ? y + 2 - row : y + row;
    // Each row is centred on column x+6.
    p.fillRect(QRect(x + 6 - half, at, 2 * half + 1, 1), color);
  }
}

}  // namespace

TFlatComboBox::TFlatComboBox(QWidget* parent) : QComboBox(parent), colors_(this, clWindow, false) {
  auto* style = new FlatComboStyle;
  // Parented to the control so the style is deleted with it.
  style->setParent(this);
  setStyle(style);
  // Typed text never adds an item to the list.
  setInsertPolicy(QComboBox::NoInsert);
  SetStyle(csDropDown);
  ApplyColor();
}

void TFlatComboBox::SetColor(TColor value) {
  colors_.SetColor(value);
  ApplyColor();
}

void TFlatComboBox::ApplyColor() {
  const QColor color = colors_.Paint();
  QPalette pal = palette();
  pal.setColor(QPalette::Base, color);
  setPalette(pal);
  // The open list gets the same Base colour, so it matches the field.
  QPalette list = view()->palette();
  list.setColor(QPalette::Base, color);
  view()->setPalette(list);
  update();
}

void TFlatComboBox::SetColors(int index, TColor value) {
  switch (index) {
    case 0: colorArrow_ = value; break;
    case 1: colorArrowBackground_ = value; break;
    case 2: colorBorder_ = value; break;
    // An unknown index changes nothing and skips the repaint.
    default: return;
  }
  update();
}

void TFlatComboBox::SetAdvColors(int index, int value) {
  // Only indexes 0 and 1 exist; CalcAdvColors does nothing while derived colours are off.
  if (index < 0 || index > 1) return;
  advColors_[index] = BoundAdvColors(value);
  CalcAdvColors();
  update();
}

void TFlatComboBox::SetUseAdvColors(bool value) {
  if (!StoreChanged(useAdvColors_, value)) return;
  CalcAdvColors();
  update();
}

void TFlatComboBox::CalcAdvColors() {
  // Without a parent nothing is derived. The base is the parent's background, not this control's
  // Color, and both colours are darkened.
  if (!useAdvColors_ || !parentWidget()) return;
  const TColor parent = colors_.ParentBackground();
  colorBorder_ = colors_.Advanced(parent, colorBorder_, advColors_[0], TColorCalcType::darken);
  colorArrowBackground_ =
      colors_.Advanced(parent, colorArrowBackground_, advColors_[1], TColorCalcType::darken);
}

void TFlatComboBox::SetStyle(TComboBoxStyle value) {
  setEditable(value == csDropDown);
  // setEditable creates the line edit; its frame is removed so only the painted border shows.
  if (QLineEdit* edit = lineEdit()) edit->setFrame(false);
  update();
}

QRect TFlatComboBox::ButtonRect() const {
  // The button's own column and one more on each side: its frame joins the
  // border on the left and closes the control on the right.
  return QRect(width() - ButtonWidth - 2, 0, ButtonWidth + 2, height());
}

void TFlatComboBox::showPopup() {
  listOpen_ = true;
  update();
  // The list's window may be new (setView), so it is watched afresh.
  if (QWidget* list = view()->window(); list != this) {
    list->removeEventFilter(this);
    list->installEventFilter(this);
  }
  QComboBox::showPopup();
  if (!view()->window()->isVisible()) {
    listOpen_ = false;  // nothing to show
    update();
  }
}

bool TFlatComboBox::eventFilter(QObject* watched, QEvent* e) {
  // Only the list window hiding while it counts as open clears the state.
  if (e->type() == QEvent::Hide && watched == view()->window() && listOpen_) {
    listOpen_ = false;
    update();
  }
  return QComboBox::eventFilter(watched, e);
}

void TFlatComboBox::hidePopup() {
  QComboBox::hidePopup();
  listOpen_ = false;
  update();
}

void TFlatComboBox::changeEvent(QEvent* e) {
  QComboBox::changeEvent(e);
  // A font change resets the kept item height.
  if (e->type() == QEvent::FontChange) itemHeight_ = 13;
  // Palette changes include the parent's, so derived colours are recalculated from its new
  // background.
  if (e->type() == QEvent::PaletteChange) CalcAdvColors();
  update();
}

void TFlatComboBox::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  // Repaints so the highlight strip follows the focus.
  update();
}

void TFlatComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  update();
}

void TFlatComboBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), colors_.Paint());

  if (!isEditable()) {
    // The chosen item; highlighted while the control has the focus and its
    // list is closed.
    const QRect area(3, 3, w - ButtonWidth - 8, h - 6);
    const bool selected = hasFocus() && !listOpen_;
    QPalette::ColorRole ink = QPalette::Text;
    if (selected) {
      p.fillRect(area, colors_.Paint(clHighlight));
      ink = QPalette::HighlightedText;
    }
    // A disabled control takes the Disabled text colour.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, ink));
    p.drawText(area.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               currentText());
  } else if (listOpen_) {
    // Editable and open: an inner frame in clWindow marks the field.
    FrameRect(p, QRect(2, 2, w - ButtonWidth - 5, h - 4), colors_.Paint(clWindow));
  }

  // Right edge at w-13, on the button's left column.
  FrameRect(p, QRect(0, 0, w - ButtonWidth - 1, h), colors_.Paint(colorBorder_));

  const QRect button = ButtonRect();
  p.fillRect(button, colors_.Paint(colorArrowBackground_));
  FrameRect(p, button, colors_.Paint(colorBorder_));
  // The triangle's centre column x+6 lands on the button's centre.
  const int x = button.left() + button.width() / 2 - 6;
  const int y = button.top() + button.height() / 2 - 1;
  if (isEnabled()) {
    DrawTriangle(p, x, y, listOpen_, colors_.Paint(colorArrow_));
  } else {
    // Disabled: a white copy one pixel down and right, then grey on top, for an embossed look.
    DrawTriangle(p, x + 1, y + 1, listOpen_, colors_.Paint(0xFFFFFF));
    DrawTriangle(p, x, y, listOpen_, colors_.Paint(0x808080));
  }
}
