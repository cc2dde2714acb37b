#pragma once
// The least-cost-routing table in the image (127 entries of 64 bytes from
// 0x6000): its digit coding, its order, the shared-prefix marks, the store of
// one edited entry, and a table model of the rows the routing window shows.
// The model reads the image whenever it is asked; Fill() re-reads which
// entries are in use.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int LcrFieldBytes = 20;  // one prefix field
inline constexpr int LcrMaxDigits = 39;   // what an edit takes
inline constexpr int LcrNoGroup = 8;      // "Brak wyjścia" in the group lists
// Bytes of one entry.
inline constexpr int LcrUserPrefix = 0;
inline constexpr int LcrSharedMark = 21;
inline constexpr int LcrGroup1 = 22;
inline constexpr int LcrGroup2 = 23;
inline constexpr int LcrExchangePrefix = 24;
inline constexpr int LcrAltPrefix = 44;

using LcrField = std::array<std::uint8_t, LcrFieldBytes>;

int LcrEntryOffset(int entry);
// Byte 0 below 0xFF. An entry stored with an empty user prefix (20 zero
// bytes) is in use.
bool LcrEntryInUse(int entry);
int LcrUsedCount();
// The first entry not in use, or -1 when all 127 are.
int LcrFirstEmptyEntry();
// The first entry other than `except` whose user prefix bytes equal `key`, or -1.
int LcrFindPrefix(const LcrField& key, int except = -1);

// A field read byte by byte, two digits a byte, high nibble first, up to a
// nibble 0 or 15 and at most 20 bytes.
QString LcrFieldText(const std::uint8_t* field);
QString LcrEntryText(int entry, int fieldOffset);

// Typed text to a field: '1'..'9', '0' (code 10), '*', '#' and 'p', in
// order, the blanks, dashes, dots and brackets between them left out; an
// empty text gives 20 zero bytes. None for any other character (',' too) or
// for more than 39 digits.
std::optional<LcrField> LcrEncodePrefix(const QString& text);

// Whether entry a must change places with entry b when a stands before b:
// a is empty, or b's user prefix is smaller byte by byte.
bool LcrCompareEntries(const std::uint8_t* a, const std::uint8_t* b);
// Used entries in ascending order of their user prefix bytes, empty entries
// last; then the marks.
void LcrSort();
// Byte 21 of each used entry: 1 when its user prefix begins the next entry's
// user prefix, else 0; 0 for the last used entry.
void LcrMarkSharedPrefixes();

// Group lists: index 0..7 = group, LcrNoGroup = none; the byte keeps bit 7
// for "a group is given".
int LcrGroupIndex(std::uint8_t byte);
std::uint8_t LcrGroupByte(int index);

// What the line editor accepts for one entry.
struct LcrEntryInput {
  QString userPrefix;
  QString exchangePrefix;
  QString altPrefix;
  int group1 = LcrNoGroup;
  int group2 = LcrNoGroup;
};
enum class LcrStoreResult { Stored, BadNumber, Duplicate };
// Checks all three prefixes and the user prefix's uniqueness first, and only
// then writes the entry whole (marks 0), sets LcrSearchKey and stores the
// checksum. Refused, nothing is written.
LcrStoreResult LcrStoreEntry(int entry, const LcrEntryInput& input);
// The entry gets the empty pattern.
void LcrClearEntry(int entry);

// The rows of the routing grid: row 0 the titles, then one row per used entry
// in table order, then one empty row that stands for the first empty entry.
// The titles are also the model's horizontal header, so that a view that
// leaves row 0 out keeps them in sight as its header.
class TLcrTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int Columns = 6;

  explicit TLcrTableModel(QObject* parent = nullptr);

  // Re-reads which entries are in use.
  void Fill();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QString CellText(int row, int column) const;
  // The entry a row stands for: -1 for the titles, and for the empty row
  // when no entry is free.
  int EntryOfRow(int row) const;
  // The row of a used entry, or -1.
  int RowOfEntry(int entry) const;

 private:
  QList<int> m_entries;  // used entries, in table order
};
