/*
 * Builds the exchange display window and turns its fields into the command block of the shared
 * configuration image. Reading runs a ReadDisplay transfer and then rebuilds both LCD lines from
 * the DisplayText area of ConfigImage. Sending passes StoreCommand to RunPreparedWrite, which
 * writes kCommandLength bytes from Area::DisplayCommand. Start runs on every show: it enables
 * sending at AccessLevel 1 and above, and it shows the address and text fields only at level 8.
 * The global Wysw points to the window built last and is cleared when that window is destroyed.
 */
#include "w_ysw.h"

#include "configimage.h"
#include "cp1250.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"
#include "lcdscreen.h"
#include "transfer.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

TWysw* Wysw = nullptr;

namespace {
constexpr int kLineLength = 40;
constexpr int kTextLength = 80;
// Command block relative to DisplayCommand: address 1 at +0 and address 2 at +2, each 16-bit; the
// mode byte at +4; the text at +0x10. 16 + 80 = 96 = kCommandLength, so the text ends the block.
constexpr int kTextOffset = Area::DisplayCommand + 0x10;
constexpr int kModeOffset = Area::DisplayCommand + 4;
constexpr int kCommandLength = 96;

// Digits subtract '0' and every other character subtracts '7' (55), so 'A' gives 10 and 'F' gives
// 15. The mask keeps any other input within 0-15 instead of failing: 'a' gives 42 & 15 = 10, and
// 'G' gives 16 & 15 = 0.
int HexDigit(QChar c) {
  const int u = c.unicode();
  return (u < ':' ? u - '0' : u - '7') & 0x0F;
}

// Keeps an edit in capitals as it is typed.
void UpperCase(TFlatEdit* edit) {
  // Only user edits emit textEdited, so the setText inside does not call this again. The cursor is
  // restored because setText moves it to the end. Text that is already in capitals is left
  // untouched.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}
}  // namespace

namespace ExchangeDisplay {

// strtol stops at the first character that is not a digit, so "155x" reads as 155. The cast to
// unsigned before the mask wraps values out of range: "50" gives -50, which becomes 206, and "400"
// gives 328, which becomes 72.
std::uint8_t ModeByte(const QString& tryb) {
  const QByteArray text = tryb.toLatin1();
  const long mode = std::strtol(text.constData(), nullptr, 10);
  const long value = mode < 200 ? mode - 100 : mode - 72;
  return static_cast<std::uint8_t>(static_cast<unsigned long>(value) & 0xFF);
}

// Digits are shifted in most significant first: "12AB" gives 0x12AB. Characters after the fourth
// are ignored, and a short text is padded on the right: "12" reads as "1200" = 0x1200.
std::uint16_t Address(const QString& text) {
  int value = 0;
  for (int i = 0; i < 4; ++i) value = value << 4 | HexDigit(i < text.size() ? text[i] : QLatin1Char('0'));
  return static_cast<std::uint16_t>(value);
}

void StoreCommand(const QString& tryb, const QString& address1, const QString& address2,
                  const QString& text) {
  // The area is blanked first so that a shorter text leaves spaces, not the previous command's
  // characters, in the rest of the 80 bytes.
  std::fill_n(ConfigImage.begin() + kTextOffset, kTextLength, std::uint8_t{' '});
  // The text is cut to 80 characters before conversion, and the bytes are cut again, so the copy
  // never runs past the text area whatever ToCp1250 returns.
  const QByteArray bytes = ToCp1250(text.left(kTextLength)).left(kTextLength);
  std::copy(bytes.begin(), bytes.end(), ConfigImage.begin() + kTextOffset);
  ConfigImage[kModeOffset] = ModeByte(tryb);
  SetImageLe16(Area::DisplayCommand, Address(address1));
  SetImageLe16(Area::DisplayCommand + 2, Address(address2));
}

QByteArray Line(int index) {
  // The index is not checked; this file passes only 0 and 1, which stay inside the two 40-byte
  // lines.
  const std::uint8_t* p = ConfigImage.data() + Area::DisplayText + kLineLength * index;
  const auto end = std::find(p, p + kLineLength, std::uint8_t{0});
  return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(end - p));
}

}  // namespace ExchangeDisplay

TWysw::TWysw(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  Wysw = this;
  setObjectName(QStringLiteral("Wysw"));
  setWindowTitle(QStringLiteral("Wyswietlacz"));

  // Each helper creates a child parented to the dialog, so Qt deletes it with the dialog, and
  // gives it its object name.
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [this](const char* name, const QString& text) {
    auto* e = new TFlatEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setText(text);
    return e;
  };
  auto button = [this](const char* name, const QString& text) {
    auto* b = new TFlatButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
  };
  Label1 = label("Label1", QStringLiteral("Tryb:"));
  Label1->setToolTip(QStringLiteral("162,262 - XRAM ..  163,263 -RAM..155-DISPL"));
  Tryb = edit("Tryb", QStringLiteral("100"));
  Tryb->setFixedWidth(60);
  Label3 = label("Label3", QStringLiteral("Adres 1"));
  linia1 = edit("linia1", QStringLiteral("0000"));
  linia1->setFixedWidth(60);
  UpperCase(linia1);
  Label5 = label("Label5", QStringLiteral("hex"));
  Label4 = label("Label4", QStringLiteral("Adres 2"));
  linia2 = edit("linia2", QStringLiteral("0000"));
  linia2->setFixedWidth(60);
  UpperCase(linia2);
  Label6 = label("Label6", QStringLiteral("hex"));
  Label2 = label("Label2", QStringLiteral("Tekst"));
  Tekst = edit("Tekst", QString());
  KRT = button("KRT", QStringLiteral("Do KRT"));

  LCD1 = new TLCDScreen(this);
  LCD1->setObjectName(QStringLiteral("LCD1"));
  // The LCD copy has the exchange's shape: 2 lines of kLineLength characters, with no scrolling.
  LCD1->SetNoOfLines(2);
  LCD1->SetNoOfChars(kLineLength);
  LCD1->SetDotMatrix(Lcd::Hitachi2);
  LCD1->SetPixelSize(Lcd::pix2x2);
  LCD1->SetScrollActive(false);
  LCD1->ClearLines();
  LCD1->AddLine(QStringLiteral("Odczytaj wyswietlacz"));

  FlatButton2 = button("FlatButton2", QStringLiteral("Odczytaj"));
  FlatButton1 = button("FlatButton1", QStringLiteral("Zamknij"));
  FlatButton1->SetModalResult(mrCancel);

  auto* bevel1 = new QFrame(this);
  bevel1->setObjectName(QStringLiteral("Bevel1"));
  bevel1->setFrameShape(QFrame::StyledPanel);
  bevel1->setFrameShadow(QFrame::Sunken);
  auto* fields = new QGridLayout(bevel1);
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(Tryb, 0, 1);
  fields->addWidget(Label3, 1, 0);
  fields->addWidget(linia1, 1, 1);
  fields->addWidget(Label5, 1, 2);
  fields->addWidget(Label4, 2, 0);
  fields->addWidget(linia2, 2, 1);
  fields->addWidget(Label6, 2, 2);
  fields->addWidget(Label2, 3, 0);
  // The text field spans columns 1-3. Column 3 is the one that stretches, so the text field takes
  // the spare width, and KRT sits to its right across rows 0-2.
  fields->addWidget(Tekst, 3, 1, 1, 3);
  Label1->setBuddy(Tryb);
  Label3->setBuddy(linia1);
  Label4->setBuddy(linia2);
  Label2->setBuddy(Tekst);
  fields->addWidget(KRT, 0, 4, 3, 1, Qt::AlignRight | Qt::AlignVCenter);
  fields->setColumnStretch(3, 1);

  auto* bevel2 = new QFrame(this);
  bevel2->setObjectName(QStringLiteral("Bevel2"));
  bevel2->setFrameShape(QFrame::StyledPanel);
  bevel2->setFrameShadow(QFrame::Sunken);
  auto* screen = new QVBoxLayout(bevel2);
  screen->addWidget(LCD1, 0, Qt::AlignCenter);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FlatButton2);
  buttons->addWidget(FlatButton1);

  auto* layout = new QVBoxLayout(this);
  // With SetFixedSize the dialog keeps its layout's size hint, so hiding the service-only fields
  // in Start also shrinks the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(bevel1);
  layout->addWidget(bevel2);
  layout->addLayout(buttons);

  connect(KRT, &QAbstractButton::clicked, this, &TWysw::Wyslij);
  connect(FlatButton2, &QAbstractButton::clicked, this, &TWysw::Odczyt);
}

TWysw::~TWysw() {
  // The global is cleared only if it still points here, so destroying an older window does not
  // null a newer one.
  if (Wysw == this) Wysw = nullptr;
}

void TWysw::showEvent(QShowEvent* event) {
  // Start runs before the base handler on every show, so a change of AccessLevel since the window
  // last opened is applied before it appears.
  Start();
  QDialog::showEvent(event);
}

void TWysw::Start() {
  KRT->setEnabled(AccessLevel >= 1);
  // The addresses and the text are for the service level; below it the
  // block goes out with what they hold.
  const bool service = AccessLevel == 8;
  // Tryb and Label1 are not in this list, so the mode field is visible at every level.
  const std::initializer_list<QWidget*> serviceOnly = {Tekst,  linia1, linia2, Label2,
                                                       Label3, Label4, Label5, Label6};
  for (QWidget* w : serviceOnly) w->setVisible(service);
}

void TWysw::Wyslij() {
  // A command that did not reach the exchange leaves the image as it was.
  RunPreparedWrite(WriteBlock, Area::DisplayCommand, kCommandLength, [this] {
    // The edits are read only when RunPreparedWrite calls this lambda, not when the button is
    // clicked.
    ExchangeDisplay::StoreCommand(Tryb->text(), linia1->text(), linia2->text(), Tekst->text());
  });
}

void TWysw::Odczyt() {
  RunTransfer(ReadDisplay, 0, 0, 1);
  // Whatever the result: after a failure the error box has been shown and the
  // image's text stands.
  LCD1->ClearLines();
  LCD1->AddRawLine(ExchangeDisplay::Line(0));
  LCD1->AddRawLine(ExchangeDisplay::Line(1));
}
