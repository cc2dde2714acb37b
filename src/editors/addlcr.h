#pragma once
// The line editor of the routing table: the user prefix, the exchange prefix
// and the alternative one, the primary and the alternative trunk group of one
// entry (LcrEditIndex; LcrEditMode 1 starts empty for a new entry).

#include <QDialog>

class TFlatButton;
class TFlatComboBox;
class TFlatEdit;

class TAdd_LCR : public QDialog {
  Q_OBJECT

 public:
  explicit TAdd_LCR(QWidget* parent = nullptr);
  ~TAdd_LCR() override;

 public Q_SLOTS:
  void FormActivate();
  void LcrFillGroupCombos();
  void NumWyb1Exit();
  void AkceptujClick();
  void FlatButton2Click();
  void WiazkiClick();

  // "Rezygnuj" and the close box drop what is typed: no field is left, so
  // nothing is reported.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFlatEdit* NumWyb1;
  TFlatEdit* NumWyb2;
  TFlatEdit* NumWyb3;
  TFlatComboBox* Wiaz1;
  TFlatComboBox* Wiaz2;
  TFlatButton* FlatButton1;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton3;
  int m_saved1 = 8;
  int m_saved2 = 8;
};

extern TAdd_LCR* Add_LCR;
