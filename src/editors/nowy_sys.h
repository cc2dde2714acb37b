#pragma once
// One key, LED or speed dial of the system phones, consoles and speed-dial
// list, edited on one line. The opener says which entry through
// TransferRequest: the operation field holds the kind of entry, the extra
// field its image offset (nothing is transferred). Also the key digit coding
// and the LED codes that the lists of the system phones show.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// What TNowySys edits.
enum SysEntryKind : int {
  PhoneLedEntry = 0,
  ConsoleLedEntry = 1,
  ConsoleKeyEntry = 2,
  PhoneKeyEntry = 3,  // and the speed dials
};

inline constexpr int KeyEntryBytes = 8;
inline constexpr int KeyEntryNibbles = 16;

// LED codes: 0..31 a subscriber port, 0x20..0x7F night (even) or weekend
// (odd) mode, 0x80 + n trunk line n + 1, 0xFF unused.
inline constexpr std::uint8_t LedUnused = 0xFF;
inline constexpr std::uint8_t LedNight = 0x20;
inline constexpr std::uint8_t LedWeekend = 0x21;

// A key's digits: the 16 nibbles, high nibble first, through the key coding;
// a nibble 0 gives no character and does not end the text; 15 gives 'r'.
QString DecodeKeyNumber(const std::uint8_t* data);
// Typed digits into the 16 nibbles: '1'..'9', '0', '*' (or g), '#' (or h),
// ',' (flash, or f), 'p' (pause), in order, the blanks, dashes, dots and
// brackets between them left out; the nibbles after them become 0. A text
// with another character or more than 16 of them is refused: false, and the
// key keeps what it dials.
inline constexpr char16_t KeySymbols[] = u"*gG#hH,fFpP";
bool StoreKeyNumber(std::uint8_t* data, const QString& text);

// An LED code as the entry line shows it: "A020", "L03", "N", "W" or empty.
QString LedEntryText(std::uint8_t code);
// The LED code of a typed entry: A and a directory number, all its digits
// (the highest port with it; unused when none has it), L and a trunk line
// 1..8, N night mode, W weekend mode; anything else unused. Nothing for L
// with no line 1..8, which the entry refuses: the lamp would show another
// line than the one typed.
std::optional<std::uint8_t> LedCodeForText(const QString& text);

class TNowySys : public QDialog {
  Q_OBJECT

 public:
  explicit TNowySys(QWidget* parent = nullptr);
  ~TNowySys() override;

 public Q_SLOTS:
  void Start();
  // False when the line was refused (told once for each text).
  bool StoreEntry();

  // Esc and the close box drop what the line holds: nothing is stored. A
  // click on "Zamknij" takes the focus from the line first, and leaving the
  // line stores it.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool IsLed() const;
  bool OffsetValid() const;
  QString EntryText() const;

  QLabel* Napis1;
  QLabel* Napis2;
  QLineEdit* Edycja;
  QPushButton* BitBtn1;
  int m_kind = 0;
  int m_offset = -1;
  QString m_shown;    // what the entry showed, so an unchanged line stores nothing
  QString m_refused;  // the line last refused, told about already
};

extern TNowySys* NowySys;
