#pragma once
// The about box: the program's version, product and company, a picture, and
// a scrolling line on the dot-matrix display.

#include <QDialog>

class QLabel;
class TExeVersion;
class TLCDScreen;

class TOprogM : public QDialog {
  Q_OBJECT

 public:
  explicit TOprogM(QWidget* parent = nullptr);
  ~TOprogM() override;

 public Q_SLOTS:
  void Start();  // on opening: the version texts
  void Pokaz();  // double click on the picture: the hidden picture shows
  void Kasuj();  // when the box loses the focus: it hides again

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TExeVersion* Wersja;
  QLabel* Version2;
  QLabel* Nazwa;
  QLabel* Opis;
  QLabel* Image4;
  QLabel* Obrazek2;
  TLCDScreen* LCDScreen1;
};

extern TOprogM* OprogM;

// The picture of the about box and of the main window.
QPixmap ProgramPicture();
