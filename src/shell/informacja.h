#pragma once
// Exchange information: the exchange's serial number and call-buffer size as
// the last configuration read brought them, and the description printed on
// the listings, edited here.

#include <QDialog>

class QLabel;
class QLineEdit;

class Tdruk : public QDialog {
  Q_OBJECT

 public:
  explicit Tdruk(QWidget* parent = nullptr);
  ~Tdruk() override;

 public Q_SLOTS:
  void Create();  // on opening: fills the fields from the image
  void koncz();   // on leaving the description or closing: stores it

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLineEdit* Opis;
  QLabel* Seryjny;
  QLabel* bufor;
  QLabel* Image1;
};

extern Tdruk* druk;

// The description at 0x2510 as the edit shows it: up to its NUL, bytes
// outside 32..127 as blanks, at most 63 characters.
QString DescriptionText();
// Stores a description: at most 63 characters, each in 32..128 as it is and
// any other as a blank, then NUL; byte 0x254F is always 0.
void StoreDescription(const QString& text);
QString SerialNumberText();
QString CallBufferSizeText();
