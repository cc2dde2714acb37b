#pragma once
// Copying of subscriber rights: terminal 0's rights and numbering to every
// terminal, names made from the numbering, and one terminal's rights to
// another. Nothing is sent: the changes go with the next send of the
// subscriber rights.

#include <QDialog>

class QComboBox;
class QPushButton;
class TFlatButton;

// Terminal 0's rights go to every terminal in all four periods and the
// terminals are numbered on from terminal 0's number. Refused, changing
// nothing, when a number of the run would fall outside 10..69 or 100..699;
// each terminal keeps bits 2-7 of its number entry.
bool CopyTerminalZeroToAll();
// Every terminal's name := "Abonent " and its directory number, space-padded.
void NamesFromNumbering();
// One terminal's rights in all four periods; number and name stay.
void CopyTerminalRights(int from, int to);

class TKopiaW : public QDialog {
  Q_OBJECT

 public:
  explicit TKopiaW(QWidget* parent = nullptr);
  ~TKopiaW() override;

 public Q_SLOTS:
  void Start();
  void Kopiuj1();
  void Kopiuj2();
  void Kopia1();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button4;
  QComboBox* Zacisk1;
  QComboBox* Zacisk2;
  TFlatButton* FlatButton1;
};

extern TKopiaW* KopiaW;
