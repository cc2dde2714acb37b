#include "tablicatar.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "gridtitles.h"
#include "transfer.h"
#include "userprompt.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TTaryfy* Taryfy = nullptr;

using namespace EditorWidgets;

namespace {

// The title row, over the zone column and the five bands.
constexpr const char* kBandTitles[TariffBands + 1] = {"Tar",     "normalna", "ulgowa1",
                                                      "ulgowa2", "ulgowa3",  "ulgowa4"};

QString ZoneText(int zone) { return QStringLiteral("   %1").arg(zone, 2, 10, QLatin1Char('0')); }

}  // namespace

int TariffOffset(int zone, int band) { return Area::TariffTable + 48 * band + 2 * zone; }

QString TariffCellText(int zone, int band) {
  if (zone == 0) return QStringLiteral("Bezpl.");
  if (zone == 1) return QStringLiteral("Jedn.");
  const int at = TariffOffset(zone, band);
  const int value = (ConfigImage[at] << 8) | ConfigImage[at + 1];
  if (value == 0) return QStringLiteral("---.--");
  const auto digit = [](int d) { return QChar(static_cast<char16_t>(u'0' + d)); };
  QString s;
  s += digit(value / 10000);
  s += digit(value % 10000 / 1000);
  s += digit(value % 1000 / 100);
  s += QLatin1Char('.');
  s += digit(value % 100 / 10);
  s += digit(value % 10);
  s += QLatin1Char('s');
  return s;
}

bool StoreTariffCell(int zone, int band, const QString& text, QString* refusal) {
  if (zone < 0 || zone >= TariffZones || band < 0 || band >= TariffBands) return false;
  // The whole text counts: cut to its first characters, "0655,35" was 655.30.
  const TypedAmount period = ReadTypedAmount(text, 2, AmountRounding::Truncate);
  if (!period.Readable()) {
    if (refusal) *refusal = UnreadableAmountText(text);
    return false;
  }
  if (period.units < 0 || period.units > 0xFFFF) {
    if (refusal)
      *refusal =
          QStringLiteral("Okres impulsu musi wynosić od 0,00 do 655,35 s.\nPozostawiono poprzednią wartość.");
    return false;
  }
  const auto v = static_cast<int>(period.units);
  const int at = TariffOffset(zone, band);
  ConfigImage[at] = static_cast<std::uint8_t>(v >> 8);
  ConfigImage[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
  return true;
}

TTaryfy::TTaryfy(QWidget* parent) : QDialog(parent) {
  Taryfy = this;
  SetUpDialog(this, QStringLiteral("Taryfy"), QStringLiteral("Taryfy"));
  auto* column = new QVBoxLayout(this);
  // One row a zone; the titles over the zone column and the bands are the
  // grid's header.
  Tablica = new QTableWidget(TariffZones, TariffBands + 1, this);
  Tablica->setObjectName(QStringLiteral("Tablica"));
  Tablica->setAccessibleName(QStringLiteral("Taryfy"));  // the window's caption heads it
  QStringList bands;
  for (const char* title : kBandTitles) bands << QString::fromLatin1(title);
  GridTitles::Show(Tablica, bands, 20);
  // The zone numbers are drawn as the first column's cells; a screen reader
  // takes the same from the hidden row headers, so that a cell is read with
  // its band and zone.
  Tablica->verticalHeader()->hide();
  QStringList zones;
  for (int z = 0; z < TariffZones; ++z) zones << ZoneText(z).trimmed();
  Tablica->setVerticalHeaderLabels(zones);
  // The zone column is as wide as its "   23" needs in the font at hand.
  const int zoneWidth = std::max(30, Tablica->fontMetrics().horizontalAdvance(QStringLiteral("   00")) + 12);
  Tablica->setColumnWidth(0, zoneWidth);
  for (int c = 1; c <= TariffBands; ++c) Tablica->setColumnWidth(c, 80);
  Tablica->verticalHeader()->setDefaultSectionSize(20);
  Tablica->setSelectionMode(QAbstractItemView::SingleSelection);
  Tablica->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::EditKeyPressed);
  for (int r = 0; r < TariffZones; ++r) {
    for (int c = 0; c <= TariffBands; ++c) {
      auto* item = new QTableWidgetItem;
      if (c == 0) {
        item->setFlags(Qt::ItemIsEnabled);  // zone numbers
        item->setBackground(palette().button());
      }
      Tablica->setItem(r, c, item);
    }
  }
  Tablica->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tablica->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tablica->setFixedSize(zoneWidth + 80 * TariffBands + 2 * Tablica->frameWidth(),
                        20 + 20 * TariffZones + 2 * Tablica->frameWidth());
  OnEnter(Tablica, [this] { ustaw3(); });
  Napis = new QLabel(this);
  Napis->setObjectName(QStringLiteral("Napis"));
  Napis->hide();
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  column->addWidget(Tablica);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Napis);
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(Tablica, &QTableWidget::currentCellChanged, this, &TTaryfy::ustaw);
  // Enter in a cell being typed in ends the edit in the delegate.
  connect(Tablica->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &TTaryfy::ustaw3);
  connect(KRT, &TFlatButton::clicked, this, &TTaryfy::Wyslij);
}

TTaryfy::~TTaryfy() {
  if (Taryfy == this) Taryfy = nullptr;
}

void TTaryfy::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Start();
}

void TTaryfy::Start() {
  KRT->setEnabled(AccessLevel >= 3);
  m_zone = 0;
  m_band = 0;
  {
    const QSignalBlocker b(Tablica);
    Tablica->setCurrentCell(0, 1);
  }
  ShowTariffs();
}

void TTaryfy::ShowTariffs() {
  const QSignalBlocker b(Tablica);
  for (int z = 0; z < TariffZones; ++z) {
    Tablica->item(z, 0)->setText(ZoneText(z));
    for (int band = 0; band < TariffBands; ++band)
      Tablica->item(z, band + 1)->setText(TariffCellText(z, band));
  }
}

// The remembered cell is stored only when its text was changed: the texts
// "Bezpl." and "Jedn." and the shown periods are not read back into the table.
// A period that cannot be stored is refused with a word, after the grid shows
// the stored one again.
void TTaryfy::StoreRemembered() {
  QString refusal;
  bool stored = true;
  if (m_zone >= 0 && m_zone < TariffZones && m_band >= 0 && m_band < TariffBands) {
    const QString text = Tablica->item(m_zone, m_band + 1)->text();
    if (text != TariffCellText(m_zone, m_band)) stored = StoreTariffCell(m_zone, m_band, text, &refusal);
  }
  if (!stored) {
    m_refused = true;
    ShowTariffs();
    UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."), refusal);
  }
}

void TTaryfy::ustaw() {
  Napis->setText(QStringLiteral("%1,%2").arg(m_zone).arg(m_band));
  StoreRemembered();
  // A zone-number cell is remembered as none: it writes nothing.
  m_zone = Tablica->currentRow();
  m_band = Tablica->currentColumn() >= 1 ? Tablica->currentColumn() - 1 : -1;
  ShowTariffs();
}

void TTaryfy::ustaw3() {
  ustaw();
  ShowTariffs();
}

void TTaryfy::Wyslij() {
  m_refused = false;
  // A cell still being typed in ends its edit first, which stores it.
  for (QLineEdit* editor : Tablica->viewport()->findChildren<QLineEdit*>()) {
    if (!editor->isVisible()) continue;
    Q_EMIT Tablica->itemDelegate()->commitData(editor);
    Q_EMIT Tablica->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  ustaw();
  // After a refused period nothing goes: the user has just been told the
  // table is not what was typed.
  if (!m_refused) RunTransfer(WriteProgram, Area::TariffTable, 0, 240);
}
