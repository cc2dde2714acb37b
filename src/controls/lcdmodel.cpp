/*
 * Works out what the dot-matrix screen shows, apart from painting it. UpdateCell turns the
 * settings into dot and cell pixel sizes and keeps them in cell_, so it must run after any change
 * to the dot settings and before ControlSize or FitTo read cell_. PrepareText builds display_ from
 * lines, ScrollStep rotates display_ in place, and DisplayText crops it to the grid. DotLit and
 * TrueOnColor keep no state of their own.
 */
#include "lcdmodel.h"

#include "lcdfont.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Dots across and down per cell of each dot matrix.
constexpr int kColumns[] = {5, 5, 7, 9, 5, 5, 5};
// Both tables are indexed by the TDotMatrix value, so their order must follow that enum.
constexpr int kRows[] = {7, 8, 9, 12, 7, 10, 7};

// The ASCII set's dots in the display's own cells stop after row 7.
constexpr int kHitachiRows = 7;
// In Hitachi2, codes at or above this value take their glyph from the extended Hitachi set.
constexpr int kFirstExtCode = 194;

// A grid dimension as a byte that is never 0.
quint8 GridCount(int n) { return quint8(std::clamp(n, 1, 255)); }

}  // namespace

LcdModel::LcdModel() {
  UpdateCell();
  // Records the starting size so that the first FitTo with an unchanged size keeps the default
  // grid.
  lastSeen_ = ControlSize();
}

LcdCell LcdModel::UpdateCell() {
  LcdSettings& s = settings;
  if (s.pixelSize != Lcd::pixCustom) {
    // The enum value plus one is the side of a square dot: pix2x2 (1) gives a 2x2 dot.
    s.pixelWidth = s.pixelHeight = quint8(int(s.pixelSize) + 1);
  }
  cell_.dotWidth = s.pixelWidth;
  cell_.dotHeight = s.pixelHeight;
  cell_.columns = kColumns[s.dotMatrix];
  cell_.rows = kRows[s.dotMatrix];
  // Each dot gets a gap except the last one: 5 columns of 2-pixel dots with spacing 1 give 5*2 +
  // 4*1 = 14.
  cell_.width = cell_.columns * cell_.dotWidth + (cell_.columns - 1) * s.pixelSpacing;
  cell_.height = cell_.rows * cell_.dotHeight + (cell_.rows - 1) * s.pixelSpacing;
  return cell_;
}

QSize LcdModel::ControlSize() const {
  const LcdSettings& s = settings;
  // With the defaults (border 3, 10 cells 14x20 wide, spacing 1), the size is 6 + 140 + 9 + 2 =
  // 157 by 28.
  return {2 * s.borderSpace + s.noOfChars * cell_.width + (s.noOfChars - 1) * s.charSpacing + 2,
          2 * s.borderSpace + s.noOfLines * cell_.height + (s.noOfLines - 1) * s.lineSpacing + 2};
}

QSize LcdModel::FitTo(QSize current) {
  LcdSettings& s = settings;
  UpdateCell();
  // A size the model asked for itself leaves the grid as it is, so grid settings set directly are
  // kept.
  if (current != lastSeen_) {
    s.noOfChars =
        GridCount((current.width() - 2 * s.borderSpace + s.charSpacing) / (cell_.width + s.charSpacing));
    s.noOfLines =
        GridCount((current.height() - 2 * s.borderSpace + s.lineSpacing) / (cell_.height + s.lineSpacing));
  }
  lastSeen_ = ControlSize();
  return lastSeen_;
}

void LcdModel::PrepareText() {
  const LcdSettings& s = settings;
  display_ = lines;
  while (display_.size() < s.noOfLines) display_.append(QByteArray(" "));

  // Dependent lines all get the length of the longest (at least the grid's
  // width) plus one space, so they come round together.
  qsizetype minLength = s.noOfChars;
  if (s.scrollMode == Lcd::smDependant) {
    qsizetype longest = s.noOfChars;
    for (const QByteArray& line : display_) longest = std::max(longest, line.size());
    minLength = longest + 1;
  }
  for (QByteArray& line : display_) {
    // An empty line from the owner stays empty and unpadded. Added blank lines are " ", so they do
    // get padded.
    if (line.isEmpty()) continue;
    line.append(' ');
    if (line.size() < minLength) line.append(QByteArray(minLength - line.size(), ' '));
  }
}

void LcdModel::ScrollStep() {
  const int h = settings.scrollHorz;
  if (h != 0) {
    const qsizetype n = std::abs(h);
    // Only the lines on the grid rotate.
    const qsizetype count = std::min<qsizetype>(settings.noOfLines, display_.size());
    for (qsizetype i = 0; i < count; ++i) {
      QByteArray& line = display_[i];
      // A line no longer than the step is left as it is.
      if (line.size() <= n) continue;
      // "ABCDE" with h = -2 becomes "CDEAB", and with h = 2 it becomes "DEABC".
      line = h < 0 ? line.mid(n) + line.left(n) : line.right(n) + line.left(line.size() - n);
    }
  }
  const int v = settings.scrollVert;
  for (int k = 0; k < std::abs(v) && !display_.isEmpty(); ++k) {
    if (v < 0) {
      display_.append(display_.takeFirst());
    } else {
      display_.prepend(display_.takeLast());
    }
  }
}

QByteArrayList LcdModel::DisplayText() const {
  QByteArrayList text;
  for (int i = 0; i < settings.noOfLines; ++i) {
    QByteArray row(settings.noOfChars, ' ');
    if (i < display_.size()) {
      const QByteArray& line = display_[i];
      const qsizetype end = std::min<qsizetype>(line.size(), row.size());
      // Bytes past the grid width are cut off.
      for (qsizetype j = 0; j < end && line[j] != '\0'; ++j) row[j] = line[j];
    }
    text.append(row);
  }
  return text;
}

bool LcdModel::DotLit(int code, int row, int col) const {
  switch (settings.dotMatrix) {
    case Lcd::mat5x7: return LcdFont(LcdFontId::Char5x7).Dot(code, row, col);
    case Lcd::mat5x8: return LcdFont(LcdFontId::Char5x8).Dot(code, row, col);
    case Lcd::mat7x9: return LcdFont(LcdFontId::Char7x9).Dot(code, row, col);
    case Lcd::mat9x12: return LcdFont(LcdFontId::Char9x12).Dot(code, row, col);
    case Lcd::dos5x7: return LcdFont(LcdFontId::CharDOS5x7).Dot(code, row, col);
    case Lcd::Hitachi: return LcdFont(LcdFontId::CharHitachi).Dot(code, row, col);
    case Lcd::Hitachi2:
      if (code >= kFirstExtCode) return LcdFont(LcdFontId::CharHitachiExt).Dot(code, row, col);
      // Hitachi2 cells have 10 rows, but the basic glyphs stop at row 7, so the rows below stay
      // unlit.
      return row < kHitachiRows && LcdFont(LcdFontId::CharHitachi).Dot(code, row, col);
  }
  return false;
}

quint32 LcdModel::TrueOnColor(quint32 on, quint32 off, int intensity) {
  const int k = std::clamp(intensity, 0, 255);
  quint32 result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = int((off >> shift) & 0xFF);
    const int b = int((on >> shift) & 0xFF);
    const int v = (b - a) * k;
    // Nearest, halves away from zero.
    const int step = v >= 0 ? (v + 127) / 255 : -((-v + 127) / 255);
    result |= quint32(a + step) << shift;
  }
  return result;
}
