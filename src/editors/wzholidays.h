#pragma once
// The date picker of a holiday: the chosen day's month and day go into the
// holiday entry EntryIndex. The calendar keeps the date it last showed.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

// Holiday `index` := month and day of `date`, both BCD.
void StoreHolidayDate(int index, const QDate& date);

class THolidaysCal : public QDialog {
  Q_OBJECT

 public:
  explicit THolidaysCal(QWidget* parent = nullptr);
  ~THolidaysCal() override;

 public Q_SLOTS:
  void OnOK();
  void OnCancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCalendarWidget* MonthCalendar1;
  QPushButton* Button1;
  QPushButton* Button2;
};

extern THolidaysCal* HolidaysCal;
