#pragma once
// Editing the four level codes and sending them to the exchange.

#include <QDialog>

class TFlatEdit;

class TZmiana_kodu : public QDialog {
  Q_OBJECT

 public:
  explicit TZmiana_kodu(QWidget* parent = nullptr);
  ~TZmiana_kodu() override;

 public Q_SLOTS:
  void start();             // on opening: shows the four codes
  void zmien1();            // on leaving a code field: stores it when it is 8 digits
  void FlatButton2Click();  // "Zatwierdz": sends the codes

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowAccessCodes();
  void StoreField(TFlatEdit* edit);

  TFlatEdit* kod[4];
};

extern TZmiana_kodu* Zmiana_kodu;
