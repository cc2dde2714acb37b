#pragma once
// The phone-blocking code of every subscriber (the 32 terminals and the
// virtual subscribers 700..731) and whether the phone is blocked; one entry
// is changed in the entry dialog.

#include <QDialog>
#include <QString>

class QListWidget;
class TFlatButton;

inline constexpr int BlockingCodeCount = 64;
inline constexpr int BlockingCodesLength = 192;

int BlockingCodeOffset(int entry);  // two BCD bytes, thousands first
int BlockedFlagOffset(int entry);   // bit 7
// The subscriber of an entry: a terminal's directory number, or 700..731.
int BlockingCodeSubscriber(int entry);
bool IsPhoneBlocked(int entry);
QString BlockingCodeText(int entry);  // "%02X%02X"
QString BlockingCodeLine(int entry);

class TKody_2 : public QDialog {
  Q_OBJECT

 public:
  explicit TKody_2(QWidget* parent = nullptr);
  ~TKody_2() override;

 public Q_SLOTS:
  void Start();
  void FillBlockingCodeList();
  void Zmine();
  void DoKRT();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* lista;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton1;
};

extern TKody_2* Kody_2;
