/*
 * Backs the exchange information dialog: it reads the serial number, call-buffer size and
 * description straight from bytes of ConfigImage and writes an edited description back there.
 * Tdruk fills its fields from the image each time the program opens it (Create from showEvent). It
 * stores the description when the field finishes editing and again when the program hides the
 * dialog, so the image holds the text whichever way the user leaves.
 */
#include "informacja.h"

#include "configimage.h"
#include "flatbutton.h"
#include "globals.h"
#include "oprog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

// Set by the constructor and cleared by the destructor only while it still points at that dialog.
Tdruk* druk = nullptr;

QString DescriptionText() { return ImageDescription(); }

void StoreDescription(const QString& text) {
  // Byte 63 of the area is kept for the terminating 0. For "Biuro 1" (7 characters) bytes 0..6 are
  // written, byte 7 becomes 0 and byte 63 is 0 as well.
  const qsizetype n = std::min<qsizetype>(text.size(), 63);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    // A character from 32 to 128 is stored as its code; any other, a Polish letter such as 'ł'
    // included, becomes a blank.
    ConfigImage[Area::ExchangeDescription + i] = (c >= 32 && c <= 128) ? static_cast<std::uint8_t>(c) : ' ';
  }
  // When the text fills all 63 places no terminator goes inside it; the next line ends it at byte
  // 63.
  if (n < 63) ConfigImage[Area::ExchangeDescription + n] = 0;
  ConfigImage[Area::ExchangeDescription + 63] = 0;
}

// Two upper-case hex digits with a leading zero, e.g. 10 gives "0A".
static QString Hex2(std::uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString SerialNumberText() {
  // The last three bytes of the image make the number, the third printed after "20": bytes 0x12,
  // 0x34, 0x05 give "Numer seryjny: 1234/2005".
  return QStringLiteral("Numer seryjny: %1%2/20%3")
      .arg(Hex2(ConfigImage[0x1FFD]), Hex2(ConfigImage[0x1FFE]), Hex2(ConfigImage[0x1FFF]));
}

QString CallBufferSizeText() {
  // Only the lowest bit of the identity byte decides: set gives 2500, clear gives 6000.
  return (ConfigImage[Area::ExchangeIdentity] & 1) ? QStringLiteral("Rozmiar bufora rozmów: 2500")
                                                   : QStringLiteral("Rozmiar bufora rozmów: 6000");
}

Tdruk::Tdruk(QWidget* parent) : QDialog(parent) {
  druk = this;
  setObjectName(QStringLiteral("druk"));
  setWindowTitle(QStringLiteral("Informacja"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* grid = new QGridLayout(this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ProgramPicture().scaledToHeight(64, Qt::SmoothTransformation));
  auto* caption = new QLabel(QStringLiteral("Opis centrali (drukowany na wydrukach):"), this);
  Opis = new QLineEdit(this);
  Opis->setObjectName(QStringLiteral("Opis"));
  Opis->setMinimumWidth(420);
  caption->setBuddy(Opis);  // the field is announced by its caption
  // Each finished edit (Enter, or the focus leaving the field) stores the text at once.
  connect(Opis, &QLineEdit::editingFinished, this, &Tdruk::koncz);
  Seryjny = new QLabel(this);
  Seryjny->setObjectName(QStringLiteral("Seryjny"));
  bufor = new QLabel(this);
  bufor->setObjectName(QStringLiteral("bufor"));
  auto* close = new TFlatButton(this);
  close->setObjectName(QStringLiteral("FlatButton1"));
  close->setText(QStringLiteral("Zamknij"));
  close->SetModalResult(mrCancel);

  grid->addWidget(Image1, 0, 0, 3, 1);
  grid->addWidget(Seryjny, 0, 1);
  grid->addWidget(bufor, 1, 1);
  grid->addWidget(caption, 3, 0, 1, 2);
  grid->addWidget(Opis, 4, 0, 1, 2);
  grid->addWidget(close, 5, 0, 1, 2, Qt::AlignRight);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

Tdruk::~Tdruk() {
  if (druk == this) druk = nullptr;
}

void Tdruk::Create() {
  // The field's signals are held until the end of this call, so nothing connected to it runs
  // because of the refill.
  const QSignalBlocker block(Opis);
  Opis->setText(DescriptionText());
  Seryjny->setText(SerialNumberText());
  bufor->setText(CallBufferSizeText());
}

void Tdruk::koncz() { StoreDescription(Opis->text()); }

void Tdruk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only an opening by the program refills; a spontaneous show, such as restoring a minimized
  // dialog, keeps what the user typed.
  if (!event->spontaneous()) Create();
}

void Tdruk::hideEvent(QHideEvent* event) {
  // The text is stored before the base class handles the hide; a spontaneous hide such as
  // minimizing does not store it.
  if (!event->spontaneous()) koncz();
  QDialog::hideEvent(event);
}
