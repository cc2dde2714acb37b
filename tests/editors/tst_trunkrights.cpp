// The trunk-line rights dialog and the copying of trunk-line settings: the
// ringing slots, the operator melody list, the settings word, the level
// gates, swapping and copying lines.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

#include "configimage.h"
#include "editorfixture.h"
#include "kopi_a.h"
#include "testsupport.h"
#include "upr_linii.h"

using namespace EditorFixture;
using namespace EditorTest;

namespace {
// Gives the start of the 8-byte record for a line in one ringing period, where the period is the
// Pora tab index 0-3.
int Rec(int period, int line) { return TrunkRecordOffset(period, line); }
// Copies a combo box's item texts into one list so they can be compared.
QStringList Items(QComboBox* c) {
  QStringList s;
  for (int i = 0; i < c->count(); ++i) s << c->itemText(i);
  return s;
}
}  // namespace

// Each case starts from reset state at level 3, with terminals 0-31 on directory numbers 100-131.
// Typing n therefore reaches terminal n - 100 unless the case reassigns a number.
class TestTrunkRights : public QObject {
  Q_OBJECT

  std::unique_ptr<TLinie> d;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
    for (int t = 0; t < 32; ++t) SetSubscriberDirNumber(t, 100 + t);
    d = std::make_unique<TLinie>();
  }
  void cleanup() { d.reset(); }

  // A slot byte keeps the delay in bits 6-7 and the terminal in bits 0-4, and 0x20 marks an empty
  // slot. So 0x83 with 105 typed becomes 0x80 | 5 = 0x85. A cleared field, a number no terminal
  // has, or text all give 0x20 and drop the delay, while a valid number keeps it.
  void ringingSlot_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("shown");
    QTest::newRow("subscriber changed keeps \"po 25s\"") << 0x83 << "105" << 0x85 << "105";
    QTest::newRow("cleared clears the delay") << 0x83 << "" << 0x20 << "";
    QTest::newRow("number of no port") << 0x43 << "150" << 0x20 << "";
    QTest::newRow("letters") << 0x43 << "ab" << 0x20 << "";
    QTest::newRow("highest terminal of a shared number") << 0x00 << "120" << 0x1F << "120";
    // Four digits: cut to the 10 bits of the numbers, 1125 was 101 and 1124
    // 100, and a mistyped number rang a real subscriber.
    QTest::newRow("1125 is nobody's") << 0x43 << "1125" << 0x20 << "";
    QTest::newRow("1124 is nobody's") << 0x43 << "1124" << 0x20 << "";
    QTest::newRow("1129 is nobody's") << 0x00 << "1129" << 0x20 << "";
    QTest::newRow("102 keeps the delay") << 0x43 << "102" << 0x42 << "102";
    QTest::newRow("blank between digits") << 0x43 << "1 02" << 0x42 << "102";
  }
  void ringingSlot() {
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(int, after);
    QFETCH(QString, shown);
    // Terminal 31 shares 120 with terminal 20 for the shared-number row.
    SetSubscriberDirNumber(31, 120);
    // DZ3 is the third byte of the record for period 1 (tab index 1) and Linia index 2.
    ConfigImage[Rec(1, 2) + 2] = static_cast<std::uint8_t>(before);
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Linia"), 2);
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(1);
      Type(d.get(), QStringLiteral("DZ3"), typed);
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("DZ3"))->text(), shown);
    });
    QCOMPARE(int(ConfigImage[Rec(1, 2) + 2]), after);
  }

  // Every number up to four digits rings the terminal that has it, or nobody.
  void everyTypedNumberRingsOnlyItsOwner() {
    SetSubscriberDirNumber(31, 120);  // shared with terminal 20: the highest rings
    for (int n = 0; n <= 9999; ++n) {
      int owner = -1;
      for (int t = 0; t < 32; ++t)
        if (n > 0 && SubscriberDirNumber(t) == n) owner = t;
      const int expected = owner < 0 ? 0x20 : 0x80 | owner;
      // With delay bits 0x80, RingingSlotFor must give 0x80 | owner for an owned number and 0x20
      // for every other, four-digit numbers included.
      if (RingingSlotFor(0x80, QString::number(n)) != expected) QFAIL(qPrintable(QString::number(n)));
    }
  }

  // A slot showing a number two terminals share keeps its own terminal when
  // the view moves on without the field being typed in.
  void shownSlotsAreNotRetyped() {
    // Terminals 3 and 31 now both have 103, and parsing the shown 103 again would pick 31, the
    // higher one.
    SetSubscriberDirNumber(31, 103);
    ConfigImage[Rec(0, 0)] = 0x43;  // terminal 3, "po 15s"
    ExecWith(d.get(), [&] {
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("DZ1"))->text(), QStringLiteral("103"));
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(2);
      Choose(d.get(), QStringLiteral("Linia"), 1);
    });
    // Changing tab and line must not reparse DZ1, so the slot still holds terminal 3 with its
    // delay.
    QCOMPARE(int(ConfigImage[Rec(0, 0)]), 0x43);
  }

  void delays() {
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("OP2"), 2);
      Choose(d.get(), QStringLiteral("OP6"), 3);
    });
    // OPn sets the delay of slot n - 1 as index << 6, so 2 gives 0x80 in byte 1 and 3 gives 0xC0
    // in byte 5.
    QCOMPARE(Image(Rec(0, 0), 6), QByteArray("\x00\x80\x00\x00\x00\xC0", 6));
  }

  void melodyList_data() {
    QTest::addColumn<QList<int>>("modes");  // the operator modes chosen in turn, from "Tak" with index 3
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("enabled");
    const QStringList four = {"Zapowiedz3", "Zapowiedz2", "Zapowiedz1", "Ext. audio"};
    // Mode 0 is Nie, 1 Tak and 2 Disa. Disa moves Ext. audio to the front, and the index follows
    // the chosen item from 3 to 0. Tak puts the list back, and Nie keeps the list but disables it.
    QTest::newRow("Tak") << QList<int>{1} << four << 3 << true;
    QTest::newRow("Tak, Disa keeps Ext. audio first")
        << QList<int>{1, 2} << QStringList{"Ext. audio", "Zapowiedz3", "Zapowiedz2", "Zapowiedz1"} << 0
        << true;
    QTest::newRow("Tak, Disa, Tak restores the index") << QList<int>{1, 2, 1} << four << 3 << true;
    QTest::newRow("Tak, Disa, Nie disables") << QList<int>{1, 2, 0} << four << 3 << false;
    QTest::newRow("Disa twice keeps the list")
        << QList<int>{1, 2, 2} << QStringList{"Ext. audio", "Zapowiedz3", "Zapowiedz2", "Zapowiedz1"} << 0
        << true;
  }
  void melodyList() {
    QFETCH(QList<int>, modes);
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(bool, enabled);
    MelodyList m;
    m.ApplyMode(modes[0]);
    m.index = 3;  // "Ext. audio" chosen
    for (int mode : modes.mid(1)) m.ApplyMode(mode);
    QCOMPARE(m.items, items);
    QCOMPARE(m.index, index);
    QCOMPARE(m.enabled, enabled);
  }

  void melodyCodes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    // Under Tak the code is the index plus 2, so Zapowiedz3 is 2 and Ext. audio is 5. No choice
    // counts as Zapowiedz1 (4) under Tak but stays 1 under Nie.
    QTest::newRow("Tak, Zapowiedz3") << 1 << 0 << 2;
    QTest::newRow("Tak, Ext. audio") << 1 << 3 << 5;
    QTest::newRow("Tak, none becomes Zapowiedz1") << 1 << -1 << 4;
    QTest::newRow("Nie, none stays") << 0 << -1 << 1;
  }
  void melodyCodes() {
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(int, code);
    MelodyList m;
    m.ApplyMode(mode);
    m.index = index;
    QCOMPARE(m.SelectedCode(mode), code);
  }

  void operatorInTheDialog() {
    // Byte 6 of the record holds the mode in bits 0-1 and the melody code from bit 2 up.
    ConfigImage[Rec(0, 0) + 6] = 0x01 | (5 << 2);  // "Tak", "Ext. audio"
    ExecWith(d.get(), [&] {
      auto* melodia = Child<QComboBox>(d.get(), QStringLiteral("melodia"));
      QCOMPARE(melodia->currentText(), QStringLiteral("Ext. audio"));
      QVERIFY(melodia->isEnabled());
      Click(d.get(), QStringLiteral("Konsola2"));
      QCOMPARE(Items(melodia), (QStringList{"Ext. audio", "Zapowiedz3", "Zapowiedz2", "Zapowiedz1"}));
      QCOMPARE(melodia->currentText(), QStringLiteral("Ext. audio"));
      // The choice is written at once with mode 2: 0x02 | 3 << 2 = 0x0E.
      Choose(d.get(), QStringLiteral("melodia"), 2);  // "Zapowiedz2", code 3
      QCOMPARE(int(ConfigImage[Rec(0, 0) + 6]), 0x02 | (3 << 2));
      Click(d.get(), QStringLiteral("Konsola1"));
      QCOMPARE(Items(melodia).size(), 4);
      QCOMPARE(melodia->currentText(), QStringLiteral("Zapowiedz2"));
      Click(d.get(), QStringLiteral("Konsola0"));
      QVERIFY(!melodia->isEnabled());
    });
    // Nie drops the mode to 0 but keeps the code.
    QCOMPARE(int(ConfigImage[Rec(0, 0) + 6]), 0x00 | (3 << 2));
  }

  void operatorTime() {
    ConfigImage[Rec(0, 0) + 7] = 0x06;
    ConfigImage[Rec(0, 1) + 7] = 0x90;
    ExecWith(d.get(), [&] {
      auto* label = Child<QLabel>(d.get(), QStringLiteral("Czas2"));
      QCOMPARE(label->text(), QStringLiteral("16s"));
      QMetaObject::invokeMethod(Child(d.get(), QStringLiteral("Czas")), "StepUp");  // stays at 16
      QCOMPARE(int(ConfigImage[Rec(0, 0) + 7]), 0x06);
      Choose(d.get(), QStringLiteral("Linia"), 1);
      QCOMPARE(label->text(), QStringLiteral(" 4s"));
      QMetaObject::invokeMethod(Child(d.get(), QStringLiteral("Czas")), "StepUp");
      QCOMPARE(label->text(), QStringLiteral(" 6s"));
    });
    QCOMPARE(int(ConfigImage[Rec(0, 1) + 7]), 0x91);
  }

  void prefix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("05") << "05" << 0xA5;
    QTest::newRow("9") << "9" << 0x90;
    QTest::newRow("empty") << "" << 0x00;
    // A letter cannot be typed in: 0x17 was another prefix.
    QTest::newRow("a letter is not taken") << "a7" << 0x70;
    QTest::newRow("blank") << "0 " << 0xA0;
  }
  void prefix() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    ConfigImage[0x2506] = 0x33;
    ConfigImage[0x2507] = 0x5C;
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Linia"), 3);
      Type(d.get(), QStringLiteral("Px"), typed, false);
    });
    QCOMPARE(int(ConfigImage[0x2506]), stored);
    QCOMPARE(int(ConfigImage[0x2507]), 0x5C);
  }

  void settingsWordAndFlags() {
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Linia"), 7);
      Choose(d.get(), QStringLiteral("Zaliczanie"), 14);
      Choose(d.get(), QStringLiteral("Wybieranie"), 2);
      Click(d.get(), QStringLiteral("Tablica"));
      Click(d.get(), QStringLiteral("cena"));
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(3);
      Choose(d.get(), QStringLiteral("Dzwiek"), 6);
      Click(d.get(), QStringLiteral("gr1"));
      Click(d.get(), QStringLiteral("gr2"));
      Click(d.get(), QStringLiteral("AutoR"));
    });
    QCOMPARE(int(ConfigImage[0x250F]), 0xEE);
    QCOMPARE(int(ConfigImage[Rec(3, 7) + 6]), 0xC0);
    QCOMPARE(int(ConfigImage[Rec(3, 7) + 7]), 0xB0);
  }

  void nameField() {
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Linia"), 1);
      Type(d.get(), QStringLiteral("OpisLM"), QString(40, QLatin1Char('x')), false);
      QCOMPARE(Image(0x3F20, 33), QByteArray(32, 'x') + '\0');  // never past the field
      Type(d.get(), QStringLiteral("OpisLM"), QStringLiteral("Orange"));
    });
    // A shorter name is padded with spaces to the full 32 bytes.
    QCOMPARE(Image(0x3F20, 32), QByteArray("Orange") + QByteArray(26, ' '));
  }

  void levelGates_data() { LevelGateRows({1, 2, 3}, {{"send", 2}, {"charging", 3}}); }
  void levelGates() {
    QFETCH(int, level);
    QFETCH(bool, send);
    QFETCH(bool, charging);
    AccessLevel = level;
    ExecWith(d.get(), [&] {
      QCOMPARE(Child(d.get(), QStringLiteral("KRT"))->isEnabled(), send);
      for (const char* name : {"Zaliczanie", "Tablica", "cena"})
        QCOMPARE(Child(d.get(), QString::fromLatin1(name))->isEnabled(), charging);
    });
  }

  // --- Copying ---------------------------------------------------------------

  void swapTwiceRestores() {
    FillImagePattern();
    const auto before = ConfigImage;
    TKopia k;
    ExecWith(&k, [&] {
      Choose(&k, QStringLiteral("Ktora1"), 0);
      Choose(&k, QStringLiteral("Ktora"), 1);
      // Button1 swaps the two chosen lines whole: each period's record, the 32-byte name and the
      // 2-byte settings word.
      Click(&k, QStringLiteral("Button1"));
      QCOMPARE(Image(Rec(2, 0), 8), QByteArray(reinterpret_cast<const char*>(before.data() + Rec(2, 1)), 8));
      QCOMPARE(Image(0x3F00, 32), QByteArray(reinterpret_cast<const char*>(before.data() + 0x3F20), 32));
      QCOMPARE(Image(0x2500, 2), QByteArray(reinterpret_cast<const char*>(before.data() + 0x2502), 2));
      // A second swap of the same pair must restore every byte.
      Click(&k, QStringLiteral("Button1"));
    });
    QVERIFY(ConfigImage == before);
  }

  void sameLineBothSides() {
    FillImagePattern();
    const auto before = ConfigImage;
    TKopia k;
    ExecWith(&k, [&] {
      Choose(&k, QStringLiteral("Ktora1"), 4);
      Choose(&k, QStringLiteral("Ktora"), 4);
      // With one line on both sides, neither swapping nor copying may change anything.
      Click(&k, QStringLiteral("Button1"));
      Click(&k, QStringLiteral("Button2"));
    });
    QVERIFY(ConfigImage == before);
  }

  void copyLines() {
    FillImagePattern();
    const auto before = ConfigImage;
    TKopia k;
    ExecWith(&k, [&] {
      Choose(&k, QStringLiteral("Ktora1"), 5);  // from Lm6...
      Choose(&k, QStringLiteral("Ktora"), 2);   // ...to Lm3
      // Button2 copies from Ktora1 to Ktora, here from index 5 to 2. It copies every period's
      // record and the settings word (0x250A to 0x2504), but not the name, which stays as it was.
      Click(&k, QStringLiteral("Button2"));
    });
    for (int p = 0; p < 4; ++p) QCOMPARE(Image(Rec(p, 2), 8), Image(Rec(p, 5), 8));
    QCOMPARE(Image(0x2504, 2), Image(0x250A, 2));
    QCOMPARE(Image(0x3F40, 32), QByteArray(reinterpret_cast<const char*>(before.data() + 0x3F40), 32));
    // P2 then makes every other line's records and settings word equal to those of index 0.
    ExecWith(&k, [&] { Click(&k, QStringLiteral("P2")); });
    for (int n = 1; n < 8; ++n) {
      for (int p = 0; p < 4; ++p) QCOMPARE(Image(Rec(p, n), 8), Image(Rec(p, 0), 8));
      QCOMPARE(Image(0x2500 + 2 * n, 2), Image(0x2500, 2));
    }
  }

  void standardNames() {
    TKopia k;
    // P1 writes standard names for the eight lines from 0x3F00 to 0x3FE0, each padded with spaces
    // to 32 bytes. The byte after the last name stays 0.
    ExecWith(&k, [&] { Click(&k, QStringLiteral("P1")); });
    QCOMPARE(Image(0x3F00, 32), QByteArray("Linia miejska 1") + QByteArray(17, ' '));
    QCOMPARE(Image(0x3FE0, 32), QByteArray("Linia miejska 8") + QByteArray(17, ' '));
    QCOMPARE(int(ConfigImage[0x4000]), 0);
  }

  void inneOpensTheCopyDialog() {
    // Parented to the rights dialog, which owns it and deletes it.
    auto* k = new TKopia(d.get());
    ExecWith(d.get(), [&] {
      // Queued before FlatButton2 is clicked, this runs on the next event-loop pass, where it
      // writes the standard names and leaves the copy dialog through FlatButton1.
      QTimer::singleShot(0, k, [k] {
        Click(k, QStringLiteral("P1"));
        Click(k, QStringLiteral("FlatButton1"));
      });
      Click(d.get(), QStringLiteral("FlatButton2"));
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("OpisLM"))->text(),
               QStringLiteral("Linia miejska 1") + QString(17, QLatin1Char(' ')));
    });
  }
};

QTEST_MAIN(TestTrunkRights)
#include "tst_trunkrights.moc"
