#pragma once
// The exchange's other settings: numbering, printer, console, hold and flash
// times, ordered functions, DISA, hotel program, alarm, ring times and the
// five ring cadences, the trunk alarm number and the fax extension, with a
// button that restores the defaults (keeping the least-cost-routing bits).

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TFlatButton;
class TFlatComboBox;

inline constexpr int CadenceCount = 5;
inline constexpr int AlarmNumberOffset = 0x25A8;  // 14 digits in 7 bytes
inline constexpr int AlarmNumberDigits = 14;
inline constexpr int FaxPortOffset = 0x25B0;

// Ring times "10 s" .. "2. min 30 s": the item's 3-bit code (item 2, "30 s", is 0).
int RingTimeCode(int item);
int RingTimeItem(int code);
// The five cadences, as their two bytes and as their pictures.
std::array<std::uint8_t, 2> CadencePair(int item);
QString CadenceText(int item);
// The item of a stored pair; a pair that is none of the first four shows as the fifth.
int CadenceItem(std::uint8_t first, std::uint8_t second);

// The alarm number as typed: digits with '0' as 10, and '*', '#', 'p', '!'
// as 11..14; nibble 0 ends it. Blanks, dashes, dots and brackets between the
// digits are left out; another character, or more than 14 digits, is
// refused: false, and the number stays as it was. It is the number the
// exchange dials when an alarm goes off, so it is never cut short.
inline constexpr char16_t AlarmNumberSymbols[] = u"*#p!";
QString AlarmNumberText();
bool StoreAlarmNumber(const QString& text);
// The fax extension's directory number "%03d", empty for none; a typed
// number that no port has, or an empty text, stores 0xFF (none).
QString FaxText();
void StoreFax(const QString& text);
// "Domyslne": the switches and times, both ring times "30 s" and the
// cadences to their defaults; the least-cost-routing bits, the alarm number
// and the fax port stay.
void SetOtherDefaults();

class TInne : public QDialog {
  Q_OBJECT

 public:
  explicit TInne(QWidget* parent = nullptr);
  ~TInne() override;

 public Q_SLOTS:
  void Startuj();
  void ShowOtherSettings();
  void Zmiana();
  void Zmiana2();
  void DetekcjaZajExit();
  void ZmianaCzasuKons();
  void ZmianaH();
  void ZmienMIN();
  void ZmienMAX();
  void ZmienBit();
  void ZmienCzasD();
  void ZmianaL();
  void ZmienAL();
  void ZmienKons();
  void FlatComboBox1Change();
  void FlatComboBox2Change();
  void r1Change();
  void r2Change();
  void r3Change();
  void Zmianar4();
  void Zmianar5();
  void ZmianaNum();
  void ZmienFax();
  void Default();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CadenceChange(int which);
  // Stores the typed alarm number unless it shows as stored; a refused one
  // is told and kept out. False when refused.
  bool CommitAlarmNumber(const QString& text);

  QGroupBox* Numeracja;
  QGroupBox* Drukarka;
  QGroupBox* Hotel;
  QButtonGroup* m_numeracja;
  QButtonGroup* m_drukarka;
  QButtonGroup* m_hotel;
  QCheckBox* konsola;
  QCheckBox* CzyAlarm;
  QCheckBox* DetekcjaZaj;
  QLineEdit* NrAlarmowy;
  QLineEdit* NrFax;
  TFlatComboBox* CzasK;
  TFlatComboBox* CzasHoldu;
  TFlatComboBox* MINFLASH;
  TFlatComboBox* MAXFLASH;
  TFlatComboBox* bit7;
  TFlatComboBox* bit5;
  TFlatComboBox* bit3;
  TFlatComboBox* bit1;
  TFlatComboBox* DzwonekD;
  std::array<TFlatComboBox*, CadenceCount> r{};
  TFlatComboBox* FlatComboBox1;
  TFlatComboBox* FlatComboBox2;
  TFlatButton* KRT;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton1;
};

extern TInne* Inne;
