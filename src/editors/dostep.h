#pragma once
// One subscriber's phone-blocking code and blocked flag. The opener passes
// the entry (0..63) in TransferRequest's operation field; nothing is
// transferred.

#include <QDialog>
#include <QString>

class TFlatButton;
class TFlatCheckBox;
class TFlatEdit;

// Stores a typed code of up to four digits (separators between them left
// out, "12 34" is 1234; an empty text is 0000) as four BCD digits and the
// blocked flag (the flag byte's other bits kept). Another text stores nothing
// and returns false: a longer code would not fit the four BCD nibbles, and
// one cut at a blank would be another code.
bool StoreBlockingCode(int entry, const QString& text, bool blocked);

class Tdoste_p : public QDialog {
  Q_OBJECT

 public:
  explicit Tdoste_p(QWidget* parent = nullptr);
  ~Tdoste_p() override;

 public Q_SLOTS:
  void Start();
  void Zmien();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool EntryValid() const;

  TFlatEdit* Numer;
  TFlatCheckBox* Blokuj;
  TFlatButton* FlatButton1;
  TFlatButton* FlatButton2;
  int m_entry = -1;
};

extern Tdoste_p* doste_p;
