#pragma once
// The transfer error box: two lines that say why a transfer failed, shown by
// the transfer dialog before it returns. A screen reader hears it as an
// alert: the first line is its name, the second its description. Esc,
// Return, Enter and Space close it as "Zamknij" does.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class TFlatButton;

struct ErrorBoxText {
  QString line1;
  QString line2;
};

// The two lines for a transfer result code. 401 and 402 (no "OK" for a
// programming frame) come only after the exchange answered the block: their
// lines say that it took the data but did not confirm the programming.
ErrorBoxText ErrorBoxLines(int result);

class TBlad1 : public QDialog {
  Q_OBJECT

 public:
  explicit TBlad1(QWidget* parent = nullptr);
  ~TBlad1() override;

  // Shows the box for TransferResult and returns once it is closed. With
  // scripted prompts (tests) it records caption " " and "line1\nline2"
  // through UserPrompt and returns at once.
  void ShowForResult();

 public Q_SLOTS:
  void Napisz();
  void FlatButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitLines();

  QLabel* Napis1;
  QLabel* Napis2;
  QFrame* m_bevel;
  TFlatButton* FlatButton1;
};

extern TBlad1* Blad1;
