#pragma once
// The port settings dialog: which serial port, whether through a modem or
// over TCP instead, the modem's initialisation string and number, and the
// modem's dialling and hanging up. Every choice goes straight into the link
// settings, so the next transfer uses it.

#include "serialports.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFlatButton;

class TKtoryPort : public QDialog {
  Q_OBJECT

 public:
  static constexpr int WideWidth = 521;    // with the modem panel
  static constexpr int NarrowWidth = 183;  // the port list and the two choices only

  explicit TKtoryPort(QWidget* parent = nullptr);
  ~TKtoryPort() override;

  // Where the port list comes from; tests give a list of their own.
  using PortSource = QList<SerialPortEntry> (*)();
  static void SetPortSourceForTest(PortSource source);  // nullptr: this machine's ports

  void done(int result) override;

 public Q_SLOTS:
  void Ustaw();
  void Ustaw2();
  void ZmianaCom(int index);
  void ModemONOFF(bool checked);
  void TCPCheckClick(bool checked);
  void Ustaw_wyb(int item);
  void OdzcytNumeru();
  void PolaczN();
  void RozlaczN();
  void Wyb69();
  void Wyb699();
  void ChangeStr();
  void OnStrChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetPanelShown(bool shown);
  void TakeNumber();
  void DialChosen(const QString& number);

  QLabel* Image1;
  QComboBox* Porty;
  QCheckBox* Modem_on;
  QCheckBox* TCPCheck;
  TFlatButton* FlatButton1;
  QFrame* Panel1;
  QLineEdit* m_pStrEdit;
  QPushButton* m_pChange;
  QLabel* Label1;
  QLineEdit* Numer;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* pulsuj;
  QButtonGroup* m_dialModes;
  QPushButton* Button3;
  QPushButton* Button4;
  // Numer was typed in since its number was last taken (the fill does not
  // count).
  bool m_numberTyped = false;
};

extern TKtoryPort* KtoryPort;
