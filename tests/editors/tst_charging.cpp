// The charging settings: VAT rate, pulse prices, tariff table, discount hours.

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QTableWidget>

#include "editortest.h"
#include "nowacena.h"
#include "tablicatar.h"
#include "testsupport.h"
#include "u_lgi.h"
#include "zmiana_vat.h"

using namespace EditorTest;

class TestCharging : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
  }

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
    QCOMPARE(VatPercent, vat);
  }

  void price_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");  // the price's three bytes
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.29, single precision") << 1 << "0.29" << QByteArray("\x00\x00\x29", 3) << "0000.29";
    QTest::newRow("0.999 truncated, not rounded")
        << 1 << "0.999" << QByteArray("\x00\x00\x99", 3) << "0000.99";
    QTest::newRow("123.45") << 1 << "123.45" << QByteArray("\x01\x23\x45", 3) << "0123.45";
    QTest::newRow("9999.99") << 1 << "9999.99" << QByteArray("\x99\x99\x99", 3) << "9999.99";
    QTest::newRow("0 shows nothing") << 1 << "0" << QByteArray("\x00\x00\x00", 3) << "";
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
    QTest::newRow("second comma ends") << 1 << "1,2,3" << QByteArray("\x00\x01\x20", 3) << "0001.20";
    QTest::newRow("semicolon ends") << 1 << "1;23" << QByteArray("\x00\x01\x00", 3) << "0001.00";
    QTest::newRow("letters clear it") << 1 << "zl" << QByteArray("\x00\x00\x00", 3) << "";
  }
  void price() {
    QFETCH(int, flag);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    const int at = flag ? 0x1B00 : 0x1CA1;
    ConfigImage[at + 1] = 0x12;
    ConfigImage[at + 2] = 0x34;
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
    QCOMPARE(Image(at, 3), stored);
    if (flag) {
      QCOMPARE(Image(0x1B03, 3), QByteArray("\x00\x02\x00", 3));
      QCOMPARE(PulsePrice[1], 200);
    } else {
      QCOMPARE(Image(0x1B03, 3), QByteArray("\x00\x00\x77", 3));
      QCOMPARE(PulsePrice[1], 5);
    }
  }

  void tariffCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zone 5, band 0, 1.8")
        << 5 << 1 << "1.8" << 0x1A0A << QByteArray("\x00\xB4", 2) << "001.80s";
    QTest::newRow("zone 5, band 0, 1,8 with a comma")
        << 5 << 1 << "1,8" << 0x1A0A << QByteArray("\x00\xB4", 2) << "001.80s";
    QTest::newRow("655.35") << 23 << 5 << "655.35" << 0x1A00 + 48 * 4 + 46 << QByteArray("\xFF\xFF", 2)
                            << "655.35s";
    QTest::newRow("655.36 refused") << 2 << 2 << "655.36" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2)
                                    << "002.58s";
    QTest::newRow("negative refused")
        << 2 << 2 << "-1" << 0x1A00 + 48 + 4 << QByteArray("\x01\x02", 2) << "002.58s";
    QTest::newRow("letters clear it")
        << 2 << 2 << "x" << 0x1A00 + 48 + 4 << QByteArray("\x00\x00", 2) << "---.--";
  }
  void tariffCell() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    ConfigImage[0x1A00 + 48 + 4] = 0x01;  // zone 2, band 1: 2.58 s
    ConfigImage[0x1A00 + 48 + 5] = 0x02;
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("normalna"));
      QCOMPARE(grid->item(5, 0)->text(), QStringLiteral("   05"));
      grid->setCurrentCell(row, column);
      bool ended = false;
      connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid, [&ended] { ended = true; });
      grid->editItem(grid->item(row, column));
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, typed);
      QTest::keyClick(editor, Qt::Key_Return);
      // the edit ends on the next turn of the loop
      QTRY_VERIFY(ended);
      QCOMPARE(grid->item(row, column)->text(), shown);
    });
    QCOMPARE(Image(offset, 2), stored);
  }

  // Moving over the cells stores nothing: "Bezpl." and "Jedn." are not read
  // back into the words of zones 0 and 1, and a zone-number cell writes
  // nothing.
  void movingOverCellsStoresNothing() {
    FillImagePattern();
    const auto before = ConfigImage;
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Bezpl."));
      QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("Jedn."));
      for (const auto& [r, c] : {std::pair{1, 3}, {0, 5}, {6, 0}, {8, 4}, {0, 1}}) grid->setCurrentCell(r, c);
      grid->setCurrentCell(4, 0);
      grid->item(4, 0)->setText(QStringLiteral("12"));  // a zone-number cell is never stored
      grid->setCurrentCell(3, 4);
    });
    QVERIFY(ConfigImage == before);
  }

  void discountHours() {
    ConfigImage[0x1C00 + 4] = 0x22;
    ConfigImage[0x1C00 + 5] = 0x05;
    TUlgi d;
    ExecWith(&d, [&] {
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("22:05"));
      Choose(&d, QStringLiteral("Lista"), 1);  // "w soboty"
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("00:00"));
      Type(&d, QStringLiteral("Ulga2b"), QStringLiteral("07:30"));
      Type(&d, QStringLiteral("Ulga4a"), QStringLiteral("9"));  // short: read within the text
      Choose(&d, QStringLiteral("Lista"), 4);                   // the empty item shows the weekdays
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("Lista"))->currentIndex(), 0);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Ulga2a"))->text(), QStringLiteral("22:05"));
    });
    QCOMPARE(Image(0x1C10 + 4, 4), QByteArray("\x00\x00\x07\x30", 4));
    QCOMPARE(Image(0x1C10 + 12, 2), QByteArray("\x90\x00", 2));
    QCOMPARE(Image(0x1C00 + 4, 2), QByteArray("\x22\x05", 2));
  }

  void levelGates_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("level 2") << 2;
    QTest::newRow("level 3") << 3;
  }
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

QTEST_MAIN(TestCharging)
#include "tst_charging.moc"
