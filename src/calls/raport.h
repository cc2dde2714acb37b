#pragma once
// The work report: the exchange's last 64 logged events, newest first.

#include <QDialog>
#include <QStringList>

class QTextEdit;

// The 32 event texts by code.
QString EventText(int code);
// The report's 64 lines from the event log in the image.
QStringList WorkReportLines();

class TRaport : public QDialog {
  Q_OBJECT

 public:
  explicit TRaport(QWidget* parent = nullptr);
  ~TRaport() override;

  QStringList Lines() const;

 public Q_SLOTS:
  void Pisz();   // fills the report
  void Wygas();  // hides it

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTextEdit* Okno = nullptr;
};

extern TRaport* Raport;
