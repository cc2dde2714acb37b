/*
 * Edits the rights and settings of the eight city trunk lines in the configuration image: a
 * settings word per line (prefix, dialling, metering, table and price bits) and, for each of four
 * periods picked on the tab bar, a record whose bytes 0..5 are ringing slots and whose bytes 6 and
 * 7 pack the operator mode, melody, sound, operator time, group and auto-reserve bits. Most
 * handlers write their bits straight into the image and then call TrunkRightsRefresh, which
 * rereads the shown line and period into every widget, so the screen shows what was stored.
 * Ringing slot texts are stored only when modified, at a change of line, period or slot, on hiding
 * and before a send. MelodyList holds the operator melody choice, whose list changes in Disa mode.
 */
#include "upr_linii.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "kopi_a.h"
#include "tabkeys.h"
#include "updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points here.
TLinie* Linie = nullptr;

using namespace EditorWidgets;

namespace {

// Operator melody codes 0..6.
const QStringList kMelodyNames = {QStringLiteral("Melodia1"),   QStringLiteral("Melodia2"),
                                  QStringLiteral("Zapowiedz3"), QStringLiteral("Zapowiedz2"),
                                  QStringLiteral("Zapowiedz1"), QStringLiteral("Ext. audio"),
                                  QStringLiteral("Syg zwrotny")};
// The list in modes 0 and 1: index i stands for melody code i + 2, so Zapowiedz3 is 2 and Ext.
// audio 5, as in kMelodyNames.
const QStringList kFourMelodies = {QStringLiteral("Zapowiedz3"), QStringLiteral("Zapowiedz2"),
                                   QStringLiteral("Zapowiedz1"), QStringLiteral("Ext. audio")};
// The fixed tail of the Disa list, behind a kept non-announcement.
const QStringList kAnnouncements = {QStringLiteral("Zapowiedz3"), QStringLiteral("Zapowiedz2"),
                                    QStringLiteral("Zapowiedz1")};
// A slot with this bit set has no subscriber and shows as an empty field.
constexpr std::uint8_t kNoSubscriber = 0x20;

}  // namespace

// The top two bits, the delay the OP combos write, are kept and the terminal goes in below them:
// slot 0x80 with terminal 5 gives 0x85. A text with no number or no matching terminal gives 0x20
// alone, with the delay bits cleared.
std::uint8_t RingingSlotFor(std::uint8_t slot, const QString& text) {
  const int value = TypedTerminalValue(text);
  if (value == NoTerminal) return kNoSubscriber;
  const int terminal = TerminalWithNumber(value, NumberMatch::Highest);
  if (terminal < 0) return kNoSubscriber;
  return static_cast<std::uint8_t>((slot & 0xC0) | terminal);
}

QString RingingSlotText(std::uint8_t slot) {
  if (slot & kNoSubscriber) return QString();
  // The low five bits pick the terminal, shown as its directory number padded to three digits, so
  // 7 shows as "007".
  return QStringLiteral("%1").arg(SubscriberDirNumber(slot & 0x1F), 3, 10, QLatin1Char('0'));
}

// Code n shows n·2+4 seconds right-aligned in two places: 0 gives " 4s" and 6 gives "16s", the
// same values the Czas up-down steps through.
QString OperatorTimeText(int n) { return QStringLiteral("%1s").arg(n * 2 + 4, 2); }

MelodyList::MelodyList() : items(kFourMelodies) {}

// Entering mode 0 or 1 from another mode restores the four melodies and the index remembered
// before Disa, and only mode 1 enables the list. Entering mode 2 remembers the index and builds
// the kept name (if not an announcement) followed by the three announcements, selecting the first.
// Reapplying mode 2 finds the kept name again. Example: mode 1 on Ext. audio (3) goes to [Ext.
// audio, Zapowiedz3, Zapowiedz2, Zapowiedz1] at 0, and returning to mode 1 selects 3 again. Other
// modes change nothing.
void MelodyList::ApplyMode(int m) {
  if (m == 0 || m == 1) {
    if (mode != m) {
      items = kFourMelodies;
      index = remembered;
    }
    enabled = m == 1;
  } else if (m == 2) {
    enabled = true;
    const bool wasDisa = mode == 2;
    if (!wasDisa) remembered = index;
    const QString kept = index >= 0 && index < items.size() ? items[index] : QString();
    items.clear();
    if (!kept.isEmpty() && !kAnnouncements.contains(kept)) items << kept;
    items << kAnnouncements;
    index = wasDisa ? static_cast<int>(items.indexOf(kept)) : 0;
  }
  if (m >= 0 && m <= 2) mode = m;
}

// Modes 0 and 1 map the index by +2, while Disa looks the chosen name up in the full table.
// Outside mode 0, any code beyond 2..5 becomes 4: mode 1 with no selection gives 1, then 4.
int MelodyList::SelectedCode(int operatorMode) const {
  int code = -1;
  if (operatorMode != 2) {
    code = index + 2;
  } else if (index >= 0 && index < items.size()) {
    code = static_cast<int>(kMelodyNames.indexOf(items[index]));
  }
  if (operatorMode != 0 && (code < 2 || code > 5)) code = 4;
  return code;
}

// The reverse: in modes 0 and 1, code 4 selects index 2, and a code below 2 or past the list (7
// gives 5, not below 4) clears the selection to -1. In Disa the code's name is searched, and the
// selection moves only when that name is listed.
void MelodyList::SelectCode(int code, int operatorMode) {
  if (operatorMode != 2) {
    index = code - 2 < items.size() ? code - 2 : -1;
    if (index < 0) index = -1;
    return;
  }
  if (code < 0 || code >= kMelodyNames.size()) return;
  const qsizetype i = items.indexOf(kMelodyNames[code]);
  if (i >= 0) index = static_cast<int>(i);
}

// ---------------------------------------------------------------------------

TLinie::TLinie(QWidget* parent) : QDialog(parent) {
  Linie = this;
  SetUpDialog(this, QStringLiteral("Linie"), QStringLiteral("Uprawnienia linii miejskich"));
  auto* outer = new QVBoxLayout(this);

  // The line and its settings word.
  auto* top = new QGridLayout;
  QStringList lines;
  for (int n = 1; n <= 8; ++n) lines << QStringLiteral("Linia miejska %1").arg(n);
  Linia = ComboBox(this, QStringLiteral("Linia"), lines);
  SpokenName(Linia, QStringLiteral("Linia miejska"));
  Krok = new TUpDown(this);
  Krok->setObjectName(QStringLiteral("Krok"));
  Krok->SetSpokenName(QStringLiteral("Linia miejska"));
  // Eight positions for the eight lines; the position follows Linia's index.
  Krok->SetRange(0, 7);
  OpisLM = new QLineEdit(this);
  OpisLM->setObjectName(QStringLiteral("OpisLM"));
  OpisLM->setMinimumWidth(250);
  Px = new QLineEdit(QStringLiteral("00"), this);
  Px->setObjectName(QStringLiteral("Px"));
  Px->setMaxLength(2);
  Px->setValidator(new DialStringValidator(2, QString(), Px));
  Px->setFixedWidth(36);
  Wybieranie = ComboBox(this, QStringLiteral("Wybieranie"),
                        {QStringLiteral("66/34/ISDN"), QStringLiteral("50/50"), QStringLiteral("Dtmf")});
  Zaliczanie = ComboBox(
      this, QStringLiteral("Zaliczanie"),
      {QStringLiteral("Krajowe/ISDN"), QStringLiteral("Taxa"), QStringLiteral("25s"), QStringLiteral("35s"),
       QStringLiteral("45s"), QStringLiteral("55s"), QStringLiteral("65s"), QStringLiteral("75s"),
       QStringLiteral("k05s"), QStringLiteral("k10s"), QStringLiteral("k15s"), QStringLiteral("k20s"),
       QStringLiteral("k25s"), QStringLiteral("k30s"), QStringLiteral("k35s")});
  Tablica = CheckBox(this, QStringLiteral("Tablica"), QStringLiteral("Tablica nr2:"));
  // Right-to-left puts the box after its text.
  Tablica->setLayoutDirection(Qt::RightToLeft);
  cena = CheckBox(this, QStringLiteral("cena"), QStringLiteral("Cena imp nr2"));
  Dzwiek = ComboBox(this, QStringLiteral("Dzwiek"),
                    {QStringLiteral("Melodia 1"), QStringLiteral("Melodia 2"), QStringLiteral("Zapowiedz3"),
                     QStringLiteral("Zapowiedz2"), QStringLiteral("Zapowiedz1"), QStringLiteral("Ext. audio"),
                     QStringLiteral("Syg. zwrotny")});
  auto* lineRow = new QHBoxLayout;
  lineRow->addWidget(Linia);
  lineRow->addWidget(Krok);
  lineRow->addSpacing(8);
  lineRow->addWidget(OpisLM, 1);
  top->addLayout(lineRow, 0, 0, 1, 6);
  top->addWidget(new QLabel(QStringLiteral("Prefix:"), this), 1, 0);
  top->addWidget(Px, 1, 1);
  top->addWidget(BuddyLabel(this, QStringLiteral("Wybieranie:"), Wybieranie), 1, 2);
  top->addWidget(Wybieranie, 1, 3);
  top->addWidget(BuddyLabel(this, QStringLiteral("Zaliczanie:"), Zaliczanie), 1, 4);
  top->addWidget(Zaliczanie, 1, 5);
  top->addWidget(Tablica, 2, 0, 1, 2, Qt::AlignLeft);
  top->addWidget(cena, 2, 2, 1, 2);
  top->addWidget(Dzwiek, 2, 4, 1, 2);
  SpokenName(Dzwiek, QString::fromUtf8("Dźwięk"));    // no label shows; it picks the line's sound
  OpisLM->setAccessibleName(QStringLiteral("Opis"));  // the line's name; no label shows
  Px->setAccessibleName(QStringLiteral("Prefix:"));
  outer->addLayout(top);

  // The period's record.
  Pora = new QTabBar(this);
  Pora->setObjectName(QStringLiteral("Pora"));
  // The tab index is the period whose record is shown, m_period.
  for (const char* tab : {"Dzień powszedni", "Noc powszednia", "Dzień weekendowy", "Noc weekendowa"})
    Pora->addTab(QString::fromUtf8(tab));
  Pora->setDrawBase(false);
  TabKeys::Install(Pora);
  outer->addWidget(Pora);
  auto* page = new QFrame(this);
  page->setFrameShape(QFrame::StyledPanel);
  auto* pageGrid = new QGridLayout(page);

  auto* ringing = new QFrame(page);
  ringing->setFrameShape(QFrame::Panel);
  ringing->setFrameShadow(QFrame::Sunken);
  auto* ringGrid = new QGridLayout(ringing);
  ringGrid->addWidget(new QLabel(QString::fromUtf8("Dzwonienie odbierają abonenci:"), ringing), 0, 0, 1, 6);
  ringGrid->addWidget(new QLabel(QStringLiteral("Zwloka:"), ringing), 2, 0, 1, 6);
  // Six ringing slots, slot k being byte k of the record, each with a delay combo whose index is
  // that byte's top two bits.
  for (int k = 0; k < 6; ++k) {
    auto* e = new QLineEdit(ringing);
    e->setObjectName(QStringLiteral("DZ%1").arg(k + 1));
    e->setMaxLength(4);
    e->setFixedWidth(80);
    DZ[static_cast<std::size_t>(k)] = e;
    e->setAccessibleName(QString::fromUtf8("Dzwonienie odbierają abonenci, %1").arg(k + 1));
    ringGrid->addWidget(e, 1, k);
    auto* op = ComboBox(ringing, QStringLiteral("OP%1").arg(k + 1),
                        {QStringLiteral("brak"), QStringLiteral("po 15s"), QStringLiteral("po 25s"),
                         QStringLiteral("po 35s")});
    op->setFixedWidth(80);
    SpokenName(op, QStringLiteral("Zwloka, %1").arg(k + 1));
    OP[static_cast<std::size_t>(k)] = op;
    ringGrid->addWidget(op, 3, k);
  }
  pageGrid->addWidget(ringing, 0, 0, 1, 2);

  auto* operatorBox = new QGroupBox(QStringLiteral("Operator"), page);
  auto* opGrid = new QGridLayout(operatorBox);
  Konsola0 = RadioButton(operatorBox, QStringLiteral("Konsola0"), QStringLiteral("Nie"));
  Konsola1 = RadioButton(operatorBox, QStringLiteral("Konsola1"), QStringLiteral("Tak"));
  Konsola2 = RadioButton(operatorBox, QStringLiteral("Konsola2"), QStringLiteral("Disa"));
  melodia = new QComboBox(operatorBox);
  melodia->setObjectName(QStringLiteral("melodia"));
  melodia->setMinimumWidth(110);
  Czas = new TUpDown(operatorBox);
  Czas->setObjectName(QStringLiteral("Czas"));
  Czas->SetSpokenName(QStringLiteral("Operator"));  // the time its group shows beside it
  // 4..16 in steps of 2, the seconds OperatorTimeText shows for codes 0..6.
  Czas->SetRange(4, 16);
  Czas->SetIncrement(2);
  Czas2 = new QLabel(operatorBox);
  Czas2->setObjectName(QStringLiteral("Czas2"));
  Czas2->setMinimumWidth(28);
  gr1 = CheckBox(operatorBox, QStringLiteral("gr1"), QStringLiteral("gr1"));
  gr2 = CheckBox(operatorBox, QStringLiteral("gr2"), QStringLiteral("gr2"));
  opGrid->addWidget(Konsola0, 0, 0);
  opGrid->addWidget(Konsola1, 0, 1);
  opGrid->addWidget(Konsola2, 0, 2);
  opGrid->addWidget(melodia, 1, 0, 1, 2);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(Czas2);
  timeRow->addWidget(Czas);
  opGrid->addLayout(timeRow, 1, 2);
  opGrid->addWidget(gr1, 2, 0);
  opGrid->addWidget(gr2, 2, 1);
  auto* transfer = new QVBoxLayout;
  transfer->addWidget(new QLabel(QStringLiteral("Przekazywanie:"), page));
  transfer->addWidget(operatorBox);
  pageGrid->addLayout(transfer, 1, 0);
  AutoR = CheckBox(page, QStringLiteral("AutoR"), QStringLiteral("Auto rezerwa"));
  pageGrid->addWidget(AutoR, 1, 1, Qt::AlignBottom);
  outer->addWidget(page);

  auto* buttons = new QHBoxLayout;
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Inne"));
  buttons->addWidget(FlatButton2);
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Fills the combo from a fresh MelodyList, the four melodies, before any line is read.
  ShowMelodyList();

  connect(Linia, &QComboBox::activated, this, &TLinie::Zmien);
  connect(Pora, &QTabBar::currentChanged, this, &TLinie::Zmien);
  connect(Krok, &TUpDown::Clicked, this, &TLinie::ZmienKrok);
  connect(OpisLM, &QLineEdit::textEdited, this, &TLinie::OnChange);
  OpisLM->installEventFilter(this);  // its exit: Koryguj
  connect(Px, &QLineEdit::textEdited, this, &TLinie::ZmianaPx);
  connect(Wybieranie, &QComboBox::activated, this, &TLinie::ZmienZal);
  connect(Zaliczanie, &QComboBox::activated, this, &TLinie::ZmienZal1);
  // Boxes and radio buttons store on every change of state, not only on a click.
  OnStateChange(Tablica, this, [this] { ZmienTab(); });
  OnStateChange(cena, this, [this] { ZmienC(); });
  connect(Dzwiek, &QComboBox::activated, this, &TLinie::ZmainaDz);
  // Finishing a slot runs Zmien, which stores the modified slot and redisplays.
  for (QLineEdit* e : DZ) connect(e, &QLineEdit::editingFinished, this, &TLinie::Zmien);
  for (QComboBox* c : OP) connect(c, &QComboBox::activated, this, &TLinie::Zwloka);
  // The init-capture hands 0, 1 and 2 to Konsola0, Konsola1 and Konsola2 in turn.
  int mode = 0;
  for (QRadioButton* r : {Konsola0, Konsola1, Konsola2})
    OnChecked(r, this, [this, m = mode++] { ZmainaKons(m); });
  connect(melodia, &QComboBox::activated, this, &TLinie::ZmainaMl);
  connect(Czas, &TUpDown::Clicked, this, &TLinie::ZmianaC_D);
  OnStateChange(gr1, this, [this] { gr1Click(); });
  OnStateChange(gr2, this, [this] { gr2Click(); });
  OnStateChange(AutoR, this, [this] { ZmienRez(); });
  connect(KRT, &TFlatButton::clicked, this, &TLinie::Wys_KRT);
  connect(FlatButton2, &TFlatButton::clicked, this, &TLinie::WybInne);
}

TLinie::~TLinie() {
  if (Linie == this) Linie = nullptr;
}

void TLinie::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void TLinie::hideEvent(QHideEvent* event) {
  // What is still being typed counts as left.
  if (!event->spontaneous()) {
    StoreTypedSlots();
  }
  QDialog::hideEvent(event);
}

bool TLinie::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base filter after Koryguj.
  if (watched == OpisLM && LeavesField(event)) Koryguj();
  return QDialog::eventFilter(watched, event);
}

// These follow m_period and m_line, the record last shown, not the widgets' current indices, which
// a user pick has already changed when a handler runs.
int TLinie::Record() const { return TrunkRecordOffset(m_period, m_line); }
int TLinie::Settings() const { return TrunkSettingsOffset(m_line); }

int TLinie::CheckedMode() const {
  if (Konsola0->isChecked()) return 0;
  if (Konsola1->isChecked()) return 1;
  if (Konsola2->isChecked()) return 2;
  // 3 when none is checked, as when the mode bits of byte 6 hold 3.
  return 3;
}

void TLinie::ShowMelodyList() {
  const QSignalBlocker b(melodia);
  melodia->clear();
  melodia->addItems(m_melody.items);
  melodia->setCurrentIndex(m_melody.index);
  melodia->setEnabled(m_melody.enabled);
}

void TLinie::Startuj() {
  // Sending needs level 2; metering, table and price need more than 2.
  KRT->setEnabled(AccessLevel >= 2);
  for (QWidget* w : std::initializer_list<QWidget*>{Zaliczanie, Tablica, cena})
    w->setEnabled(AccessLevel > 2);
  {
    const QSignalBlocker b(Linia);
    Linia->setCurrentIndex(0);
  }
  Krok->SetPosition(0);
  m_period = 0;
  m_line = 0;
  // The tab is not reset, so the refresh reads the period last left on the tab bar.
  TrunkRightsRefresh();
}

void TLinie::TrunkRightsRefresh() {
  // max turns -1 (no tab or no item) into 0.
  m_period = std::max(0, Pora->currentIndex());
  m_line = std::max(0, Linia->currentIndex());
  // The widgets are filled between these two calls; box and radio state changes would otherwise
  // run their handlers, which write the image and refresh again.
  BlockChildSignals(this, true);
  const int r = Record();
  const int s = Settings();
  const std::uint8_t b6 = ConfigImage[r + 6];
  const std::uint8_t b7 = ConfigImage[r + 7];
  const std::uint8_t s1 = ConfigImage[s + 1];
  OpisLM->setText(NameField(TrunkNameOffset(m_line), TrunkNameWidth));
  Px->setText(TypedDigitsText(ConfigImage.data() + s, 2));
  gr1->setChecked(b7 & 0x10);
  gr2->setChecked(b7 & 0x20);
  // Dialling is bits 4–5 and metering bits 0–3 of settings byte 1: 0x25 shows Dtmf and 55s. Values
  // with no item (3 and 15) show blank through -1.
  Wybieranie->setCurrentIndex(BitField(s1, 4, 2) < 3 ? BitField(s1, 4, 2) : -1);
  Zaliczanie->setCurrentIndex(BitField(s1, 0, 4) < 15 ? BitField(s1, 0, 4) : -1);
  cena->setChecked(s1 & 0x80);
  Tablica->setChecked(s1 & 0x40);
  // With auto-exclusive on, an exclusive radio button cannot be unchecked directly, so it is
  // turned off to clear all three, which lets mode 3 show none checked.
  for (QRadioButton* k : {Konsola0, Konsola1, Konsola2}) k->setAutoExclusive(false);
  for (QRadioButton* k : {Konsola0, Konsola1, Konsola2}) k->setChecked(false);
  for (QRadioButton* k : {Konsola0, Konsola1, Konsola2}) k->setAutoExclusive(true);
  const int mode = b6 & 0x03;
  if (mode < 3) {
    (mode == 0 ? Konsola0 : mode == 1 ? Konsola1 : Konsola2)->setChecked(true);
    m_melody.ApplyMode(mode);  // as the click would; its byte already holds the mode
  }
  Dzwiek->setCurrentIndex(BitField(b6, 5, 3) < 7 ? BitField(b6, 5, 3) : -1);
  // Selected after ApplyMode so the code is looked up in the list this mode has just built.
  m_melody.SelectCode(BitField(b6, 2, 3), mode);
  ShowMelodyList();
  const int n = b7 & 0x0F;
  Czas2->setText(OperatorTimeText(n));
  // Code 3 shows " 10s" and puts the up-down at 10.
  Czas->SetPosition(n * 2 + 4);
  AutoR->setChecked(b7 & 0x80);
  for (std::size_t k = 0; k < 6; ++k) {
    const std::uint8_t slot = ConfigImage[r + static_cast<int>(k)];
    DZ[k]->setText(RingingSlotText(slot));
    // Top two bits: the delay item 0..3.
    OP[k]->setCurrentIndex(slot >> 6);
  }
  BlockChildSignals(this, false);
}

void TLinie::StoreTypedSlots() {
  // Only typed texts: a slot whose text merely shows its number keeps its
  // terminal even when another terminal has the same number.
  const int r = Record();
  for (std::size_t k = 0; k < 6; ++k) {
    if (!DZ[k]->isModified()) continue;
    const int at = r + static_cast<int>(k);
    ConfigImage[at] = RingingSlotFor(ConfigImage[at], DZ[k]->text());
    // Cleared so a later call does not rewrite the slot from the same text.
    DZ[k]->setModified(false);
  }
}

void TLinie::Zmien() {
  // Keeps the up-down in step with a line picked in the combo; a tab or slot change just repeats
  // the index.
  Krok->SetPosition(Linia->currentIndex());
  // Stored before the refresh, while m_line and m_period still name the record the text was typed
  // in; the refresh then takes the new line and tab.
  StoreTypedSlots();
  TrunkRightsRefresh();
}

void TLinie::ZmienKrok() {
  StoreTypedSlots();
  {
    const QSignalBlocker b(Linia);
    // Linia is set first because the refresh reads the line from it.
    Linia->setCurrentIndex(Krok->Position());
  }
  TrunkRightsRefresh();
}

void TLinie::Zwloka() {
  const int r = Record();
  for (std::size_t k = 0; k < 6; ++k)
    SetImageBits(r + static_cast<int>(k), 6, 2, std::max(0, OP[k]->currentIndex()));
  TrunkRightsRefresh();
}

// The mode of the radio button that became checked.
void TLinie::ZmainaKons(int mode) {
  m_melody.ApplyMode(mode);
  // Mode goes to bits 0–1 of byte 6. ApplyMode runs first to switch the list; the refresh applies
  // the same mode again, which keeps it, then selects the melody the byte holds.
  SetImageBits(Record() + 6, 0, 2, mode);
  // Show the list with the melody the record holds.
  TrunkRightsRefresh();
}

void TLinie::ZmainaMl() {
  m_melody.index = melodia->currentIndex();
  // Melody code goes to bits 2–4: mode 1 with Zapowiedz2 (index 1) writes 3.
  SetImageBits(Record() + 6, 2, 3, m_melody.SelectedCode(CheckedMode()) & 7);
  TrunkRightsRefresh();
}

void TLinie::ZmainaDz() {
  // Sound is bits 5–7 of byte 6.
  SetImageBits(Record() + 6, 5, 3, std::max(0, Dzwiek->currentIndex()));
  TrunkRightsRefresh();
}

void TLinie::ZmianaC_D() {
  // Position 4..16 becomes code 0..6: 10 writes 3 into bits 0–3 of byte 7.
  SetImageBits(Record() + 7, 0, 4, ((Czas->Position() - 4) / 2) & 0xF);
  TrunkRightsRefresh();
}

// No refresh here or in the two below: each changes only its own bit of byte 7, which the box
// already shows.
void TLinie::gr1Click() { SetImageBit(Record() + 7, 4, gr1->isChecked()); }

void TLinie::gr2Click() { SetImageBit(Record() + 7, 5, gr2->isChecked()); }

void TLinie::ZmienRez() { SetImageBit(Record() + 7, 7, AutoR->isChecked()); }

void TLinie::ZmianaPx() {
  // The prefix digits sit at the start of the settings word, where TrunkRightsRefresh reads them
  // back for Px.
  StoreTypedDigits(ConfigImage.data() + Settings(), 2, Px->text());
  TrunkRightsRefresh();
}

void TLinie::ZmienZal1() {
  // Settings byte 1: bits 0–3 metering, 4–5 dialling, 6 table no. 2, 7 price no. 2; each handler
  // below rewrites only its own field.
  SetImageBits(Settings() + 1, 0, 4, std::max(0, Zaliczanie->currentIndex()) & 0xF);
  TrunkRightsRefresh();
}

void TLinie::ZmienZal() {
  SetImageBits(Settings() + 1, 4, 2, std::max(0, Wybieranie->currentIndex()) & 3);
  TrunkRightsRefresh();
}

void TLinie::ZmienTab() {
  SetImageBit(Settings() + 1, 6, Tablica->isChecked());
  TrunkRightsRefresh();
}

void TLinie::ZmienC() {
  SetImageBit(Settings() + 1, 7, cena->isChecked());
  TrunkRightsRefresh();
}

void TLinie::OnChange() {
  // A typed name is stored space-padded at once, so nothing of a longer name
  // it replaces stays behind it, whatever then ends the edit: the tab bar and
  // the up-down take no focus and refill the field before it is left.
  SetNameField(TrunkNameOffset(m_line), TrunkNameWidth, OpisLM->text());
}

// Leaving the name field, typed in or not, pads the shown line's name: a zero
// byte and whatever follows it become spaces.
void TLinie::Koryguj() {
  PadNameField(TrunkNameOffset(m_line), TrunkNameWidth);
  TrunkRightsRefresh();
}

void TLinie::WybInne() {
  if (!Kopia) new TKopia(this);
  Kopia->exec();
  // Refreshed so the fields show the image as the copy dialog left it.
  TrunkRightsRefresh();
}

void TLinie::Wys_KRT() {
  // The slot being typed counts as left before anything goes. Names go as
  // they stand in the image: a typed or left one is padded already.
  StoreTypedSlots();
  // Refreshed so the fields show what is about to be sent.
  TrunkRightsRefresh();
  // The 256-byte names area goes as a block write, the 272-byte rights area as a program write.
  SendAreas(this, {{WriteBlock, Area::TrunkNames, 256, "opisy linii miejskich"},
                   {WriteProgram, Area::TrunkRights, 272, "uprawnienia i ustawienia linii miejskich"}});
}
