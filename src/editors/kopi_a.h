#pragma once
// Copying of trunk-line settings: standard line names, line 1's rights and
// settings to every line, and swapping or copying between two lines. Nothing
// is sent: the changes go with the next send of the trunk-line rights.

#include <QDialog>

class QComboBox;
class QPushButton;
class TFlatButton;

inline constexpr int TrunkLineCount = 8;
inline constexpr int TrunkNameWidth = 32;

int TrunkRecordOffset(int period, int line);
int TrunkSettingsOffset(int line);
int TrunkNameOffset(int line);

// Every line's name := "Linia miejska " and its number 1..8, space-padded.
void StandardTrunkNames();
// Line 1's settings and its rights in all periods go to every line.
void CopyLineOneToAll();
// Two lines exchange their rights, settings and names.
void SwapLines(int a, int b);
// One line's rights and settings go to another; the name stays.
void CopyLine(int from, int to);

class TKopia : public QDialog {
  Q_OBJECT

 public:
  explicit TKopia(QWidget* parent = nullptr);
  ~TKopia() override;

 public Q_SLOTS:
  void Start();
  void Opisy();
  void KopiujLM1();
  void Kopiuj3();
  void Kopiuj4();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* P1;
  QPushButton* P2;
  QPushButton* Button1;
  QPushButton* Button2;
  QComboBox* Ktora1;
  QComboBox* Ktora;
  TFlatButton* FlatButton1;
};

extern TKopia* Kopia;
