#pragma once
// The firmware range of the exchange, chosen by the user: it sets the link's
// speed and frame kind, the call-record layout and where several tables lie.

#include <QDialog>

class QButtonGroup;
class QGroupBox;

class TWersjaCT : public QDialog {
  Q_OBJECT

 public:
  explicit TWersjaCT(QWidget* parent = nullptr);
  ~TWersjaCT() override;

  int ItemIndex() const;

 public Q_SLOTS:
  void start();  // on opening: selects FirmwareVersion
  void stop();   // on closing (button, Esc) or losing the focus: stores the choice

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QGroupBox* WersjaP;
  QButtonGroup* m_items;
};

extern TWersjaCT* WersjaCT;

// Applies a firmware range: FirmwareVersion, ExchangeVersionFlag, and
// whether the CTI menu shows.
void SetFirmwareRange(int item);
