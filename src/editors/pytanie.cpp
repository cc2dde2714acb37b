/*
 * Edits one entry of an area-code table in the configuration image: an area code of up to eight
 * digits, packed as nibbles into four bytes, and a tariff zone in the fifth byte. EntryOffset
 * finds the entry from the globals AreaCodeEntryIndex and AreaCodeTableBase. pisz fills both
 * fields from the image when the dialog is shown, and zamknij checks both fields before storing
 * either, so a refusal leaves the entry whole.
 */
#include "pytanie.h"

#include "configimage.h"
#include "digits.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "globals.h"
#include "kierunki.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TZapytanie* Zapytanie = nullptr;

using namespace EditorWidgets;

namespace {
// A nibble as the entry dialog shows it; 0xF (a filler) as a blank.
QChar EntryChar(std::uint8_t nibble) {
  constexpr char map[] =
      "0123456789"
      "0*#??"
      " ";
  return QLatin1Char(map[nibble & 0xF]);
}
}  // namespace

QString AreaCodeTypedText(int offset) {
  QString s;
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t b = ConfigImage[offset + k];
    // The high nibble comes first, and fillers are skipped wherever they fall: bytes 0x22 0xFF
    // 0xFF 0xFF show as "22".
    for (const std::uint8_t nibble : {static_cast<std::uint8_t>(b >> 4), static_cast<std::uint8_t>(b & 0xF)})
      if (nibble != 0xF) s += EntryChar(nibble);
  }
  return s;
}

QString AreaZoneTypedText(int offset) {
  const std::uint8_t zone = ConfigImage[offset + 4];
  // Only two bits of the high nibble are kept, so the tens digit shows as 0..3, matching zones
  // 0..39.
  return QString(EntryChar((zone >> 4) & 3)) + EntryChar(zone & 0xF);
}

std::optional<int> TypedZone(const QString& text) {
  const std::optional<int> zone = TypedWholeNumber(text, 2);
  if (!zone || *zone > 39) return std::nullopt;
  return zone;
}

void StoreAreaCode(int offset, const QString& digits) {
  for (int n = 0; n < 8; ++n) {
    const std::uint8_t nibble =
        n < digits.size() ? static_cast<std::uint8_t>(digits[n].unicode() - u'0') : 0xF;
    SetNibbleAt(ConfigImage.data() + offset, n, nibble);
  }
}

void StoreZone(int offset, int zone) { ConfigImage[offset + 4] = ToBcd(zone); }

TZapytanie::TZapytanie(QWidget* parent) : QDialog(parent) {
  Zapytanie = this;
  SetUpDialog(this, QStringLiteral("Zapytanie"), QStringLiteral("Nowy kierunek"));
  auto* column = new QVBoxLayout(this);
  Napis = new QLabel(this);
  Napis->setObjectName(QStringLiteral("Napis"));
  Napis->hide();
  column->addWidget(Napis);
  auto* form = new QFormLayout;
  Okno1 = new QLineEdit(this);
  Okno1->setObjectName(QStringLiteral("Okno1"));
  Okno2 = new QLineEdit(this);
  Okno2->setObjectName(QStringLiteral("Okno2"));
  form->addRow(QStringLiteral("Kierunek"), Okno1);
  form->addRow(QStringLiteral("Taryfa"), Okno2);
  column->addLayout(form);
  BitBtn1 = new QPushButton(QString::fromUtf8("Zmień"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Rezygnuj"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, &TZapytanie::zamknij);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TZapytanie::~TZapytanie() {
  if (Zapytanie == this) Zapytanie = nullptr;
}

int TZapytanie::EntryOffset() {
  // The index is clamped to the table, so an out-of-range global edits the first or last entry; a
  // nonzero AreaCodeTableBase selects the second table, which starts right after the whole first
  // one.
  const int entry = std::clamp(AreaCodeEntryIndex, 0, AreaCodeEntries - 1);
  const int base = AreaCodeTableBase == 0 ? 0 : AreaCodeEntries * AreaCodeEntrySize;
  return Area::AreaCodeTable1 + base + AreaCodeEntrySize * entry;
}

void TZapytanie::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) pisz();
}

void TZapytanie::pisz() {
  // Napis stays hidden, but still receives the entry number padded to three digits, such as "--
  // 007 --" for entry 7.
  Napis->setText(QStringLiteral("-- %1 --").arg(AreaCodeEntryIndex, 3, 10, QLatin1Char('0')));
  const int at = EntryOffset();
  Okno2->setText(AreaZoneTypedText(at));
  Okno1->setText(AreaCodeTypedText(at));
  Okno1->setFocus();
  Okno1->selectAll();
}

void TZapytanie::zamknij() {
  // A field left as it shows keeps its bytes, even those it cannot show.
  const int at = EntryOffset();
  const bool codeTyped = Okno1->text() != AreaCodeTypedText(at);
  const bool zoneTyped = Okno2->text() != AreaZoneTypedText(at);
  // Both texts are parsed up front, but a parse result is used only for a field that was typed.
  const std::optional<QString> code = TypedDialString(Okno1->text(), 8);
  const std::optional<int> zone = TypedZone(Okno2->text());
  // Refused, the entry stays as it was and the dialog open to mend the text.
  if (codeTyped && !code) {
    RefuseTyped(this, DialStringRefusalText(QStringLiteral("Kierunek"), Okno1->text(), 8));
    Okno1->setFocus();
    return;
  }
  if (zoneTyped && !zone) {
    RefuseTyped(this, WholeNumberRefusalText(QStringLiteral("Taryfa"), Okno2->text(), 0, 39));
    Okno2->setFocus();
    return;
  }
  // The stores run only after both checks pass, so a refused zone never leaves a new code behind.
  if (codeTyped) StoreAreaCode(at, *code);
  if (zoneTyped) StoreZone(at, *zone);
  accept();
}
