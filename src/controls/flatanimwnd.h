#pragma once
// A component for a form that reports the form's minimizing and restoring.
// The window system animates both itself here, so what is left of the hook
// is the two events around them and Minimize; a form carries one at most.

#include <QObject>
#include <QPointer>

class QWidget;

class TFlatAnimWnd : public QObject {
  Q_OBJECT

 public:
  // `owner` is the form. A second one on the same form is refused with
  // std::invalid_argument ("Owner must be TFORM").
  explicit TFlatAnimWnd(QWidget* owner);
  ~TFlatAnimWnd() override;

  // Minimizes the form as its title bar's button does.
  void Minimize();

 Q_SIGNALS:
  void OnMinimize();
  void OnRestore();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QPointer<QWidget> form_;
};
