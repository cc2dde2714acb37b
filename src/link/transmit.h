#pragma once
// The transfer dialog: every exchange of data with the exchange runs inside
// it, modally. A caller fills TransferRequest, calls Transmit->exec() and
// then reads TransferResult (and UserAbort() in a chain of transfers). The
// dialog shows the port, the progress and "Przerwij"; a failed transfer
// shows the error box before exec() returns.

#include <QDialog>

#include <cstdint>

class QLabel;
class TFlatButton;
class TFlatGauge;
class TransferEngine;

class TTransmit : public QDialog {
  Q_OBJECT

 public:
  explicit TTransmit(QWidget* parent = nullptr);
  ~TTransmit() override;

  // 1 after "Przerwij" ended the last transfer.
  std::uint32_t UserAbort() const;
  TransferEngine* Engine() const { return m_engine; }

  void done(int result) override;
  void reject() override;  // Esc and the window's close act as "Przerwij"

 public Q_SLOTS:
  void startuj();
  void Zamknij();
  void koncz();
  void koncz2() {}
  void Czekam() {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnEngineFinished();
  void SetGaugeRange(int minimum, int maximum);
  void SetGauge(int progress);

  QWidget* Animate1;
  TFlatGauge* Pasek;
  QLabel* Napis2;
  QLabel* Napis1;
  TFlatButton* Przerwij;
  TransferEngine* m_engine;
  bool m_ending = false;
};

extern TTransmit* Transmit;
