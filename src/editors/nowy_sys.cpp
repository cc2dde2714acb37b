/*
 * Edits one key number or speed dial (eight bytes), or one LED byte, of the configuration image on
 * a single line, and converts between those bytes and the text the line shows. Start reads the
 * entry's kind and image offset from TransferRequest each time the program shows the dialog, and
 * EntryText decodes the bytes into the line. StoreEntry writes the line back when editing finishes
 * or Return is pressed. m_shown keeps the decoded text so an untouched line writes nothing, and
 * m_refused keeps the last refused text so the same refusal is told only once.
 */
#include "nowy_sys.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "globals.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TNowySys* NowySys = nullptr;

using namespace EditorWidgets;

namespace {
// Nibble n of a key as a character; 0 has none.
constexpr char KeyChars[] =
    "\0"
    "1234567890*#,pr";

// The reverse of KeyChars for codes 1..14: '7' gives 7, '0' gives 10, and '*', g or G give 11;
// 'r', code 15, has no typed form, and any other character gives -1.
int KeyCode(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'1' && u <= u'9') return u - u'0';
  switch (u) {
    case u'0': return 10;
    case u'*':
    case u'g':
    case u'G': return 11;
    case u'#':
    case u'h':
    case u'H': return 12;
    case u',':
    case u'f':
    case u'F': return 13;
    case u'p':
    case u'P': return 14;
    default: return -1;
  }
}
}  // namespace

// Walks all 16 nibbles instead of stopping at the first 0, so a key whose nibbles are 3, 0, 5
// shows as "35".
QString DecodeKeyNumber(const std::uint8_t* data) {
  QString text;
  for (int n = 0; n < KeyEntryNibbles; ++n) {
    const std::uint8_t code = NibbleAt(data, n);
    if (code != 0) text += QLatin1Char(KeyChars[code]);
  }
  return text;
}

bool StoreKeyNumber(std::uint8_t* data, const QString& text) {
  const std::optional<QString> keys = TypedDialString(text, KeyEntryNibbles, KeySymbols);
  if (!keys) return false;
  // Nibbles past the typed characters are written as 0, so a shorter number leaves none of the old
  // digits behind.
  for (int n = 0; n < KeyEntryNibbles; ++n)
    SetNibbleAt(data, n, static_cast<std::uint8_t>(n < keys->size() ? KeyCode(keys->at(n)) : 0));
  return true;
}

QString LedEntryText(std::uint8_t code) {
  if (code == LedUnused) return {};
  if (code < TerminalCount)
    return QStringLiteral("A%1").arg(SubscriberDirNumber(code), 3, 10, QLatin1Char('0'));
  if (code < 0x80) return QLatin1String(code % 2 != 0 ? "W" : "N");
  return QStringLiteral("L%1").arg(code - 127, 2, 10, QLatin1Char('0'));
}

std::optional<std::uint8_t> LedCodeForText(const QString& text) {
  if (text.isEmpty()) return LedUnused;
  switch (text[0].toUpper().unicode()) {
    case u'A': {
      // The whole number: its first three digits of a mistyped "A1125" are
      // another subscriber's.
      const int port = TerminalWithNumber(TypedTerminalValue(text.mid(1)), NumberMatch::Highest);
      // A directory number that no port has clears the lamp instead of being refused.
      return port < 0 ? LedUnused : static_cast<std::uint8_t>(port);
    }
    case u'L': {
      const std::optional<int> line = TypedWholeNumber(text.mid(1), 3);
      if (!line || *line < 1 || *line > 8) return std::nullopt;
      return static_cast<std::uint8_t>(0x80 + *line - 1);
    }
    case u'N': return LedNight;
    case u'W': return LedWeekend;
    default: return LedUnused;
  }
}

TNowySys::TNowySys(QWidget* parent) : QDialog(parent) {
  NowySys = this;
  SetUpDialog(this, QStringLiteral("NowySys"), QString::fromUtf8("Zmień:"));
  auto* grid = new QGridLayout(this);
  Napis1 = new QLabel(this);
  Napis1->setObjectName(QStringLiteral("Napis1"));
  Napis2 = new QLabel(this);
  Napis2->setObjectName(QStringLiteral("Napis2"));
  Edycja = new QLineEdit(this);
  Edycja->setObjectName(QStringLiteral("Edycja"));
  Edycja->setMaxLength(2 * KeyEntryNibbles);  // room for the separators people type
  Edycja->setMinimumWidth(180);
  BitBtn1 = new QPushButton(QStringLiteral("Zamknij"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  grid->addWidget(Napis1, 0, 0);
  grid->addWidget(Edycja, 0, 1);
  // The field is named by the caption beside it, whichever list it edits.
  Napis1->setBuddy(Edycja);
  Napis1->setText(QStringLiteral("Numer:"));
  grid->addWidget(Napis2, 1, 1);
  grid->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(Edycja, &QLineEdit::editingFinished, this, &TNowySys::StoreEntry);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TNowySys::~TNowySys() {
  if (NowySys == this) NowySys = nullptr;
}

void TNowySys::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Start();
}

// Return is handled here, before QDialog's own handling, so the dialog closes only after the line
// has been stored.
void TNowySys::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A refused line keeps the dialog open to be mended.
    if (StoreEntry()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TNowySys::reject() {
  DropFieldEdit(this);
  QDialog::reject();
}

bool TNowySys::IsLed() const { return m_kind == PhoneLedEntry || m_kind == ConsoleLedEntry; }

// The default offset of -1, before Start has run, fails this check.
bool TNowySys::OffsetValid() const {
  return m_offset >= 0 && m_offset + (IsLed() ? 1 : KeyEntryBytes) <= Area::ExchangeMemorySize;
}

QString TNowySys::EntryText() const {
  if (!OffsetValid()) return {};
  return IsLed() ? LedEntryText(ConfigImage[static_cast<std::size_t>(m_offset)])
                 : DecodeKeyNumber(ConfigImage.data() + m_offset);
}

void TNowySys::Start() {
  // Both fields are read only here, so the opener must set them before exec.
  m_kind = TransferRequest.operation;
  m_offset = TransferRequest.extra;
  if (IsLed()) {
    Napis1->setText(QStringLiteral("Abonent lub linia:"));
    Napis2->setText(QStringLiteral(" np. A20 , L2 , W , N"));
  } else {
    Napis1->setText(QStringLiteral("Numer:"));
    Napis2->setText(QStringLiteral("0-9 p=pause * # ,=flash"));
  }
  m_shown = EntryText();
  m_refused.clear();
  const QSignalBlocker b(Edycja);
  Edycja->setText(m_shown);
  Edycja->selectAll();
  Edycja->setFocus();
}

bool TNowySys::StoreEntry() {
  // Leaving the line without a change keeps the entry's bytes as they are,
  // even where the line cannot show them exactly.
  const QString text = Edycja->text();
  if (!OffsetValid() || text == m_shown) return true;
  if (IsLed()) {
    // Only the first 16 characters are read for an LED, although the line accepts 32.
    const std::optional<std::uint8_t> code = LedCodeForText(text.left(KeyEntryNibbles));
    if (!code) {
      if (text != m_refused)
        RefuseTyped(this, RefusalHead(Napis1->text().chopped(1), text) +
                              QString::fromUtf8("Linie miejskie mają numery od 1 do 8: wpisz L1 .. L8."));
      m_refused = text;
      return false;
    }
    ConfigImage[static_cast<std::size_t>(m_offset)] = *code;
  } else if (!StoreKeyNumber(ConfigImage.data() + m_offset, text)) {
    // Return both ends the line's edit and presses on the dialog: one message.
    if (text != m_refused)
      RefuseTyped(this, DialStringRefusalText(Napis1->text().chopped(1), text, KeyEntryNibbles, u"*#,p"));
    m_refused = text;
    return false;
  }
  // The stored text becomes the new baseline, so the editingFinished that follows Return finds the
  // line unchanged and writes nothing again.
  m_shown = text;
  return true;
}
