#pragma once
// The ISDN settings: the MSN number each terminal presents on the trunk
// lines, the TEI of each ISDN trunk pair, and which terminal or trunk line
// rings for a called number ending in given four digits (MSN or DDI).

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class TFlatButton;
class TFlatComboBox;
class TFlatEdit;

inline constexpr int MsnDigitsMax = 9;
inline constexpr int TeiPairs = 4;
inline constexpr int DdiTargets = 41;  // 32 terminals, 8 trunk lines, no ringing

// MSN of a terminal: the digit count in the high nibble of the record's first
// byte, then up to nine digits, each the low four bits of its character.
int MsnOffset(int terminal);
QString MsnText(int terminal);
// Up to nine digits, the separators between them left out; an empty text
// means no MSN. The nibbles after the new number keep what they held. A text
// with another character or more digits is refused: false, nothing stored.
inline constexpr int MsnTypedMax = 24;  // the edit's length: room for separators
bool StoreMsn(int terminal, const QString& text);
// Where the MSN table lies inside the restriction tables (firmware before
// 2.0), its bytes are the restriction tables' and cannot be edited as MSNs.
bool MsnEditable();

QString TeiText(int pair);
// A number 0..63 (63, no TEI, is stored as 0; an empty field is 0). False,
// and nothing stored, for anything else.
bool StoreTei(int pair, const QString& text);

int DdiOffset(int target);
// "%02X%02X" of the record, empty when not set.
QString DdiText(int target);
// Exactly four digits as BCD (separators left out), or an empty text for
// not set (FF FF). Anything else is refused: false, the record stays.
bool StoreDdi(int target, const QString& text);

class Ti_sdn : public QDialog {
  Q_OBJECT

 public:
  explicit Ti_sdn(QWidget* parent = nullptr);
  ~Ti_sdn() override;

 public Q_SLOTS:
  void start();
  void ShowIsdnFields();
  void zmianaZacisku();
  void zmianalinii();
  void zmienDzwoni();
  void zmianaMSN();
  void zmianaTEI();
  void zmienDDI();
  void dokrt();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Stores every field whose text was changed, without showing anew; a
  // refused one is told and kept out. False when one was refused.
  bool CommitFields();
  int Terminal() const;
  int Pair() const;
  int Target() const;

  TFlatComboBox* zacisk;
  TFlatEdit* msn;
  TFlatComboBox* linia;
  TFlatEdit* tei;
  TFlatEdit* DDI;
  TFlatComboBox* dzwoni;
  TFlatButton* KRT;
  TFlatButton* FlatButton1;
};

extern Ti_sdn* i_sdn;
