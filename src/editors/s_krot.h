#pragma once
// The 32 speed dials of the exchange, reached by dialling 91 and the dial's
// number 01..32; one is changed in the one-line entry dialog.

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class TFlatButton;

inline constexpr int SpeedDialCount = 32;
inline constexpr int SpeedDialsLength = 256;

int SpeedDialOffset(int index);
// The list line of speed dial i: "91%02d\t\t" and its digits, or underscores
// when its first nibble is 0.
QString SpeedDialLine(int index);
// Empties every speed dial.
void ClearSpeedDials();

class TSkrot : public QDialog {
  Q_OBJECT

 public:
  explicit TSkrot(QWidget* parent = nullptr);
  ~TSkrot() override;

 public Q_SLOTS:
  void Startuj();
  void ShowSpeedDials();
  void Zmien();
  void KasujNr();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* lista;
  QPushButton* Button1;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
};

extern TSkrot* Skrot;
