/*
 * Edits the exchange's settings bytes from 0x25A0 on, the ring cadence table, the alarm number and
 * the fax port, all held in the configuration image, and sends them. Each setting is a bit field
 * in one byte. ShowOtherSettings reads every field into its widget with signals blocked, and each
 * widget's slot writes back only its own field. The list slots then call ShowOtherSettings again,
 * so the dialog is redrawn from the image, while radio buttons and boxes store on each state
 * change. Typed fields store only when their text differs from what the image shows; sending
 * commits them first and stops if the alarm number is refused.
 */
#include "inne_u.h"

#include "configimage.h"
#include "digits.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcombobox.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "transfer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TInne* Inne = nullptr;

using namespace EditorWidgets;

namespace {

// Bit layout as ShowOtherSettings reads it: switches bit 0 numbering, bit 1 printer, bit 2 busy
// detection; times bits 0-3 console, 4-6 hold; flash bits 0-2 minimum, 3-5 maximum; DISA byte bits
// 0-1 DISA ring time, 2-3 hotel program, 6 alarm, 7 console; ring times bits 2-4 and 5-7.
constexpr int kSwitches = Area::OtherSettings;  // 0x25A0
constexpr int kTimes = 0x25A1;
constexpr int kFlash = 0x25A2;
constexpr int kOrdered = 0x25A3;
constexpr int kDisa = 0x25A4;
constexpr int kRingTimes = Area::LcrFlags;  // 0x25A5, bits 0-1 belong to least-cost routing

// The five default cadence pairs, in the order of the r lists and of the table at RingCadences.
constexpr std::uint8_t kCadences[CadenceCount][2] = {
    {0x1A, 0x00}, {0x1E, 0x00}, {0x16, 0x00}, {0xAA, 0xAA}, {0xCC, 0xCC}};

// The alarm number's characters for nibbles 1..14.
constexpr char kAlarmChars[] =
    "\0"
    "123456789"
    "0*#p!";

// The loop starts at 1 so the NUL at index 0 is never matched; a character not in the table gives
// 0, the nibble that ends the number on read.
int AlarmCode(QChar c) {
  for (int code = 1; code <= 14; ++code)
    if (c == QLatin1Char(kAlarmChars[code])) return code;
  return 0;
}

}  // namespace

// Codes 0 to 2 are rotated so that item 2 is code 0, item 0 is code 1 and item 1 is code 2; items
// 3 to 7 keep their value, and the & 7 holds any result to three bits. RingTimeItem undoes this,
// so code 5 shows item 5.
int RingTimeCode(int item) {
  if (item == 0) return 1;
  if (item == 1) return 2;
  if (item == 2) return 0;
  return item & 7;
}

int RingTimeItem(int code) {
  if (code == 0) return 2;
  if (code == 1) return 0;
  if (code == 2) return 1;
  return code & 7;
}

// An out-of-range item is clamped, so -1 gives the first pair and 9 gives the fifth.
std::array<std::uint8_t, 2> CadencePair(int item) {
  const auto& p = kCadences[std::clamp(item, 0, CadenceCount - 1)];
  return {p[0], p[1]};
}

// The ten marks picture the first byte's eight bits and then the second byte's two low bits, bit 0
// leftmost, '-' for a set bit; a pair 0x05, 0x00 would draw "-_-_______".
QString CadenceText(int item) {
  const auto p = CadencePair(item);
  const int bits = p[0] | (p[1] << 8);
  QString s;
  for (int b = 0; b < 10; ++b) s.append((bits >> b) & 1 ? QLatin1Char('-') : QLatin1Char('_'));
  return s;
}

// Only the first four entries are compared; any other pair, the fifth entry's own included, gives
// the last item, and choosing that item in the list writes the fifth pair over the bytes that were
// there.
int CadenceItem(std::uint8_t first, std::uint8_t second) {
  for (int item = 0; item < CadenceCount - 1; ++item)
    if (kCadences[item][0] == first && kCadences[item][1] == second) return item;
  return CadenceCount - 1;
}

// Reads at most fourteen nibbles and stops at 0 or 0xF; each code from 1 to 14 indexes the
// character table, so code 10 shows '0'.
QString AlarmNumberText() {
  QString s;
  for (int n = 0; n < AlarmNumberDigits; ++n) {
    const std::uint8_t code = NibbleAt(ConfigImage.data() + AlarmNumberOffset, n);
    if (code == 0 || code == 0xF) break;
    s.append(QLatin1Char(kAlarmChars[code]));
  }
  return s;
}

bool StoreAlarmNumber(const QString& text) {
  const std::optional<QString> digits = TypedDialString(text, AlarmNumberDigits, AlarmNumberSymbols);
  if (!digits) return false;
  std::uint8_t* data = ConfigImage.data() + AlarmNumberOffset;
  // All seven bytes are zeroed first, so the nibbles after the last digit are 0 and end the number
  // on read; fourteen digits fill every nibble, and reading then stops at the digit limit.
  std::fill_n(data, AlarmNumberDigits / 2, std::uint8_t{0});
  for (int n = 0; n < digits->size(); ++n)
    SetNibbleAt(data, n, static_cast<std::uint8_t>(AlarmCode(digits->at(n))));
  return true;
}

QString FaxText() {
  // Only the byte's low five bits choose the terminal, so 0x23 shows the same number as port 3.
  const std::uint8_t port = ConfigImage[FaxPortOffset];
  if (port == 0xFF) return QString();
  return QStringLiteral("%1").arg(SubscriberDirNumber(port & 31), 3, 10, QLatin1Char('0'));
}

void StoreFax(const QString& text) {
  const QString typed = text.left(3);
  // TypedTerminalValue converts the text, and the first terminal holding that number is taken; the
  // lookup's -1 becomes 0xFF below.
  const int port = typed.isEmpty() ? -1 : TerminalWithNumber(TypedTerminalValue(typed), NumberMatch::First);
  ConfigImage[FaxPortOffset] = port < 0 ? 0xFF : static_cast<std::uint8_t>(port);
}

void SetOtherDefaults() {
  ConfigImage[kSwitches] = 0x02;
  ConfigImage[kTimes] = 0x28;
  ConfigImage[kFlash] = 0x23;
  ConfigImage[kOrdered] = 0x54;
  ConfigImage[kDisa] = 0x81;
  // Masking with 0x03 sets both three-bit ring time codes to 0, which RingTimeItem shows as item
  // 2, while bits 0-1 keep their value.
  ConfigImage[kRingTimes] &= 0x03;
  for (int c = 0; c < CadenceCount; ++c) {
    ConfigImage[Area::RingCadences + 2 * c] = kCadences[c][0];
    ConfigImage[Area::RingCadences + 2 * c + 1] = kCadences[c][1];
  }
}

// ---------------------------------------------------------------------------

namespace {

// Buttons get ids 0, 1, ... in list order, and these ids are the values the bit fields hold; the
// button group is parented to the box. Object names append the index, so the third hotel button is
// "Hotel2".
QGroupBox* RadioGroup(QWidget* parent, const QString& name, const QString& title, QButtonGroup** group,
                      std::initializer_list<const char*> items) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* column = new QVBoxLayout(box);
  *group = new QButtonGroup(box);
  int i = 0;
  for (const char* item : items) {
    auto* b = new GroupRadioButton(QString::fromUtf8(item), box);
    b->setObjectName(name + QString::number(i));
    (*group)->addButton(b, i++);
    column->addWidget(b);
  }
  return box;
}

TFlatComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* c = new TFlatComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->SetStyle(csDropDownList);
  for (const char* item : items) c->addItem(QString::fromUtf8(item));
  return c;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
  return EditorWidgets::CheckBox(parent, QString::fromLatin1(name), QString::fromUtf8(caption));
}

// An index the list lacks shows no item rather than being clamped: the hold list has six items but
// three bits, so a stored 6 or 7 shows blank.
void SetIndex(QComboBox* c, int index) {
  const QSignalBlocker block(c);
  c->setCurrentIndex(index < c->count() ? index : -1);
}

// An id with no button leaves the current check as it was.
void SetRadio(QButtonGroup* g, int id) {
  const QSignalBlocker block(g);
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

void SetBox(QCheckBox* b, bool on) {
  const QSignalBlocker block(b);
  b->setChecked(on);
}

// A list with no selection (index -1) reads as item 0, so storing from a blank list writes 0.
int Item(const QComboBox* c) { return std::max(0, c->currentIndex()); }

}  // namespace

TInne::TInne(QWidget* parent) : QDialog(parent) {
  Inne = this;
  SetUpDialog(this, QStringLiteral("Inne"), QStringLiteral("Inne ustawienia"));
  auto* grid = new QGridLayout(this);

  Numeracja = RadioGroup(this, QStringLiteral("Numeracja"), QStringLiteral("Numeracja"), &m_numeracja,
                         {"2 cyfrowa", "3 cyfrowa"});
  Drukarka = RadioGroup(this, QStringLiteral("Drukarka"), QStringLiteral("Drukarka"), &m_drukarka,
                        {"RS232", "Centronics"});
  Hotel = RadioGroup(this, QStringLiteral("Hotel"), QStringLiteral("Program Hotelowy"), &m_hotel,
                     {"brak", "Hotel-TK", "Krak", "Standard ZENKAR"});
  auto* left = new QVBoxLayout;
  left->addWidget(Numeracja);
  left->addWidget(Drukarka);
  left->addWidget(Hotel);
  konsola = Box(this, "konsola", "Konsola po Disie");
  CzyAlarm = Box(this, "CzyAlarm", "Alarmowanie aktywne");
  DetekcjaZaj = Box(this, "DetekcjaZaj", "Wykrywanie sygnału zajętości w linii miejskiej");
  for (QCheckBox* b : {konsola, CzyAlarm, DetekcjaZaj}) left->addWidget(b);
  left->addStretch(1);
  grid->addLayout(left, 0, 0);

  auto* times = new QFormLayout;
  CzasK = Combo(this, "CzasK",
                {"10 s", "15 s", "20 s", "25 s", "30 s", "35 s", "40 s", "45 s", "50 s", "55 s", "1 min.",
                 "1 min. 30 s", "2 min.", "3 min.", "4 min.", "5 min."});
  CzasHoldu = Combo(this, "CzasHoldu", {"30 s", "1 min", "1 min 30 s", "2 min", "2 min 30 s", "2 min 45 s"});
  DzwonekD = Combo(this, "DzwonekD", {"10 s", "20 s", "30 s", "40 s"});
  const std::initializer_list<const char*> ringTimes = {"10 s",  "20 s",       "30 s",  "40 s",
                                                        "1 min", "1 min 30 s", "2 min", "2. min 30 s"};
  FlatComboBox1 = Combo(this, "FlatComboBox1", ringTimes);
  FlatComboBox2 = Combo(this, "FlatComboBox2", ringTimes);
  times->addRow(QStringLiteral("Czas dzialania konsoli:"), CzasK);
  times->addRow(QStringLiteral("Czas oczekiwania Hold:"), CzasHoldu);
  times->addRow(QStringLiteral("Czas dzwonienia z DISA"), DzwonekD);
  times->addRow(QStringLiteral("Czas dzwonka do Ab A:"), FlatComboBox1);
  times->addRow(QStringLiteral("Czas dzwonka do Ab B:"), FlatComboBox2);

  auto* flash = new QGroupBox(QStringLiteral("Czas flash"), this);
  auto* flashRow = new QHBoxLayout(flash);
  MINFLASH =
      Combo(flash, "MINFLASH", {"65 ms", "70 ms", "75 ms", "80 ms", "85 ms", "90 ms", "95 ms", "100 ms"});
  MINFLASH->setToolTip(QStringLiteral("Minimalny czas Flash ktory bedzie akceptowany przez centrale"));
  MAXFLASH = Combo(flash, "MAXFLASH",
                   {"300 ms", "400 ms", "500 ms", "600 ms", "700 ms", "800 ms", "900 ms", "1000 ms"});
  MAXFLASH->setToolTip(QStringLiteral("Maksymalny czas Flash ktory bedzie akceptowany przez centrale"));
  // Two lists under one caption, told apart by their hints.
  SpokenName(MINFLASH, QStringLiteral("Czas flash, minimalny"));
  SpokenName(MAXFLASH, QStringLiteral("Czas flash, maksymalny"));
  flashRow->addWidget(MINFLASH);
  flashRow->addWidget(MAXFLASH);

  auto* ordered = new QGroupBox(QStringLiteral("Funkcje zamawiane"), this);
  auto* orderedForm = new QFormLayout(ordered);
  bit7 = Combo(ordered, "bit7", {"20 min.", "40 min.", "1 godz.", "1 godz. 20 min."});
  bit5 = Combo(ordered, "bit5", {"1 min.", "2 min.", "3 min.", "5 min."});
  bit3 = Combo(ordered, "bit3", {"20 s", "40 s", "60 s", "80 s"});
  bit1 = Combo(ordered, "bit1", {"Zapowiedź 1", "Zapowiedź 2", "Zapowiedź 3", "Melodia 1"});
  orderedForm->addRow(QStringLiteral("Czas realizacji funkcji:"), bit7);
  orderedForm->addRow(QString::fromUtf8("Próba polączenia co:"), bit5);
  orderedForm->addRow(QString::fromUtf8("Oczekiwanie na zgłosz.:"), bit3);
  orderedForm->addRow(QStringLiteral("Informacja audio:"), bit1);

  auto* middle = new QVBoxLayout;
  middle->addLayout(times);
  middle->addWidget(flash);
  middle->addWidget(ordered);
  middle->addStretch(1);
  grid->addLayout(middle, 0, 1);

  auto* right = new QFormLayout;
  const char* cadenceLabels[] = {"Dzwonek wewnetrzny", "Dzwonek miejski", "Dzwonek z DISA", "Dzwonek alarmu",
                                 "Dzwonek bramofonu"};
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  for (int c = 0; c < CadenceCount; ++c) {
    const QByteArray name = "r" + QByteArray::number(c + 1);
    // The cadence lists start empty; Startuj fills them with the five pictures each time the
    // dialog is shown.
    r[static_cast<std::size_t>(c)] = Combo(this, name.constData(), {});
    r[static_cast<std::size_t>(c)]->setFont(fixed);
    r[static_cast<std::size_t>(c)]->setMinimumContentsLength(12);  // the ten marks of a cadence, whole
    r[static_cast<std::size_t>(c)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    right->addRow(QString::fromLatin1(cadenceLabels[c]), r[static_cast<std::size_t>(c)]);
  }
  NrAlarmowy = new QLineEdit(this);
  NrAlarmowy->setObjectName(QStringLiteral("NrAlarmowy"));
  NrAlarmowy->setMaxLength(32);  // 14 digits with the blanks or dashes people put between them
  NrAlarmowy->setAccessibleName(QStringLiteral("Miejski numer alarmowy: (max 14 cyfr)"));
  NrFax = new QLineEdit(this);
  NrFax->setObjectName(QStringLiteral("NrFax"));
  NrFax->setMaxLength(3);
  NrFax->setFixedWidth(48);
  right->addRow(new QLabel(QStringLiteral("Miejski numer alarmowy: (max 14 cyfr)"), this));
  right->addRow(NrAlarmowy);
  right->addRow(QStringLiteral("Numer wew. faxu:"), NrFax);
  grid->addLayout(right, 0, 2, Qt::AlignTop);

  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Domyslne"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = ButtonRow({KRT, FlatButton2, FlatButton1});
  grid->addLayout(buttons, 1, 0, 1, 3);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // Boxes and radio buttons store on every change of state, not only on a click.
  OnChecked(m_numeracja, this, [this](int) { Zmiana(); });
  OnChecked(m_drukarka, this, [this](int) { Zmiana2(); });
  OnChecked(m_hotel, this, [this](int) { ZmianaL(); });
  OnStateChange(DetekcjaZaj, this, [this] { DetekcjaZajExit(); });
  OnStateChange(CzyAlarm, this, [this] { ZmienAL(); });
  OnStateChange(konsola, this, [this] { ZmienKons(); });
  // activated is emitted only when the user picks an item, not on setCurrentIndex, so the redraw
  // each slot runs does not call the slots again.
  connect(CzasK, &QComboBox::activated, this, &TInne::ZmianaCzasuKons);
  connect(CzasHoldu, &QComboBox::activated, this, &TInne::ZmianaH);
  connect(MINFLASH, &QComboBox::activated, this, &TInne::ZmienMIN);
  connect(MAXFLASH, &QComboBox::activated, this, &TInne::ZmienMAX);
  for (QComboBox* c : {bit7, bit5, bit3, bit1}) connect(c, &QComboBox::activated, this, &TInne::ZmienBit);
  connect(DzwonekD, &QComboBox::activated, this, &TInne::ZmienCzasD);
  connect(FlatComboBox1, &QComboBox::activated, this, &TInne::FlatComboBox1Change);
  connect(FlatComboBox2, &QComboBox::activated, this, &TInne::FlatComboBox2Change);
  connect(r[0], &QComboBox::activated, this, &TInne::r1Change);
  connect(r[1], &QComboBox::activated, this, &TInne::r2Change);
  connect(r[2], &QComboBox::activated, this, &TInne::r3Change);
  connect(r[3], &QComboBox::activated, this, &TInne::Zmianar4);
  connect(r[4], &QComboBox::activated, this, &TInne::Zmianar5);
  connect(NrAlarmowy, &QLineEdit::editingFinished, this, &TInne::ZmianaNum);
  connect(NrFax, &QLineEdit::editingFinished, this, &TInne::ZmienFax);
  connect(FlatButton2, &TFlatButton::clicked, this, &TInne::Default);
  connect(KRT, &TFlatButton::clicked, this, &TInne::Wyslij);
}

TInne::~TInne() {
  if (Inne == this) Inne = nullptr;
}

void TInne::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void TInne::Startuj() {
  KRT->setEnabled(AccessLevel >= 2);
  // Each cadence list is rebuilt with signals blocked and set to item 0 before ShowOtherSettings
  // picks the stored pair.
  for (TFlatComboBox* c : r) {
    const QSignalBlocker block(c);
    c->clear();
    for (int item = 0; item < CadenceCount; ++item) c->addItem(CadenceText(item));
    c->setCurrentIndex(0);
  }
  ShowOtherSettings();
}

void TInne::ShowOtherSettings() {
  // Each widget reads (offset, lowest bit, width), the same field its slot writes.
  SetRadio(m_numeracja, ImageBits(kSwitches, 0, 1));
  SetRadio(m_drukarka, ImageBits(kSwitches, 1, 1));
  SetBox(DetekcjaZaj, ImageBit(kSwitches, 2));
  SetIndex(CzasK, ImageBits(kTimes, 0, 4));
  SetIndex(CzasHoldu, ImageBits(kTimes, 4, 3));
  SetIndex(MINFLASH, ImageBits(kFlash, 0, 3));
  SetIndex(MAXFLASH, ImageBits(kFlash, 3, 3));
  SetIndex(bit7, ImageBits(kOrdered, 6, 2));
  SetIndex(bit5, ImageBits(kOrdered, 4, 2));
  SetIndex(bit3, ImageBits(kOrdered, 2, 2));
  SetIndex(bit1, ImageBits(kOrdered, 0, 2));
  SetIndex(DzwonekD, ImageBits(kDisa, 0, 2));
  SetRadio(m_hotel, ImageBits(kDisa, 2, 2));
  SetBox(CzyAlarm, ImageBit(kDisa, 6));
  SetBox(konsola, ImageBit(kDisa, 7));
  SetIndex(FlatComboBox1, RingTimeItem(ImageBits(kRingTimes, 2, 3)));
  SetIndex(FlatComboBox2, RingTimeItem(ImageBits(kRingTimes, 5, 3)));
  for (int c = 0; c < CadenceCount; ++c) {
    const int at = Area::RingCadences + 2 * c;
    SetIndex(r[static_cast<std::size_t>(c)], CadenceItem(ConfigImage[at], ConfigImage[at + 1]));
  }
  {
    const QSignalBlocker block(NrFax);
    NrFax->setText(FaxText());
  }
  const QSignalBlocker block(NrAlarmowy);
  NrAlarmowy->setText(AlarmNumberText());
}

// The & 1 keeps the write to one bit; -1, when no button is checked, becomes 0.
void TInne::Zmiana() { SetImageBits(kSwitches, 0, 1, std::max(0, m_numeracja->checkedId()) & 1); }

void TInne::Zmiana2() { SetImageBits(kSwitches, 1, 1, std::max(0, m_drukarka->checkedId())); }

void TInne::DetekcjaZajExit() { SetImageBit(kSwitches, 2, DetekcjaZaj->isChecked()); }

void TInne::ZmianaCzasuKons() {
  SetImageBits(kTimes, 0, 4, Item(CzasK));
  ShowOtherSettings();
}

void TInne::ZmianaH() {
  SetImageBits(kTimes, 4, 3, Item(CzasHoldu));
  ShowOtherSettings();
}

void TInne::ZmienMIN() {
  SetImageBits(kFlash, 0, 3, Item(MINFLASH));
  ShowOtherSettings();
}

void TInne::ZmienMAX() {
  SetImageBits(kFlash, 3, 3, Item(MAXFLASH));
  ShowOtherSettings();
}

void TInne::ZmienBit() {
  // The whole byte is rebuilt from all four lists, so choosing in one list also writes the other
  // three as shown; items 1, 2, 3 and 0 give 64 + 32 + 12 + 0 = 108 (0x6C).
  ConfigImage[kOrdered] = static_cast<std::uint8_t>((Item(bit7) & 3) * 64 + (Item(bit5) & 3) * 16 +
                                                    (Item(bit3) & 3) * 4 + (Item(bit1) & 3));
  ShowOtherSettings();
}

void TInne::ZmienCzasD() {
  SetImageBits(kDisa, 0, 2, Item(DzwonekD));
  ShowOtherSettings();
}

// Hotel ids 0 to 3 fill the two bits; when none is checked, 0 is written.
void TInne::ZmianaL() { SetImageBits(kDisa, 2, 2, std::max(0, m_hotel->checkedId())); }

void TInne::ZmienAL() { SetImageBit(kDisa, 6, CzyAlarm->isChecked()); }

void TInne::ZmienKons() { SetImageBit(kDisa, 7, konsola->isChecked()); }

void TInne::FlatComboBox1Change() {
  // Item 0 ("10 s") stores code 1 in bits 2 to 4.
  SetImageBits(kRingTimes, 2, 3, RingTimeCode(Item(FlatComboBox1)));
  ShowOtherSettings();
}

void TInne::FlatComboBox2Change() {
  SetImageBits(kRingTimes, 5, 3, RingTimeCode(Item(FlatComboBox2)));
  ShowOtherSettings();
}

void TInne::CadenceChange(int which) {
  const auto pair = CadencePair(Item(r[static_cast<std::size_t>(which)]));
  // Cadence 3 writes RingCadences + 6 and + 7.
  ConfigImage[Area::RingCadences + 2 * which] = pair[0];
  ConfigImage[Area::RingCadences + 2 * which + 1] = pair[1];
  ShowOtherSettings();
}

void TInne::r1Change() { CadenceChange(0); }
void TInne::r2Change() { CadenceChange(1); }
void TInne::r3Change() { CadenceChange(2); }
void TInne::Zmianar4() { CadenceChange(3); }
void TInne::Zmianar5() { CadenceChange(4); }

bool TInne::CommitAlarmNumber(const QString& text) {
  // Stored when changed: a shown number whose nibbles are not all in the
  // table would not read back as it was.
  if (text == AlarmNumberText() || StoreAlarmNumber(text)) return true;
  // RefuseField gets the stored text and a message built from the field name, the typed text, the
  // digit limit and the allowed symbols.
  RefuseField(this, NrAlarmowy, AlarmNumberText(),
              DialStringRefusalText(QStringLiteral("Miejski numer alarmowy"), text, AlarmNumberDigits,
                                    AlarmNumberSymbols));
  return false;
}

void TInne::ZmianaNum() {
  // The result is not needed here: a refusal is handled inside, and the redraw shows whatever the
  // image holds.
  CommitAlarmNumber(NrAlarmowy->text());
  ShowOtherSettings();
}

void TInne::ZmienFax() {
  // Storing only a changed text keeps a fax byte whose upper bits FaxText masks off; storing the
  // same number again would replace the byte with the port the lookup returns.
  if (NrFax->text() != FaxText()) StoreFax(NrFax->text());
  ShowOtherSettings();
}

void TInne::Default() {
  // Nothing is sent here; the defaults reach the exchange only through the send button.
  SetOtherDefaults();
  ShowOtherSettings();
}

void TInne::Wyslij() {
  // What is being typed goes with the send; both texts are read before
  // either store refreshes the fields.
  const QString alarm = NrAlarmowy->text();
  const QString fax = NrFax->text();
  const bool alarmStored = CommitAlarmNumber(alarm);
  // The fax is stored even when the alarm number is refused; it then stays in the image unsent.
  if (fax != FaxText()) StoreFax(fax);
  ShowOtherSettings();
  // A number the user is told was refused is not sent as if it had gone.
  if (!alarmStored) return;
  // The 24 settings bytes from 0x25A0 run to 0x25B7, which takes in the alarm number at 0x25A8 and
  // the fax port at 0x25B0.
  SendAreas(this, {{WriteBlock, Area::RingCadences, 24, "rodzaje dzwonków"},
                   {WriteProgram, Area::OtherSettings, 24, "inne ustawienia"}});
}
