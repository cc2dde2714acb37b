#pragma once
// The pulse (charge unit) prices: one price on exchanges below firmware 2.0,
// two from 2.0 on, each six BCD digits in hundredths of "zl", decoded into
// PulsePrice for pricing the calls.

#include <QDialog>
#include <QString>

#include <cstdint>

class TFlatButton;
class TFlatEdit;
class QLabel;

// Where price 1 (or 2) lives for the exchange's version flag.
int PulsePriceOffset(int which);
// "dddd.dd" of a price in hundredths, empty for 0.
QString PulsePriceText(int hundredths);
// A typed price in hundredths: the number read in single precision, times
// 100 rounded to single precision, truncated ("0.29" gives 29).
std::int64_t TypedPrice(const QString& text);
// Stores a typed price as six BCD digits. Refused, storing nothing, for a
// price below 0 or of 10,000.00 or more, which six digits cannot hold.
bool StorePulsePrice(int which, const QString& text);

class TCena : public QDialog {
  Q_OBJECT

 public:
  explicit TCena(QWidget* parent = nullptr);
  ~TCena() override;

 public Q_SLOTS:
  void Startuj();
  void ShowPulsePrices();
  void Zmiana();
  void Zmiana2();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFlatEdit* NCena;
  TFlatEdit* NCena2;
  QLabel* Opisceny1;
  QLabel* Opisceny2;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TCena* Cena;
