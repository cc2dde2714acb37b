#include "groupradiobutton.h"

#include <QButtonGroup>
#include <QEvent>

namespace {

// The buttons that exclude one another with `button`, as the class library
// groups them: an exclusive button group, or else the auto-exclusive buttons
// under the same parent that are in no group. Empty when it is in neither.
QList<QAbstractButton*> ExclusiveGroup(QAbstractButton* button) {
  if (QButtonGroup* group = button->group())
    return group->exclusive() ? group->buttons() : QList<QAbstractButton*>();
  QWidget* parent = button->parentWidget();
  if (!button->autoExclusive() || !parent) return {};
  QList<QAbstractButton*> members;
  for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
    if (b->autoExclusive() && !b->group()) members << b;
  return members;
}

}  // namespace

GroupRadioButton::GroupRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void GroupRadioButton::checkStateSet() {
  QRadioButton::checkStateSet();
  SetGroupTabStops();
}

void GroupRadioButton::nextCheckState() {
  QRadioButton::nextCheckState();
  SetGroupTabStops();
}

void GroupRadioButton::focusOutEvent(QFocusEvent* e) {
  QRadioButton::focusOutEvent(e);
  SetGroupTabStops();
}

void GroupRadioButton::changeEvent(QEvent* e) {
  QRadioButton::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) SetGroupTabStops();
}

void GroupRadioButton::SetGroupTabStops() {
  const QList<QAbstractButton*> group = ExclusiveGroup(this);
  if (group.size() < 2) return;
  // While a switch is under way the button being checked counts, not the
  // one it replaces.
  QAbstractButton* checked = isChecked() ? this : nullptr;
  for (QAbstractButton* b : group)
    if (!checked && b->isChecked()) checked = b;
  // A checked button that cannot take the focus leaves the group open to Tab.
  if (checked && (!checked->isEnabled() || checked->isHidden())) checked = nullptr;
  for (QAbstractButton* b : group) {
    if (!b->isCheckable()) continue;
    const int policy = b->focusPolicy();
    const bool stop = !checked || b == checked;
    b->setFocusPolicy(Qt::FocusPolicy(stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
  }
}
