#pragma once
// The four operator consoles and four system phones: their keys (digit
// strings the key dials), their LEDs (what each shows), the terminal of each
// phone, which phone works with which console, and the "Standard" layout.

#include <QDialog>
#include <QString>

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class TFlatButton;

inline constexpr int SystemPhonesLength = 3077;  // 0x2800..0x3404
inline constexpr int ConsoleCount = 4;
inline constexpr int PhoneCount = 4;
inline constexpr int ConsoleKeyCount = 48;  // keys 1..32, F-keys 1..16
inline constexpr int ConsoleLedCount = 32;
inline constexpr int PhoneKeyCount = 34;
inline constexpr int PhoneLedsShown = 12;

int ConsoleKeyOffset(int console, int key);  // key 0..47
int PhoneKeyOffset(int phone, int key);      // key 0..33
int ConsoleLedOffset(int console, int led);  // led 0..31
int PhoneLedOffset(int phone, int led);      // led 0..31
int PhoneTerminalOffset(int phone);
inline constexpr int ConsolePairing = 0x3404;

// The phone 0..3 that works with a console, and setting it.
int ConsolePhone(int console);
void SetConsolePhone(int console, int phone);

// The list lines: LED i of a console or phone, key i of a console or phone.
QString ConsoleLedLine(int console, int led);
QString PhoneLedLine(int phone, int led);
QString ConsoleKeyLine(int console, int key);
QString PhoneKeyLine(int phone, int key);

// The phone's terminal as its field shows it ("%02d", empty for none), and
// storing a typed one: empty = none, else a number 0..31. Anything else is
// refused (false, the terminal stays): cut to 5 bits, 32 would be terminal 0.
QString PhoneTerminalText(int phone);
bool StorePhoneTerminal(int phone, const QString& text);

// The layout of the "Standard" button over all 3,077 bytes.
void StandardSystemPhones();

class TAparat : public QDialog {
  Q_OBJECT

 public:
  explicit TAparat(QWidget* parent = nullptr);
  ~TAparat() override;

  void setVisible(bool visible) override;

 public Q_SLOTS:
  void Start();
  void ShowPhones();
  void ZmienKA();
  void ZmienZ();
  void ZmianaKKK();
  void NowaLA();
  void NowaLK();
  void NowaPA();
  void NowaPK();
  void StandClick();
  void Wyslij();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenEntry(int kind, int offset);
  // Stores the typed terminal unless it shows as stored; a refused one is
  // told and kept out. False when refused.
  bool CommitTerminal();

  QComboBox* Aparaty;
  QLineEdit* Zacisk;
  QListWidget* LedT;
  QListWidget* KeyT;
  QComboBox* Konsole;
  QListWidget* LedK;
  QListWidget* KeyK;
  QGroupBox* KKK;
  QButtonGroup* m_kkk;
  TFlatButton* FlatButton1;
  TFlatButton* KRT;
  TFlatButton* Stand;
  int m_phone = 0;
  int m_console = 0;
  bool m_keyListsFitted = false;
};

extern TAparat* Aparat;
