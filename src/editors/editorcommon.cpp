/*
 * Shared helpers of the editor dialogs that read and write ConfigImage in place: typed-text
 * readers, bit fields, fixed-width name fields, nibble codings of digits, and finding a terminal
 * by its directory number. The higher helpers are built on the lower ones, as SetImageBit rests on
 * SetImageBits and WithBitField, and CommitTimeField on ImageBcdPairText, StoreImageTime and
 * RefuseField. SendAreas runs each area through RunTransfer in order. After a failure it reads the
 * engine's state to tell which areas did not reach the exchange.
 */
#include "editorcommon.h"

#include "configimage.h"
#include "cp1250.h"
#include "globals.h"
#include "transfer.h"
#include "transferengine.h"
#include "transmit.h"
#include "userprompt.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// Typed numbers

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Skips blanks and reads a sign; returns the position after them.
qsizetype SkipSign(const QString& t, bool* negative) {
  qsizetype i = 0;
  while (i < t.size() && IsTypedBlank(t[i])) ++i;
  *negative = false;
  // Only one sign is taken. For " -7" the result is position 2 with negative set, while "--7"
  // stops at the second '-', so LeadingInt finds no digits and gives 0.
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    *negative = t[i] == QLatin1Char('-');
    ++i;
  }
  return i;
}

}  // namespace

void RefuseTyped(QWidget* parent, const QString& message) {
  UserPrompt::Message(parent, RefusalCaption(), message);
}

void RefuseField(QWidget* parent, QLineEdit* edit, const QString& kept, const QString& message) {
  {
    // Blocked only around setText, so a handler tied to the text changing does not run for this
    // restoring assignment.
    const QSignalBlocker quiet(edit);
    edit->setText(kept);
  }
  RefuseTyped(parent, message);
}

int LeadingInt(const QString& text) {
  bool negative = false;
  qsizetype i = SkipSign(text, &negative);
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Capping at INT_MAX + 1 keeps long digit runs from overflowing and lets "-2147483648" reach
    // INT_MIN exactly. "99999999999" caps at 2147483648 and is clamped below to INT_MAX.
    value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'), std::int64_t{INT_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// ---------------------------------------------------------------------------
// Bit fields

namespace {
// A count of 8 gives 0xFF; a count of 0 gives an empty mask.
int Mask(int count) { return (1 << count) - 1; }
}  // namespace

int BitField(std::uint8_t byte, int first, int count) { return (byte >> first) & Mask(count); }

std::uint8_t WithBitField(std::uint8_t byte, int first, int count, int value) {
  const int mask = Mask(count) << first;
  // Example: byte 0xFF, first 4, count 2, value 1. The mask is 0x30, so the result is 0xCF | 0x10
  // = 0xDF; value bits beyond count are cut off by the mask.
  return static_cast<std::uint8_t>((byte & ~mask) | ((value << first) & mask));
}

int ImageBits(int offset, int first, int count) { return BitField(ConfigImage[offset], first, count); }

void SetImageBits(int offset, int first, int count, int value) {
  ConfigImage[offset] = WithBitField(ConfigImage[offset], first, count, value);
}

bool ImageBit(int offset, int bit) { return ImageBits(offset, bit, 1) != 0; }

void SetImageBit(int offset, int bit, bool on) { SetImageBits(offset, bit, 1, on ? 1 : 0); }

// ---------------------------------------------------------------------------
// Name fields

QString NameField(int offset, int width) {
  const std::uint8_t* bytes = ConfigImage.data() + offset;
  const auto end = std::find(bytes, bytes + width, std::uint8_t{0});
  return FromCp1250(bytes, end - bytes);
}

void StoreNameField(int offset, int width, const QString& text) {
  const QByteArray bytes = ToCp1250(text).left(width);
  std::copy(bytes.begin(), bytes.end(), ConfigImage.begin() + offset);
  // A text that fills the whole width gets no terminator, so no byte past the field is written.
  if (bytes.size() < width) ConfigImage[offset + bytes.size()] = 0;
}

void PadNameField(int offset, int width) {
  const auto first = ConfigImage.begin() + offset;
  const auto zero = std::find(first, first + width, std::uint8_t{0});
  // When the field has no zero byte, find returns its end and nothing is filled.
  std::fill(zero, first + width, std::uint8_t{' '});
}

void SetNameField(int offset, int width, const QString& text) {
  StoreNameField(offset, width, text);
  PadNameField(offset, width);
}

// ---------------------------------------------------------------------------
// Digit codings

QString TypedDigitsText(const std::uint8_t* data, int nibbles) {
  QByteArray bytes;
  for (int n = 0; n < nibbles; ++n) {
    const std::uint8_t nib = NibbleAt(data, n);
    if (nib == 0) break;
    // 0xA is shown as '0' and 1..9 as their ASCII digits.
    bytes.append(static_cast<char>(nib == 0xA ? '0' : 0x30 + nib));
  }
  return FromCp1250(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
}

bool StoreTypedDigits(std::uint8_t* data, int nibbles, const QString& text) {
  const std::optional<QString> digits = TypedDialString(text, nibbles);
  if (!digits) return false;
  for (int n = 0; n < nibbles; ++n) {
    std::uint8_t nib = 0;
    if (n < digits->size()) {
      const int d = digits->at(n).unicode() - u'0';
      // Example with 4 nibbles and "1 05": the digits "105" become nibbles 1, 0xA and 5, then 0
      // for the unused fourth.
      nib = static_cast<std::uint8_t>(d == 0 ? 0xA : d);
    }
    SetNibbleAt(data, n, nib);
  }
  return true;
}

QString DigitsText(DigitCoding coding, const std::uint8_t* data, int nibbles) {
  QString s;
  for (int n = 0; n < nibbles; ++n) {
    const std::uint8_t code = NibbleAt(data, n);
    const QChar c = IsNumberEnd(coding, code) ? QChar() : DigitChar(coding, code);
    if (c.isNull()) break;
    s.append(c);
  }
  return s;
}

void StoreDigits(DigitCoding coding, std::uint8_t* data, int nibbles, const QString& text, int fill) {
  if (fill < 0) fill = (coding == DigitCoding::AreaCode || coding == DigitCoding::Prefix) ? 0xF : 0;
  int n = 0;
  for (; n < nibbles && n < text.size(); ++n) {
    const int code = DigitCode(coding, text[n]);
    // A character the coding lacks stops storing. The loop below then fills from that nibble on.
    if (code < 0) break;
    SetNibbleAt(data, n, static_cast<std::uint8_t>(code));
  }
  for (; n < nibbles; ++n) SetNibbleAt(data, n, static_cast<std::uint8_t>(fill));
}

std::int64_t BcdDigitsValue(const std::uint8_t* data, int digits) {
  std::int64_t value = 0;
  // Example: bytes 0x01 0x23 0x45 with 6 digits give 12345.
  for (int n = 0; n < digits; ++n) value = value * 10 + NibbleAt(data, n);
  return value;
}

void StoreBcdDigits(std::uint8_t* data, int digits, std::int64_t value) {
  // Filled from the last nibble back, so digits above the width are dropped: 12345 in 4 digits
  // stores 2345.
  for (int n = digits - 1; n >= 0; --n) {
    SetNibbleAt(data, n, static_cast<std::uint8_t>(value % 10));
    value /= 10;
  }
}

QString BcdPairText(std::uint8_t first, std::uint8_t second, QChar separator) {
  // The bytes are printed in hex, which for BCD shows the decimal digits: 0x09 and 0x30 give
  // "09:30". toUpper shows non-BCD nibbles as A..F.
  return QStringLiteral("%1%2%3")
      .arg(first, 2, 16, QLatin1Char('0'))
      .arg(separator)
      .arg(second, 2, 16, QLatin1Char('0'))
      .toUpper();
}

QString ImageBcdPairText(int offset, QChar separator) {
  return BcdPairText(ConfigImage[offset], ConfigImage[offset + 1], separator);
}

bool StoreImageTime(int offset, const QString& text) {
  const std::optional<TimeOfDay> t = TypedTimeOfDay(text);
  if (!t) return false;
  ConfigImage[offset] = ToBcd(t->hour);
  ConfigImage[offset + 1] = ToBcd(t->minute);
  return true;
}

bool CommitTimeField(QWidget* parent, QLineEdit* edit, int offset) {
  const QString text = edit->text();
  // When the text equals what the bytes show, StoreImageTime is not called and nothing is written.
  if (text == ImageBcdPairText(offset) || StoreImageTime(offset, text)) return true;
  RefuseField(parent, edit, ImageBcdPairText(offset), TimeRefusalText(edit->accessibleName(), text));
  return false;
}

// ---------------------------------------------------------------------------
// Terminals

int TypedTerminalValue(const QString& text) {
  if (text.isEmpty()) return NoTerminal;
  const std::optional<QString> digits = TypedDialString(text, 9);
  // Separators alone give an empty digit string, which is refused like any other text that is no
  // number.
  if (!digits || digits->isEmpty()) return -1;
  return digits->toInt();
}

int TerminalWithNumber(int value, NumberMatch match) {
  // 0 is the number of a terminal that has none: letters or "0" typed for a
  // number must not pick an unnumbered terminal. A number beyond the 10 bits
  // of the table is nobody's: cut to them it would be another subscriber's.
  if (value <= 0 || value > 0x3FF) return -1;
  int found = -1;
  for (int t = 0; t < TerminalCount; ++t) {
    if (SubscriberDirNumber(t) != value) continue;
    found = t;
    // With Highest the scan goes on, so the last matching port wins: number 101 on ports 3 and 7
    // gives 7.
    if (match == NumberMatch::First) break;
  }
  return found;
}

int TerminalForText(const QString& text, NumberMatch match) {
  if (text.isEmpty()) return NoTerminal;
  return TerminalWithNumber(TypedTerminalValue(text), match);
}

// ---------------------------------------------------------------------------
// Sending

QString NotSentText(const QList<AreaSend>& areas, qsizetype firstNotSent, bool unconfirmed) {
  QString text;
  qsizetype i = firstNotSent;
  if (unconfirmed && i < areas.size()) {
    text = QString::fromUtf8(
               "Centrala przyjęła dane, ale nie potwierdziła programowania (wyślij je ponownie):\n") +
           QString::fromUtf8(areas[i].what);
    // Only the first area named can be the unconfirmed one; the blank line sets it apart from the
    // list of areas not sent.
    if (++i < areas.size()) text += QStringLiteral("\n\n");
  }
  if (i < areas.size()) {
    text += QStringLiteral("Do centrali nie przesłano:");
    for (; i < areas.size(); ++i) text += QLatin1Char('\n') + QString::fromUtf8(areas[i].what);
  }
  return text;
}

qsizetype SendAreas(QWidget* parent, const QList<AreaSend>& areas) {
  for (qsizetype i = 0; i < areas.size(); ++i) {
    const AreaSend& a = areas[i];
    const int result = RunTransfer(a.operation, a.offset, 0, a.length);
    if (result != 0 || Transmit->UserAbort()) {
      // "Przerwij" after the exchange had taken the area: that one went. A
      // programming write stopped or failed after the exchange took its block
      // and before its trigger was answered reached the exchange, but is not
      // in force: it is named apart, not as one that was not sent.
      const TransferEngine* engine = Transmit->Engine();
      const bool stored = engine->BlockStored();
      // Example: a WriteBlock area stopped by the user with result 0 after its block was stored
      // went, so firstNotSent is i + 1. A WriteProgram area stored but not triggered did not go
      // and is named as unconfirmed.
      const bool went =
          result == 0 && stored && (a.operation == WriteBlock || engine->ProgrammingTriggered());
      const bool unconfirmed = !went && stored && a.operation != WriteBlock;
      const qsizetype firstNotSent = went ? i + 1 : i;
      // When the stopped area was the last and it went, nothing is reported and the return equals
      // areas.size().
      if (firstNotSent < areas.size())
        UserPrompt::Message(parent, QStringLiteral("..UWAGA.."),
                            NotSentText(areas, firstNotSent, unconfirmed));
      return firstNotSent;
    }
  }
  return areas.size();
}
