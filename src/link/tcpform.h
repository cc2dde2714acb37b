#pragma once
// The TCP settings window: the server's address, a "Polacz" button and the
// state of the connection. It owns the program's one TCP connection, which
// the transfer dialog and the lamp view use through SharedTcpLink().

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class TcpLink;

class TTCPForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTCPForm(QWidget* parent = nullptr);
  ~TTCPForm() override;

  TcpLink* Link() const { return m_link; }

 public Q_SLOTS:
  void FormActivate();
  void Edit_IPChange(const QString& text);
  void PolaczButtonClick();
  void Button1Click();
  void ClientSocket1Connect();
  void ClientSocket1Disconnect();
  void ClientSocket1Error();
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TcpLink* m_link;
  QLineEdit* Edit_IP;
  QLabel* Label2;
  QPushButton* PolaczButton;
  QPushButton* Button1;
  QTimer* Timer1;
};

extern TTCPForm* TCPForm;
