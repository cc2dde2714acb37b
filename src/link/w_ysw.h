#pragma once
// The exchange's display window: reads the two 40-character lines of the
// exchange's display into an LCD copy of it, and at the service level sends
// the display/memory command block (mode, two addresses, 80 characters of text).

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class TFlatButton;
class TFlatEdit;
class TLCDScreen;

namespace ExchangeDisplay {

// "Tryb" as the exchange's mode byte: the leading decimal number of the text
// (blanks skipped, an optional sign, none = 0) less 100 below 200, else less
// 72; its low byte. 100 -> 0, 155 -> 55, 262 -> 190.
std::uint8_t ModeByte(const QString& tryb);
// Four hexadecimal characters as the 16-bit address they spell; characters
// past the end of the text count as '0'.
std::uint16_t Address(const QString& text);
// Fills the command block of the image: text (80 characters, blank-padded),
// mode and both addresses, little-endian. The other bytes stay.
void StoreCommand(const QString& tryb, const QString& address1, const QString& address2, const QString& text);
// Display line 0 or 1 of the image: its 40 codes, ending early at a NUL.
QByteArray Line(int index);

}  // namespace ExchangeDisplay

class TWysw : public QDialog {
  Q_OBJECT

 public:
  explicit TWysw(QWidget* parent = nullptr);
  ~TWysw() override;

 public Q_SLOTS:
  void Start();
  void Wyslij();
  void Odczyt();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* Label1;
  TFlatEdit* Tryb;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  TFlatEdit* linia1;
  TFlatEdit* linia2;
  TFlatEdit* Tekst;
  TFlatButton* KRT;
  TLCDScreen* LCD1;
  TFlatButton* FlatButton2;
  TFlatButton* FlatButton1;
};

extern TWysw* Wysw;
