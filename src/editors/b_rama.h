#pragma once
// The two door phones: the terminal each is wired to, whether it has 3 to 10
// buttons, and the subscribers (up to six, as a comma list of directory
// numbers) whose phones ring when it is used.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class TFlatButton;

inline constexpr int DoorPhoneCount = 2;
inline constexpr int DoorAnswerSlots = 6;
inline constexpr int NoDoorTerminal = 127;

// Door 0 or 1: the first of its six answer slots, and its terminal byte.
int DoorSlotsOffset(int door);
int DoorTerminalOffset(int door);

// The terminal "%03d", empty when there is none (127).
QString DoorTerminalText(int door);
// A typed terminal 0..31; anything else (too big, negative, not a number) is none.
void StoreDoorTerminal(int door, const QString& text);
// Ticked: the door phone has 3 to 10 buttons (bit 7 clear).
bool DoorHasButtons(int door);
void SetDoorHasButtons(int door, bool on);

// "020,023," for the ports in the slots, each directory number followed by a comma.
QString DoorAnswerText(int door);
// Up to six items of a comma list, in order, into the six slots: each item's
// digits make a number (other characters are skipped), and the slot gets the
// first port with that directory number; an empty item, a number no port
// has, or a slot past the list's end is empty (0xFF).
void StoreDoorAnswers(int door, const QString& text);

class TBrama : public QDialog {
  Q_OBJECT

 public:
  explicit TBrama(QWidget* parent = nullptr);
  ~TBrama() override;

 public Q_SLOTS:
  void Startuj();
  void ShowDoorPhones();
  void NrOK();
  void Nr2OK();
  void Zmien31();
  void Zmien32();
  void Zab1();
  void Abon2();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TerminalLeft(int door);
  void AnswersLeft(int door);

  QLineEdit* Nr1;
  QLineEdit* Nr2;
  QCheckBox* Przyciski31;
  QCheckBox* Przyciski32;
  QLineEdit* Abonent1;
  QLineEdit* Abonent2;
  TFlatButton* KRT;
  TFlatButton* FlatButton1;
};

extern TBrama* Brama;
