#pragma once
// The exchange's clock: the dialog shows the computer's date and time, and
// its one-second timer, running from start-up whether the dialog is shown or
// not, keeps ClockDigits current, so that both its own send and the full
// configuration send set the exchange to the computer's time.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QTimer;
class TFlatButton;

// The 13 digits the exchange's clock is set from, for a local date and time:
// seconds, minutes, hours (units then tens), weekday (0 Sunday .. 6 Saturday),
// day, month, year within its century (units then tens).
std::array<std::uint8_t, 13> ClockDigitsFor(const QDateTime& when);
// ClockDigits := the digits of `when`.
void FillClockDigits(const QDateTime& when);
// "YYYY/MM/DD" and "HH:MM.SS" as the dialog shows them; the century shown is
// 19 for the years within a century from 80 on, else 20.
QString ClockDateText(const QDateTime& when);
QString ClockTimeText(const QDateTime& when);

class TData : public QDialog {
  Q_OBJECT

 public:
  explicit TData(QWidget* parent = nullptr);
  ~TData() override;

 public Q_SLOTS:
  void start();
  void sekunda();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* MojaD;
  QLabel* MojaT;
  QTimer* Timer1;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TData* Data;
