#pragma once
// Qt's radio button as the platform's radio groups behave: Tab enters its
// group on the checked button (only that one is on the Tab chain; every one
// is while none is checked), whatever checked it: a click, an arrow key, or
// a fill from code with the signals blocked. From there the arrow keys move
// the check along the group, as Qt's own radio buttons do.

#include <QRadioButton>

class GroupRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit GroupRadioButton(const QString& text, QWidget* parent = nullptr);

 protected:
  // setChecked() comes through here, signals blocked or not.
  void checkStateSet() override;
  // A click, a key or an arrow's move of the check.
  void nextCheckState() override;
  // The class library puts the focused button on the Tab chain; once the
  // focus goes, the checked one is put back there.
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void SetGroupTabStops();
};
