#pragma once
// The progress window: a caption and a bar while a document is recorded or
// printed, with a button that cancels the job. Every update repaints it and
// lets pending events run, so the button answers in the middle of a job.

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class TMWPrintObject;

class TPrintBarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintBarForm(QWidget* parent = nullptr);
  ~TPrintBarForm() override;

  void UpdateBar(int n);
  // Adds n, not beyond the bar's maximum.
  void IncBar(int n);
  void SetDisplayText(const QString& text);

  void SetColors(const QColor& panel, const QColor& text);
  void SetCancel(const QString& caption, bool visible);
  void SetMax(int max);
  int Position() const;
  QString DisplayText() const;
  // True while its cancel button's handler runs.
  bool Busy() const { return m_busy; }

  // The window belongs to its job and closes with it: Esc or a close request
  // would only hide it, and with it the one button that stops the job.
  void reject() override {}

 public Q_SLOTS:
  void CancelBtnClick();

 private:
  void Pump();

  QFrame* PrintPanel = nullptr;
  QLabel* PrintCaption = nullptr;
  QFrame* Panel2 = nullptr;
  QProgressBar* PrintBar = nullptr;
  QPushButton* CancelBtn = nullptr;
  bool m_busy = false;
};

extern TPrintBarForm* PrintBarForm;
// The print object whose job the cancel button cancels.
extern TMWPrintObject* BarPrn;
