#pragma once
// The least-cost-routing window: the sorted routing table in a grid, the LCR
// switch, adding, editing and deleting entries through the line editor, the
// trunk groups, and the send of the table, the group names and the switch.

#include "lcrtable.h"

#include <QDialog>

class QSortFilterProxyModel;
class QTableView;
class TFlatButton;
class TFlatCheckBox;

class TLCRForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLCRForm(QWidget* parent = nullptr);
  ~TLCRForm() override;

  TLcrTableModel* Model() const { return m_model; }
  // The grid's selected row, numbered as the model's (0 = titles, which the
  // view shows as its header and never as a row), -1 when none.
  int SelectedRow() const;
  void SelectRow(int row);

 public Q_SLOTS:
  void Start();
  void Start2();
  void LcrFillGrid();
  void Szukaj(const LcrField& key);
  void LCR_CBClick();
  void LCR_H_CBClick();
  void FlatButton3Click();
  void EdytujClick();
  void UsunClick();
  void FlatButton5Click();
  void FlatButton6Click();
  void KRTClick();
  void FlatButton1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The line editor on `entry`, then the table sorted and the entry's row chosen.
  void EditEntry(int entry, int mode);

  TLcrTableModel* m_model;
  QSortFilterProxyModel* m_body;  // the model's rows from 1 on, as the view shows them
  QTableView* LCRTab;
  TFlatCheckBox* LCR_CB;
  TFlatCheckBox* LCR_H_CB;
  TFlatButton* FlatButton3;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton4;
  TFlatButton* FlatButton5;
  TFlatButton* FlatButton6;
  TFlatButton* KRT;
  TFlatButton* FlatButton1;
};

extern TLCRForm* LCRForm;
