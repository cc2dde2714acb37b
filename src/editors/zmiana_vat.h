#pragma once
// The VAT rate that call pricing adds, a setting of the program (never sent
// to the exchange) kept with the other settings.

#include <QDialog>

class QLineEdit;
class TFlatButton;

// The rate a typed text gives: its leading integer, 22 when that is outside 0..99.
int VatFromText(const QString& text);

class TZmianaVat : public QDialog {
  Q_OBJECT

 public:
  explicit TZmianaVat(QWidget* parent = nullptr);
  ~TZmianaVat() override;

 public Q_SLOTS:
  void ustaw();
  void ustaw2();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Stawka;
  TFlatButton* FlatButton1;
};

extern TZmianaVat* ZmianaVat;
