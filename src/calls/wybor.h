#pragma once
// The call selection dialog: before a listing opens, the user restricts it by
// subscribers, trunk lines, dates and times, number prefix, minimum cost and
// duration and the numbers list, and chooses its grouping. Every field is
// stored in CallSelection as it is left; there is no cancel. The dialog also
// edits the numbers list. It closes with 6 ("Przegladaj": open the listing)
// or 2 ("Rezygnuj", Esc).

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TFlatButton;

class Twybierz : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ResultBrowse = 6;  // "Przegladaj"
  static constexpr int ResultCancel = 2;  // "Rezygnuj", Esc

  explicit Twybierz(QWidget* parent = nullptr);
  ~Twybierz() override;

  // Closes with a result; the field being edited is stored first.
  void done(int result) override;
  // Esc and the window's close box give "Rezygnuj".
  void reject() override;

 public Q_SLOTS:
  void Startuj();  // on every opening: fills every field, writes nothing
  void Zamykam();  // on closing: stores the two list switches
  void SelectionRefresh();

  void ZmienTyp(int index);
  void ZmienAB();
  void ZmienM();
  void NowaData();
  void ZmienDo();  // time from (StopG)
  void ZmienOd();  // time to (StartG)
  void ZmienNR();
  void ZmienDR();
  void ZmienDL();
  void WybPomin();
  void Wybtylko();
  void ZmienWykaz();                      // Enter in the numbers list
  void ZmienWykaz1(int row, int column);  // a click in the numbers list

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Keeps why a typed text was refused, to be told by RedrawAndTell, and
  // remembers that one was.
  void Refuse(const QString& message);
  // Shows every field anew, then the refusals kept.
  void RedrawAndTell();
  void BuildWindow();
  QLineEdit* AddEdit(const char* name, int maxLength, void (Twybierz::*handler)());
  void ListSwitchClicked(QCheckBox* self, QCheckBox* other);
  void ShowListState();
  void StoreCell(int row, int column);
  void FillNumbersList();

  QGroupBox* Sys = nullptr;
  QButtonGroup* m_sysButtons = nullptr;
  QLabel* Animate1 = nullptr;
  QLabel* m_abonenciLabel = nullptr;
  QLineEdit* Abonent = nullptr;
  QLineEdit* Miasto = nullptr;
  QLineEdit* Oddnia = nullptr;
  QLineEdit* Dodnia = nullptr;
  QLineEdit* StopG = nullptr;
  QLineEdit* StartG = nullptr;
  QLineEdit* Numer = nullptr;
  QLineEdit* odceny = nullptr;
  QLineEdit* dlugie = nullptr;
  QCheckBox* pomin = nullptr;
  QCheckBox* tylko = nullptr;
  QTableWidget* wykaz1 = nullptr;
  TFlatButton* FlatButton1 = nullptr;
  TFlatButton* FlatButton2 = nullptr;

  // The numbers-list cell last clicked or entered: entry and column (0 the
  // number, 1 the description).
  int m_cursorEntry = 0;
  int m_cursorColumn = 0;
  bool m_refused = false;  // a field was refused as the dialog began to close
  QStringList m_refusals;
};

extern Twybierz* wybierz;
