#pragma once
// The two area-code tables side by side (256 entries of 5 bytes each: the
// code in 8 right-aligned digit nibbles with 0xF fillers, then the tariff
// zone in BCD), with insert, delete and edit of one entry and the send of
// both tables.

#include <QDialog>
#include <QString>

class QListWidget;
class QMenu;
class TFlatButton;

inline constexpr int AreaCodeEntries = 256;
inline constexpr int AreaCodeEntrySize = 5;

// table 0 or 1, entry 0..255
int AreaCodeEntryOffset(int table, int entry);
// " 001\t......22   \t\t05": number, the eight nibbles, the zone (".." for none).
QString AreaCodeLine(int table, int entry);
// The entry's digits right-aligned: while the last nibble is 0xB or above,
// the 32-bit code moves one nibble right with 0xF coming in at the top.
void AreaCodeRightAlign(int offset);
// Entries s+1..255 move up by one; entry 255 becomes empty. Nothing outside
// the table (or for an entry outside 0..255) changes.
void AreaCodeDelete(int table, int s);
// Entries s..254 move down by one (255 is lost); entry s becomes empty.
void AreaCodeInsert(int table, int s);

class TNKierunkowy : public QDialog {
  Q_OBJECT

 public:
  explicit TNKierunkowy(QWidget* parent = nullptr);
  ~TNKierunkowy() override;

 public Q_SLOTS:
  void Startuj();
  void AreaCodeListsRefresh();
  void Zmien();
  void Zmien2();
  void UsunTab1();
  void UsunTab2();
  void WstawTab1();
  void WstawTab2();
  void DoCentrali();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Klawisz(QKeyEvent* event);
  // The selected entry of a list, or -1 when none is.
  int Selected(const QListWidget* list) const;
  void Edit(int table, int entry);

  QListWidget* lista;
  QListWidget* lista2;
  QMenu* Mtab1;
  QMenu* Mtab2;
  TFlatButton* FlatButton1;
  TFlatButton* Wyslij;
};

extern TNKierunkowy* NKierunkowy;
