/*
 * Builds two auto-repeating arrow buttons stacked with no spacing; they take no focus, so the
 * keyboard stays on the control beside them. Each click steps the stored position by the
 * increment, clamping or wrapping at the range ends, then emits Clicked with the direction.
 * SetRange and SetPosition keep the position inside the range and emit nothing.
 */
#include "updown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_up = new QToolButton(this);
  m_up->setObjectName(QStringLiteral("Up"));
  m_up->setArrowType(Qt::UpArrow);
  m_up->setAccessibleName(QString::fromUtf8("W górę"));  // what its arrow shows
  m_down = new QToolButton(this);
  m_down->setObjectName(QStringLiteral("Down"));
  m_down->setArrowType(Qt::DownArrow);
  m_down->setAccessibleName(QString::fromUtf8("W dół"));
  for (QToolButton* b : {m_up, m_down}) {
    b->setAutoRepeat(true);
    // Without focus the arrows never take the caret away from the field the user is typing in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(17, 11);
    column->addWidget(b);
  }
  connect(m_up, &QToolButton::clicked, this, &TUpDown::StepUp);
  connect(m_down, &QToolButton::clicked, this, &TUpDown::StepDown);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TUpDown::SetSpokenName(const QString& what) {
  m_up->setAccessibleName(QString::fromUtf8("W górę, ") + what);
  m_down->setAccessibleName(QString::fromUtf8("W dół, ") + what);
}

void TUpDown::SetRange(int min, int max) {
  m_min = min;
  // A max below min collapses the range to min; re-setting the position pulls it into the new
  // range, so position 10 under range 0..7 becomes 7.
  m_max = std::max(min, max);
  SetPosition(m_position);
}

void TUpDown::SetPosition(int position) { m_position = std::clamp(position, m_min, m_max); }

void TUpDown::StepUp() { Step(m_increment, true); }

void TUpDown::StepDown() { Step(-m_increment, false); }

void TUpDown::Step(int delta, bool up) {
  int next = m_position + delta;
  // At 16 in range 4..16 with step 2, up gives 18, which wraps to 4 or stays at 16; the same holds
  // downward at the low end.
  if (next > m_max) next = m_wrap ? m_min : m_max;
  if (next < m_min) next = m_wrap ? m_max : m_min;
  m_position = next;
  Q_EMIT Clicked(up);
}
