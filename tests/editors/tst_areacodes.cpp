// The area-code tables: what a typed code and zone store, how the lists show
// the entries, insert and delete within one table, the Insert key, the level
// gate and the send of both tables.

#include "editorfixture.h"

#include "configimage.h"
#include "kierunki.h"
#include "pytanie.h"
#include "userprompt.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>

using namespace EditorFixture;
using namespace EditorTest;

namespace {
// Entries are 5 bytes and each table holds 256 of them (1280 bytes), so table 0 starts at 0x1000
// and table 1 at 0x1500. For example, At(1, 7) = 0x1000 + 1280 + 35 = 0x1523.
int At(int table, int entry) { return 0x1000 + 1280 * table + 5 * entry; }
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
// The bytes of an empty entry: four 0xff code bytes, then zone 00, as the "empty" row of
// typedEntry stores.
const QByteArray kEmpty = Hex("ffffffff00");

// Fills all 2 × 256 entries with kEmpty, so each test starts from empty tables and any written
// byte stands out.
void EmptyTables() {
  for (int t = 0; t < 2; ++t)
    for (int e = 0; e < 256; ++e)
      for (int k = 0; k < 5; ++k) ConfigImage[At(t, e) + k] = static_cast<std::uint8_t>(kEmpty[k]);
}

// Table 0 is listed in "lista" and table 1 in "lista2".
QListWidget* List(QWidget* d, int table) {
  return Child<QListWidget>(d, table == 0 ? QStringLiteral("lista") : QStringLiteral("lista2"));
}
}  // namespace

class TestAreaCodes : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;
  // An entry dialog made for each test in init and destroyed in cleanup.
  std::unique_ptr<TZapytanie> entry;
  std::unique_ptr<TNKierunkowy> d;
  // Set by EditEntry: whether the entry dialog was still visible after its button was clicked.
  bool m_stayedOpen = false;

  // Edits one entry through the entry dialog as the user does.
  void EditEntry(int table, int index, const QString& code, const QString& zone, bool change = true) {
    QListWidget* list = List(d.get(), table);
    list->setCurrentRow(index);
    QTimer::singleShot(0, Zapytanie, [=, this] {
      Child<QLineEdit>(Zapytanie, QStringLiteral("Okno1"))->setText(code);
      Child<QLineEdit>(Zapytanie, QStringLiteral("Okno2"))->setText(zone);
      // "BitBtn1" stores the fields. "BitBtn2" leaves the image unchanged, as
      // cancelledEditStoresNothing checks.
      Click(Zapytanie, change ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"));
      m_stayedOpen = Zapytanie->isVisible();  // a refused entry stays to be mended
      // Closing it here lets the double click return and the test go on.
      if (m_stayedOpen) Zapytanie->reject();
    });
    Q_EMIT list->itemDoubleClicked(list->currentItem());
  }

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  // Each test gets fresh dialogs and empty tables at level 3. Tests set their own bytes after this
  // and before opening the dialog.
  void init() {
    LinkFixture::StartTest(fake);
    AccessLevel = 3;
    entry = std::make_unique<TZapytanie>();
    d = std::make_unique<TNKierunkowy>();
    EmptyTables();
  }
  void cleanup() {
    // The dialogs are destroyed before the link is ended, in the reverse of init's order.
    d.reset();
    entry.reset();
    LinkFixture::EndTest(fake);
  }

  // The code is stored right-aligned in four bytes, one digit per nibble, with 0xff filling the
  // rest, then the zone as two decimal digits in one byte. For example, "612" with zone 12 gives
  // ff ff f6 12 12. The list numbers entry 0 as " 001" and shows each filler nibble as a dot.
  void typedEntry_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("line");
    QTest::newRow("22 zone 05") << "22"
                                << "05" << Hex("ffffff2205") << " 001\t......22   \t\t05";
    QTest::newRow("612 right-aligned") << "612"
                                       << "12" << Hex("fffff61212") << " 001\t.....612   \t\t12";
    QTest::newRow("eight digits") << "48223344"
                                  << "39" << Hex("4822334439") << " 001\t48223344   \t\t39";
    // Blanks and dashes are dropped, leaving "0221" in the two right-hand bytes. The one-digit
    // zone "7" is stored as 07.
    QTest::newRow("blanks and dashes left out") << "0 22-1"
                                                << "7" << Hex("ffff022107") << " 001\t....0221   \t\t07";
    QTest::newRow("empty") << ""
                           << "00" << Hex("ffffffff00") << " 001\t........   \t\t00";
    // One digit is the zone: by position "5" was zone 10 and "7" zone 30.
    QTest::newRow("zone 5") << "22"
                            << "5" << Hex("ffffff2205") << " 001\t......22   \t\t05";
    QTest::newRow("zone 7") << "22"
                            << "7" << Hex("ffffff2207") << " 001\t......22   \t\t07";
    QTest::newRow("zone 05") << "22"
                             << "05" << Hex("ffffff2205") << " 001\t......22   \t\t05";
    QTest::newRow("zone 0") << "22"
                            << "0" << Hex("ffffff2200") << " 001\t......22   \t\t00";
    QTest::newRow("zone with blanks") << "22"
                                      << " 39 " << Hex("ffffff2239") << " 001\t......22   \t\t39";
    // Refused: the entry stays empty and the dialog open (no bytes given).
    QTest::newRow("zone 45") << "22"
                             << "45" << QByteArray() << QString();
    QTest::newRow("zone 75") << "9"
                             << "75" << QByteArray() << QString();
    QTest::newRow("no zone") << "22"
                             << "" << QByteArray() << QString();
    QTest::newRow("zone 1a") << "22"
                             << "1a" << QByteArray() << QString();
    // Eight digits fill the four code bytes, so nine are refused.
    QTest::newRow("nine digits") << "123456789"
                                 << "1" << QByteArray() << QString();
    QTest::newRow("star") << "2*2"
                          << "1" << QByteArray() << QString();
  }
  void typedEntry() {
    QFETCH(QString, code);
    QFETCH(QString, zone);
    QFETCH(QByteArray, stored);
    QFETCH(QString, line);
    // A row with no expected bytes is a refusal.
    const bool refused = stored.isEmpty();
    ExecWith(d.get(), [&] {
      EditEntry(0, 0, code, zone);
      // The list line is read while the dialog is still open, after the entry dialog has closed.
      QCOMPARE(List(d.get(), 0)->item(0)->text(), refused ? QStringLiteral(" 001\t........   \t\t00") : line);
    });
    // Neither the next entry nor the other table's first entry may change, whatever the row.
    QCOMPARE(Image(At(0, 0), 5), refused ? kEmpty : stored);
    QCOMPARE(Image(At(0, 1), 5), kEmpty);
    QCOMPARE(Image(At(1, 0), 5), kEmpty);
    QCOMPARE(m_stayedOpen, refused);
    // A refusal shows exactly one message and an accepted entry shows none.
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // Every one- or two-digit zone is itself or refused; none becomes another.
  void everyZone() {
    // "7" and "07" must both read as 7. From 40 up, every spelling must be refused, as for "45".
    for (int n = 0; n <= 99; ++n) {
      for (const QString& typed : {QString::number(n), QString::asprintf("%02d", n)}) {
        const std::optional<int> zone = TypedZone(typed);
        if (zone.value_or(-1) != (n <= 39 ? n : -1)) QFAIL(qPrintable(typed));
      }
    }
  }

  // Fields left as they show keep the entry's bytes, even those they cannot
  // show; a zone typed alone changes the zone alone.
  void untouchedFieldsKeepTheirBytes() {
    const QByteArray e = Hex("ffff01273f");  // zone 3F shows as "3 "
    for (int k = 0; k < 5; ++k) ConfigImage[At(0, 2) + k] = static_cast<std::uint8_t>(e[k]);
    // Retyping exactly what the fields show, including "3 " for the non-decimal zone byte 0x3F,
    // must leave all five bytes as they were.
    ExecWith(d.get(), [&] { EditEntry(0, 2, QStringLiteral("0127"), QStringLiteral("3 ")); });
    QCOMPARE(Image(At(0, 2), 5), e);
    // Typing a new zone alone changes only the last byte: the code bytes ff ff 01 27 stay.
    ExecWith(d.get(), [&] { EditEntry(0, 2, QStringLiteral("0127"), QStringLiteral("12")); });
    QCOMPARE(Image(At(0, 2), 5), Hex("ffff012712"));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  void entryDialogShowsTheEntry() {
    const QByteArray e = Hex("fff0121c3f");
    for (int k = 0; k < 5; ++k) ConfigImage[At(1, 7) + k] = static_cast<std::uint8_t>(e[k]);
    // These two globals select the entry the dialog shows: entry 7 of the table 1280 bytes on,
    // that is At(1, 7).
    AreaCodeEntryIndex = 7;
    AreaCodeTableBase = 1280;
    ExecWith(entry.get(), [&] {
      QCOMPARE(Child<QLineEdit>(entry.get(), QStringLiteral("Okno1"))->text(), QStringLiteral("0121#"));
      QCOMPARE(Child<QLineEdit>(entry.get(), QStringLiteral("Okno2"))->text(), QStringLiteral("3 "));
      QCOMPARE(Child<QLabel>(entry.get(), QStringLiteral("Napis"))->text(), QStringLiteral("-- 007 --"));
    });
    QCOMPARE(Image(At(1, 7), 5), e);  // closed without "Zmień"
  }

  void listTexts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    // A zone byte that is not two decimal digits shows as "..". Code nibbles that are not digits
    // show as other characters, as the third row checks.
    QTest::newRow("zone 3F") << Hex("ffffff223f") << " 001\t......22   \t\t..";
    QTest::newRow("units above 9") << Hex("ffffff221a") << " 001\t......22   \t\t..";
    QTest::newRow("stray nibbles") << Hex("abcdef0131") << " 001\tAxxx..01   \t\t31";
  }
  void listTexts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    for (int k = 0; k < 5; ++k) ConfigImage[At(0, 0) + k] = static_cast<std::uint8_t>(bytes[k]);
    QCOMPARE(AreaCodeLine(0, 0), line);
    // The last entry of table 1 is numbered " 256", one more than its index, and an empty entry
    // shows dots and zone 00.
    QCOMPARE(AreaCodeLine(1, 255), QStringLiteral(" 256\t........   \t\t00"));
  }

  void cancelledEditStoresNothing() {
    // One non-empty byte in entry 3, so any store of the typed text would differ from the copy.
    ConfigImage[At(0, 3) + 3] = 0x22;
    const auto before = ConfigImage;
    // The last argument false clicks "BitBtn2" instead of "BitBtn1".
    ExecWith(d.get(), [&] { EditEntry(0, 3, QStringLiteral("77"), QStringLiteral("01"), false); });
    QVERIFY(ConfigImage == before);
  }

  // Each entry is tagged with its index in byte 3 and its table (1 or 2) in byte 4. A shift by one
  // entry or across tables then changes the compared bytes.
  void deleteAndInsertStayInTheirTable() {
    for (int t = 0; t < 2; ++t)
      for (int e = 0; e < 256; ++e) {
        ConfigImage[At(t, e) + 3] = static_cast<std::uint8_t>(e);
        ConfigImage[At(t, e) + 4] = static_cast<std::uint8_t>(t + 1);
      }
    // Guard bytes lie just after the two tables (0x1000 + 2560 = 0x1A00) and just before them. No
    // shift may reach either.
    ConfigImage[0x1A00] = 0x5A;  // the tariff table after them
    ConfigImage[0x0FFF] = 0xA5;
    const QByteArray table1 = Image(At(0, 0), 1280);
    const QByteArray table2 = Image(At(1, 0), 1280);
    ExecWith(d.get(), [&] {
      List(d.get(), 0)->setCurrentRow(255);
      // Deleting the last row of table 1 keeps its first 255 entries and empties the last, with
      // table 2 untouched.
      d->UsunTab1();
      QCOMPARE(Image(At(0, 0), 1275), table1.left(1275));
      QCOMPARE(Image(At(0, 255), 5), kEmpty);
      QCOMPARE(Image(At(1, 0), 1280), table2);
      List(d.get(), 1)->setCurrentRow(0);
      // Inserting at row 0 of table 2 empties entry 0 and moves the rest down one, pushing the
      // last entry out.
      d->WstawTab2();
      QCOMPARE(Image(At(1, 0), 5), kEmpty);
      QCOMPARE(Image(At(1, 1), 1275), table2.left(1275));
      // With row 0 still current, deleting moves everything back up, so the first 255 entries
      // match again and the last is empty.
      d->UsunTab2();
      QCOMPARE(Image(At(1, 0), 1275), table2.left(1275));
      QCOMPARE(Image(At(1, 255), 5), kEmpty);
      List(d.get(), 1)->setCurrentRow(255);
      // Inserting at the last row only empties that entry, as nothing after it moves.
      d->WstawTab2();
      QCOMPARE(Image(At(1, 255), 5), kEmpty);
    });
    // Table 1 must still hold what the first delete left, after all the table 2 edits.
    QCOMPARE(Image(At(0, 0), 1275), table1.left(1275));
    QCOMPARE(int(ConfigImage[0x1A00]), 0x5A);
    QCOMPARE(int(ConfigImage[0x0FFF]), 0xA5);
  }

  void insertKey() {
    for (int e = 0; e < 4; ++e) {
      // Entries 0 to 3 get code 10 + e and zone e, so entry 1 is ff ff ff 11 01.
      ConfigImage[At(0, e) + 3] = static_cast<std::uint8_t>(0x10 + e);
      ConfigImage[At(0, e) + 4] = static_cast<std::uint8_t>(e);
    }
    ExecWith(d.get(), [&] {
      List(d.get(), 0)->setCurrentRow(1);
      List(d.get(), 1)->setFocus();  // whichever control has the focus
      // Insert pressed in table 2's list inserts into table 1 at its chosen row 1, as the image
      // checks below show.
      QTest::keyClick(List(d.get(), 1), Qt::Key_Insert);
      QCOMPARE(List(d.get(), 0)->item(1)->text(), QStringLiteral(" 002\t........   \t\t00"));
      QCOMPARE(List(d.get(), 0)->item(2)->text(), QStringLiteral(" 003\t......11   \t\t01"));
      QCOMPARE(List(d.get(), 0)->currentRow(), 1);
    });
    // Old entries 1 and 3 moved down to rows 2 and 4, and row 1 is now empty.
    QCOMPARE(Image(At(0, 1), 5), kEmpty);
    QCOMPARE(Image(At(0, 2), 5), Hex("ffffff1101"));
    QCOMPARE(Image(At(0, 4), 5), Hex("ffffff1303"));
  }

  // With nothing chosen in a list, nothing in the tables changes.
  void noSelectionDoesNothing() {
    // The pattern fills the tables with non-empty bytes, so any delete or insert would show.
    FillImagePattern();
    const auto before = ConfigImage;
    bool entryShown = false;
    ExecWith(d.get(), [&] {
      for (int t = 0; t < 2; ++t) {
        // Leaves neither list with a current row or a selection.
        List(d.get(), t)->setCurrentRow(-1);
        List(d.get(), t)->clearSelection();
      }
      // Records whether any call below opens the entry dialog, and closes it if so.
      QTimer::singleShot(0, Zapytanie, [&] {
        entryShown = Zapytanie->isVisible();
        Zapytanie->reject();
      });
      d->Zmien();
      d->Zmien2();
      d->UsunTab1();
      d->UsunTab2();
      d->WstawTab1();
      d->WstawTab2();
      QTest::keyClick(List(d.get(), 0), Qt::Key_Insert);
      // Lets the zero-delay timer above fire before the editor is closed.
      QTest::qWait(10);
    });
    QVERIFY(!entryShown);
    QVERIFY(ConfigImage == before);
  }

  void openAndCloseChangesNothing() {
    FillImagePattern();
    const auto before = ConfigImage;
    bool open = true;
    ExecWith(d.get(), [&] {
      // Escape in a list closes the editor and leaves the image unchanged.
      QTest::keyClick(List(d.get(), 0), Qt::Key_Escape);
      open = d->isVisible();
    });
    QVERIFY(!open);
    QVERIFY(ConfigImage == before);
  }

  void popupMenus() {
    auto* menu = Child<QMenu>(d.get(), QStringLiteral("Mtab2"));
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    QCOMPARE(captions, (QStringList{"Usun pozycje", "Wstaw pozycje"}));
    ConfigImage[At(1, 0) + 3] = 0x42;
    ExecWith(d.get(), [&] {
      List(d.get(), 1)->setCurrentRow(0);
      // The second action inserts at row 0 of table 2, moving the 0x42 entry to row 1 with its
      // zone 00.
      menu->actions()[1]->trigger();
    });
    QCOMPARE(Image(At(1, 1), 5), Hex("ffffff4200"));
  }

  // The send button is enabled from level 3 on: disabled at level 2, enabled at 3.
  void sendLevel_data() { LevelGateRows({2, 3}, {{"enabled", 3}}); }
  void sendLevel() {
    QFETCH(int, level);
    QFETCH(bool, enabled);
    AccessLevel = level;
    ExecWith(d.get(), [&] { QCOMPARE(Child(d.get(), QStringLiteral("Wyslij"))->isEnabled(), enabled); });
  }

  void send() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    // Bytes in the first entry of table 1 and the last entry of table 2 make both ends of the sent
    // range non-empty.
    ConfigImage[At(0, 0) + 3] = 0x22;
    ConfigImage[At(1, 255) + 4] = 0x39;
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("Wyslij")); });
    // Both tables go in one block write of 2560 bytes from 0x1000 with one programming trigger,
    // after which the exchange holds the same bytes as the image.
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x1000, 2560}}));
    QCOMPARE(fake->ProgrammingCount(), 1);
    QCOMPARE(fake->Memory().mid(0x1000, 2560), Image(0x1000, 2560));
    QCOMPARE(TransferResult, 0);
  }
};

QTEST_MAIN(TestAreaCodes)
#include "tst_areacodes.moc"
