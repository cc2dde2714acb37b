// Least-cost routing: the table's coding, order, marks and checksum as a
// model over the image, and its window and line editor: what each button
// writes, the checksum check on opening, the send against the fake exchange,
// and a long run of random edits checked against an independent reading of
// the table.

#include "editorfixture.h"

#include "addlcr.h"
#include "configimage.h"
#include "editorcommon.h"
#include "lcr.h"
#include "lcrform.h"
#include "lcrtable.h"
#include "wiazki.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

#include <map>
#include <memory>

// Registers the entry input type with Qt's meta-type system so that
// storeChecksEverythingFirst_data can use it as a QTest data column. Without this,
// QTest::addColumn<LcrEntryInput> would not compile.
Q_DECLARE_METATYPE(LcrEntryInput)

using namespace EditorFixture;
using namespace EditorTest;

namespace {

// Each entry takes 64 bytes, counted from Area::LcrTable. For example, entry 2 starts 128 bytes
// in. The 127 entries take 8128 bytes in all.
int Entry(int e) { return Area::LcrTable + 64 * e; }

// Turns a hex text into raw bytes. For example, "a0" becomes the single byte 0xA0.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The checksum computed another way: the usual byte-wise loop of the
// reflected CRC-16 (0x8408), start 0.
std::uint16_t ReferenceCrc(const std::uint8_t* data, int n) {
  // Each byte is XORed into the low end of the register. The register then shifts right eight
  // times, and 0x8408 is folded in whenever the bit shifted out is set. The checksum test compares
  // LcrCrc16 with the value this loop gives for "123456789".
  std::uint16_t crc = 0;
  for (int i = 0; i < n; ++i) {
    crc = static_cast<std::uint16_t>(crc ^ data[i]);
    for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1);
  }
  return crc;
}

// The checksum covers 8144 bytes from 0x6000: the 127 entries (8128 bytes) and the 16 membership
// bytes, ending just before 0x7FD0. It is stored high byte first at 0x7FD0 and low byte at 0x7FD1.
bool StoredCrcIsRight() {
  const std::uint16_t crc = ReferenceCrc(ConfigImage.data() + 0x6000, 8144);
  return ConfigImage[0x7FD0] == (crc >> 8) && ConfigImage[0x7FD1] == (crc & 0xFF);
}

// A prefix field read independently of the program's decoder.
QString Decode(const std::uint8_t* field) {
  // The index is the nibble code. Codes 1 to 9 are those digits, 10 is '0', 11 '*', 12 '#', 13 ','
  // and 14 'p'. Codes 0 and 15 end the field and are never looked up.
  static const char chars[] = "?1234567890*#,p?";
  QString s;
  // Reads at most 40 nibbles, high nibble first. For example, the bytes A1 20 read as "012". An
  // empty entry begins with 0xFF, so its first nibble is 15 and it reads as "".
  for (int n = 0; n < 40; ++n) {
    const int nib = (n % 2 == 0) ? field[n / 2] >> 4 : field[n / 2] & 0xF;
    if (nib == 0 || nib == 15) break;
    s += QLatin1Char(chars[nib]);
  }
  return s;
}

// The shadow's copy of an entry apart from its user prefix. A group of 8 stands for no group. The
// defaulted == compares all four fields.
struct Fields {
  QString exchange, alt;
  int group1 = 8, group2 = 8;
  bool operator==(const Fields&) const = default;
};

// Fills the line editor as soon as it shows and presses a button in it.
void WhenEditorShows(const QString& user, const QString& exchange, const QString& alt, int g1, int g2,
                     const QString& button = QStringLiteral("FlatButton1")) {
  // The lambda runs on the next pass of an event loop. While the editor opened by the click that
  // follows is shown, it provides that loop. So this must be called before that click, or the
  // lambda would run with the editor hidden.
  QTimer::singleShot(0, Add_LCR, [=] {
    QVERIFY(Add_LCR->isVisible());
    Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->setText(user);
    Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb2"))->setText(exchange);
    Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb3"))->setText(alt);
    Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz1"))->setCurrentIndex(g1);
    Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz2"))->setCurrentIndex(g2);
    // The default FlatButton1 accepts the entry, and FlatButton2 is the editor's Rezygnuj.
    // Accepting closes the editor only when the entry is stored.
    Click(Add_LCR, button);
    // a refused entry leaves the editor open: give up on it
    if (Add_LCR->isVisible()) Click(Add_LCR, QStringLiteral("FlatButton2"));
  });
}

// Stores into the first free entry, with no alternative prefix and no second group (8). It fails
// the test unless the store succeeds.
void StoreNew(const QString& user, const QString& exchange = {}, int g1 = 8) {
  QCOMPARE(LcrStoreEntry(LcrFirstEmptyEntry(), {user, exchange, {}, g1, 8}), LcrStoreResult::Stored);
}

// Walks only the leading run of used entries and stops at the first free one. An entry stored
// further on after a gap is not listed.
QStringList UserPrefixes() {
  QStringList list;
  for (int e = 0; e < 127 && LcrEntryInUse(e); ++e) list << Decode(ConfigImage.data() + Entry(e));
  return list;
}

// Byte 21 of each entry is the sharing mark. The order tests expect it to be 1 exactly when the
// next entry's user prefix begins with this one's.
QList<int> Marks() {
  QList<int> marks;
  for (int e = 0; e < 127 && LcrEntryInUse(e); ++e) marks << ConfigImage[Entry(e) + 21];
  return marks;
}

// The routing area 0x6000..0x7FD1 as it must read: these entries
// ("user|exchange|group", group 8 none) from entry 0 on, the rest empty, then
// `membership` (16 bytes) and the checksum. Digits only.
QByteArray TableBytes(const QStringList& entries, const QByteArray& membership) {
  // Packs digits two to a byte, high nibble first, with '0' as code 10. The unused nibbles stay 0
  // as the terminator. For example, "34" gives 0x34 and "0" gives 0xA0 followed by 19 zero bytes.
  const auto field = [](const QString& digits) {
    QByteArray f(20, '\0');
    for (int k = 0; k < digits.size(); ++k) {
      const int nibble = digits[k] == QLatin1Char('0') ? 10 : digits[k].digitValue();
      f[k / 2] = static_cast<char>(f[k / 2] | (k % 2 == 0 ? nibble << 4 : nibble));
    }
    return f;
  };
  QByteArray bytes;
  for (int i = 0; i < entries.size(); ++i) {
    const QStringList f = entries[i].split(QLatin1Char('|'));
    // Mirrors the mark rule using the next listed entry. For "0" followed by "01" the mark is 1.
    // For "3" followed by "4" it is 0.
    const bool shared =
        i + 1 < entries.size() && entries[i + 1].section(QLatin1Char('|'), 0, 0).startsWith(f[0]);
    // Group 3 is written as 0x83, and group 8 (none) as 0.
    const int group = f[2].toInt();
    // Each entry is laid out as follows: bytes 0 to 19 hold the user prefix, byte 20 is 0, byte 21
    // the mark, byte 22 the first group, and byte 23 the second group (always none here). Bytes 24
    // to 43 hold the exchange prefix, and bytes 44 to 63 (the alternative prefix) are zero. That
    // makes 64 bytes.
    bytes += field(f[0]);
    bytes += '\0';
    bytes += static_cast<char>(shared ? 1 : 0);
    bytes += static_cast<char>(group < 8 ? 0x80 | group : 0);
    bytes += '\0';
    bytes += field(f[1]) + QByteArray(20, '\0');
  }
  // Every unused entry reads as 19 bytes of 0xFF, then 0xF0, then 44 zero bytes, so 127 minus the
  // listed entries are filled this way.
  bytes += (QByteArray(19, '\xFF') + '\xF0' + QByteArray(44, '\0')).repeated(127 - entries.size());
  bytes += membership;
  // The checksum runs over the 8128 entry bytes plus the 16 membership bytes. It is appended high
  // byte first, which gives the 8146 bytes compared from 0x6000.
  const std::uint16_t crc = ReferenceCrc(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 8144);
  bytes += static_cast<char>(crc >> 8);
  bytes += static_cast<char>(crc & 0xFF);
  return bytes;
}

// Types a user prefix into the line editor as soon as it shows, the other
// fields as the editor found them, and accepts.
void WhenEditorShowsTyped(const QString& user) {
  // Only the user prefix is replaced. The exchange and alternative prefixes and both groups keep
  // what the editor loaded for the chosen row, or its blank state for a new entry.
  QTimer::singleShot(0, Add_LCR, [=] {
    Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->setText(user);
    Click(Add_LCR, QStringLiteral("FlatButton1"));
    if (Add_LCR->isVisible()) Click(Add_LCR, QStringLiteral("FlatButton2"));
  });
}

// The header texts the grid must show. They also name the data rows of columnsResize.
const QStringList kTitles = {"Lp.",
                             QString::fromUtf8("Prefiks użytkownika"),
                             "Prefiks centrali",
                             "Wiazka podstawowa",
                             "Prefiks alternatywny",
                             "Wiazka alternatywna"};

}  // namespace

// Each test gets a fresh fake exchange and new forms from init, and cleanup destroys them in
// reverse order. d is the routing window under test. Its model holds a title row 0 before the
// entries and a trailing empty row, so the model has one row more than the grid's view.
class TestLcr : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;
  std::unique_ptr<TWiazkiForm> wiazki;
  std::unique_ptr<TAdd_LCR> add;
  std::unique_ptr<TLCRForm> d;

  // Reads the window's own model, where row 0 is the titles and row 1 the first entry. resetTable
  // shows that CellText(0, 1) is a title.
  QString Cell(int row, int column) { return d->Model()->CellText(row, column); }
  int Rows() { return d->Model()->rowCount(); }

  // The grid as the user sees it: its rows as the view counts them.
  QTableView* Grid() { return Child<QTableView>(d.get(), QStringLiteral("LCRTab")); }
  // Reads through the view's model, which has no title row. So Shown(r, c) matches Cell(r + 1, c).
  // titlesInTheHeader finds 41 view rows for 40 entries.
  QString Shown(int row, int column) { return Grid()->model()->index(row, column).data().toString(); }
  // The row the view shows with this "Lp." ("" for the empty row), -1 when none.
  int ShownRow(const QString& lp) {
    // Matches on column 0, the "Lp." text. The empty row's "" matches the first row whose number
    // is blank.
    for (int r = 0; r < Grid()->model()->rowCount(); ++r)
      if (Shown(r, 0) == lp) return r;
    return -1;
  }
  QPoint CellCentre(int row, int column) {
    const QModelIndex index = Grid()->model()->index(row, column);
    // Scrolls first, so that the rectangle lies inside the viewport. Otherwise a click or help
    // event at its centre could miss a row that is scrolled out of sight.
    Grid()->scrollTo(index);
    return Grid()->visualRect(index).center();
  }

 private Q_SLOTS:
  // The link forms are made once for the whole run and deleted at its end.
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  // LcrFullReset leaves an empty table with a right checksum, as resetTable checks. AccessLevel 3
  // is the level at which sendLevel finds the send button enabled.
  void init() {
    LinkFixture::StartTest(fake);
    AccessLevel = 3;
    wiazki = std::make_unique<TWiazkiForm>();
    add = std::make_unique<TAdd_LCR>();
    d = std::make_unique<TLCRForm>();
    LcrFullReset();  // as the main window's start does
  }
  // The forms go before the fake exchange's test ends, the reverse of init.
  void cleanup() {
    d.reset();
    add.reset();
    wiazki.reset();
    LinkFixture::EndTest(fake);
  }

  // --- The table as a model -------------------------------------------------

  void checksum() {
    // Nine ASCII digits are the usual check input for this checksum. An empty input leaves the
    // start value 0.
    const QByteArray check("123456789");
    QCOMPARE(LcrCrc16(reinterpret_cast<const std::uint8_t*>(check.constData()), 9), std::uint16_t{0x2189});
    QCOMPARE(LcrCrc16(nullptr, 0), std::uint16_t{0});
  }

  // Runs on the table left by init's LcrFullReset. The model has two rows: the titles and the
  // empty row.
  void resetTable() {
    QByteArray entry = QByteArray(19, '\xFF') + '\xF0' + QByteArray(44, '\0');
    QCOMPARE(Image(0x6000, 8144), entry.repeated(127) + QByteArray(16, '\0'));
    QVERIFY(StoredCrcIsRight());
    TLcrTableModel model;
    model.Fill();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.CellText(0, 1), QString::fromUtf8("Prefiks użytkownika"));
    QCOMPARE(model.EntryOfRow(1), 0);  // the empty row stands for the first free entry
  }

  // An empty expected field means the text is refused. The "empty" row expects 20 zero bytes,
  // which is a non-empty QByteArray, so an empty prefix counts as accepted.
  void encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");  // empty = refused
    const QByteArray zeros(20, '\0');
    QTest::newRow("empty") << "" << zeros;
    QTest::newRow("0 is code 10") << "0" << Hex("a0") + zeros.left(19);
    QTest::newRow("odd length") << "012" << Hex("a120") + zeros.left(18);
    QTest::newRow("star hash p") << "*#p1" << Hex("bce1") + zeros.left(18);
    // 39 digits fill 19 bytes of 0x99 and the high nibble of the last byte, leaving its low nibble
    // 0 as the terminator. A 40th digit has no room left for it, so 40 digits are refused.
    QTest::newRow("39 digits") << QString(39, QLatin1Char('9')) << QByteArray(19, '\x99') + '\x90';
    QTest::newRow("40 digits") << QString(40, QLatin1Char('9')) << QByteArray();
    QTest::newRow("comma") << "12,3" << QByteArray();
    QTest::newRow("upper P") << "1P" << QByteArray();
    QTest::newRow("letter") << "1a" << QByteArray();
    // Blanks, dashes and brackets between the digits are left out.
    QTest::newRow("blank") << "1 2" << Hex("12") + zeros.left(19);
    // The brackets and dash drop out, leaving "0221". That packs as A2 21.
    QTest::newRow("brackets and dash") << "(0)22-1" << Hex("a221") + zeros.left(18);
    QTest::newRow("a dash first") << "-1" << QByteArray();
  }
  // Checks the packed bytes and then the way back: LcrFieldText must return the text with the
  // blanks, brackets and dashes removed.
  void encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    const std::optional<LcrField> f = LcrEncodePrefix(text);
    QCOMPARE(f.has_value(), !field.isEmpty());
    if (!f) return;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(f->data()), 20), field);
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[ ()-]")));
    QCOMPARE(LcrFieldText(f->data()), digits);
  }

  // Entries sort by their raw field bytes. So '0' (code 10) comes after 9, '*' (11) after every
  // digit, and the empty prefix (all zero) comes first. The marks are those of the sorted order.
  void order_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<QList<int>>("marks");
    QTest::newRow("012 0 01") << QStringList{"012", "0", "01"} << QStringList{"0", "01", "012"}
                              << QList<int>{1, 1, 0};
    QTest::newRow("01 012 0") << QStringList{"01", "012", "0"} << QStringList{"0", "01", "012"}
                              << QList<int>{1, 1, 0};
    // "09" is A9 and "00" is AA, so "09" comes first.
    QTest::newRow("09 before 00") << QStringList{"00", "09"} << QStringList{"09", "00"} << QList<int>{0, 0};
    QTest::newRow("empty prefix first") << QStringList{"5", ""} << QStringList{"", "5"} << QList<int>{1, 0};
    QTest::newRow("no sharing") << QStringList{"22", "21", "3"} << QStringList{"21", "22", "3"}
                                << QList<int>{0, 0, 0};
    QTest::newRow("star after digits")
        << QStringList{"*1", "91", "01"} << QStringList{"91", "01", "*1"} << QList<int>{0, 0, 0};
  }
  void order() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, sorted);
    QFETCH(QList<int>, marks);
    for (const QString& t : typed) StoreNew(t);
    LcrSort();
    QCOMPARE(UserPrefixes(), sorted);
    QCOMPARE(Marks(), marks);
    // Only the first data row is checked byte for byte. The entries must read A0, A1 and A1 20,
    // each followed by zeros.
    if (typed.startsWith(QStringLiteral("012"))) {
      QCOMPARE(Image(Entry(0), 3), Hex("a00000"));
      QCOMPARE(Image(Entry(1), 3), Hex("a10000"));
      QCOMPARE(Image(Entry(2), 3), Hex("a12000"));
    }
  }

  // Fills all 127 entries with "1000" to "1126". No prefix begins another, so sorting must clear
  // every stale mark, and the last entry has no next entry at all.
  void fullTable() {
    for (int i = 0; i < 127; ++i) StoreNew(QString::number(1000 + i));
    for (int e = 0; e < 127; ++e) ConfigImage[Entry(e) + 21] = 1;  // stale marks
    LcrSort();
    LcrStoreCrc();
    QCOMPARE(ConfigImage[Entry(126) + 21], 0);
    QCOMPARE(LcrFirstEmptyEntry(), -1);
    d->Start();
    // 127 entries plus the title row and the empty row.
    QCOMPARE(Rows(), 129);
    d->FlatButton3Click();
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8("Można wpisać max 127 pozycji w tablicy LCR"));
    // With no free entry, editing the empty row shows a second message instead of opening the
    // editor.
    d->SelectRow(128);  // the empty row: no entry is free
    d->EdytujClick();
    QCOMPARE(UserPrompt::ShownMessages().size(), 2);
  }

  // In each row exactly one field is at fault and the rest are fine. The comma and the upper-case
  // P are refused characters, and "12" is already stored in entry 0.
  void storeChecksEverythingFirst_data() {
    QTest::addColumn<LcrEntryInput>("input");
    QTest::addColumn<int>("result");
    QTest::newRow("bad user prefix") << LcrEntryInput{"1,2", "5", "6", 1, 2}
                                     << int(LcrStoreResult::BadNumber);
    QTest::newRow("bad exchange prefix")
        << LcrEntryInput{"77", "5x", "6", 1, 2} << int(LcrStoreResult::BadNumber);
    QTest::newRow("bad alternative prefix")
        << LcrEntryInput{"77", "5", "P", 1, 2} << int(LcrStoreResult::BadNumber);
    QTest::newRow("duplicate") << LcrEntryInput{"12", "5", "6", 1, 2} << int(LcrStoreResult::Duplicate);
  }
  void storeChecksEverythingFirst() {
    QFETCH(LcrEntryInput, input);
    QFETCH(int, result);
    StoreNew(QStringLiteral("12"));
    const auto before = ConfigImage;
    QCOMPARE(int(LcrStoreEntry(1, input)), result);
    // Compares the whole image, so a refused store writes nothing at all: no field, no mark and no
    // checksum.
    QVERIFY(ConfigImage == before);
  }

  void storedEntryBytes() {
    // Stores into entry 4 while entries 0 to 3 are free, so an entry may be stored out of order.
    QCOMPARE(LcrStoreEntry(4, {"0p", "12*", "#9", 2, 8}), LcrStoreResult::Stored);
    // "0p" packs as A E, i.e. 0xAE. Group 2 is 0x82 and group 8 is 0.
    QCOMPARE(Image(Entry(4), 24), Hex("ae") + QByteArray(19, '\0') + Hex("00008200"));
    // "12*" packs as 12 B0, and "#9" at byte 44 packs as C9 00.
    QCOMPARE(Image(Entry(4) + 24, 2), Hex("12b0"));
    QCOMPARE(Image(Entry(4) + 44, 2), Hex("c900"));
    // After a store, LcrSearchKey holds the user field just written.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(LcrSearchKey.data()), 20), Image(Entry(4), 20));
    QVERIFY(StoredCrcIsRight());
  }

  // --- The window -----------------------------------------------------------

  void gridTexts() {
    SetNameField(TrunkGroupNameOffset(1), 16, QStringLiteral("Orange"));
    ConfigImage[TrunkGroupNameOffset(1) + 6] = 0;
    // Group index 1 shows as "Wiązka 2", so the label counts groups from 1. Group 8 shows as "Brak
    // wyjścia".
    QCOMPARE(LcrStoreEntry(0, {"0601", "1033", "", 1, 8}), LcrStoreResult::Stored);
    QCOMPARE(LcrStoreEntry(1, {"0602", "", "99", 8, 1}), LcrStoreResult::Stored);
    ConfigImage[Area::LcrFlags] = 0xFF;
    d->Start();
    QCOMPARE(ConfigImage[Area::LcrFlags], 0xFD);  // every fill switches "LCR H" off
    QCOMPARE(Rows(), 4);
    const QStringList row1 = {
        "1", "0601", "1033", QString::fromUtf8("Wiązka 2 ( Orange )"), "", QString::fromUtf8("Brak wyjścia")};
    const QStringList row2 = {
        "2", "0602", "", QString::fromUtf8("Brak wyjścia"), "99", QString::fromUtf8("Wiązka 2 ( Orange )")};
    for (int c = 0; c < 6; ++c) {
      QCOMPARE(Cell(1, c), row1[c]);
      QCOMPARE(Cell(2, c), row2[c]);
      // The empty row, model row 3, shows "" in every column.
      QCOMPARE(Cell(3, c), QString());
    }
  }

  // The titles are the grid's header, not one of its rows, and stay in sight
  // however far down the rows are scrolled.
  void titlesInTheHeader() {
    // Adds 40 entries, "100" to "139", so the grid has to scroll.
    for (int i = 0; i < 40; ++i) StoreNew(QString::number(100 + i));
    ExecWith(d.get(), [&] {
      QTableView* grid = Grid();
      QHeaderView* header = grid->horizontalHeader();
      QAbstractItemModel* shown = grid->model();
      QCOMPARE(shown->rowCount(), 41);  // the entries and the empty row
      QCOMPARE(Shown(0, 1), QStringLiteral("100"));
      // No view row repeats a title, so the titles are not data rows.
      for (int r = 0; r < shown->rowCount(); ++r)
        for (int c = 0; c < 6; ++c) QVERIFY(Shown(r, c) != kTitles[c]);
      grid->scrollToBottom();
      QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
      // A top row past 20 shows the rows really scrolled. The header must still be shown above the
      // viewport.
      QVERIFY(grid->rowAt(0) > 20);  // the row at the top of the viewport
      QVERIFY(header->isVisible());
      QVERIFY(header->geometry().bottom() < grid->viewport()->geometry().top());
      for (int c = 0; c < 6; ++c) {
        QCOMPARE(shown->headerData(c, Qt::Horizontal).toString(), kTitles[c]);
        QVERIFY(header->sectionSize(c) > 0);
      }
    });
  }

  // Dragged at the right edge of its title, every column widens, the last one too.
  void columnsResize_data() {
    QTest::addColumn<int>("column");
    for (int c = 0; c < 6; ++c) QTest::newRow(qPrintable(kTitles[c])) << c;
  }
  void columnsResize() {
    QFETCH(int, column);
    ExecWith(d.get(), [&] {
      QHeaderView* header = Grid()->horizontalHeader();
      QVERIFY(header->isVisible());
      QCOMPARE(header->sectionResizeMode(column), QHeaderView::Interactive);
      const int before = header->sectionSize(column);
      // Presses 2 pixels inside the right edge of the section, where the header takes a press as a
      // resize. Dragging 120 pixels right must widen the section by exactly 120.
      const QPoint edge(header->sectionViewportPosition(column) + before - 2, header->height() / 2);
      const QPoint dragged = edge + QPoint(120, 0);
      QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
      QTest::mouseMove(header->viewport(), dragged);
      QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, dragged);
      QCOMPARE(header->sectionSize(column), before + 120);
    });
  }

  // A cell too narrow for its text shows the whole text as its tip; a cell
  // whose text fits keeps the grid's hint.
  void cutCellsTip_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("widened");  // the column made wide enough first
    QTest::addColumn<QString>("tip");
    // The grid's general hint, expected wherever the cell text fits.
    const QString hint = QString::fromUtf8("Kliknij 2x aby edytować");
    const QString digits39 = QStringLiteral("012345678901234567890123456789012345678");
    QTest::newRow("39-digit prefix") << 1 << false << digits39;
    QTest::newRow("39-digit alternative prefix") << 4 << false << digits39;
    QTest::newRow("long group name") << 3 << false << QString::fromUtf8("Wiązka 1 ( WARSZAWA-CENTRUM )");
    QTest::newRow("short prefix") << 2 << false << hint;
    QTest::newRow("Lp.") << 0 << false << hint;
    QTest::newRow("prefix widened to fit") << 1 << true << hint;
  }
  void cutCellsTip() {
    QFETCH(int, column);
    QFETCH(bool, widened);
    QFETCH(QString, tip);
    SetNameField(TrunkGroupNameOffset(0), 16, QStringLiteral("WARSZAWA-CENTRUM"));
    const QString digits39 = QStringLiteral("012345678901234567890123456789012345678");
    // Group 0 shows as "Wiązka 1" with its name. Both 39-digit fields and the name are too long
    // for the default column widths.
    QCOMPARE(LcrStoreEntry(0, {digits39, "52", digits39, 0, 0}), LcrStoreResult::Stored);
    QString shownTip;
    ExecWith(d.get(), [&] {
      QTableView* grid = Grid();
      // resizeColumnToContents makes the column fit its text, so the hint is expected instead of
      // the text.
      if (widened) grid->resizeColumnToContents(column);
      const int row = ShownRow(QStringLiteral("1"));
      const QPoint at = CellCentre(row, column);
      // The tip is hidden before and after, so the text read comes from this help event alone and
      // no tip is left over for the next row. The event is sent to the viewport, where a hovering
      // mouse would deliver it.
      QToolTip::hideText();
      QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
      QApplication::sendEvent(grid->viewport(), &help);
      shownTip = QToolTip::text();
      QToolTip::hideText();
    });
    QCOMPARE(shownTip, tip);
  }

  // Each way of choosing a row and acting on it reaches the entry that row
  // shows, in a table found out of order: the routing area then holds that
  // entry changed, the table sorted and the checksum, and the row chosen
  // afterwards is the entry's.
  void actionsReachTheRowsEntry_data() {
    // "Lp." is the entry index plus one, so "3" is entry 2 ("5") and "10" is entry 9 ("7"). For
    // example, editing Lp 3 to "1" leaves 1, 3 and 7 sorted into entries 0 to 2, with the row of
    // "1" chosen.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lp");         // the row chosen, by its "Lp." ("" the empty row)
    QTest::addColumn<QString>("typed");      // the user prefix typed into the line editor
    QTest::addColumn<QStringList>("table");  // "user|exchange|group" in table order; none: unchanged
    QTest::addColumn<QString>("selected");   // the user prefix of the row chosen afterwards
    // entry 2: 5, entry 4: 3, entry 9: 7; the rows show them in that order
    QTest::newRow("Edytuj, first row") << "edit"
                                       << "3"
                                       << "1" << QStringList{"1|52|1", "3|34|3", "7|79|8"} << "1";
    QTest::newRow("Edytuj, middle row") << "edit"
                                        << "5"
                                        << "8" << QStringList{"5|52|1", "7|79|8", "8|34|3"} << "8";
    QTest::newRow("Edytuj, last entry") << "edit"
                                        << "10"
                                        << "0" << QStringList{"3|34|3", "5|52|1", "0|79|8"} << "0";
    QTest::newRow("Edytuj, empty row") << "edit"
                                       << ""
                                       << "4" << QStringList{"3|34|3", "4||8", "5|52|1", "7|79|8"} << "4";
    QTest::newRow("double click") << "double click"
                                  << "5"
                                  << "6" << QStringList{"5|52|1", "6|34|3", "7|79|8"} << "6";
    // Down moves from entry 2's row to entry 4's ("3"), and Edytuj then changes that entry to "9".
    QTest::newRow("Down, Edytuj") << "down"
                                  << "3"
                                  << "9" << QStringList{"5|52|1", "7|79|8", "9|34|3"} << "9";
    // Ctrl+End reaches the empty row, so Edytuj adds "2" as a new entry with no exchange prefix
    // and no group.
    QTest::newRow("Ctrl+End, Edytuj") << "end"
                                      << "3"
                                      << "2" << QStringList{"2||8", "3|34|3", "5|52|1", "7|79|8"} << "2";
    // Deleting "3" chooses the row that takes its place, which holds "7". Deleting the last entry
    // chooses the empty row.
    QTest::newRow("Usuń, middle row") << "delete"
                                      << "5"
                                      << "" << QStringList{"5|52|1", "7|79|8"} << "7";
    QTest::newRow("Usuń, last entry") << "delete"
                                      << "10"
                                      << "" << QStringList{"3|34|3", "5|52|1"} << "";
    // Deleting the empty row changes nothing: the empty list means the routing area must read
    // exactly as before.
    QTest::newRow("Usuń, empty row") << "delete"
                                     << ""
                                     << "" << QStringList{} << "";
    // Dodaj adds a new entry whatever row is chosen.
    QTest::newRow("Dodaj") << "add"
                           << "5"
                           << "6" << QStringList{"3|34|3", "5|52|1", "6||8", "7|79|8"} << "6";
  }
  void actionsReachTheRowsEntry() {
    QFETCH(QString, action);
    QFETCH(QString, lp);
    QFETCH(QString, typed);
    QFETCH(QStringList, table);
    QFETCH(QString, selected);
    // 0x7FC1 is a membership byte. TableBytes takes the membership from `before`, so every action
    // must keep it.
    ConfigImage[0x7FC1] = 0x0F;
    QCOMPARE(LcrStoreEntry(2, {"5", "52", "", 1, 8}), LcrStoreResult::Stored);
    QCOMPARE(LcrStoreEntry(4, {"3", "34", "", 3, 8}), LcrStoreResult::Stored);
    QCOMPARE(LcrStoreEntry(9, {"7", "79", "", 8, 8}), LcrStoreResult::Stored);
    // Taken after the three stores, which also store the checksum, so these 8146 bytes include it.
    const QByteArray before = Image(0x6000, 8146);
    ExecWith(d.get(), [&] {
      QTableView* grid = Grid();
      const int row = ShownRow(lp);
      QVERIFY(row >= 0);
      const QPoint at = CellCentre(row, 1);
      // A single click chooses the row first, as a user would before pressing a button.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      if (action == QStringLiteral("double click")) {
        // The editor hook is set before the double click, which opens the editor itself.
        WhenEditorShowsTyped(typed);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        return;
      }
      if (action == QStringLiteral("down")) QTest::keyClick(grid, Qt::Key_Down);
      if (action == QStringLiteral("end")) QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
      if (action == QStringLiteral("delete")) {
        Click(d.get(), QStringLiteral("FlatButton4"));
        return;
      }
      // "down", "end" and "edit" all end in FlatButton2 (Edytuj), and only "add" uses FlatButton3
      // (Dodaj).
      WhenEditorShowsTyped(typed);
      Click(d.get(),
            action == QStringLiteral("add") ? QStringLiteral("FlatButton3") : QStringLiteral("FlatButton2"));
    });
    // Offset 0x1FC0 within the copied area is 0x7FC0, the first of the 16 membership bytes.
    const QByteArray expected = table.isEmpty() ? before : TableBytes(table, before.mid(0x1FC0, 16));
    QCOMPARE(Image(0x6000, 8146), expected);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
    // The current index must be valid and its row selected, showing the expected prefix.
    const QModelIndex current = Grid()->currentIndex();
    QVERIFY(current.isValid());
    QVERIFY(Grid()->selectionModel()->isRowSelected(current.row(), {}));
    QCOMPARE(Shown(current.row(), 1), selected);
  }

  // The table reset in init carries a right checksum, so opening the window shows no warning.
  void freshTableAccepted() {
    ExecWith(d.get(), [&] { QCOMPARE(Rows(), 2); });
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // One byte each from an entry, the membership, the last membership byte and the checksum's low
  // byte. All lie in the checked range.
  void changedByteEmptiesTable_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("an entry") << 0x6005;
    QTest::newRow("membership") << 0x7FC3;
    QTest::newRow("after the membership") << 0x7FCF;
    QTest::newRow("the checksum itself") << 0x7FD1;
  }
  void changedByteEmptiesTable() {
    QFETCH(int, offset);
    StoreNew(QStringLiteral("0601"));
    StoreNew(QStringLiteral("0602"));
    // Sets a membership byte and then stores the checksum, so the table opens valid until one bit
    // is flipped.
    ConfigImage[0x7FC0] = 0x0F;
    LcrStoreCrc();
    ConfigImage[offset] ^= 0x01;
    // A wrong checksum empties the table, clears the membership and stores a fresh checksum, so
    // the window shows only titles and the empty row.
    ExecWith(d.get(), [&] { QCOMPARE(Rows(), 2); });  // filled again from the emptied table
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QStringLiteral("----UWAGA----"));
    QCOMPARE(UserPrompt::ShownMessages()[0].text, QStringLiteral("Tablica LCR pusta"));
    QCOMPARE(LcrUsedCount(), 0);
    QCOMPARE(ConfigImage[0x7FC0], 0);
    QVERIFY(StoredCrcIsRight());
  }

  void openAndCloseChangesNothing() {
    FillImagePattern();
    LcrTableReset();
    // Entries "0", "7", "14", "21" and "28", each with exchange prefix "1" and groups 0 to 4, are
    // then sorted.
    for (int i = 0; i < 5; ++i) StoreNew(QString::number(i * 7), QStringLiteral("1"), i);
    LcrSort();
    // Filling the grid clears bit 1 of LcrFlags (see gridTexts). Clearing it beforehand, and
    // storing the checksum afterwards, lets the whole image be expected unchanged.
    ConfigImage[Area::LcrFlags] &= 0xFD;
    LcrStoreCrc();
    const auto before = ConfigImage;
    ExecWith(d.get(), [&] {
      d->SelectRow(2);
      WhenEditorShows(QStringLiteral("999"), {}, {}, 0, 0, QStringLiteral("FlatButton2"));  // Rezygnuj
      d->EdytujClick();
      QTimer::singleShot(0, WiazkiForm, [] { Click(WiazkiForm, QStringLiteral("FlatButton2")); });  // Anuluj
      // FlatButton6 opens the groups window, which the timer above cancels at once.
      Click(d.get(), QStringLiteral("FlatButton6"));
      Click(d.get(), QStringLiteral("FlatButton1"));
    });
    QVERIFY(ConfigImage == before);
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  void switchBit() {
    ConfigImage[Area::LcrFlags] = 0xA8;
    ExecWith(d.get(), [&] {
      Click(d.get(), QStringLiteral("LCR_CB"));
      // LCR_CB toggles bit 0 of LcrFlags only: 0xA8 becomes 0xA9 and, clicked again, 0xA8.
      QCOMPARE(ConfigImage[Area::LcrFlags], 0xA9);
      Click(d.get(), QStringLiteral("LCR_CB"));
    });
    QCOMPARE(ConfigImage[Area::LcrFlags], 0xA8);
  }

  void addEditDelete() {
    ExecWith(d.get(), [&] {
      // Adds "012", "0" and "01" with groups 0 to 2. After each add the chosen row is the new
      // entry in its sorted place: "0" in row 1, "01" in row 2, "012" in row 3.
      WhenEditorShows(QStringLiteral("012"), QStringLiteral("1"), {}, 0, 8);
      Click(d.get(), QStringLiteral("FlatButton3"));
      WhenEditorShows(QStringLiteral("0"), QStringLiteral("2"), {}, 1, 8);
      Click(d.get(), QStringLiteral("FlatButton3"));
      QCOMPARE(d->SelectedRow(), 1);  // the new entry's row, in its sorted place
      WhenEditorShows(QStringLiteral("01"), QStringLiteral("3"), {}, 2, 8);
      Click(d.get(), QStringLiteral("FlatButton3"));
      QCOMPARE(d->SelectedRow(), 2);
      QCOMPARE(Cell(3, 1), QStringLiteral("012"));
      // editing shows the entry's own fields
      d->SelectRow(3);
      QTimer::singleShot(0, Add_LCR, [] {
        QCOMPARE(Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->text(), QStringLiteral("012"));
        QCOMPARE(Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb2"))->text(), QStringLiteral("1"));
        QCOMPARE(Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz1"))->currentIndex(), 0);
        QCOMPARE(Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz2"))->currentIndex(), 8);
        Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->setText(QStringLiteral("7"));
        Click(Add_LCR, QStringLiteral("FlatButton1"));
      });
      d->EdytujClick();
      QCOMPARE(d->SelectedRow(), 1);  // 7 sorts before 0, whose code is 10
      QCOMPARE(Cell(1, 1), QStringLiteral("7"));
      d->SelectRow(2);
      // Deletes "0" in row 2. The titles, "7", "01" and the empty row remain.
      Click(d.get(), QStringLiteral("FlatButton4"));
      QCOMPARE(Rows(), 4);
      QCOMPARE(Cell(2, 1), QStringLiteral("01"));
    });
    QCOMPARE(UserPrefixes(), (QStringList{"7", "01"}));
    QVERIFY(StoredCrcIsRight());
  }

  void refusedEntryKeepsTheEditorOpen_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("bad user prefix") << "0,1"
                                     << "" << QString::fromUtf8("----BŁĄD----")
                                     << QString::fromUtf8("Błędny numer");
    QTest::newRow("bad alternative") << "0"
                                     << "P1" << QString::fromUtf8("----BŁĄD----")
                                     << QString::fromUtf8("Błędny numer");
    QTest::newRow("duplicate") << "5"
                               << "" << QStringLiteral("UWAGA")
                               << QString::fromUtf8("Już jest taki numer !!!");
  }
  void refusedEntryKeepsTheEditorOpen() {
    QFETCH(QString, user);
    QFETCH(QString, alt);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    StoreNew(QStringLiteral("5"));
    const auto before = ConfigImage;
    bool stayedOpen = false;
    d->Start();
    QTimer::singleShot(0, Add_LCR, [&] {
      Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->setText(user);
      Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb3"))->setText(alt);
      Click(Add_LCR, QStringLiteral("FlatButton1"));
      // Read right after accepting, before cancelling. A refused entry must leave the editor
      // shown.
      stayedOpen = Add_LCR->isVisible();
      Click(Add_LCR, QStringLiteral("FlatButton2"));
    });
    d->FlatButton3Click();
    QVERIFY(stayedOpen);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, caption);
    QCOMPARE(UserPrompt::ShownMessages()[0].text, text);
    // Compares only the 8128 entry bytes. The membership and the checksum lie outside that range.
    QVERIFY(Image(0x6000, 8128) == QByteArray(reinterpret_cast<const char*>(before.data()) + 0x6000, 8128));
  }

  // A table found out of order (a file, another program): each row acts on
  // the entry it shows, and a new entry takes the first free one.
  void rowsFollowTheEntriesShown() {
    // Entries 3 ("9") and 7 ("1") are stored unsorted, so the rows show Lp 4 and 8 in entry order,
    // "9" before "1".
    QCOMPARE(LcrStoreEntry(3, {"9", "", "", 8, 8}), LcrStoreResult::Stored);
    QCOMPARE(LcrStoreEntry(7, {"1", "", "", 8, 8}), LcrStoreResult::Stored);
    d->Start();
    QCOMPARE(Cell(1, 0), QStringLiteral("4"));
    QCOMPARE(Cell(2, 0), QStringLiteral("8"));
    d->SelectRow(2);
    QTimer::singleShot(0, Add_LCR, [] {
      QCOMPARE(Child<QLineEdit>(Add_LCR, QStringLiteral("NumWyb1"))->text(), QStringLiteral("1"));
      Click(Add_LCR, QStringLiteral("FlatButton2"));
    });
    d->EdytujClick();
    // Row 2 edits entry 7, the one it shows, not the second entry in sorted order.
    QCOMPARE(LcrEditIndex, 7);
    QCOMPARE(UserPrefixes(), (QStringList{"1", "9"}));  // sorted after the editor closed
    LcrClearEntry(0);
    LcrClearEntry(1);
    // After entries 0 and 1 are cleared, "3" sits alone in entry 5. LcrFillGrid shows it in row 1,
    // and deleting that row empties the table.
    QCOMPARE(LcrStoreEntry(5, {"3", "", "", 8, 8}), LcrStoreResult::Stored);
    d->LcrFillGrid();
    d->SelectRow(1);  // entry 5, "3"
    Click(d.get(), QStringLiteral("FlatButton4"));
    QCOMPARE(UserPrefixes(), QStringList{});
    QCOMPARE(LcrUsedCount(), 0);
    // Dodaj on the emptied table edits entry 0, the first free one.
    QTimer::singleShot(0, Add_LCR, [] {
      QCOMPARE(LcrEditIndex, 0);
      Click(Add_LCR, QStringLiteral("FlatButton2"));
    });
    d->FlatButton3Click();
  }

  void deleteAll() {
    ConfigImage[0x7FC0] = 0x03;
    StoreNew(QStringLiteral("1"));
    StoreNew(QStringLiteral("2"));
    d->Start();
    // Without a queued answer the prompt gives Cancel, so nothing is deleted.
    d->FlatButton5Click();  // Cancel is the default
    QCOMPARE(LcrUsedCount(), 2);
    UserPrompt::QueueButton(QMessageBox::Ok);
    d->FlatButton5Click();
    QCOMPARE(UserPrompt::ShownMessages().constLast().text, QString::fromUtf8("Czy jesteś pewien ?"));
    QCOMPARE(LcrUsedCount(), 0);
    QCOMPARE(Rows(), 2);
    // Deleting all entries leaves the membership byte as it was, unlike a wrong checksum, which
    // clears it.
    QCOMPARE(ConfigImage[0x7FC0], 0x03);  // the groups stay
  }

  void groupsFromBothWindows() {
    // Group 2 shows as "Wiązka 3", the row that the name typed into W3 below appears in.
    QCOMPARE(LcrStoreEntry(0, {"5", "", "", 2, 8}), LcrStoreResult::Stored);
    d->Start();
    QTimer::singleShot(0, WiazkiForm, [] {
      Child<QLineEdit>(WiazkiForm, QStringLiteral("W3"))->setText(QStringLiteral("Tania"));
      Click(WiazkiForm, QStringLiteral("FlatButton1"));
    });
    Click(d.get(), QStringLiteral("FlatButton6"));
    QCOMPARE(Cell(1, 3), QString::fromUtf8("Wiązka 3 ( Tania )"));
    // the line editor keeps its choices across a visit to the groups
    d->SelectRow(1);
    // Opens the groups window from the line editor with its FlatButton3. The choices made before
    // that visit (second group 5, first group 2) must survive it and show the new name.
    QTimer::singleShot(0, Add_LCR, [] {
      Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz2"))->setCurrentIndex(5);
      QTimer::singleShot(0, WiazkiForm, [] {
        Child<QLineEdit>(WiazkiForm, QStringLiteral("W6"))->setText(QStringLiteral("Droga"));
        Click(WiazkiForm, QStringLiteral("FlatButton1"));
      });
      Click(Add_LCR, QStringLiteral("FlatButton3"));
      auto* w2 = Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz2"));
      QCOMPARE(w2->currentIndex(), 5);
      QCOMPARE(w2->currentText(), QString::fromUtf8("Wiązka 6 ( Droga )"));
      QCOMPARE(Child<QComboBox>(Add_LCR, QStringLiteral("Wiaz1"))->currentIndex(), 2);
      Click(Add_LCR, QStringLiteral("FlatButton1"));
    });
    d->EdytujClick();
    // Group 2 is stored as 0x82 and group 5 as 0x85.
    QCOMPARE(Image(Entry(0) + 22, 2), Hex("8285"));
    QVERIFY(StoredCrcIsRight());
  }

  void escDoesNotClose() {
    bool open = false;
    ExecWith(d.get(), [&] {
      QTest::keyClick(d.get(), Qt::Key_Escape);
      open = d->isVisible();
    });
    QVERIFY(open);
  }

  // Builds data rows with `level` and `enabled` columns for levels 2 and 3, as sendLevel reads
  // them.
  void sendLevel_data() { LevelGateRows({2, 3}, {{"enabled", 3}}); }
  void sendLevel() {
    QFETCH(int, level);
    QFETCH(bool, enabled);
    AccessLevel = level;
    ExecWith(d.get(), [&] { QCOMPARE(Child(d.get(), QStringLiteral("KRT"))->isEnabled(), enabled); });
  }

  // --- Sending --------------------------------------------------------------

  void send() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    // A membership byte that must reach the exchange inside the routing block.
    ConfigImage[0x7FC2] = 0x81;
    StoreNew(QStringLiteral("012"), QStringLiteral("1010"), 3);
    StoreNew(QStringLiteral("0"));
    SetNameField(TrunkGroupNameOffset(0), 16, QStringLiteral("Pierwsza"));
    ConfigImage[Area::LcrFlags] = 0x03;
    d->Start();
    d->KRTClick();
    // Three blocks written in this order: the routing area with its checksum (8146 bytes), then
    // 256 bytes at 0x5200 and 24 bytes at 0x25A0.
    const QList<Block> expected = {{0x6000, 8146}, {0x5200, 256}, {0x25A0, 24}};
    QCOMPARE(BlockWrites(*fake), expected);
    QCOMPARE(fake->ProgrammingCount(), 1);
    QCOMPARE(UserPrefixes(), (QStringList{"0", "012"}));  // sorted before it went
    QVERIFY(StoredCrcIsRight());
    QCOMPARE(fake->Memory().mid(0x6000, 8146), Image(0x6000, 8146));
    QCOMPARE(fake->Memory().mid(0x5200, 256), Image(0x5200, 256));
    QCOMPARE(fake->Memory().mid(0x25A0, 24), Image(0x25A0, 24));
    // Sending clears bit 1 of LcrFlags: 0x03 becomes 0x01.
    QCOMPARE(int(ConfigImage[Area::LcrFlags]), 0x01);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QStringLiteral("UWAGA"));
    QCOMPARE(UserPrompt::ShownMessages()[0].text,
             QString::fromUtf8("Funkcja LCR będzie działała za 1 minutę"));
  }

  void sendStopsAtTheFirstFailure_data() {
    QTest::addColumn<bool>("przerwij");
    QTest::newRow("no acknowledgement") << false;
    QTest::newRow("Przerwij") << true;
  }
  void sendStopsAtTheFirstFailure() {
    QFETCH(bool, przerwij);
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    if (przerwij) {
      fake->Behave().pace = 9600;  // the table is still going when the user stops it
      // Przerwij is clicked 100 ms in, while the slowed routing block is still being sent.
      QTimer::singleShot(100, Transmit,
                         [] { Transmit->findChild<QAbstractButton*>(QStringLiteral("Przerwij"))->click(); });
    } else {
      fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    }
    d->Start();
    d->KRTClick();
    // No frame goes below 0x6000 except address 118, so neither later block is started after the
    // first failure.
    for (const FakeExchange::Frame& f : fake->Frames()) QVERIFY(f.address >= 0x6000 || f.address == 118);
    for (const UserPrompt::Shown& s : UserPrompt::ShownMessages())
      QVERIFY(!s.text.startsWith(QStringLiteral("Funkcja LCR")));
    // The success notice never shows, and the last message reports what was not sent.
    QVERIFY(UserPrompt::ShownMessages().constLast().text.startsWith(
        QString::fromUtf8("Do centrali nie przesłano:")));
  }

  // --- A long run of random edits -------------------------------------------

  void randomEdits() {
    // A fixed run by default; VE40_LCR_SEED tries another one.
    const unsigned seed = qEnvironmentVariableIsSet("VE40_LCR_SEED")
                              ? static_cast<unsigned>(qEnvironmentVariableIntValue("VE40_LCR_SEED"))
                              : 20261212u;
    QRandomGenerator random(seed);
    // bounded(n) gives a value from 0 to n - 1. The callers never pass 0, because the delete
    // branch is taken only when entries exist.
    const auto pick = [&](int n) { return static_cast<int>(random.bounded(static_cast<quint32>(n))); };
    // The length is 0 to maxLength, drawn from 13 symbols, so an empty prefix also comes up.
    const auto number = [&](int maxLength) {
      static const char chars[] = "0123456789*#p";
      QString s;
      const int n = pick(maxLength + 1);
      for (int k = 0; k < n; ++k) s += QLatin1Char(chars[pick(13)]);
      return s;
    };
    // The expected table, kept apart from the program: user prefix mapped to the other fields. Its
    // size must equal the number of stored entries.
    std::map<QString, Fields> shadow;
    d->Start();
    for (int step = 0; step < 400; ++step) {
      const int what = pick(100);
      const int used = LcrUsedCount();
      QString detail;
      if (what < 45 || used == 0) {  // add; short prefixes share often and repeat now and then
        // One time in four a prefix may be up to 39 long; otherwise it is up to 3, so duplicates
        // and shared beginnings are frequent. Groups come from 0 to 8, 8 meaning none.
        const QString user = number(pick(4) == 0 ? 39 : 3);
        const Fields f{number(6), number(6), pick(9), pick(9)};
        // One add in twenty gets a comma after its exchange prefix, which the store refuses.
        const bool bad = pick(20) == 0;
        if (used < 127)  // a full table opens no editor
          WhenEditorShows(user, bad ? f.exchange + QStringLiteral(",") : f.exchange, f.alt, f.group1,
                          f.group2);
        d->FlatButton3Click();
        // The shadow changes only when the program must accept the entry: it is valid, the table
        // has room and the prefix is not stored yet.
        if (!bad && used < 127 && !shadow.count(user)) shadow[user] = f;
        detail = QStringLiteral("add %1").arg(user);
      } else if (what < 75) {  // edit a row, the empty one too
        // Row 1 to used + 1, where used + 1 is the empty row and row 0 holds the titles.
        const int row = 1 + pick(used + 1);
        const QString old = Cell(row, 1);
        // One edit in three keeps the old prefix, which must not count as a duplicate of itself.
        const QString user = pick(3) == 0 ? old : number(3);
        const Fields f{number(6), number(6), pick(9), pick(9)};
        const bool isNew = row == used + 1;
        d->SelectRow(row);
        if (!isNew || used < 127) WhenEditorShows(user, f.exchange, f.alt, f.group1, f.group2);
        d->EdytujClick();
        // A new entry is accepted under the add rules. An existing one is accepted if its prefix
        // is kept or is not another entry's. Only then is the old key dropped, and never for the
        // empty row, whose "" could match a stored empty prefix.
        if ((isNew && used < 127 && !shadow.count(user)) ||
            (!isNew && (user == old || !shadow.count(user)))) {
          if (!isNew) shadow.erase(old);
          shadow[user] = f;
        }
        detail = QStringLiteral("edit row %1 %2 -> %3").arg(row).arg(old, user);
      } else if (what < 98) {  // delete a row
        const int row = 1 + pick(used);
        // The prefix is read before the row is deleted, while the row still shows it.
        shadow.erase(Cell(row, 1));
        d->SelectRow(row);
        d->UsunClick();
        detail = QStringLiteral("delete row %1").arg(row);
      } else {
        UserPrompt::QueueButton(QMessageBox::Ok);
        d->FlatButton5Click();
        shadow.clear();
        detail = QStringLiteral("delete all");
      }
      // Every failure names the step, the action and the seed, so that run can be repeated through
      // VE40_LCR_SEED.
      const QByteArray why = QStringLiteral("step %1 (%2), seed %3").arg(step).arg(detail).arg(seed).toUtf8();

      // Independent reading: what is stored, in byte order, empty entries last.
      int n = 0;
      while (n < 127 && ConfigImage[Entry(n)] != 0xFF) ++n;
      // Every entry after the leading run must be exactly the empty pattern, so no entry is left
      // behind a gap.
      for (int e = n; e < 127; ++e)
        QVERIFY2(Image(Entry(e), 64) == QByteArray(19, '\xFF') + '\xF0' + QByteArray(44, '\0'), why);
      QVERIFY2(n == static_cast<int>(shadow.size()), why);
      for (int e = 0; e < n; ++e) {
        const std::uint8_t* entry = ConfigImage.data() + Entry(e);
        // lexicographical_compare is strict, so each user field must be below the next. Two equal
        // prefixes would fail here.
        if (e + 1 < n) QVERIFY2(std::lexicographical_compare(entry, entry + 20, entry + 64, entry + 84), why);
        const QString user = Decode(entry);
        const QString next = e + 1 < n ? Decode(entry + 64) : QString();
        QVERIFY2(entry[21] == ((e + 1 < n && next.startsWith(user)) ? 1 : 0), why);
        QVERIFY2(entry[20] == 0, why);
        const auto found = shadow.find(user);
        QVERIFY2(found != shadow.end(), why);
        // A group byte with bit 7 set carries the group in its low 3 bits; any other byte means 8,
        // none.
        const Fields stored{Decode(entry + 24), Decode(entry + 44), entry[22] >= 0x80 ? entry[22] & 7 : 8,
                            entry[23] >= 0x80 ? entry[23] & 7 : 8};
        QVERIFY2(stored == found->second, why);
        // Model row e + 1 shows entry e, so after every action the rows follow the stored order.
        QVERIFY2(d->Model()->CellText(e + 1, 1) == user, why);
      }
      // The entries plus the title row and the empty row.
      QVERIFY2(Rows() == n + 2, why);
      QVERIFY2(StoredCrcIsRight(), why);
    }
  }
};

QTEST_MAIN(TestLcr)
#include "tst_lcr.moc"
