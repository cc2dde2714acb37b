#pragma once
// One entry of an area-code table: its area code and tariff zone typed in.
// The entry is AreaCodeEntryIndex of the table at 0x1000 + AreaCodeTableBase.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// What the two fields show for the entry at `offset`: the code without its
// 0xF fillers, and the zone's two digits.
QString AreaCodeTypedText(int offset);
QString AreaZoneTypedText(int offset);
// The zone typed: one or two digits, 0..39, blanks around them allowed.
// Nothing for anything else: a zone the byte cannot hold must not become
// another zone's tariff.
std::optional<int> TypedZone(const QString& text);
// Stores an area code, its digits (TypedDialString, at most 8) left-aligned
// with 0xF after them as the caller right-aligns them, and a zone 0..39 in BCD.
void StoreAreaCode(int offset, const QString& digits);
void StoreZone(int offset, int zone);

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
