#pragma once
// The holidays: 16 dates (month and day) on which the exchange works as on a
// holiday, each picked in the holiday date picker.

#include <QDialog>
#include <QString>

class QListWidget;
class TFlatButton;

// "    MM/DD" of holiday `index`; 00/00 is no date.
QString HolidayLine(int index);

class TSwieta : public QDialog {
  Q_OBJECT

 public:
  explicit TSwieta(QWidget* parent = nullptr);
  ~TSwieta() override;

 public Q_SLOTS:
  void Startuj();
  void ShowHolidays();
  void NoweSW();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* Lista;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TSwieta* Swieta;
