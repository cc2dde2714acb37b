#pragma once
// "Kopiowanie plikow" (service menu): chosen charging sections of the
// configuration in memory written into every saved "*.k40" of the working
// directory, and the area codes taken over from a "*.k20" or "*.k50" file.

#include <QDialog>

class QFrame;
class QLabel;
class TFlatButton;
class TFlatCheckBox;

class TKopiuj : public QDialog {
  Q_OBJECT

 public:
  explicit TKopiuj(QWidget* parent = nullptr);
  ~TKopiuj() override;

 public Q_SLOTS:
  void StarOkna();    // on opening: clears both status texts
  void Start();       // "Kopiuj": updates every "*.k40"
  void ImportKier();  // "Kierunki": imports the area codes

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFrame* Panel1;
  TFlatCheckBox* CzyCen;
  TFlatCheckBox* CzyTar;
  TFlatCheckBox* CzyDni;
  TFlatCheckBox* CzyUlg;
  TFlatButton* FlatButton1;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton3;
  QLabel* tekst1;
  QLabel* tekst2;
  QLabel* StaticText1;
};

extern TKopiuj* Kopiuj;
