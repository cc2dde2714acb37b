#pragma once
// The pulse (charge unit) prices: one price on exchanges below firmware 2.0,
// two from 2.0 on, each six BCD digits in hundredths of "zl", decoded into
// PulsePrice for pricing the calls.

#include <QDialog>
#include <QString>

#include "typednumbers.h"

#include <cstdint>

class TFlatButton;
class TFlatEdit;
class QLabel;

// Where price 1 (or 2) lives for the exchange's version flag.
int PulsePriceOffset(int which);
// "dddd.dd" of a price in hundredths, empty for 0.
QString PulsePriceText(int hundredths);
// A typed price in hundredths, read in exact decimals: the hundredths typed,
// any further digits dropped ("0,53" gives 53, "0,999" 99). A text without
// digits is 0; one that cannot be read as one number is Unreadable.
TypedAmount TypedPrice(const QString& text);
// Stores a typed price as six BCD digits. Refused, storing nothing, for a
// text that is not one number, for a price below 0 or of 10,000.00 or more,
// which six digits cannot hold; the reason is then in `refusal`.
bool StorePulsePrice(int which, const QString& text, QString* refusal = nullptr);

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
  bool CommitTyped();

  TFlatEdit* NCena;
  TFlatEdit* NCena2;
  QLabel* Opisceny1;
  QLabel* Opisceny2;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TCena* Cena;
