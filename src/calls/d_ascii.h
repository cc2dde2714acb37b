#pragma once
// The printer-port choice of the plain-text listing: LPT1 to LPT4. The port
// is stored in AsciiPrinterPort whenever the dialog closes, however it was
// closed; only "Drukuj" (1) goes on to print. "&Rezygnuj", Esc and the close
// box give 2 and print nothing.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class TFlatButton;

class TDascii : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ResultPrint = 1;
  static constexpr int ResultCancel = 2;

  explicit TDascii(QWidget* parent = nullptr);
  ~TDascii() override;

  int ItemIndex() const;
  void SetItemIndex(int index);

  // Esc and the window's close box give "&Rezygnuj".
  void reject() override;

 public Q_SLOTS:
  void Start();    // on opening: the stored port
  void Zamknij();  // on closing: stores the port

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QGroupBox* Port = nullptr;
  QButtonGroup* m_portButtons = nullptr;
  TFlatButton* FlatButton1 = nullptr;
  TFlatButton* FlatButton2 = nullptr;
};

extern TDascii* Dascii;
