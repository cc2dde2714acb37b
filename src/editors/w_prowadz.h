#pragma once
// The one-field entry dialog of the time-of-day and number lists: a school
// bell's time, a holiday's date or an allowed/forbidden number prefix. The
// opening list sets EntryKind and EntryIndex; the dialog shows that entry and
// stores what was typed when it is closed with its OK button.

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

enum EntryKinds { EntryBell = 0, EntryHoliday = 1, EntryPrefix = 2 };

inline constexpr int BellCount = 31;
inline constexpr int HolidayCount = 16;
inline constexpr int BellModeByte = 0x1CA0;

int BellOffset(int bell);
int HolidayOffset(int holiday);
// "--:--" for a bell that is not set, else its hour and minute.
QString BellText(int bell);

// The prefix tables of the exchange's firmware generation (ExchangeVersionFlag):
// 256 bytes at 0x1B00 with 4-byte entries, or 512 bytes at 0x1D00 with 8-byte ones.
int PrefixAreaOffset();
int PrefixAreaLength();
int PrefixEntrySize();
// Every nibble of `bytes` bytes, high first: digits, '*', '#', ',', 'p', and
// '.' for the codes that stand for no digit.
QString PrefixNibblesText(const std::uint8_t* data, int bytes);

// The caption and the text of an entry, and the store of a typed text: a
// bell's time of day ("8:00", "08:00", "0800"), a holiday's month and day
// ("5/3" or the Polish "3.05"), "-" or nothing clearing either; a prefix's
// digits and "*", "#", ",", "p" in the prefix coding, separators left out,
// every nibble after them 0xF. False, storing nothing, for a text the entry
// cannot take as typed (no time, no date, another character, a prefix
// longer than the entry); EntryRefusalText says why.
QString EntryCaption(int kind);
QString EntryText(int kind, int index);
bool StoreEntry(int kind, int index, const QString& text);
QString EntryRefusalText(int kind, const QString& text);

class TWprowadz : public QDialog {
  Q_OBJECT

 public:
  explicit TWprowadz(QWidget* parent = nullptr);
  ~TWprowadz() override;

 public Q_SLOTS:
  void ustaw();
  void Nowa();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* napis;
  QLineEdit* Edytuj;
  QPushButton* BitBtn1;
  QString m_shown;
};

extern TWprowadz* Wprowadz;
