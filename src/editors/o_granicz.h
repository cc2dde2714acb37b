#pragma once
// The allowed and forbidden numbers: four tables of 16 dialling prefixes,
// placed and laid out by the exchange's firmware generation. Each prefix is
// typed in the entry dialog.

#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class TFlatButton;

inline constexpr int RestrictionTableCount = 4;
inline constexpr int RestrictionEntries = 16;

// Byte offset of entry `entry` of table `table` within the current area.
int RestrictionEntryIndex(int table, int entry);
// The list's line of an entry: two blanks and the nibbles of at most its
// first seven bytes.
QString RestrictionLine(int table, int entry);
// Every byte of the current generation's area := 0xFF; the other placement,
// which holds other data, is not touched.
void ClearRestrictions();

class TOgranicz : public QDialog {
  Q_OBJECT

 public:
  explicit TOgranicz(QWidget* parent = nullptr);
  ~TOgranicz() override;

 public Q_SLOTS:
  void Startuj();
  void ShowRestrictions();
  void ZmienTab();
  void ZmienOgr();
  void FlatButton2Click();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int Table() const;

  QListWidget* Lista;
  QComboBox* Tablica;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
  TFlatButton* FlatButton2;
};

extern TOgranicz* Ogranicz;
