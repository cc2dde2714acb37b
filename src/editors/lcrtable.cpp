/*
 * Reads and rewrites the routing table directly in ConfigImage, where byte 0 at 0xFF marks a free
 * entry. Edits go through LcrStoreEntry and LcrClearEntry. LcrSort then reorders whole entries and
 * recomputes the shared-prefix marks, which depend on neighbours. TLcrTableModel keeps only the
 * used entry indices from its last Fill and reads each cell from the image when asked, so Fill
 * must follow any change to which entries are used.
 */
#include "lcrtable.h"

#include "configimage.h"
#include "digits.h"
#include "globals.h"
#include "lcr.h"
#include "typedinput.h"
#include "wiazki.h"

#include <algorithm>

int LcrEntryOffset(int entry) { return Area::LcrTable + Area::LcrEntrySize * entry; }

// The only test of a free entry; LcrClearEntry writes the 0xFF.
bool LcrEntryInUse(int entry) { return ConfigImage[LcrEntryOffset(entry)] < 0xFF; }

int LcrUsedCount() {
  int n = 0;
  for (int e = 0; e < Area::LcrEntryCount; ++e) n += LcrEntryInUse(e) ? 1 : 0;
  return n;
}

// After LcrSort the free entries come last, so this is then the entry just past the last used one.
int LcrFirstEmptyEntry() {
  for (int e = 0; e < Area::LcrEntryCount; ++e)
    if (!LcrEntryInUse(e)) return e;
  return -1;
}

int LcrFindPrefix(const LcrField& key, int except) {
  for (int e = 0; e < Area::LcrEntryCount; ++e) {
    // Lets a store skip the entry it rewrites, so re-saving an unchanged prefix is no duplicate.
    if (e == except) continue;
    const auto at = ConfigImage.begin() + LcrEntryOffset(e);
    // Bytes, not text: all 20 bytes of the field must match.
    if (std::equal(key.begin(), key.end(), at)) return e;
  }
  return -1;
}

QString LcrFieldText(const std::uint8_t* field) {
  QString s;
  for (int n = 0; n < 2 * LcrFieldBytes; ++n) {
    const std::uint8_t code = NibbleAt(field, n);
    if (IsNumberEnd(DigitCoding::Lcr, code)) break;
    s.append(DigitChar(DigitCoding::Lcr, code));
  }
  return s;
}

QString LcrEntryText(int entry, int fieldOffset) {
  return LcrFieldText(ConfigImage.data() + LcrEntryOffset(entry) + fieldOffset);
}

std::optional<LcrField> LcrEncodePrefix(const QString& text) {
  // ',' has a code but is not typed into a routing prefix.
  const std::optional<QString> digits = TypedDialString(text, LcrMaxDigits, u"*#p");
  if (!digits) return std::nullopt;
  // Zeroed so the nibbles after the last digit stay 0; at most 39 digits leave the 40th nibble 0.
  LcrField field{};
  for (int k = 0; k < digits->size(); ++k)
    SetNibbleAt(field.data(), k, static_cast<std::uint8_t>(DigitCode(DigitCoding::Lcr, digits->at(k))));
  return field;
}

bool LcrCompareEntries(const std::uint8_t* a, const std::uint8_t* b) {
  // An empty a always moves back, even when b is empty too.
  if (a[0] == 0xFF) return true;
  // The first differing byte decides, and equal prefixes stay put. With '0' coded 10 and high
  // nibble first, "10" is 0x1A and "19" is 0x19, so "19" sorts first.
  for (int k = 0; k < LcrFieldBytes; ++k) {
    if (b[k] < a[k]) return true;
    if (b[k] > a[k]) return false;
  }
  return false;
}

void LcrSort() {
  std::uint8_t* table = ConfigImage.data() + Area::LcrTable;
  constexpr int size = Area::LcrEntrySize;
  // Position i ends up holding the smallest of the entries from i on. Whole entries move, so
  // groups and the other prefixes go with their user prefix.
  for (int i = 0; i < Area::LcrEntryCount - 1; ++i) {
    for (int j = i + 1; j < Area::LcrEntryCount; ++j) {
      std::uint8_t* a = table + size * i;
      std::uint8_t* b = table + size * j;
      if (LcrCompareEntries(a, b)) std::swap_ranges(a, a + size, b);
    }
  }
  // Marks compare neighbours and are stale after any reorder.
  LcrMarkSharedPrefixes();
}

void LcrMarkSharedPrefixes() {
  int lastUsed = -1;
  for (int i = 0; i < Area::LcrEntryCount; ++i) {
    if (!LcrEntryInUse(i)) continue;
    lastUsed = i;
    if (i + 1 >= Area::LcrEntryCount) break;
    const QString mine = LcrEntryText(i, LcrUserPrefix);
    const QString next = LcrEntryText(i + 1, LcrUserPrefix);
    std::uint8_t& mark = ConfigImage[LcrEntryOffset(i) + LcrSharedMark];
    // An empty next prefix ends the scan.
    if (next.isEmpty()) {
      mark = 0;
      break;
    }
    // "12" followed by "123" gets 1; "12" followed by "13" gets 0.
    mark = next.startsWith(mine) ? 1 : 0;
  }
  // The last entry in use has no next one to share with, also when it is the
  // 127th, which the pass above does not reach.
  if (lastUsed >= 0) ConfigImage[LcrEntryOffset(lastUsed) + LcrSharedMark] = 0;
}

// 0x85 gives 5; 0x05, without bit 7, gives LcrNoGroup.
int LcrGroupIndex(std::uint8_t byte) { return byte >= 0x80 ? (byte & 7) : LcrNoGroup; }

std::uint8_t LcrGroupByte(int index) {
  // 5 gives 0x85; LcrNoGroup or anything outside 0..7 gives 0.
  return (index >= 0 && index < LcrNoGroup) ? static_cast<std::uint8_t>(0x80 | index) : 0;
}

LcrStoreResult LcrStoreEntry(int entry, const LcrEntryInput& input) {
  if (entry < 0 || entry >= Area::LcrEntryCount) return LcrStoreResult::BadNumber;
  const std::optional<LcrField> user = LcrEncodePrefix(input.userPrefix);
  const std::optional<LcrField> exchange = LcrEncodePrefix(input.exchangePrefix);
  const std::optional<LcrField> alt = LcrEncodePrefix(input.altPrefix);
  if (!user || !exchange || !alt) return LcrStoreResult::BadNumber;
  if (LcrFindPrefix(*user, entry) >= 0) return LcrStoreResult::Duplicate;

  const auto at = ConfigImage.begin() + LcrEntryOffset(entry);
  std::copy(user->begin(), user->end(), at + LcrUserPrefix);
  // Lets the routing window reselect this entry after the sort moves it.
  LcrSearchKey = *user;
  std::copy(exchange->begin(), exchange->end(), at + LcrExchangePrefix);
  std::copy(alt->begin(), alt->end(), at + LcrAltPrefix);
  at[20] = 0;
  // Stays 0 until the next LcrSort recomputes it.
  at[LcrSharedMark] = 0;
  at[LcrGroup1] = LcrGroupByte(input.group1);
  at[LcrGroup2] = LcrGroupByte(input.group2);
  LcrStoreCrc();
  return LcrStoreResult::Stored;
}

void LcrClearEntry(int entry) {
  if (entry < 0 || entry >= Area::LcrEntryCount) return;
  const auto at = ConfigImage.begin() + LcrEntryOffset(entry);
  // Setting byte 0 to 0xFF frees the entry. No checksum is stored here; UsunClick stores it
  // through Start2.
  std::fill_n(at, 19, std::uint8_t{0xFF});
  at[19] = 0xF0;
  std::fill_n(at + 20, Area::LcrEntrySize - 20, std::uint8_t{0});
}

// ---------------------------------------------------------------------------

TLcrTableModel::TLcrTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLcrTableModel::Fill() {
  beginResetModel();
  m_entries.clear();
  for (int e = 0; e < Area::LcrEntryCount; ++e)
    if (LcrEntryInUse(e)) m_entries.append(e);
  endResetModel();
}

int TLcrTableModel::rowCount(const QModelIndex& parent) const {
  // Titles and the empty row: 3 used entries give 5 rows, with row 0 the titles, rows 1..3 the
  // entries and row 4 empty.
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size()) + 2;
}

int TLcrTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant TLcrTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return CellText(index.row(), index.column());
}

QVariant TLcrTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row 0's texts, so a view hiding that row keeps them as its header.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return CellText(0, section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TLcrTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.row() == 0) return Qt::ItemIsEnabled;  // the titles stay put
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TLcrTableModel::CellText(int row, int column) const {
  if (row == 0) {
    static const char* const titles[Columns] = {"Lp.",
                                                "Prefiks użytkownika",
                                                "Prefiks centrali",
                                                "Wiazka podstawowa",
                                                "Prefiks alternatywny",
                                                "Wiazka alternatywna"};
    return column >= 0 && column < Columns ? QString::fromUtf8(titles[column]) : QString();
  }
  if (row < 1 || row > m_entries.size()) return {};
  const int entry = m_entries[row - 1];
  const int at = LcrEntryOffset(entry);
  const auto group = [at](int byte) {
    const std::uint8_t b = ConfigImage[at + byte];
    return (b & 0x80) != 0 ? TrunkGroupTitle(b & 7) : QString::fromUtf8("Brak wyjścia");
  };
  switch (column) {
    // Numbered by entry index + 1, not by row.
    case 0: return QString::number(entry + 1);
    case 1: return LcrEntryText(entry, LcrUserPrefix);
    case 2:
      // A zero first byte, as an empty typed prefix stores, shows as blank.
      return ConfigImage[at + LcrExchangePrefix] != 0 ? LcrEntryText(entry, LcrExchangePrefix) : QString();
    case 3: return group(LcrGroup1);
    case 4: return ConfigImage[at + LcrAltPrefix] != 0 ? LcrEntryText(entry, LcrAltPrefix) : QString();
    case 5: return group(LcrGroup2);
    default: return {};
  }
}

int TLcrTableModel::EntryOfRow(int row) const {
  if (row >= 1 && row <= m_entries.size()) return m_entries[row - 1];
  // With 3 used entries, row 4 gives the first free entry, or -1 when all are used.
  if (row == m_entries.size() + 1) return LcrFirstEmptyEntry();
  return -1;
}

int TLcrTableModel::RowOfEntry(int entry) const {
  const qsizetype i = m_entries.indexOf(entry);
  return i < 0 ? -1 : static_cast<int>(i) + 1;
}
