#pragma once
// One entry of an area-code table: its area code and tariff zone typed in.
// The entry is AreaCodeEntryIndex of the table at 0x1000 + AreaCodeTableBase.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// What the two fields show for the entry at `offset`: the code without its
// 0xF fillers, and the zone's two digits.
QString AreaCodeTypedText(int offset);
QString AreaZoneTypedText(int offset);
// Stores typed text: the code's first 8 characters left-aligned (a character
// below '0' and the end give 0xF), the zone's tens (0..3) and units.
void StoreAreaCodeEntry(int offset, const QString& code, const QString& zone);

class TZapytanie : public QDialog {
  Q_OBJECT

 public:
  explicit TZapytanie(QWidget* parent = nullptr);
  ~TZapytanie() override;

  static int EntryOffset();

 public Q_SLOTS:
  void pisz();
  void zamknij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Okno1;
  QLineEdit* Okno2;
  QLabel* Napis;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
};

extern TZapytanie* Zapytanie;
