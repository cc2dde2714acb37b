/*
 * Edits the system phones area of the configuration image: the keys and LEDs of each phone and
 * console, each phone's terminal, and the phone each console works with. Offset helpers map a
 * phone or console and a key or LED index onto bytes of ConfigImage, and the line builders turn
 * those bytes into the rows of four lists. TAparat shows one phone and one console at a time. Its
 * own changes write straight into ConfigImage, after which ShowPhones rebuilds every list from it.
 * Editing a key or LED passes its offset to the NowySys dialog through TransferRequest, and Wyslij
 * sends the area with RunTransfer.
 */
#include "a_parat.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "nowy_sys.h"
#include "transfer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <functional>

// Set by the constructor; the destructor clears it only while it still points at that dialog.
TAparat* Aparat = nullptr;

using namespace EditorWidgets;

namespace {
// Keys take 8 bytes each and LEDs one byte, 32 per unit. For four units the blocks adjoin:
// 0x2800+4*0x180 = 0x2E00, 0x2E00+4*0x140 = 0x3300, 0x3300+4*32 = 0x3380, 0x3380+4*32 = 0x3400.
constexpr int ConsoleKeys = 0x2800;
constexpr int ConsoleKeysStep = 0x180;
constexpr int PhoneKeys = 0x2E00;
constexpr int PhoneKeysStep = 0x140;
constexpr int ConsoleLeds = 0x3300;
constexpr int PhoneLeds = 0x3380;
constexpr int PhoneTerminals = 0x3400;

// Zero-padded: 7 gives "07" and "007".
QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
QString Three(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

// An LED line: the label, then what the LED shows. The phones' list writes a
// trunk line without the space after the label.
QString LedLine(std::uint8_t code, const QString& label, bool spaceBeforeLine) {
  // LedUnused shows the bare label. A code below TerminalCount shows a subscriber. Otherwise a
  // code below 0x80 shows night or weekend by its parity.
  if (code == LedUnused) return label;
  if (code < TerminalCount) return label + QStringLiteral(" \tAb. ") + Three(SubscriberDirNumber(code));
  if (code < 0x80)
    return label + (code % 2 != 0 ? QStringLiteral(" \tTryb weekend") : QStringLiteral(" \tTryb nocny"));
  // From 0x80 on the LED shows a line numbered code - 0x7F, so 0x80 gives "Lm.01".
  return label + (spaceBeforeLine ? QStringLiteral(" \tLm.") : QStringLiteral("\tLm.")) + Two(code - 0x7F);
}

// Names of phone keys 24 to 33, indexed by key - 24.
const std::array<const char*, 10> PhoneFunctionKeys = {"Red.", "Hold", "Int.",  "Conf",  "Fwd ",
                                                       "Save", "Mess", "AutoD", "Trans", "Pause"};

QListWidget* List(QWidget* parent, const QString& name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  // A fixed-width font gives every seven-character label the same width, so the numbers start in
  // one column.
  l->setFont(QFont(QStringLiteral("Courier New"), 9));
  l->setMinimumWidth(200);
  return l;
}

// Makes a keys' list wide enough to show every line whole, whatever number
// its keys hold: `labelOf(i)` is line i without its number, and a number has
// up to 16 characters. Each line is tried with 16 of every character a
// number can hold, measured as the list draws it (tab stops included).
void FitKeyLines(QListWidget* list, int lines, const std::function<QString(int)>& labelOf) {
  QStringList numbers;
  // Codes 1 to 15 give bytes 0x11 to 0xFF, each holding its nibble twice: 15 trial numbers for
  // each line.
  for (int code = 1; code < 16; ++code) {
    std::array<std::uint8_t, 8> key{};
    key.fill(static_cast<std::uint8_t>(code * 0x11));
    numbers << DecodeKeyNumber(key.data());
  }
  for (int i = 0; i < lines; ++i)
    for (const QString& number : numbers) list->addItem(labelOf(i) + number);
  // Measured while the trial lines are in the list; they are removed at once, before ShowPhones
  // fills the real lines.
  const int text = list->sizeHintForColumn(0);
  list->clear();
  // Both frame edges and the scroll bar are added so the widest line is not covered when the bar
  // appears.
  const int width = text + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  // Only ever widens, never below the 200 set by List.
  list->setMinimumWidth(std::max(list->minimumWidth(), width));
}
}  // namespace

// Console 1, key 2: 0x2800 + 0x180 + 16 = 0x2990.
int ConsoleKeyOffset(int console, int key) { return ConsoleKeys + ConsoleKeysStep * console + 8 * key; }
int PhoneKeyOffset(int phone, int key) { return PhoneKeys + PhoneKeysStep * phone + 8 * key; }
int ConsoleLedOffset(int console, int led) { return ConsoleLeds + 32 * console + led; }
int PhoneLedOffset(int phone, int led) { return PhoneLeds + 32 * phone + led; }
int PhoneTerminalOffset(int phone) { return PhoneTerminals + phone; }

// Two bits per console give phone 0 to 3; SetConsolePhone masks to two bits so nothing spills into
// the next console's pair.
int ConsolePhone(int console) { return ImageBits(ConsolePairing, 2 * console, 2); }
void SetConsolePhone(int console, int phone) { SetImageBits(ConsolePairing, 2 * console, 2, phone & 3); }

QString ConsoleLedLine(int console, int led) {
  return LedLine(ConfigImage[ConsoleLedOffset(console, led)], QLatin1Char(' ') + Two(led + 1), true);
}

QString PhoneLedLine(int phone, int led) {
  return LedLine(ConfigImage[PhoneLedOffset(phone, led)], QStringLiteral("CO") + Two(led + 1), false);
}

// Keys 0 to 31 read " 01" to " 32" and key 32 on reads "F01". left(7) cuts each padded label to
// seven characters before the number.
QString ConsoleKeyLine(int console, int key) {
  const QString label = key < 32 ? QLatin1Char(' ') + Two(key + 1) + QStringLiteral(" \t     ")
                                 : QLatin1Char('F') + Two(key - 31) + QStringLiteral(" \t      ");
  return label.left(7) + DecodeKeyNumber(ConfigImage.data() + ConsoleKeyOffset(console, key));
}

// Keys 0 to 11 are CO01 to CO12 and 12 to 23 are F01 to F12; every label again comes to seven
// characters.
QString PhoneKeyLine(int phone, int key) {
  QString label;
  if (key < 12)
    label = QStringLiteral("CO") + Two(key + 1) + QStringLiteral("\t      ");
  else if (key < 24)
    label = QLatin1Char('F') + Two(key - 11) + QStringLiteral(" \t      ");
  else
    label =
        QLatin1String(PhoneFunctionKeys[static_cast<std::size_t>(key - 24)]) + QStringLiteral("\t\t      ");
  return label.left(7) + DecodeKeyNumber(ConfigImage.data() + PhoneKeyOffset(phone, key));
}

QString PhoneTerminalText(int phone) {
  const std::uint8_t t = ConfigImage[PhoneTerminalOffset(phone)];
  // 0xFF means no terminal and shows as an empty field.
  return t == 0xFF ? QString() : Two(t);
}

// Blank text stores 0xFF. A refused text leaves the byte as it was and returns false.
bool StorePhoneTerminal(int phone, const QString& text) {
  std::uint8_t stored = 0xFF;
  if (!text.trimmed().isEmpty()) {
    const std::optional<int> terminal = TypedWholeNumber(text, 3);
    if (!terminal || *terminal >= TerminalCount) return false;
    stored = static_cast<std::uint8_t>(*terminal);
  }
  ConfigImage[PhoneTerminalOffset(phone)] = stored;
  return true;
}

void StandardSystemPhones() {
  // Everything before ConsolePairing is zeroed first, so keys not set below hold zeros.
  std::fill(ConfigImage.begin() + Area::SystemPhones, ConfigImage.begin() + ConsolePairing, std::uint8_t{0});
  auto put = [](int offset, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) ConfigImage[offset++] = b;
  };
  for (int c = 0; c < ConsoleCount; ++c) put(ConsoleKeyOffset(c, 0), {0x75, 0xAA});  // dials 7500
  for (int p = 0; p < PhoneCount; ++p) {
    for (int k = 0; k < 8; ++k) put(PhoneKeyOffset(p, k), {0xD8, static_cast<std::uint8_t>(0x11 + k)});
    put(PhoneKeyOffset(p, 10), {0x74, 0xB0});
    put(PhoneKeyOffset(p, 11), {0x74, 0xC0});
    put(PhoneKeyOffset(p, 24), {0x9A});        // Red.
    put(PhoneKeyOffset(p, 25), {0xD8, 0x20});  // Hold
    put(PhoneKeyOffset(p, 31), {0x92});        // AutoD
    put(PhoneKeyOffset(p, 32), {0xD0});        // Trans
    put(PhoneKeyOffset(p, 33), {0xE0});        // Pause
  }
  std::fill(ConfigImage.begin() + ConsoleLeds, ConfigImage.begin() + PhoneTerminals, LedUnused);
  for (int c = 0; c < ConsoleCount; ++c) ConfigImage[ConsoleLedOffset(c, 0)] = 0x00;
  for (int p = 0; p < PhoneCount; ++p) {
    // LED l of each phone shows line l+1 ("Lm.01" to "Lm.08"), by the 0x80 rule in LedLine.
    for (int l = 0; l < 8; ++l) ConfigImage[PhoneLedOffset(p, l)] = static_cast<std::uint8_t>(0x80 + l);
    ConfigImage[PhoneLedOffset(p, 10)] = LedNight;
    ConfigImage[PhoneLedOffset(p, 11)] = LedWeekend;
  }
  ConfigImage[ConsolePairing] = 0xE4;  // console n works with phone n
  // No phone has a terminal after a reset.
  for (int p = 0; p < PhoneCount; ++p) ConfigImage[PhoneTerminalOffset(p)] = 0xFF;
}

TAparat::TAparat(QWidget* parent) : QDialog(parent) {
  Aparat = this;
  SetUpDialog(this, QStringLiteral("Aparat"), QStringLiteral("Aparaty systemowe"));
  auto* grid = new QGridLayout(this);

  Aparaty = new QComboBox(this);
  Aparaty->setObjectName(QStringLiteral("Aparaty"));
  Konsole = new QComboBox(this);
  Konsole->setObjectName(QStringLiteral("Konsole"));
  SpokenName(Aparaty, QStringLiteral("Aparat"));
  SpokenName(Konsole, QStringLiteral("Konsola"));
  // Four entries each, matching the &3 masks in ZmienKA and ZmianaKKK.
  for (int i = 1; i <= 4; ++i) {
    Aparaty->addItem(QStringLiteral("Aparat %1").arg(i));
    Konsole->addItem(QStringLiteral("Konsola %1").arg(i));
  }
  Zacisk = new QLineEdit(this);
  Zacisk->setObjectName(QStringLiteral("Zacisk"));
  // Three characters, the same limit StorePhoneTerminal passes to TypedWholeNumber.
  Zacisk->setMaxLength(3);
  Zacisk->setFixedWidth(40);
  LedT = List(this, QStringLiteral("LedT"));
  KeyT = List(this, QStringLiteral("KeyT"));
  LedK = List(this, QStringLiteral("LedK"));
  KeyK = List(this, QStringLiteral("KeyK"));

  KKK = new QGroupBox(this);
  KKK->setObjectName(QStringLiteral("KKK"));
  m_kkk = new QButtonGroup(this);
  auto* kkkRow = new QHBoxLayout(KKK);
  for (int i = 0; i < 4; ++i) {
    auto* r = new GroupRadioButton(QStringLiteral("Ap%1").arg(i + 1), KKK);
    r->setObjectName(QStringLiteral("KKK%1").arg(i));
    // The button id is the phone index that ZmianaKKK stores for the console.
    m_kkk->addButton(r, i);
    kkkRow->addWidget(r);
  }

  // Each field is announced by the label above or beside it (a list takes
  // no name from its label: it is given the label's text), a list also by
  // the side it is on, the phone's or the console's.
  const auto label = [this](const QString& text, QWidget* field, const QString& side = {}) {
    if (qobject_cast<QListWidget*>(field)) field->setAccessibleName(text + side);
    return BuddyLabel(this, text, field);
  };
  const QString phone = QStringLiteral(", Aparat");
  const QString console = QStringLiteral(", Konsola");
  auto* phoneTop = new QHBoxLayout;
  phoneTop->addWidget(Aparaty);
  phoneTop->addWidget(label(QStringLiteral("Zacisk:"), Zacisk));
  phoneTop->addWidget(Zacisk);
  phoneTop->addStretch(1);
  grid->addLayout(phoneTop, 0, 0, 1, 2);
  grid->addWidget(label(QStringLiteral("Lampki"), LedT, phone), 1, 0);
  grid->addWidget(label(QStringLiteral("Przyciski"), KeyT, phone), 1, 1);
  grid->addWidget(LedT, 2, 0);
  grid->addWidget(KeyT, 2, 1);
  auto* consoleTop = new QHBoxLayout;
  consoleTop->addWidget(Konsole);
  consoleTop->addWidget(KKK);
  consoleTop->addStretch(1);
  grid->addLayout(consoleTop, 0, 2, 1, 2);
  grid->addWidget(label(QStringLiteral("Lampki"), LedK, console), 1, 2);
  grid->addWidget(label(QStringLiteral("Przyciski"), KeyK, console), 1, 3);
  grid->addWidget(LedK, 2, 2);
  grid->addWidget(KeyK, 2, 3);

  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("&Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("&Do KRT"));
  Stand = Button(this, QStringLiteral("Stand"), QStringLiteral("&Standard"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Stand);
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  grid->addLayout(buttons, 3, 0, 1, 4);
  resize(900, 520);

  connect(Aparaty, &QComboBox::activated, this, &TAparat::ZmienKA);
  connect(Konsole, &QComboBox::activated, this, &TAparat::ZmienKA);
  connect(Zacisk, &QLineEdit::editingFinished, this, &TAparat::ZmienZ);
  OnChecked(m_kkk, this, [this](int) { ZmianaKKK(); });  // on every change, not only on a click
  connect(LedT, &QListWidget::itemDoubleClicked, this, &TAparat::NowaLA);
  connect(LedK, &QListWidget::itemDoubleClicked, this, &TAparat::NowaLK);
  connect(KeyT, &QListWidget::itemDoubleClicked, this, &TAparat::NowaPA);
  connect(KeyK, &QListWidget::itemDoubleClicked, this, &TAparat::NowaPK);
  // Enter edits the chosen line, as a double click does.
  const std::pair<QListWidget*, void (TAparat::*)()> edits[] = {
      {LedT, &TAparat::NowaLA}, {LedK, &TAparat::NowaLK}, {KeyT, &TAparat::NowaPA}, {KeyK, &TAparat::NowaPK}};
  for (const auto& [list, edit] : edits)
    OnEnter(list, [this, list = list, edit = edit] {
      // Enter on a list with no chosen line does nothing.
      if (list->currentRow() >= 0) (this->*edit)();
    });
  connect(Stand, &TFlatButton::clicked, this, &TAparat::StandClick);
  connect(KRT, &TFlatButton::clicked, this, &TAparat::Wyslij);
}

TAparat::~TAparat() {
  if (Aparat == this) Aparat = nullptr;
}

// The key lists are sized for the widest line when the dialog is first
// shown, before its layout: the dialog is made at every start, and measuring
// some 1,200 trial lines there would cost every start for a window few open.
void TAparat::setVisible(bool visible) {
  // Runs once. Labels depend only on the key index, so phone 0 and console 0 serve for every unit.
  if (visible && !m_keyListsFitted) {
    m_keyListsFitted = true;
    // A line is its label (the first 7 characters) and the key's number.
    FitKeyLines(KeyT, PhoneKeyCount, [](int key) { return PhoneKeyLine(0, key).left(7); });
    FitKeyLines(KeyK, ConsoleKeyCount, [](int key) { return ConsoleKeyLine(0, key).left(7); });
  }
  QDialog::setVisible(visible);
}

void TAparat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show coming from the window system, such as a restore, keeps the current choice; only a show
  // by the program starts again at the first phone and console.
  if (!event->spontaneous()) Start();
}

void TAparat::Start() {
  m_phone = 0;
  m_console = 0;
  // Sending needs access level 2 or above.
  KRT->setEnabled(AccessLevel >= 2);
  ShowPhones();
}

void TAparat::ShowPhones() {
  // Rows are remembered before the lists are refilled and put back afterwards, with signals
  // blocked, so restoring them fires no handler.
  const int selected[4] = {LedT->currentRow(), KeyT->currentRow(), LedK->currentRow(), KeyK->currentRow()};
  {
    // Blocked so that filling these fields calls none of their handlers.
    const QSignalBlocker a(Aparaty), k(Konsole), z(Zacisk);
    Aparaty->setCurrentIndex(m_phone);
    Konsole->setCurrentIndex(m_console);
    Zacisk->setText(PhoneTerminalText(m_phone));
  }
  if (QAbstractButton* r = m_kkk->button(ConsolePhone(m_console))) {
    // Blocked so that showing the pairing does not run ZmianaKKK and write it back.
    const QSignalBlocker b(m_kkk);
    r->setChecked(true);
  }
  QStringList lines;
  for (int i = 0; i < ConsoleLedCount; ++i) lines << ConsoleLedLine(m_console, i);
  SetListLines(LedK, lines);
  lines.clear();
  for (int i = 0; i < PhoneLedsShown; ++i) lines << PhoneLedLine(m_phone, i);
  SetListLines(LedT, lines);
  lines.clear();
  for (int i = 0; i < ConsoleKeyCount; ++i) lines << ConsoleKeyLine(m_console, i);
  SetListLines(KeyK, lines);
  lines.clear();
  for (int i = 0; i < PhoneKeyCount; ++i) lines << PhoneKeyLine(m_phone, i);
  SetListLines(KeyT, lines);
  int i = 0;
  for (QListWidget* l : {LedT, KeyT, LedK, KeyK}) {
    const QSignalBlocker b(l);
    l->setCurrentRow(selected[i++]);
  }
}

void TAparat::ZmienKA() {
  // max turns a missing choice (-1) into 0 and &3 keeps the index in 0..3.
  m_phone = std::max(0, Aparaty->currentIndex()) & 3;
  m_console = std::max(0, Konsole->currentIndex()) & 3;
  ShowPhones();
}

bool TAparat::CommitTerminal() {
  // An unchanged field stores nothing: a terminal above 31 read from a file
  // stays as it is.
  const QString text = Zacisk->text();
  // StorePhoneTerminal runs only when the text differs: with 5 stored the field shows "05", and
  // typing "5" stores 5 again.
  if (text == PhoneTerminalText(m_phone) || StorePhoneTerminal(m_phone, text)) return true;
  // Returns false so Wyslij can hold back the transfer.
  RefuseField(this, Zacisk, PhoneTerminalText(m_phone),
              WholeNumberRefusalText(QStringLiteral("Zacisk"), text, 0, TerminalCount - 1));
  return false;
}

void TAparat::ZmienZ() {
  CommitTerminal();
  // Redraws from the image, so a stored "5" shows as "05".
  ShowPhones();
}

void TAparat::ZmianaKKK() {
  // Read from the box so the pairing goes to the console on screen.
  m_console = std::max(0, Konsole->currentIndex()) & 3;
  SetConsolePhone(m_console, std::max(0, m_kkk->checkedId()) & 3);
  ShowPhones();
}

// NowySys reads TransferRequest when run modally; the lists are redrawn afterwards so its edits
// show, even when NowySys is null.
void TAparat::OpenEntry(int kind, int offset) {
  TransferRequest.operation = kind;
  TransferRequest.extra = offset;
  if (NowySys) NowySys->exec();
  ShowPhones();
}

void TAparat::NowaLA() {
  // Row n is LED n, since the lists hold one line per index from 0.
  if (LedT->currentRow() >= 0) OpenEntry(PhoneLedEntry, PhoneLedOffset(m_phone, LedT->currentRow()));
}

void TAparat::NowaLK() {
  if (LedK->currentRow() >= 0) OpenEntry(ConsoleLedEntry, ConsoleLedOffset(m_console, LedK->currentRow()));
}

void TAparat::NowaPA() {
  if (KeyT->currentRow() >= 0) OpenEntry(PhoneKeyEntry, PhoneKeyOffset(m_phone, KeyT->currentRow()));
}

void TAparat::NowaPK() {
  if (KeyK->currentRow() >= 0) OpenEntry(ConsoleKeyEntry, ConsoleKeyOffset(m_console, KeyK->currentRow()));
}

void TAparat::StandClick() {
  // Overwrites the whole area without asking.
  StandardSystemPhones();
  ShowPhones();
}

void TAparat::Wyslij() {
  // Committed first, so a terminal typed without leaving the field is included.
  const bool stored = CommitTerminal();
  ShowPhones();
  // A terminal the user is told was refused is not sent as if it had gone.
  if (!stored) return;
  // Sends SystemPhonesLength bytes starting at Area::SystemPhones.
  RunTransfer(WriteProgram, Area::SystemPhones, 0, SystemPhonesLength);
}
