#pragma once
// A pair of small arrow buttons that steps a position within a range, for
// choosing the next terminal or line, or a time in steps. It shows no number
// of its own: the control beside it does.

#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Position READ Position WRITE SetPosition)

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  int Min() const { return m_min; }
  int Max() const { return m_max; }
  void SetRange(int min, int max);
  int Increment() const { return m_increment; }
  void SetIncrement(int step) { m_increment = step; }
  bool Wrap() const { return m_wrap; }
  void SetWrap(bool wrap) { m_wrap = wrap; }

  // What the pair steps, for a screen reader: the arrows are named
  // "W górę, <what>" and "W dół, <what>", so that two pairs in a window are
  // told apart. Without it they are "W górę" and "W dół", as drawn.
  void SetSpokenName(const QString& what);

  int Position() const { return m_position; }
  // Kept within the range; emits nothing.
  void SetPosition(int position);

 public Q_SLOTS:
  // As a click on an arrow: steps, then Clicked with the new position. At
  // either end without wrap the position stays and Clicked still comes.
  void StepUp();
  void StepDown();

 Q_SIGNALS:
  void Clicked(bool up);

 private:
  void Step(int delta, bool up);

  QToolButton* m_up;
  QToolButton* m_down;
  int m_min = 0;
  int m_max = 100;
  int m_increment = 1;
  int m_position = 0;
  bool m_wrap = false;
};
