/*
 * Edits the rights of 32 terminals for four periods in the configuration image, then sends them to
 * the exchange. Each terminal has an 8-byte record in each period, and the records of one period
 * take 256 bytes. Bytes 0-2 hold the 81x, 0 and 80 trunk bits. Byte 3 holds the prints, ACM delay,
 * data-protection and restriction fields, byte 6 the rights boxes, and byte 7 the group, tariff,
 * order and shortened-dial flags; LCR and CLIP are read and written only in period 0's record.
 * m_port and m_period keep the record last shown, so a change of terminal or period first stores
 * the trunk boxes and a typed number to that old record. SubscriberRightsRefresh then reads the
 * new record while child signals are blocked. Names and directory numbers sit in areas of their
 * own, one entry per terminal.
 */
#include "uprawnienia.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatradiobutton.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "kopiawew.h"
#include "tabkeys.h"
#include "updown.h"
#include "userprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

// Set by the constructor. The destructor clears it only while it still points at that dialog.
TUprAb* UprAb = nullptr;

using namespace EditorWidgets;

// Period 2, terminal 5 gives SubscriberRights + 512 + 40, so 552 bytes in. Four periods of 256
// bytes make the 1024 bytes that Wyslij sends.
int SubscriberRecordOffset(int period, int terminal) {
  return Area::SubscriberRights + 256 * period + 8 * terminal;
}

int SubscriberNameOffset(int terminal) { return Area::SubscriberNames + SubscriberNameWidth * terminal; }

// A text whose leading number fails IsValidDirNumber yields 0. Elsewhere 0 means the terminal has
// no number: it shows as an empty field and is never taken.
int TypedDirNumber(const QString& text) {
  const int n = LeadingInt(text);
  return IsValidDirNumber(n) ? n : 0;
}

// Number 7 shows as "007"; a terminal with number 0 shows an empty field.
QString DirNumberText(int terminal) {
  const int n = SubscriberDirNumber(terminal);
  return n == 0 ? QString() : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Only the low 10 bits of the typed number are compared, so 1030 would meet a terminal numbered 6.
// Zero never clashes, which lets several terminals have no number at once.
bool DirNumberTakenByOther(int terminal, int number) {
  if (number == 0) return false;
  for (int t = 0; t < TerminalCount; ++t) {
    if (t != terminal && SubscriberDirNumber(t) == (number & 0x3FF)) return true;
  }
  return false;
}

// The ACM digits start at byte 4 of the period's record, so each period keeps its own ACM.
QString AcmText(int period, int terminal) {
  return TypedDigitsText(ConfigImage.data() + SubscriberRecordOffset(period, terminal) + 4, 4);
}

void StoreAcm(int period, int terminal, const QString& text) {
  StoreTypedDigits(ConfigImage.data() + SubscriberRecordOffset(period, terminal) + 4, 4, text);
}

namespace {

// Eight trunk boxes "Lm1".."Lm8" named prefix + 1..8 in a titled group.
QGroupBox* TrunkGroup(QWidget* parent, const QString& title, const QString& prefix,
                      std::array<QCheckBox*, 8>& boxes) {
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  for (int i = 0; i < 8; ++i) {
    QCheckBox* box = CheckBox(group, prefix + QString::number(i + 1), QStringLiteral("Lm%1").arg(i + 1));
    // Three groups hold a "Lm1": each box is told by its group's title too.
    box->setAccessibleName(title + QLatin1Char(' ') + box->text());
    boxes[static_cast<std::size_t>(i)] = box;
    grid->addWidget(boxes[static_cast<std::size_t>(i)], i / 4, i % 4);
  }
  return group;
}

// Box i gives bit i, so Lm1 and Lm3 checked give 0x05. ShowBits does the reverse.
int BoxBits(const std::array<QCheckBox*, 8>& boxes) {
  int v = 0;
  for (int i = 0; i < 8; ++i) v |= boxes[static_cast<std::size_t>(i)]->isChecked() ? 1 << i : 0;
  return v;
}

void ShowBits(const std::array<QCheckBox*, 8>& boxes, int bits) {
  for (int i = 0; i < 8; ++i) boxes[static_cast<std::size_t>(i)]->setChecked((bits >> i) & 1);
}

}  // namespace

TUprAb::TUprAb(QWidget* parent) : QDialog(parent) {
  UprAb = this;
  SetUpDialog(this, QStringLiteral("UprAb"), QStringLiteral("Uprawnienia abonentów"));

  auto* outer = new QVBoxLayout(this);

  // Terminal, number, name.
  auto* top = new QHBoxLayout;
  QStringList ports;
  // 32 terminal items come first, then one blank item at index 32. The blank item selects no
  // record, and HasRecord is false while it is shown.
  for (int i = 0; i < 32; ++i) ports << QStringLiteral("Zacisk %1").arg(i, 2, 10, QLatin1Char('0'));
  ports << QStringLiteral(" ");
  Zacisk = ComboBox(this, QStringLiteral("Zacisk"), ports);
  SpokenName(Zacisk, QStringLiteral("Zacisk"));  // its blank last item says nothing
  Krok = new TUpDown(this);
  Krok->setObjectName(QStringLiteral("Krok"));
  Krok->setToolTip(QStringLiteral("Zmiana zacisku"));
  Krok->SetSpokenName(QStringLiteral("Zacisk"));
  // The up-down covers only the 32 real terminals, never the blank item.
  Krok->SetRange(0, 31);
  Numer = new QLineEdit(this);
  Numer->setObjectName(QStringLiteral("Numer"));
  Numer->setMaxLength(3);
  Numer->setFixedWidth(48);
  OpisWew = new QLineEdit(this);
  OpisWew->setObjectName(QStringLiteral("OpisWew"));
  OpisWew->setMaxLength(SubscriberNameWidth);
  OpisWew->setMinimumWidth(160);
  top->addWidget(Zacisk);
  top->addWidget(Krok);
  top->addSpacing(12);
  top->addWidget(new QLabel(QStringLiteral("Numer:"), this));
  top->addWidget(Numer);
  top->addSpacing(12);
  top->addWidget(OpisWew, 1);
  Numer->setAccessibleName(QStringLiteral("Numer:"));
  OpisWew->setAccessibleName(QStringLiteral("Opis"));  // the port's name; no label shows
  outer->addLayout(top);

  // The period's record.
  Pora = new QTabBar(this);
  Pora->setObjectName(QStringLiteral("Pora"));
  for (const char* tab : {"Dzień powszedni", "Noc powszednia", "Dzień weekendowy", "Noc weekendowa"})
    Pora->addTab(QString::fromUtf8(tab));
  Pora->setDrawBase(false);
  TabKeys::Install(Pora);
  outer->addWidget(Pora);
  // The frame holds only the per-period fields, which the Pora tab switches between. The trunk
  // groups 0 and 80, LCR and CLIP sit outside it.
  auto* page = new QFrame(this);
  page->setFrameShape(QFrame::StyledPanel);
  auto* pageGrid = new QGridLayout(page);
  pageGrid->addWidget(TrunkGroup(page, QStringLiteral("81x:"), QStringLiteral("LM"), LM), 0, 0, 1, 2);

  auto* lists = new QGridLayout;
  Ograniczenia = ComboBox(page, QStringLiteral("Ograniczenia"),
                          {QStringLiteral("Dozw1"), QStringLiteral("Dozw2"), QStringLiteral("Dozw3"),
                           QStringLiteral("Dozw4"), QStringLiteral("Zabr1"), QStringLiteral("Zabr2"),
                           QStringLiteral("Zabr3"), QStringLiteral("Zabr4"), QStringLiteral("Brak")});
  Wydruki = ComboBox(page, QStringLiteral("Wydruki"),
                     {QStringLiteral("Brak"), QStringLiteral("Rachunek"), QStringLiteral("Linijka")});
  lists->addWidget(BuddyLabel(page, QStringLiteral("Ograniczenia:"), Ograniczenia), 0, 0);
  lists->addWidget(Ograniczenia, 0, 1);
  lists->addWidget(BuddyLabel(page, QStringLiteral("Wydruki:"), Wydruki), 1, 0);
  lists->addWidget(Wydruki, 1, 1);
  pageGrid->addLayout(lists, 1, 0);

  auto* acm = new QGroupBox(QStringLiteral("ACM:"), page);
  auto* acmRow = new QHBoxLayout(acm);
  Zwykle = new GroupRadioButton(QStringLiteral("Zwykle"), acm);
  Zwykle->setObjectName(QStringLiteral("Zwykle"));
  Zwloka = new GroupRadioButton(QStringLiteral("Zwloka"), acm);
  Zwloka->setObjectName(QStringLiteral("Zwloka"));
  NumerACM = new QLineEdit(QStringLiteral("0000"), acm);
  NumerACM->setObjectName(QStringLiteral("NumerACM"));
  NumerACM->setMaxLength(4);
  NumerACM->setValidator(new DialStringValidator(4, QString(), NumerACM));
  NumerACM->setFixedWidth(48);
  acmRow->addWidget(Zwykle);
  acmRow->addWidget(Zwloka);
  acmRow->addWidget(NumerACM);
  pageGrid->addWidget(acm, 1, 1);

  auto* rights = new QGroupBox(QStringLiteral("Uprawnienia:"), page);
  auto* rightsGrid = new QGridLayout(rights);
  rightsGrid->setVerticalSpacing(2);
  const char* rightNames[] = {
      "przekazywanie", "wydruki z centrali",        "wlaczanie nocy,week.",        "funkcje 92,94,95",
      "funkcje 78,77", "zmiana trybu wyswietlacza", "otwieranie rygli bramofonów", ""};
  for (int i = 0; i < 8; ++i) {
    auto* b = CheckBox(rights, QStringLiteral("UPR%1").arg(i + 1), QString::fromUtf8(rightNames[i]));
    UPR[static_cast<std::size_t>(i)] = b;
    // Rights 1-4 fill the first column and 5-8 the second, matching bit i of byte 6.
    rightsGrid->addWidget(b, i % 4, i / 4);
  }
  UPR[7]->setEnabled(false);  // shown, never changed here
  pageGrid->addWidget(rights, 2, 0, 1, 2);

  auto* other = new QGridLayout;
  Taryfikuj = CheckBox(page, QStringLiteral("Taryfikuj"), QStringLiteral("Taryfikacja:"));
  Taryfikuj->setLayoutDirection(Qt::RightToLeft);
  Dane = CheckBox(page, QStringLiteral("Dane"), QStringLiteral("Ochrona danych:"));
  Dane->setLayoutDirection(Qt::RightToLeft);
  other->addWidget(Taryfikuj, 0, 0, Qt::AlignLeft);
  other->addWidget(Dane, 1, 0, Qt::AlignLeft);
  auto* order = new QWidget(page);
  auto* orderRow = new QHBoxLayout(order);
  orderRow->setContentsMargins(0, 0, 0, 0);
  Od1 = new TFlatRadioButton(order);
  Od1->setObjectName(QStringLiteral("Od1"));
  Od1->setText(QStringLiteral("Zawsze od 1 LM"));
  Od1->setMinimumWidth(115);
  Od2 = new TFlatRadioButton(order);
  Od2->setObjectName(QStringLiteral("Od2"));
  Od2->setText(QStringLiteral("Kolejno"));
  Od2->setMinimumWidth(70);
  orderRow->addWidget(new QLabel(QStringLiteral("Zajmowanie miasta:"), order));
  orderRow->addWidget(Od1);
  orderRow->addWidget(Od2);
  other->addWidget(order, 2, 0, 1, 2);
  Skr = CheckBox(page, QStringLiteral("Skr"), QString::fromUtf8("skrócone bez ogr"));
  other->addWidget(Skr, 0, 1);
  auto* group = new QGroupBox(QStringLiteral("grupa"), page);
  auto* groupRow = new QHBoxLayout(group);
  gr1 = CheckBox(group, QStringLiteral("gr1"), QStringLiteral("Gr1"));
  gr2 = CheckBox(group, QStringLiteral("gr2"), QStringLiteral("Gr2"));
  groupRow->addWidget(gr1);
  groupRow->addWidget(gr2);
  other->addWidget(group, 1, 1);
  pageGrid->addLayout(other, 3, 0, 1, 2);
  outer->addWidget(page);

  // Outside the tabs.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(TrunkGroup(this, QStringLiteral("0:"), QStringLiteral("W0_"), W0));
  bottom->addWidget(TrunkGroup(this, QStringLiteral("80:"), QStringLiteral("W8_"), W8));
  auto* flags = new QVBoxLayout;
  LCR_ind_CB = CheckBox(this, QStringLiteral("LCR_ind_CB"), QStringLiteral("LCR"));
  LCR_ind_CB->setToolTip(QString::fromUtf8("Wlącz lub wylącz LCR dla użytkownika"));
  CLIP_CB = CheckBox(this, QStringLiteral("CLIP_CB"), QStringLiteral("CLIP"));
  CLIP_CB->setToolTip(QString::fromUtf8("Wlącz lub wylącz CLIP dla użytkownika"));
  flags->addWidget(LCR_ind_CB);
  flags->addWidget(CLIP_CB);
  bottom->addLayout(flags);
  outer->addLayout(bottom);

  auto* buttons = new QHBoxLayout;
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton3 = Button(this, QStringLiteral("FlatButton3"), QStringLiteral("Inne"));
  buttons->addWidget(FlatButton3);
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // These three signals, and the up-down below, reach handlers that still see the previous
  // terminal or period in m_port and m_period, so that record is stored before the new one is
  // shown.
  connect(Zacisk, &QComboBox::activated, this, &TUprAb::ZmianaPory);
  connect(Pora, &QTabBar::currentChanged, this, &TUprAb::ZmianaPory);
  connect(Numer, &QLineEdit::editingFinished, this, &TUprAb::ZmianaPory);
  connect(Krok, &TUpDown::Clicked, this, &TUprAb::zmienskok);
  connect(OpisWew, &QLineEdit::textEdited, this, &TUprAb::OnChange);
  OpisWew->installEventFilter(this);  // its exit: Koryguj
  // Boxes and radio buttons store on every change of state, not only on a click.
  for (auto* group8 : {&LM, &W0, &W8})
    for (QCheckBox* b : *group8) OnStateChange(b, this, [this] { ZapiszX(); });
  connect(Ograniczenia, &QComboBox::activated, this, &TUprAb::ZmianaOgr);
  connect(Wydruki, &QComboBox::activated, this, &TUprAb::ZnainaWyd);
  OnChecked(Zwykle, this, [this] { ZmineZw(Zwykle); });
  OnChecked(Zwloka, this, [this] { ZmineZw(Zwloka); });
  connect(NumerACM, &QLineEdit::textEdited, this, &TUprAb::ZmianaAcm);
  for (QCheckBox* b : UPR) OnStateChange(b, this, [this] { ZmienUpr(); });
  OnStateChange(gr1, this, [this] { gr1Click(); });
  OnStateChange(gr2, this, [this] { gr2Click(); });
  OnStateChange(Taryfikuj, this, [this] { ZmianaTar(); });
  OnStateChange(Dane, this, [this] { ZmianaDane(); });
  OnChecked(Od1, this, [this] { ZmineKolejnosc(Od1); });
  OnChecked(Od2, this, [this] { ZmineKolejnosc(Od2); });
  OnStateChange(Skr, this, [this] { skrocone(); });
  Skr->installEventFilter(this);
  OnStateChange(LCR_ind_CB, this, [this] { LCR_ind_CBClick(); });
  OnStateChange(CLIP_CB, this, [this] { CLIP_CBClick(); });
  connect(KRT, &TFlatButton::clicked, this, &TUprAb::Wyslij);
  connect(FlatButton3, &TFlatButton::clicked, this, &TUprAb::Wstaw);
}

TUprAb::~TUprAb() {
  if (UprAb == this) UprAb = nullptr;
}

void TUprAb::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
  // show from the program resets the dialog to terminal 0.
  if (!event->spontaneous()) start();
}

void TUprAb::hideEvent(QHideEvent* event) {
  // What is still being typed counts as left.
  if (!event->spontaneous() && HasRecord()) {
    if (Numer->isModified()) StoreNumber(m_port, TypedDirNumber(Numer->text()));
  }
  QDialog::hideEvent(event);
}

bool TUprAb::eventFilter(QObject* watched, QEvent* event) {
  // Leaving Skr redraws the record, so with restriction "Brak" the box goes back to its partial
  // state.
  if (watched == Skr && event->type() == QEvent::FocusOut) WyjscieSkr();
  if (watched == OpisWew && LeavesField(event)) Koryguj();
  return QDialog::eventFilter(watched, event);
}

void TUprAb::start() {
  // Sending needs access level 2 or more, and changing the tariff flag needs more than 2.
  KRT->setEnabled(AccessLevel >= 2);
  Taryfikuj->setEnabled(AccessLevel > 2);
  {
    const QSignalBlocker b(Zacisk);
    Zacisk->setCurrentIndex(0);
  }
  Krok->SetPosition(0);
  m_port = 0;
  m_period = 0;
  SubscriberRightsRefresh();
}

void TUprAb::SubscriberRightsRefresh() {
  // With no tab selected the index is -1, which is read as period 0.
  m_period = std::max(0, Pora->currentIndex());
  m_port = Zacisk->currentIndex();
  // The widgets are set from the image below. With their signals blocked, none of them writes back
  // to the image while it is being filled.
  BlockChildSignals(this, true);
  if (!HasRecord()) {
    // The blank item: nothing to show and nothing to edit.
    for (QCheckBox* b : findChildren<QCheckBox*>()) b->setChecked(false);
    for (QComboBox* c : {Ograniczenia, Wydruki}) c->setCurrentIndex(-1);
    for (QLineEdit* e : {Numer, OpisWew, NumerACM}) e->clear();
    BlockChildSignals(this, false);
    return;
  }
  const int r = Record();
  const std::uint8_t b3 = ConfigImage[r + 3];
  const std::uint8_t b7 = ConfigImage[r + 7];
  gr1->setChecked(b7 & 0x01);
  gr2->setChecked(b7 & 0x02);
  if (b7 & 0x40) {
    Od1->SetChecked(true);
  } else {
    Od2->SetChecked(true);
  }
  NumerACM->setText(AcmText(m_period, m_port));
  ShowBits(UPR, ConfigImage[r + 6]);
  Taryfikuj->setChecked(b7 & 0x80);
  const int first = SubscriberRecordOffset(0, m_port);
  // LCR and CLIP come from period 0's record whatever tab is shown, so they hold one value per
  // terminal.
  LCR_ind_CB->setChecked(ImageBit(first + 7, 3));
  CLIP_CB->setChecked(ImageBit(first + 7, 2));
  // A checked auto-exclusive radio button cannot be unchecked directly. Exclusivity is turned off
  // to clear both buttons, then turned back on, so that only the stored choice ends up checked.
  Zwykle->setAutoExclusive(false);
  Zwykle->setChecked(false);
  Zwloka->setChecked(false);
  Zwykle->setAutoExclusive(true);
  (b3 & 0x04 ? Zwloka : Zwykle)->setChecked(true);
  Dane->setChecked(b3 & 0x08);
  OpisWew->setText(NameField(SubscriberNameOffset(m_port), SubscriberNameWidth));
  // The top nibble can be 0..15. Values 9..15 have no list item and leave the list without a
  // selection.
  const int restriction = b3 >> 4;
  Ograniczenia->setCurrentIndex(restriction < Ograniczenia->count() ? restriction : -1);
  // Restriction 8 is "Brak". The shortened-dial box then shows partially checked, and setting that
  // state makes it tristate; any other restriction turns it back into a two-state box with bit 5.
  if (restriction == 8) {
    Skr->setCheckState(Qt::PartiallyChecked);
  } else {
    Skr->setTristate(false);
    Skr->setChecked(b7 & 0x20);
  }
  const int prints = b3 & 0x03;
  // Value 3 of bits 0-1 has no item and leaves the list empty.
  Wydruki->setCurrentIndex(prints < 3 ? prints : -1);
  Numer->setText(DirNumberText(m_port));
  ShowBits(LM, ConfigImage[r]);
  ShowBits(W0, ConfigImage[r + 1]);
  ShowBits(W8, ConfigImage[r + 2]);
  BlockChildSignals(this, false);
}

void TUprAb::StoreTrunkBoxes(int period, int terminal) {
  // The blank item, index 32, stores nothing.
  if (terminal < 0 || terminal >= 32) return;
  const int r = SubscriberRecordOffset(period, terminal);
  ConfigImage[r] = static_cast<std::uint8_t>(BoxBits(LM));
  ConfigImage[r + 1] = static_cast<std::uint8_t>(BoxBits(W0));
  ConfigImage[r + 2] = static_cast<std::uint8_t>(BoxBits(W8));
}

void TUprAb::StoreNumber(int terminal, int number) {
  if (terminal >= 0 && terminal < 32) SetSubscriberDirNumber(terminal, number);
}

void TUprAb::ZmianaPory() {
  // The blank item keeps the up-down on its last position.
  if (Zacisk->currentIndex() < 32) Krok->SetPosition(Zacisk->currentIndex());
  if (HasRecord()) {
    StoreTrunkBoxes(m_period, m_port);
    // Only a typed number is stored: a number the field merely shows stays
    // as it is, even one outside the accepted ranges.
    if (Numer->isModified()) StoreNumber(m_port, TypedDirNumber(Numer->text()));
  }
  SubscriberRightsRefresh();
}

void TUprAb::zmienskok() {
  // The combo box still shows the old terminal here, because only the up-down has moved. The boxes
  // and number therefore go to the terminal being left before the combo box follows the up-down.
  m_port = Zacisk->currentIndex();
  if (HasRecord()) {
    StoreTrunkBoxes(m_period, m_port);
    if (Numer->isModified()) {
      int number = TypedDirNumber(Numer->text());
      // Only this path checks for a clash. A number another terminal already has is refused with a
      // message and stored as 0, which clears the terminal's number.
      if (DirNumberTakenByOther(m_port, number)) {
        UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."),
                            QString::fromUtf8("Już jest zdefiniowany taki numer"));
        number = 0;
      }
      StoreNumber(m_port, number);
    }
  }
  {
    const QSignalBlocker b(Zacisk);
    Zacisk->setCurrentIndex(Krok->Position());
  }
  SubscriberRightsRefresh();
}

void TUprAb::ZapiszX() {
  // Unlike the handlers above, this stores to the terminal and period now selected. It runs on
  // each trunk box change, while those still match the shown record.
  m_port = Zacisk->currentIndex();
  m_period = std::max(0, Pora->currentIndex());
  StoreTrunkBoxes(m_period, m_port);
  SubscriberRightsRefresh();
}

void TUprAb::SetByte3Bits(int first, int count, int value) {
  if (HasRecord()) SetImageBits(Record() + 3, first, count, value);
}

void TUprAb::SetByte7Bit(int bit, bool on) {
  if (HasRecord()) SetImageBit(Record() + 7, bit, on);
}

void TUprAb::ZmianaOgr() {
  // A list with no selection stores 0, "Dozw1". The refresh then sets the shortened-dial box for
  // the new restriction.
  SetByte3Bits(4, 4, std::max(0, Ograniczenia->currentIndex()));
  SubscriberRightsRefresh();
}

void TUprAb::ZnainaWyd() {
  SetByte3Bits(0, 2, std::max(0, Wydruki->currentIndex()));
  SubscriberRightsRefresh();
}

// The radio buttons store the choice of the button that became checked.
void TUprAb::ZmineZw(const QAbstractButton* checked) { SetByte3Bits(2, 1, checked == Zwloka ? 1 : 0); }

// Bit 3 of byte 3 is data protection; bit 2 is the ACM delay that ZmineZw sets.
void TUprAb::ZmianaDane() { SetByte3Bits(3, 1, Dane->isChecked() ? 1 : 0); }

void TUprAb::ZmianaAcm() {
  // Each edit stores the whole text as typed, so the image follows the field keystroke by
  // keystroke.
  if (HasRecord()) StoreAcm(m_period, m_port, NumerACM->text());
}

void TUprAb::ZmienUpr() {
  if (HasRecord()) ConfigImage[Record() + 6] = static_cast<std::uint8_t>(BoxBits(UPR));
}

void TUprAb::gr1Click() { SetByte7Bit(0, gr1->isChecked()); }

void TUprAb::gr2Click() { SetByte7Bit(1, gr2->isChecked()); }

void TUprAb::ZmianaTar() { SetByte7Bit(7, Taryfikuj->isChecked()); }

// Bit 6 set means "Zawsze od 1 LM"; clear means "Kolejno".
void TUprAb::ZmineKolejnosc(const QAbstractButton* checked) { SetByte7Bit(6, checked != Od2); }

void TUprAb::skrocone() {
  // A partially checked box counts as unchecked and clears bit 5. With restriction 8 the refresh
  // then shows the partial state again, whatever was clicked.
  SetByte7Bit(5, Skr->checkState() == Qt::Checked);
  if (HasRecord() && ImageBits(Record() + 3, 4, 4) == 8) SubscriberRightsRefresh();
}

void TUprAb::WyjscieSkr() { SubscriberRightsRefresh(); }

void TUprAb::LCR_ind_CBClick() {
  if (HasRecord()) SetImageBit(SubscriberRecordOffset(0, m_port) + 7, 3, LCR_ind_CB->isChecked());
}

void TUprAb::CLIP_CBClick() {
  if (HasRecord()) SetImageBit(SubscriberRecordOffset(0, m_port) + 7, 2, CLIP_CB->isChecked());
}

void TUprAb::OnChange() {
  // A typed name is stored space-padded at once, so nothing of a longer name
  // it replaces stays behind it, whatever then ends the edit: the tab bar and
  // the up-down take no focus and refill the field before it is left.
  if (HasRecord()) SetNameField(SubscriberNameOffset(m_port), SubscriberNameWidth, OpisWew->text());
}

// Leaving the name field, typed in or not, pads the shown port's name: a zero
// byte and whatever follows it become spaces.
void TUprAb::Koryguj() {
  // With the blank item shown there is no name to pad, but the fields are still redrawn.
  if (HasRecord()) PadNameField(SubscriberNameOffset(m_port), SubscriberNameWidth);
  SubscriberRightsRefresh();
}

void TUprAb::Wstaw() {
  // The copy dialog is made on first use, and its owner is this dialog.
  if (!KopiaW) new TKopiaW(this);
  KopiaW->exec();
  // The copy may have changed the image, so the shown record is read again.
  SubscriberRightsRefresh();
}

void TUprAb::Wyslij() {
  // The number being typed counts as left before anything goes, and the
  // shown port's name goes padded, as the exchange expects it; the other
  // names go as they stand.
  if (HasRecord()) {
    if (Numer->isModified()) StoreNumber(m_port, TypedDirNumber(Numer->text()));
    PadNameField(SubscriberNameOffset(m_port), SubscriberNameWidth);
  }
  // The refresh shows what is about to be sent, including a typed number that was refused by
  // IsValidDirNumber and stored as 0.
  SubscriberRightsRefresh();
  // 1024 bytes cover all four periods of 32 eight-byte records. The directory numbers are written
  // with WriteProgram, the two other areas with WriteBlock.
  SendAreas(this, {{WriteBlock, Area::SubscriberNames, 512, "opisy abonentów"},
                   {WriteBlock, Area::SubscriberRights, 1024, "uprawnienia abonentów"},
                   {WriteProgram, Area::SubscriberNumbers, 64, "numery abonentów"}});
}
