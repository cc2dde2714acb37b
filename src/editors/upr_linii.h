#pragma once
// Trunk-line rights: for each of the 8 trunk lines, who is rung on an
// incoming call and after which delay, the operator and music settings of
// each of the four periods, the line's settings word (prefix, metering,
// dialling, second area-code table, second pulse price) and its 32-character
// name, edited in place in the image and sent to the exchange.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;
class TFlatButton;
class TUpDown;

// A ringing slot after the user typed `text` for it: an empty text, or a
// number no terminal has (one beyond the 10 bits of the numbers too, or a
// text that is no number), clears the slot (no subscriber, no delay); a
// number picks the highest terminal that has it and keeps the slot's delay.
std::uint8_t RingingSlotFor(std::uint8_t slot, const QString& text);
// The text a slot shows: "%03d" of its terminal's number, empty for none.
QString RingingSlotText(std::uint8_t slot);

// "%2ds" of the operator time n (bits 0-3 of byte 7): n x 2 + 4 seconds.
QString OperatorTimeText(int n);

// The operator melody list: in the "Nie" and "Tak" forms the four melodies
// that codes 2..5 name; in the "Disa" form the three announcements, after the
// melody the list held when it is none of them. It remembers the index it
// held before it took the "Disa" form and gives it back after.
struct MelodyList {
  QStringList items;
  int index = 0;
  int mode = 0;  // the operator mode the list was last set for (0..2)
  int remembered = 0;
  bool enabled = true;

  MelodyList();
  void ApplyMode(int mode);
  // The melody code the selected item stands for in operator mode `mode`;
  // outside "Nie" a code other than 2..5 becomes 4 ("Zapowiedz1").
  int SelectedCode(int operatorMode) const;
  // Selects the item of a stored code as the list's form shows it.
  void SelectCode(int code, int operatorMode);
};

class TLinie : public QDialog {
  Q_OBJECT

 public:
  explicit TLinie(QWidget* parent = nullptr);
  ~TLinie() override;

 public Q_SLOTS:
  void Startuj();
  void TrunkRightsRefresh();
  void Zmien();
  void ZmienKrok();
  void Zwloka();
  void ZmainaKons(int mode);
  void ZmainaMl();
  void ZmainaDz();
  void ZmianaC_D();
  void gr1Click();
  void gr2Click();
  void ZmienRez();
  void ZmianaPx();
  void ZmienZal1();
  void ZmienZal();
  void ZmienTab();
  void ZmienC();
  void OnChange();
  void Koryguj();
  void WybInne();
  void Wys_KRT();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Record() const;
  int Settings() const;
  int CheckedMode() const;
  void StoreTypedSlots();
  void ShowMelodyList();

  QComboBox* Linia;
  TUpDown* Krok;
  QLineEdit* OpisLM;
  QLineEdit* Px;
  QComboBox* Wybieranie;
  QComboBox* Zaliczanie;
  QCheckBox* Tablica;
  QCheckBox* cena;
  QComboBox* Dzwiek;
  QTabBar* Pora;
  std::array<QLineEdit*, 6> DZ{};
  std::array<QComboBox*, 6> OP{};
  QRadioButton* Konsola0;
  QRadioButton* Konsola1;
  QRadioButton* Konsola2;
  QComboBox* melodia;
  TUpDown* Czas;
  QLabel* Czas2;
  QCheckBox* gr1;
  QCheckBox* gr2;
  QCheckBox* AutoR;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
  TFlatButton* FlatButton2;
  MelodyList m_melody;
  int m_period = 0;
  int m_line = 0;
};

extern TLinie* Linie;
