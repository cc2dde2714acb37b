/*
 * Decides which access level a typed code opens by comparing it with the program's fixed codes and
 * with the codes held in the global configuration image, and writes level codes into that image.
 * Codes are compared as 8-element digit arrays. Whether the image's stored code still has its
 * factory value decides which of two checks applies.
 */
#include "accesscodes.h"

#include "configimage.h"
#include "globals.h"

namespace {

// The codes are kept scrambled and unscrambled when asked for.
constexpr std::uint8_t kMask = 0x5A;

// Each byte XOR kMask gives one UTF-16 character of the code.
QString Unscramble(std::initializer_list<std::uint8_t> bytes) {
  QString s;
  for (std::uint8_t b : bytes) s.append(QChar(static_cast<char16_t>(b ^ kMask)));
  return s;
}

// Needs at least 8 characters and converts each as character minus '0' without checking it. With
// zeroAsTen, a '0' becomes 10, the stored code's form, so "05" gives 10, 5.
CodeDigits DigitsOf(const QString& digits, bool zeroAsTen) {
  CodeDigits out{};
  for (int i = 0; i < 8; ++i) {
    const int v = digits[i].unicode() - '0';
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((zeroAsTen && v == 0) ? 10 : v);
  }
  return out;
}

CodeDigits ImageCode(int offset) {
  CodeDigits out{};
  for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = ConfigImage[offset + i];
  return out;
}

// Level 1..4 maps to consecutive 8-byte slots: level 3 starts at AccessCodes + 16.
int LevelCodeOffset(int level) { return Area::AccessCodes + 8 * (level - 1); }

}  // namespace

QString ServiceCode() { return Unscramble({0x20, 0x31, 0x6D, 0x29, 0x3F, 0x28, 0x0D, 0x6E}); }
QString RestoreCodesCode() { return Unscramble({0x20, 0x31, 0x6D, 0x28, 0x3F, 0x29, 0x3F, 0x2E}); }
QString OfflineCode() { return Unscramble({0x6E, 0x6A, 0x6E, 0x6A, 0x6E, 0x6A, 0x6E, 0x6C}); }

CodeDigits FactoryStoredCode() {
  return DigitsOf(Unscramble({0x6B, 0x68, 0x69, 0x6E, 0x6F, 0x6C, 0x6D, 0x62}), true);
}

CodeDigits DefaultLevelCode(int level) {
  const QChar d = QChar(u'0' + level);
  return DigitsOf(QString(8, d), false);
}

int LevelForTypedCode(const QString& typed) {
  // The first 8 characters are the code; a ninth typed one is ignored.
  const QString text = typed.left(8);
  // The fixed codes are checked before the digit test, so they need not consist of digits.
  if (text == RestoreCodesCode()) return 7;
  if (text == ServiceCode()) return 8;

  // A code is 8 digits: anything shorter or with another character matches
  // no code.
  bool digits = text.size() == 8;
  for (QChar c : text) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (!digits) return 0;

  int level = 0;
  const CodeDigits stored = ImageCode(Area::StoredAccessCode);
  // While the stored code has its factory value, the four level codes decide, and a higher level
  // that also matches wins because the loop keeps overwriting. Otherwise only the stored code
  // counts, compared in its zero-as-ten form, and a match opens level 4.
  if (stored == FactoryStoredCode()) {
    const CodeDigits typedCode = DigitsOf(text, false);
    for (int n = 1; n <= 4; ++n) {
      if (ImageCode(LevelCodeOffset(n)) == typedCode) level = n;
    }
  } else if (DigitsOf(text, true) == stored) {
    level = 4;
  }
  // The offline code is tried last, and only when nothing in the image matched.
  if (level == 0 && text == OfflineCode()) level = 6;
  return level;
}

QString LevelCodeText(int level) {
  QString s;
  // Each byte is shown as byte + '0', so a byte of 10 in the slot shows as ':'.
  for (std::uint8_t b : ImageCode(LevelCodeOffset(level))) s.append(QChar(static_cast<char16_t>(b + '0')));
  return s;
}

bool StoreLevelCode(int level, const QString& typed) {
  const QString text = typed.left(8);
  // Fewer than 8 characters, or any non-digit among the first 8, stores nothing.
  if (text.size() != 8) return false;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  const CodeDigits d = DigitsOf(text, false);
  for (int i = 0; i < 8; ++i) ConfigImage[LevelCodeOffset(level) + i] = d[static_cast<std::size_t>(i)];
  return true;
}

// Level n gets eight digits n, so level 2 becomes 22222222.
void WriteDefaultLevelCodes() {
  for (int n = 1; n <= 4; ++n) {
    const CodeDigits d = DefaultLevelCode(n);
    for (int i = 0; i < 8; ++i) ConfigImage[LevelCodeOffset(n) + i] = d[static_cast<std::size_t>(i)];
  }
}
