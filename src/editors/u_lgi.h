#pragma once
// The discount hours: for each kind of day and each of the four discount
// bands, the time from which and the time to which the band applies.

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLineEdit;
class TFlatButton;

inline constexpr int DayKinds = 4;
inline constexpr int DiscountBands = 4;

// Offset of the from time (to = true: the to time) of one band on one kind of day.
int DiscountTimeOffset(int dayKind, int band, bool to);
QString DiscountTimeText(int dayKind, int band, bool to);
// Stores a typed time of day ("8:00", "08:00", "0800"); false, storing
// nothing, for a text that is no time of day.
bool StoreDiscountTime(int dayKind, int band, bool to, const QString& text);

class TUlgi : public QDialog {
  Q_OBJECT

 public:
  explicit TUlgi(QWidget* parent = nullptr);
  ~TUlgi() override;

 public Q_SLOTS:
  void Startuj();
  void ShowDiscountHours();
  void ustawX();
  void ustawU();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Stores every time typed on the shown kind of day; false when one was refused.
  bool CommitTimes();
  int DayKind() const;

  QComboBox* Lista;
  std::array<QLineEdit*, 8> Ulga{};  // Ulga1a, Ulga1b, .. Ulga4a, Ulga4b
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TUlgi* Ulgi;
