#pragma once
// Answered-call statistics: the exchange's answered-call counter of each
// trunk line as a bar and a number.

#include <QDialog>

#include <array>

class QLabel;
class QProgressBar;
class TFlatButton;

// The eight counters at 0x5FD0: four BCD digits each, masked to 14 bits.
std::array<int, 8> AnsweredCallCounts();

class TStat : public QDialog {
  Q_OBJECT

 public:
  explicit TStat(QWidget* parent = nullptr);
  ~TStat() override;

 public Q_SLOTS:
  void Start();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QProgressBar*, 8> m_bars{};
  std::array<QLabel*, 8> m_values{};
  TFlatButton* FlatButton1 = nullptr;
};

extern TStat* Stat;
