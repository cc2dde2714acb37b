#pragma once
// Five CTI commands of the exchange switched on or off and sent. The main
// window makes this window for each use and destroys it afterwards.

#include <QDialog>

#include <array>

class QCheckBox;
class TFlatButton;

inline constexpr int CtiCommandCount = 5;

class TCTIForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCTIForm(QWidget* parent = nullptr);
  ~TCTIForm() override;

 public Q_SLOTS:
  void FormActivate();
  // Box k (0..4) stores bit k of the CTI byte at once.
  void CheckBoxClick(int k);
  void KRTClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QCheckBox*, CtiCommandCount> CheckBox{};
  TFlatButton* KRT;
  TFlatButton* FlatButton1;
};

// Exists only while the main window shows it.
extern TCTIForm* CTIForm;
