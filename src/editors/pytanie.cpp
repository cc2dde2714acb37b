#include "pytanie.h"

#include "configimage.h"
#include "cp1250.h"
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
    for (const std::uint8_t nibble : {static_cast<std::uint8_t>(b >> 4), static_cast<std::uint8_t>(b & 0xF)})
      if (nibble != 0xF) s += EntryChar(nibble);
  }
  return s;
}

QString AreaZoneTypedText(int offset) {
  const std::uint8_t zone = ConfigImage[offset + 4];
  return QString(EntryChar((zone >> 4) & 3)) + EntryChar(zone & 0xF);
}

void StoreAreaCodeEntry(int offset, const QString& code, const QString& zone) {
  const QByteArray typed = ToCp1250(code).left(8);
  const auto digit = [&typed](int i) -> std::uint8_t {
    if (i >= typed.size()) return 0xF;
    const auto c = static_cast<std::uint8_t>(typed[i]);
    return c < '0' ? 0xF : static_cast<std::uint8_t>((c - 0x30) & 0xF);
  };
  for (int k = 0; k < 4; ++k)
    ConfigImage[offset + k] = static_cast<std::uint8_t>((digit(2 * k) << 4) | digit(2 * k + 1));
  const QByteArray z = ToCp1250(zone);
  const auto zoneDigit = [&z](int i, int mask) -> int {
    if (i >= z.size()) return 0;
    const auto c = static_cast<std::uint8_t>(z[i]);
    return c < '0' ? 0 : (c - 0x30) & mask;
  };
  ConfigImage[offset + 4] = static_cast<std::uint8_t>(zoneDigit(0, 3) * 16 + zoneDigit(1, 0xF));
}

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
  const int entry = std::clamp(AreaCodeEntryIndex, 0, AreaCodeEntries - 1);
  const int base = AreaCodeTableBase == 0 ? 0 : AreaCodeEntries * AreaCodeEntrySize;
  return Area::AreaCodeTable1 + base + AreaCodeEntrySize * entry;
}

void TZapytanie::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) pisz();
}

void TZapytanie::pisz() {
  Napis->setText(QStringLiteral("-- %1 --").arg(AreaCodeEntryIndex, 3, 10, QLatin1Char('0')));
  const int at = EntryOffset();
  Okno2->setText(AreaZoneTypedText(at));
  Okno1->setText(AreaCodeTypedText(at));
  Okno1->setFocus();
  Okno1->selectAll();
}

void TZapytanie::zamknij() {
  StoreAreaCodeEntry(EntryOffset(), Okno1->text(), Okno2->text());
  accept();
}
