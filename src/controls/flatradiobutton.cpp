#include "flatradiobutton.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

// What assistive technologies see of a flat radio button: a radio button,
// whose toggle and press actions check it as a click does. The class
// library's own button interface would announce a check box (the control is
// not auto-exclusive) and, toggled, uncheck a checked one.
class FlatRadioAccessible : public QAccessibleWidget {
 public:
  explicit FlatRadioAccessible(TFlatRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) {
      QString name = Button()->text();
      // The accelerator's mark is no part of the name; "&&" is one "&".
      name.replace(QLatin1String("&&"), QStringLiteral("\x01"));
      name.remove(QLatin1Char('&'));
      name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
      return name;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    s.pressed = Button()->isDown();
    return s;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Button()->isEnabled()) names << toggleAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      Button()->click();  // does nothing while disabled
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  TFlatRadioButton* Button() const { return static_cast<TFlatRadioButton*>(widget()); }
};

QAccessibleInterface* FlatRadioAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TFlatRadioButton::staticMetaObject.className()) && object->isWidgetType())
    return new FlatRadioAccessible(static_cast<TFlatRadioButton*>(object));
  return nullptr;
}

}  // namespace

TFlatRadioButton::TFlatRadioButton(QWidget* parent)
    : FlatCheckButton(parent, 0x000000, false), keeper_(new QButtonGroup(this)) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(FlatRadioAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  keeper_->addButton(this);
}

void TFlatRadioButton::SetChecked(bool value) {
  // Only checking another button of the group unchecks a checked one.
  if (!value || Checked()) return;
  StoreChecked(true);  // the group follows in checkStateSet()
  Q_EMIT clicked(true);
}

void TFlatRadioButton::Uncheck() {
  if (!Checked()) return;
  keeper_->setExclusive(false);
  StoreChecked(false);
  keeper_->setExclusive(true);
}

void TFlatRadioButton::checkStateSet() {
  FlatCheckButton::checkStateSet();
  SetTabStop(Checked());
  if (Checked()) UncheckGroup();
}

void TFlatRadioButton::nextCheckState() {
  if (Checked()) return;
  UncheckGroup();
  SetTabStop(true);
  // Inside a click the class library sets the state without checkStateSet().
  StoreChecked(true);
}

QList<TFlatRadioButton*> TFlatRadioButton::Group() const {
  QWidget* parent = parentWidget();
  if (!parent) return {const_cast<TFlatRadioButton*>(this)};
  QList<TFlatRadioButton*> group;
  for (QObject* child : parent->children()) {
    auto* b = qobject_cast<TFlatRadioButton*>(child);
    if (b && b->groupIndex_ == groupIndex_) group << b;
  }
  return group;
}

void TFlatRadioButton::UncheckGroup() {
  for (TFlatRadioButton* other : Group())
    if (other != this) other->Uncheck();
}

void TFlatRadioButton::Toggle() {
  if (!Checked()) SetChecked(true);
}

void TFlatRadioButton::Accelerator() {
  if (CanFocus()) setFocus(Qt::ShortcutFocusReason);
}

void TFlatRadioButton::focusInEvent(QFocusEvent* e) {
  FlatCheckButton::focusInEvent(e);
  // The class library puts a focused grouped button on the Tab chain; only
  // the checked one belongs there.
  SetTabStop(Checked());
  if (dragging_ && hovered_) SetChecked(true);
}

void TFlatRadioButton::keyPressEvent(QKeyEvent* e) {
  int step = 0;
  if (!(e->modifiers() & ~Qt::KeypadModifier)) {
    if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Down) step = 1;
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Up) step = -1;
  }
  if (step == 0) {
    FlatCheckButton::keyPressEvent(e);
    return;
  }
  // As in the platform's radio groups, the arrows move the check along the
  // group, and the focus with it; the first and last buttons are its ends.
  const QList<TFlatRadioButton*> group = Group();
  for (qsizetype i = group.indexOf(this) + step; i >= 0 && i < group.size(); i += step) {
    TFlatRadioButton* candidate = group[i];
    if (!candidate->CanFocus()) continue;
    // Its click handlers may take it away.
    const QPointer<TFlatRadioButton> next(candidate);
    candidate->SetChecked(true);
    if (next) next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
  e->ignore();
}

QRect TFlatRadioButton::MarkBox() const {
  return MarkRight() ? QRect(width() - 11, 3, 10, 10) : QRect(1, 3, 10, 10);
}

void TFlatRadioButton::DrawMark(QPainter& p, const QRect& box, const QColor& fill) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  // An outline drawn with a one-pixel pen covers one pixel more than the
  // rectangle it is given.
  p.setPen(PaintColor(ColorBorder()));
  p.setBrush(fill);
  p.drawEllipse(box.adjusted(0, 0, -1, -1));
  if (Checked()) {
    p.setPen(CheckColor());
    p.setBrush(CheckColor());
    p.drawEllipse(QRect(box.left() + 3, box.top() + 3, 3, 3));
  }
}
