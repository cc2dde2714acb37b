#pragma once
// The members of the two group numbers "85" and "86": up to six terminals
// each, typed as a comma list of directory numbers.

#include <QDialog>
#include <QString>

class QLabel;
class TFlatButton;
class TFlatEdit;

inline constexpr int GroupSlots = 6;

int GroupSlotOffset(int group, int slot);  // group 0 = "85", 1 = "86"
// The members as "%03d," of their directory numbers, in slot order.
QString GroupText(int group);
// Up to 30 characters: each number up to a comma (other characters skipped)
// fills the next slot with the first terminal that has it, or leaves the slot
// empty; slots after the text's end are emptied. 0 names no terminal.
void StoreGroup(int group, const QString& text);

class TG_rupy : public QDialog {
  Q_OBJECT

 public:
  explicit TG_rupy(QWidget* parent = nullptr);
  ~TG_rupy() override;

 public Q_SLOTS:
  void Startuj();
  void ShowGroupNumbers();
  void Zab1();
  void Zab2();
  void WyslijClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Stores each group whose text was changed, without showing anew.
  void CommitGroups();

  QLabel* Label1;
  QLabel* Label2;
  TFlatEdit* Grupa1;
  TFlatEdit* Grupa2;
  TFlatButton* Wyslij;
  TFlatButton* FlatButton1;
};

extern TG_rupy* G_rupy;
