// The charging settings: VAT rate, pulse prices, tariff table, discount hours.

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>

#include <cstdio>

#include "editorcommon.h"
#include "editortest.h"
#include "nowacena.h"
#include "tablicatar.h"
#include "testsupport.h"
#include "u_lgi.h"
#include "userprompt.h"
#include "zmiana_vat.h"

using namespace EditorTest;

// Each slot works on shared globals (ConfigImage, VatPercent, PulsePrice, ExchangeVersionFlag,
// AccessLevel). It opens an editor through ExecWith, acts on its children by object name, and
// checks the globals after ExecWith returns.
class TestCharging : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls init before every test function and before each data row. Each row therefore
  // starts from the state TestSupport::ResetState leaves, with AccessLevel 3 set afterwards;
  // levelGates overrides that level per row.
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
  }

  // The vat column is VatPercent after the dialog closes. Both 150 and -5 leave 22, the value the
  // field showed. Empty text and letters give 0, and "8%" keeps its leading 8.
  void vat_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("vat");
    QTest::newRow("7") << "7" << 7;
    QTest::newRow("99") << "99" << 99;
    QTest::newRow("150") << "150" << 22;
    QTest::newRow("-5") << "-5" << 22;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("8%") << "8%" << 8;
  }
  void vat() {
    QFETCH(QString, typed);
    QFETCH(int, vat);
    VatPercent = 123;  // out of range: the dialog shows 22
    TZmianaVat d;
    ExecWith(&d, [&] {
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Stawka"))->text(), QStringLiteral("22"));
      Type(&d, QStringLiteral("Stawka"), typed, false);
    });
    // Checked after ExecWith returns, so this is what the dialog left in VatPercent, not what the
    // field showed.
    QCOMPARE(VatPercent, vat);
  }

  // The stored column holds the price's three bytes as six BCD digits in hundredths. Refused rows
  // find the 00 12 34 that price() presets, shown "0012.34". A zero price shows an empty field.
  void price_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");  // the price's three bytes
    QTest::addColumn<QString>("shown");
    // Each literal has an explicit length of 3 because it holds NUL bytes. Worked example: 123.45
    // is 12345 hundredths, stored as 01 23 45 and shown padded to four integer digits as
    // "0123.45".
    QTest::newRow("0.29, single precision") << 1 << "0.29" << QByteArray("\x00\x00\x29", 3) << "0000.29";
    QTest::newRow("0.999 truncated, not rounded")
        << 1 << "0.999" << QByteArray("\x00\x00\x99", 3) << "0000.99";
    QTest::newRow("123.45") << 1 << "123.45" << QByteArray("\x01\x23\x45", 3) << "0123.45";
    QTest::newRow("9999.99") << 1 << "9999.99" << QByteArray("\x99\x99\x99", 3) << "9999.99";
    QTest::newRow("0 shows nothing") << 1 << "0" << QByteArray("\x00\x00\x00", 3) << "";
    // 10000.00 would need seven digits, one more than the three bytes hold, so the preset 0012.34
    // stays.
    QTest::newRow("10000 refused") << 1 << "10000" << QByteArray("\x00\x12\x34", 3) << "0012.34";
    QTest::newRow("negative refused") << 1 << "-1" << QByteArray("\x00\x12\x34", 3) << "0012.34";
    QTest::newRow("far too big refused")
        << 1 << QString(60, QLatin1Char('9')) << QByteArray("\x00\x12\x34", 3) << "0012.34";
    QTest::newRow("firmware below 2.0") << 0 << "1.5" << QByteArray("\x00\x01\x50", 3) << "0001.50";
    // A Polish office types the decimal comma.
    QTest::newRow("1,23") << 1 << "1,23" << QByteArray("\x00\x01\x23", 3) << "0001.23";
    QTest::newRow("1.23") << 1 << "1.23" << QByteArray("\x00\x01\x23", 3) << "0001.23";
    QTest::newRow("12,5") << 1 << "12,5" << QByteArray("\x00\x12\x50", 3) << "0012.50";
    QTest::newRow("0,29, single precision") << 1 << "0,29" << QByteArray("\x00\x00\x29", 3) << "0000.29";
    QTest::newRow("comma, firmware below 2.0") << 0 << "2,05" << QByteArray("\x00\x02\x05", 3) << "0002.05";
    QTest::newRow("1,23 zl") << 1 << "1,23 zl" << QByteArray("\x00\x01\x23", 3) << "0001.23";
    // Not one number: refused, the old price kept (not 1,20 or 1,00).
    QTest::newRow("second comma refused") << 1 << "1,2,3" << QByteArray("\x00\x12\x34", 3) << "0012.34";
    QTest::newRow("semicolon refused") << 1 << "1;23" << QByteArray("\x00\x12\x34", 3) << "0012.34";
    QTest::newRow("letters clear it") << 1 << "zl" << QByteArray("\x00\x00\x00", 3) << "";
  }
  void price() {
    QFETCH(int, flag);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    // Price 1 is at 0x1B00 under flag 1 and at 0x1CA1 under flag 0. Only the two low bytes are
    // preset; the refused rows expect the first byte to be 00 as ResetState left it.
    const int at = flag ? 0x1B00 : 0x1CA1;
    ConfigImage[at + 1] = 0x12;
    ConfigImage[at + 2] = 0x34;
    // With this byte and PulsePrice[1] set, the checks below can tell whether typing into NCena2
    // stored anything. Under flag 1, "2" becomes 00 02 00 and 200 hundredths. Under flag 0 both
    // values stay as preset.
    ConfigImage[0x1B05] = 0x77;  // price 2, under flag 1
    PulsePrice[1] = 5;
    TCena d;
    ExecWith(&d, [&] {
      QCOMPARE(Child<QLabel>(&d, QStringLiteral("Opisceny1"))->text(), QStringLiteral("zl"));
      Type(&d, QStringLiteral("NCena"), typed);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("NCena"))->text(), shown);
      // price 2 exists from firmware 2.0 on; below it the field changes nothing
      Type(&d, QStringLiteral("NCena2"), QStringLiteral("2"));
    });
    // Compared after the dialog closes, so the stored price reflects what was finally committed.
    QCOMPARE(Image(at, 3), stored);
    if (flag) {
      QCOMPARE(Image(0x1B03, 3), QByteArray("\x00\x02\x00", 3));
      QCOMPARE(PulsePrice[1], 200);
    } else {
      QCOMPARE(Image(0x1B03, 3), QByteArray("\x00\x00\x77", 3));
      QCOMPARE(PulsePrice[1], 5);
    }
  }

  // Every price 0,00..9999,99 is stored as typed, with a comma or a point,
  // as price 1 or 2, under either firmware flag: in binary fractions one in
  // fifteen came out a hundredth lower.
  void everyPriceStoredAsTyped() {
    // A Place is a firmware flag, a price number (1 or 2) and the decimal separator typed. Price 2
    // appears only with flag 1.
    struct Place {
      std::uint8_t flag;
      int which;
      char separator;
    };
    int wrong = 0;
    // Four places, each with 1,000,000 values (0 to 999999 hundredths), so this loop makes four
    // million calls to StorePulsePrice.
    for (const Place p : {Place{1, 1, ','}, Place{1, 2, '.'}, Place{0, 1, ','}, Place{0, 1, '.'}}) {
      ExchangeVersionFlag = p.flag;
      // PulsePriceOffset is taken after the flag is set, because the price's place depends on it.
      std::uint8_t* stored = ConfigImage.data() + PulsePriceOffset(p.which);
      for (int v = 0; v <= 999999; ++v) {
        char text[16];
        // Worked example: v = 12345 with ',' gives "123,45". v = 5 gives "0,05", because %02d pads
        // the hundredths.
        std::snprintf(text, sizeof text, "%d%c%02d", v / 100, p.separator, v % 100);
        // A value fails if StorePulsePrice returns false or if the six BCD digits read back differ
        // from v. Every failure is counted, but only the first five are printed.
        if (!StorePulsePrice(p.which, QString::fromLatin1(text)) || BcdDigitsValue(stored, 6) != v) {
          if (++wrong <= 5)
            qWarning("%s stored as %lld", text, static_cast<long long>(BcdDigitsValue(stored, 6)));
        }
      }
    }
    QCOMPARE(wrong, 0);
  }

  // The telling prices of that scan as typed into the dialog, and the texts
  // that are not one price: refused with a word, the old price kept.
  void typedPrices_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    // The stored bytes are copied with length 3 because the literals start with NUL bytes.
    const auto row = [](const char* name, int flag, int which, const QString& typed, const char* stored,
                        const char* shown, bool refused = false) {
      QTest::newRow(name) << flag << which << typed << QByteArray(stored, 3) << QString::fromLatin1(shown)
                          << refused;
    };
    // u decodes UTF-8, so the U+00A0 in the non-breaking-space row reaches the field as that
    // character.
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    row("0,29", 1, 1, u("0,29"), "\x00\x00\x29", "0000.29");
    row("0,53", 1, 1, u("0,53"), "\x00\x00\x53", "0000.53");
    row("0.53, below 2.0", 0, 1, u("0.53"), "\x00\x00\x53", "0000.53");
    row("0,59 as price 2", 1, 2, u("0,59"), "\x00\x00\x59", "0000.59");
    row("1.05 as price 2", 1, 2, u("1.05"), "\x00\x01\x05", "0001.05");
    row("2,10, below 2.0", 0, 1, u("2,10"), "\x00\x02\x10", "0002.10");
    row("9999,99", 1, 1, u("9999,99"), "\x99\x99\x99", "9999.99");
    row("the shown 0000.53 typed back", 1, 1, u("0000.53"), "\x00\x00\x53", "0000.53");
    // Thousands separated by a plain or non-breaking space are joined: "1 234,5" becomes 123450
    // hundredths, stored as 12 34 50.
    row("thousands parted by a space", 1, 1, u("1 234,5"), "\x12\x34\x50", "1234.50");
    row("thousands parted by a non-breaking space", 1, 2, u("1\u00A0234,56"), "\x12\x34\x56", "1234.56");
    // A point and a comma in one text are refused whichever is the decimal mark. The preset stays
    // and exactly one message is shown.
    row("1.234,5 refused", 1, 1, u("1.234,5"), "\x00\x12\x34", "0012.34", true);
    row("1,234.5 refused", 1, 2, u("1,234.5"), "\x00\x12\x34", "0012.34", true);
    // 12345.00 is past 9999.99, so it is refused like the other over-large prices.
    row("12 345,00 is too much", 1, 1, u("12 345,00"), "\x00\x12\x34", "0012.34", true);
  }
  void typedPrices() {
    QFETCH(int, flag);
    QFETCH(int, which);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    // The flag must be set before PulsePriceOffset is called, since the offset depends on it. All
    // three bytes are preset here so every row starts from 00 12 34.
    const int at = PulsePriceOffset(which);
    ConfigImage[at] = 0x00;
    ConfigImage[at + 1] = 0x12;
    ConfigImage[at + 2] = 0x34;
    const QString field = which == 1 ? QStringLiteral("NCena") : QStringLiteral("NCena2");
    TCena d;
    ExecWith(&d, [&] {
      Type(&d, field, typed);
      QCOMPARE(Child<QLineEdit>(&d, field)->text(), shown);
    });
    QCOMPARE(Image(at, 3), stored);
    // PulsePrice[0] mirrors price 1 and PulsePrice[1] mirrors price 2. Each must equal the stored
    // digits read as a number, e.g. 12 34 50 gives 123450.
    QCOMPARE(PulsePrice[which == 1 ? 0u : 1u], int(BcdDigitsValue(ConfigImage.data() + at, 6)));
    // A refusal shows exactly one message, with the caption checked; an accepted or cleared price
    // shows none.
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
    if (refused) QCOMPARE(UserPrompt::ShownMessages().first().caption, QString::fromUtf8("..BŁĄD.."));
  }

  // A price pasted with the non-breaking space a web page or a spreadsheet
  // puts before it is the price, not a cleared one that bills calls at nothing.
  void pastedPriceWithNonBreakingSpace() {
    // The price goes in through the clipboard and Ctrl+V over a full selection, as a paste does.
    // editingFinished is then emitted by hand to run the store, as leaving the field would.
    TCena d;
    ExecWith(&d, [&] {
      auto* e = Child<QLineEdit>(&d, QStringLiteral("NCena"));
      e->setFocus();
      e->selectAll();
      QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00A00,29\u00A0"));
      QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
      // This confirms the paste reached the field as an edit before the store is triggered.
      QVERIFY(e->isModified());
      Q_EMIT e->editingFinished();
      QCOMPARE(e->text(), QStringLiteral("0000.29"));
    });
    // 0x1B00 is price 1's place under flag 1.
    QCOMPARE(Image(0x1B00, 3), QByteArray("\x00\x00\x29", 3));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // Periods are two big-endian bytes in hundredths of a second, at the given offset. Refused rows
  // keep the preset 01 02, which is 258 and shows as "002.58s". Cleared cells store 00 00 and show
  // "---.--".
  void tariffCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    // Worked example: 1.8 s is 180 hundredths, 0x00B4, shown with three integer digits as
    // "001.80s".
    QTest::newRow("zone 5, band 0, 1.8")
        << 5 << 1 << "1.8" << 0x1A0A << QByteArray("\x00\xB4", 2) << "001.80s";
    QTest::newRow("zone 5, band 0, 1,8 with a comma")
        << 5 << 1 << "1,8" << 0x1A0A << QByteArray("\x00\xB4", 2) << "001.80s";
    // 65535 hundredths, FF FF, is the most two bytes hold, so 655.36 on the next row is refused.
    QTest::newRow("655.35") << 23 << 5 << "655.35" << 0x1A00 + 48 * 4 + 46 << QByteArray("\xFF\xFF", 2)
                            << "655.35s";
    QTest::newRow("655.36 refused") << 2 << 2 << "655.36" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2)
                                    << "002.58s";
    QTest::newRow("negative refused")
        << 2 << 2 << "-1" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2) << "002.58s";
    QTest::newRow("letters clear it")
        << 2 << 2 << "x" << 0x1A00 + 48 + 4 << QByteArray("\x00\x00", 2) << "---.--";
    // The whole text counts, not its first six characters.
    QTest::newRow("0655,35") << 2 << 2 << "0655,35" << 0x1A00 + 48 + 4 << QByteArray("\xFF\xFF", 2)
                             << "655.35s";
    QTest::newRow("pasted non-breaking space")
        << 5 << 1 << QString::fromUtf8("\u00A01,8\u00A0") << 0x1A0A << QByteArray("\x00\xB4", 2) << "001.80s";
    QTest::newRow("1.234,5 refused") << 2 << 2 << "1.234,5" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2)
                                     << "002.58s";
    QTest::newRow("1 234,5 is too long a period")
        << 2 << 2 << "1 234,5" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2) << "002.58s";
  }
  // Drives the cell as a user does. editItem opens the delegate's line editor inside the viewport,
  // the text replaces the selection, and Return commits.
  void tariffCell() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // This is the period the refusal rows expect to find unchanged.
    ConfigImage[0x1A00 + 48 + 4] = 0x01;  // zone 2, band 1: 2.58 s
    ConfigImage[0x1A00 + 48 + 5] = 0x02;
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("normalna"));
      QCOMPARE(grid->item(5, 0)->text(), QStringLiteral("   05"));
      grid->setCurrentCell(row, column);
      bool ended = false;
      // Connected before editing starts, so that QTRY_VERIFY can spin the event loop until the
      // delegate closes its editor.
      connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid, [&ended] { ended = true; });
      grid->editItem(grid->item(row, column));
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      editor->selectAll();
      // Text with any character above 127 is inserted in one piece, as a paste, instead of being
      // sent as key clicks.
      bool ascii = true;
      for (QChar c : typed) ascii = ascii && c.unicode() < 128;
      if (ascii)
        QTest::keyClicks(editor, typed);
      else  // pasted
        editor->insert(typed);
      QTest::keyClick(editor, Qt::Key_Return);
      // the edit ends on the next turn of the loop
      QTRY_VERIFY(ended);
      QCOMPARE(grid->item(row, column)->text(), shown);
    });
    QCOMPARE(Image(offset, 2), stored);
    // The rows that keep the old period of zone 2, band 1 are the refusals:
    // those say so; a stored period needs no word.
    const bool refused = offset == 0x1A00 + 48 + 4 && stored == QByteArray("\x01\x02", 2);
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // Every period 0,00..655,35 s is stored as typed.
  void everyPeriodStoredAsTyped() {
    // v covers every 16-bit value, alternating ',' and '.' by parity. For example, 65535 gives
    // "655,35". The readback puts the byte at `at` high.
    int wrong = 0;
    for (int v = 0; v <= 0xFFFF; ++v) {
      char text[16];
      std::snprintf(text, sizeof text, "%d%c%02d", v / 100, v % 2 ? ',' : '.', v % 100);
      const int at = TariffOffset(7, 2);
      if (!StoreTariffCell(7, 2, QString::fromLatin1(text)) ||
          ((ConfigImage[at] << 8) | ConfigImage[at + 1]) != v)
        ++wrong;
    }
    QCOMPARE(wrong, 0);
  }

  // Moving over the cells stores nothing: "Bezpl." and "Jedn." are not read
  // back into the words of zones 0 and 1, and a zone-number cell writes
  // nothing.
  void movingOverCellsStoresNothing() {
    // FillImagePattern fills the image so that any write shows. The copy is then compared with the
    // image as a whole.
    FillImagePattern();
    const auto before = ConfigImage;
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Bezpl."));
      QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("Jedn."));
      // The visits include the "Jedn." and "Bezpl." text cells, a zone-number cell and band cells
      // in several zones.
      for (const auto& [r, c] : {std::pair{1, 3}, {0, 5}, {6, 0}, {8, 4}, {0, 1}}) grid->setCurrentCell(r, c);
      grid->setCurrentCell(4, 0);
      grid->item(4, 0)->setText(QStringLiteral("12"));  // a zone-number cell is never stored
      grid->setCurrentCell(3, 4);
    });
    QVERIFY(ConfigImage == before);
  }

  // Each day type has a 16-byte record from 0x1C00: weekdays, then Saturdays at 0x1C10, then
  // Sundays. Band n starts at 4*(n-1) as BCD start hour, start minute, end hour and end minute.
  void discountHours() {
    // Weekday band 2 starts 22:05, so the field must show it again after switching back.
    ConfigImage[0x1C00 + 4] = 0x22;
    ConfigImage[0x1C00 + 5] = 0x05;
    TUlgi d;
    ExecWith(&d, [&] {
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("22:05"));
      Choose(&d, QStringLiteral("Lista"), 1);  // "w soboty"
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("00:00"));
      Type(&d, QStringLiteral("Ulga2b"), QStringLiteral("07:30"));
      // Ulga4a is band 4's start, at record offset 12; "9" is stored as 09 00.
      Type(&d, QStringLiteral("Ulga4a"), QStringLiteral("9"));  // the hour alone
      Choose(&d, QStringLiteral("Lista"), 4);                   // the empty item shows the weekdays
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("Lista"))->currentIndex(), 0);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("22:05"));
    });
    // Saturday band 2 has its start 00:00 untouched and its end 07:30. The weekday preset must
    // survive the switch away and back.
    QCOMPARE(Image(0x1C10 + 4, 4), QByteArray("\x00\x00\x07\x30", 4));
    QCOMPARE(Image(0x1C10 + 12, 2), QByteArray("\x09\x00", 2));
    QCOMPARE(Image(0x1C00 + 4, 2), QByteArray("\x22\x05", 2));
  }

  // The spellings people use are read as the time meant; a time out of range
  // is refused with a word and the band keeps its hour.
  void discountHourSpellings_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("8:00") << "8:00" << QByteArray("\x08\x00", 2) << "08:00";
    QTest::newRow("08:00") << "08:00" << QByteArray("\x08\x00", 2) << "08:00";
    QTest::newRow("2230") << "2230" << QByteArray("\x22\x30", 2) << "22:30";
    QTest::newRow("0745") << "0745" << QByteArray("\x07\x45", 2) << "07:45";
    QTest::newRow("blanks around") << QString::fromUtf8("\u00A017.30 ") << QByteArray("\x17\x30", 2)
                                   << "17:30";
    QTest::newRow("hour 24 refused") << "24:00" << QByteArray("\x13\x15", 2) << "13:15";
    QTest::newRow("minute 75 refused") << "1275" << QByteArray("\x13\x15", 2) << "13:15";
    QTest::newRow("empty refused") << "" << QByteArray("\x13\x15", 2) << "13:15";
  }
  void discountHourSpellings() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // 16*2 selects the Sunday record (Lista index 2), 4*3 selects band 4, and +2 selects its end
    // hour.
    ConfigImage[0x1C00 + 16 * 2 + 4 * 3 + 2] = 0x13;  // Sundays, band 4, to 13:15
    ConfigImage[0x1C00 + 16 * 2 + 4 * 3 + 3] = 0x15;
    TUlgi d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("Lista"), 2);
      Type(&d, QStringLiteral("Ulga4b"), typed);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga4b"))->text(), shown);
    });
    QCOMPARE(Image(0x1C00 + 16 * 2 + 4 * 3 + 2, 2), stored);
    // Only refused rows show 13:15, since no accepted row types that time, so the shown text tells
    // which rows must show a message.
    QCOMPARE(UserPrompt::ShownMessages().size(), shown == QStringLiteral("13:15") ? 1 : 0);
  }

  void levelGates_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("level 2") << 2;
    QTest::newRow("level 3") << 3;
  }
  // AccessLevel is set after init's 3, so each row sees its own level. KRT is enabled in all three
  // dialogs only at level 3 or above.
  void levelGates() {
    QFETCH(int, level);
    AccessLevel = level;
    TCena cena;
    TTaryfy taryfy;
    TUlgi ulgi;
    for (QDialog* d : std::initializer_list<QDialog*>{&cena, &taryfy, &ulgi})
      ExecWith(d, [&] { QCOMPARE(Child(d, QStringLiteral("KRT"))->isEnabled(), level >= 3); });
  }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots. The moc
// include provides the meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestCharging)
#include "tst_charging.moc"
