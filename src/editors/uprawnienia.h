#pragma once
// Subscriber rights: for each of the 32 terminals, the rights record of each
// of the four periods, its directory number and its 16-character name, edited
// in place in the image and sent to the exchange.

#include <QDialog>
#include <QString>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabBar;
class TFlatButton;
class TFlatRadioButton;
class TUpDown;

inline constexpr int PeriodCount = 4;
inline constexpr int SubscriberNameWidth = 16;

// Image offsets of one terminal's record in one period, and of its name.
int SubscriberRecordOffset(int period, int terminal);
int SubscriberNameOffset(int terminal);

// A typed directory number: its leading integer when that is 10..69 or
// 100..699, else 0 (no number).
int TypedDirNumber(const QString& text);
// "%03d" of the terminal's number, or empty for 0.
QString DirNumberText(int terminal);
// Whether a terminal other than `terminal` has this number (0 never counts).
bool DirNumberTakenByOther(int terminal, int number);

// The ACM number of a record: four typed-digit nibbles in bytes 4-5. A text
// that is not up to four digits (separators left out) stores nothing.
QString AcmText(int period, int terminal);
void StoreAcm(int period, int terminal, const QString& text);

class TUprAb : public QDialog {
  Q_OBJECT

 public:
  explicit TUprAb(QWidget* parent = nullptr);
  ~TUprAb() override;

  int ShownPeriod() const { return m_period; }
  int ShownPort() const { return m_port; }

 public Q_SLOTS:
  void start();
  void SubscriberRightsRefresh();
  void ZmianaPory();
  void zmienskok();
  void ZapiszX();
  void ZmianaOgr();
  void ZnainaWyd();
  void ZmineZw(const QAbstractButton* checked);
  void ZmianaDane();
  void ZmianaAcm();
  void ZmienUpr();
  void gr1Click();
  void gr2Click();
  void ZmianaTar();
  void ZmineKolejnosc(const QAbstractButton* checked);
  void skrocone();
  void WyjscieSkr();
  void LCR_ind_CBClick();
  void CLIP_CBClick();
  void OnChange();
  void Koryguj();
  void Wstaw();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The blank 33rd item of Zacisk has no record: nothing is edited there.
  bool HasRecord() const { return m_port >= 0 && m_port < 32; }
  int Record() const { return SubscriberRecordOffset(m_period, m_port); }
  void StoreTrunkBoxes(int period, int terminal);
  void StoreNumber(int terminal, int number);
  void SetByte3Bits(int first, int count, int value);
  void SetByte7Bit(int bit, bool on);

  QComboBox* Zacisk;
  TUpDown* Krok;
  QLineEdit* Numer;
  QLineEdit* OpisWew;
  QTabBar* Pora;
  std::array<QCheckBox*, 8> LM{};
  std::array<QCheckBox*, 8> W0{};
  std::array<QCheckBox*, 8> W8{};
  std::array<QCheckBox*, 8> UPR{};
  QComboBox* Ograniczenia;
  QComboBox* Wydruki;
  QRadioButton* Zwykle;
  QRadioButton* Zwloka;
  QLineEdit* NumerACM;
  QCheckBox* Taryfikuj;
  QCheckBox* Dane;
  TFlatRadioButton* Od1;
  TFlatRadioButton* Od2;
  QCheckBox* Skr;
  QCheckBox* gr1;
  QCheckBox* gr2;
  QCheckBox* LCR_ind_CB;
  QCheckBox* CLIP_CB;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
  TFlatButton* FlatButton3;
  int m_period = 0;
  int m_port = 0;
};

extern TUprAb* UprAb;
