#pragma once
// The school bells: 31 bell times, the days on which they ring and how long
// each ring lasts (1 to 16 of the exchange's units). A time is typed in the
// entry dialog.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class TFlatButton;

// 0 off, 1 Monday-Friday, 2 Monday-Saturday, 3 the whole week.
int BellMode();
// The ring length 1..16.
int BellLength();
// Stores the mode (its low two bits) and the ring length typed as text: its
// leading number, 0 when there is none, taken as unsigned and limited to 16,
// so 0 (1 less than 1, in four bits) rings 16 and a negative number 16 too.
void StoreBellSettings(int mode, const QString& lengthText);

class TDzwonki : public QDialog {
  Q_OBJECT

 public:
  explicit TDzwonki(QWidget* parent = nullptr);
  ~TDzwonki() override;

 public Q_SLOTS:
  void Startuj();
  void ShowBells();
  void Odczyt();
  void Czytaj2();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* Lista;
  QGroupBox* Kiedy;
  QButtonGroup* m_kiedy;
  QLineEdit* Czas;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TDzwonki* Dzwonki;
