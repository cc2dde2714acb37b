// Other settings and door phones: the bits each control owns, "Domyslne",
// ring times and cadences, the alarm number, the fax extension, the door
// phones' terminals and their comma lists of subscribers.

#include <QCheckBox>

#include "b_rama.h"
#include "configimage.h"
#include "editortest.h"
#include "inne_u.h"
#include "testsupport.h"
#include "userprompt.h"

using namespace EditorTest;

namespace {

// Reads a line edit's current text and, below, a combo box's current index, each found by object
// name.
QString Text(QWidget* d, const QString& name) { return Child<QLineEdit>(d, name)->text(); }
int Index(QWidget* d, const QString& name) { return Child<QComboBox>(d, name)->currentIndex(); }

// Directory numbers 20..51 on ports 0..31.
void NumberPorts() {
  // Port t gets directory number 20 + t, so port 3 is 23 and port 31 is 51; the fax, alarm and
  // door-phone rows rely on this mapping.
  for (int t = 0; t < 32; ++t) SetSubscriberDirNumber(t, 20 + t);
}

}  // namespace

class TestOtherSettings : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each test function starts from a fresh state at access level 2, so a test's image writes never
  // carry over into the next.
  void init() {
    TestSupport::ResetState();
    AccessLevel = 2;
  }

  // Each control writes its own bits and no other byte.
  void controlsWriteTheirBits_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");  // the byte after the change
    // every byte starts at 0x00; a ring time is its code
    QTest::newRow("CzasK") << "CzasK" << 15 << 0x25A1 << 0x0F;
    QTest::newRow("CzasHoldu") << "CzasHoldu" << 5 << 0x25A1 << 0x50;
    QTest::newRow("MINFLASH") << "MINFLASH" << 7 << 0x25A2 << 0x07;
    // MAXFLASH shares 0x25A2 with MINFLASH: item 7 sits at bits 3-5 as 7 << 3 = 0x38, and
    // MINFLASH's 7 sits at bits 0-2 as 0x07.
    QTest::newRow("MAXFLASH") << "MAXFLASH" << 7 << 0x25A2 << 0x38;
    // The four bitN controls share 0x25A3, each shifted to its own bit: bit7's item 3 gives 3 << 6
    // = 0xC0, and bit3's item 2 gives 2 << 2 = 0x08.
    QTest::newRow("bit7") << "bit7" << 3 << 0x25A3 << 0xC0;
    QTest::newRow("bit5") << "bit5" << 1 << 0x25A3 << 0x10;
    QTest::newRow("bit3") << "bit3" << 2 << 0x25A3 << 0x08;
    QTest::newRow("bit1") << "bit1" << 2 << 0x25A3 << 0x02;
    QTest::newRow("DzwonekD") << "DzwonekD" << 3 << 0x25A4 << 0x03;
    // Ring rows give the ring-time code, not the byte; the test shifts it below. The 30 s item of
    // ring A is code 0, not its index 2.
    QTest::newRow("ring A 10 s") << "FlatComboBox1" << 0 << 0x25A5 << 1;
    QTest::newRow("ring A 30 s") << "FlatComboBox1" << 2 << 0x25A5 << 0;
    QTest::newRow("ring B 2. min 30 s") << "FlatComboBox2" << 7 << 0x25A5 << 7;
    QTest::newRow("ring B 20 s") << "FlatComboBox2" << 1 << 0x25A5 << 2;
    // Cadences are byte pairs from 0x25C0, so r2 owns 0x25C2-0x25C3 and r5 owns 0x25C8-0x25C9.
    QTest::newRow("cadence r2") << "r2" << 1 << 0x25C2 << 0x1E;
    QTest::newRow("cadence r5") << "r5" << 3 << 0x25C8 << 0xAA;
  }
  void controlsWriteTheirBits() {
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(int, offset);
    QFETCH(int, value);
    // Ring A's code sits at bit 2 and ring B's at bit 5: ring B's code 7 becomes 7 << 5 = 0xE0,
    // and with the routing bits 0xE3.
    if (control.startsWith(QStringLiteral("FlatComboBox")))
      value <<= control.endsWith(QLatin1Char('1')) ? 2 : 5;
    // Setting bits 0-1 first proves the ring combos keep them; the expected byte for 0x25A5 ORs
    // them back in.
    ConfigImage[0x25A5] = 0x03;  // least-cost routing on
    auto expected = ConfigImage;
    expected[offset] = static_cast<std::uint8_t>(value | (offset == 0x25A5 ? 0x03 : 0));
    // A cadence writes both bytes of its pair. r5's item 3 is AA AA, while r2's item 1 is 1E
    // followed by 00.
    if (control.startsWith(QLatin1Char('r'))) expected[offset + 1] = item == 3 ? 0xAA : 0x00;
    // The cadences show their item 4 for the pair 00 00, and keep it.
    TInne d;
    ExecWith(&d, [&] {
      // With the pair still 00 00, r1 shows item 4; the check also pins two item texts.
      QCOMPARE(Index(&d, QStringLiteral("r1")), 4);
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("r1"))->currentText(), QStringLiteral("__--__--__"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("r3"))->itemText(0), QStringLiteral("_-_--_____"));
      Choose(&d, control, item);
      QCOMPARE(Index(&d, control), item);
    });
    // Only the other-settings area 0x2590-0x25CF is compared, byte by byte, and a failure names
    // the first differing address in hex.
    for (int i = 0x2590; i < 0x25D0; ++i)
      if (ConfigImage[i] != expected[i]) QFAIL(qPrintable(QStringLiteral("byte 0x%1").arg(i, 4, 16)));
  }

  void switchesAndBoxes() {
    // 0x25A0 starts at 0xF8 and must end at 0xFF. Numeracja1, Drukarka1 and DetekcjaZaj set bits
    // 0, 1 and 2, and bits 3-7 stay.
    ConfigImage[0x25A0] = 0xF8;  // bits 3-7 are no control's
    // The preset 0x30 must survive. Hotel3 writes 3 into bits 2-3 (0x0C), and CzyAlarm and konsola
    // set bits 6 and 7 (0xC0), so 0x30 | 0x0C | 0xC0 = 0xFC.
    ConfigImage[0x25A4] = 0x30;
    TInne d;
    ExecWith(&d, [&] {
      Click(&d, QStringLiteral("Numeracja1"));
      Click(&d, QStringLiteral("Drukarka1"));
      Click(&d, QStringLiteral("DetekcjaZaj"));
      Click(&d, QStringLiteral("Hotel3"));
      Click(&d, QStringLiteral("CzyAlarm"));
      Click(&d, QStringLiteral("konsola"));
    });
    QCOMPARE(int(ConfigImage[0x25A0]), 0xFF);
    QCOMPARE(int(ConfigImage[0x25A4]), 0xFC);
  }

  void defaultsKeepTheLcrBits() {
    ConfigImage.fill(0x00);
    // Every settings byte starts at 0xFF, so each bit the defaults button clears shows. 0x25A5
    // expects 0x03 because its two routing bits stay set while the ring codes go to 0.
    std::fill_n(ConfigImage.begin() + 0x25A0, 0x30, std::uint8_t{0xFF});
    NumberPorts();
    // The fax port (3) and the alarm digits 1, 2, 3 are set before the click and must come through
    // the defaults untouched.
    ConfigImage[0x25B0] = 3;
    ConfigImage[0x25A8] = 0x12;
    ConfigImage[0x25A9] = 0x30;
    auto expected = ConfigImage;
    const QByteArray defaults("\x02\x28\x23\x54\x81\x03", 6);
    // Only six bytes from 0x25A0 are overwritten, so 0x25A6 and 0x25A7 stay 0xFF.
    std::copy(defaults.begin(), defaults.end(), expected.begin() + 0x25A0);
    const QByteArray cadences("\x1A\x00\x1E\x00\x16\x00\xAA\xAA\xCC\xCC", 10);
    std::copy(cadences.begin(), cadences.end(), expected.begin() + 0x25C0);
    TInne d;
    ExecWith(&d, [&] {
      Click(&d, QStringLiteral("FlatButton2"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("FlatComboBox1"))->currentText(), QStringLiteral("30 s"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("FlatComboBox2"))->currentText(), QStringLiteral("30 s"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("CzasK"))->currentText(), QStringLiteral("50 s"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("MAXFLASH"))->currentText(), QStringLiteral("700 ms"));
      // r4's pair becomes AA AA, the same bytes r5's item 3 writes, so r4 shows item 3.
      QCOMPARE(Index(&d, QStringLiteral("r4")), 3);
      // The number ends at its first 0 nibble: 0x12 0x30 reads as 1, 2, 3, and the 0xFF bytes
      // after it are not shown.
      QCOMPARE(Text(&d, QStringLiteral("NrAlarmowy")), QStringLiteral("123"));
      QCOMPARE(Text(&d, QStringLiteral("NrFax")), QStringLiteral("023"));
    });
    QVERIFY(ConfigImage == expected);
  }

  void alarmNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    const QByteArray kept(7, '\x55');  // a refused text leaves the number as it was
    // Digits pack two per byte, high nibble first, with 0 stored as 0xA, because a 0 nibble ends
    // the number: "0221" becomes A2 21.
    QTest::newRow("0 is 10") << "0221" << QByteArray("\xA2\x21\0\0\0\0\0", 7) << "0221";
    // An odd count pads the last low nibble with the 0 terminator: "112" becomes 11 20.
    QTest::newRow("odd length") << "112" << QByteArray("\x11\x20\0\0\0\0\0", 7) << "112";
    QTest::newRow("14 digits") << "12345678901234" << QByteArray("\x12\x34\x56\x78\x9A\x12\x34", 7)
                               << "12345678901234";
    // The dial symbols take nibbles above 9: * is B, # is C and p is D, so "*9#p" is B9 CD.
    QTest::newRow("star, hash, pause") << "*9#p" << QByteArray("\xB9\xCD\0\0\0\0\0", 7) << "*9#p";
    QTest::newRow("empty") << "" << QByteArray(7, '\0') << "";
    // Cut at the first blank, this was "022", the number dialled on an alarm.
    QTest::newRow("blanks") << "022 123 45 67" << QByteArray("\xA2\x21\x23\x45\x67\0\0", 7) << "0221234567";
    QTest::newRow("dashes and brackets")
        << "(022) 123-45-67" << QByteArray("\xA2\x21\x23\x45\x67\0\0", 7) << "0221234567";
    QTest::newRow("non-breaking space")
        << QString::fromUtf8("022\u00A0123") << QByteArray("\xA2\x21\x23\0\0\0\0", 7) << "022123";
    // Fourteen digits fill all seven bytes, so any longer text is refused. The field then shows
    // the unchanged 0x55 bytes decoded as fourteen 5s.
    QTest::newRow("15 digits refused") << "123456789012345" << kept << "55555555555555";
    QTest::newRow("16 digits refused") << "1234567890123456" << kept << "55555555555555";
    QTest::newRow("a letter refused") << "12a34" << kept << "55555555555555";
  }
  void alarmNumber() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // The seven number bytes start at 0x55 so that a refused text is visible, and 0x25AF is a
    // guard byte that must stay 0x77.
    std::fill_n(ConfigImage.begin() + 0x25A8, 7, std::uint8_t{0x55});
    ConfigImage[0x25AF] = 0x77;
    TInne d;
    ExecWith(&d, [&] {
      Type(&d, QStringLiteral("NrAlarmowy"), typed);
      QCOMPARE(Text(&d, QStringLiteral("NrAlarmowy")), shown);
    });
    QCOMPARE(Image(0x25A8, 7), stored);
    QCOMPARE(int(ConfigImage[0x25AF]), 0x77);
    // Refused with a word, and only then.
    const bool refused = stored == QByteArray(7, '\x55');
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
    if (refused) QVERIFY(UserPrompt::ShownMessages()[0].text.contains(typed));
  }

  void fax_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shown");
    // Typed numbers resolve to the port whose directory number they are: 23 is port 3, shown
    // padded to three digits.
    QTest::newRow("23") << "23" << 3 << "023";
    QTest::newRow("051") << "051" << 31 << "051";
    // A number no port has, or an empty field, stores 0xFF and clears the field.
    QTest::newRow("unknown") << "99" << 0xFF << "";
    QTest::newRow("empty") << "" << 0xFF << "";
    QTest::newRow("cut to 3 characters") << "0239" << 3 << "023";
  }
  void fax() {
    QFETCH(QString, typed);
    QFETCH(int, port);
    QFETCH(QString, shown);
    NumberPorts();
    // Port 7, number 27, is the fax port the dialog must show on opening.
    ConfigImage[0x25B0] = 7;
    TInne d;
    ExecWith(&d, [&] {
      QCOMPARE(Text(&d, QStringLiteral("NrFax")), QStringLiteral("027"));
      Type(&d, QStringLiteral("NrFax"), typed);
      QCOMPARE(Text(&d, QStringLiteral("NrFax")), shown);
    });
    QCOMPARE(int(ConfigImage[0x25B0]), port);
  }

  void doorTerminal_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<QString>("shown");
    QTest::newRow("5") << "5" << 5 << "005";
    QTest::newRow("31") << "31" << 31 << "031";
    // Only terminals 0-31 are accepted. Anything else, including an empty or non-numeric text,
    // stores 127 and clears the field.
    QTest::newRow("32") << "32" << 127 << "";
    QTest::newRow("-1") << "-1" << 127 << "";
    QTest::newRow("abc") << "abc" << 127 << "";
    QTest::newRow("empty") << "" << 127 << "";
    QTest::newRow("pasted non-breaking spaces") << QString::fromUtf8("\u00A05\u00A0") << 5 << "005";
    QTest::newRow("three blanks before") << "   7" << 7 << "007";
  }
  void doorTerminal() {
    QFETCH(QString, typed);
    QFETCH(int, terminal);
    QFETCH(QString, shown);
    // Bit 7 set means no buttons, and the low bits hold the terminal, so 0x8C is terminal 12
    // without buttons.
    ConfigImage[0x259E] = 0x80 | 12;  // no buttons, terminal 12
    ConfigImage[0x259F] = 0x00 | 3;
    TBrama d;
    ExecWith(&d, [&] {
      QCOMPARE(Text(&d, QStringLiteral("Nr1")), QStringLiteral("012"));
      QVERIFY(!Child<QCheckBox>(&d, QStringLiteral("Przyciski31"))->isChecked());
      QVERIFY(Child<QCheckBox>(&d, QStringLiteral("Przyciski32"))->isChecked());
      Type(&d, QStringLiteral("Nr1"), typed);
      QCOMPARE(Text(&d, QStringLiteral("Nr1")), shown);
      // Clicking Przyciski32 sets bit 7 of 0x259F, and 0x259E's bit 7 must stay set whatever
      // terminal is typed.
      Click(&d, QStringLiteral("Przyciski32"));
    });
    QCOMPARE(int(ConfigImage[0x259E]), 0x80 | terminal);
    QCOMPARE(int(ConfigImage[0x259F]), 0x80 | 3);
  }

  void answerLists_data() {
    QTest::addColumn<int>("door");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("answerSlots");
    QTest::addColumn<QString>("shown");
    // Each comma item takes one slot, even an empty one, which leaves 0xFF. The field is re-shown
    // as three-digit numbers, each followed by a comma.
    QTest::newRow("20,,23") << 0 << "20,,23" << QByteArray("\x00\xFF\x03\xFF\xFF\xFF", 6) << "020,023,";
    QTest::newRow("final comma") << 1 << "020,023," << QByteArray("\x00\x03\xFF\xFF\xFF\xFF", 6)
                                 << "020,023,";
    QTest::newRow("blanks and letters skipped")
        << 0 << " 2a1 , 22" << QByteArray("\x01\x02\xFF\xFF\xFF\xFF", 6) << "021,022,";
    // An unknown number also uses up its slot as 0xFF but drops out of the shown text.
    QTest::newRow("unknown number") << 0 << "99,20" << QByteArray("\xFF\x00\xFF\xFF\xFF\xFF", 6) << "020,";
    // 4294967316 is 2^32 + 20, and the 1044 row below is 1024 + 20. Neither may wrap around to
    // port 0's number 20.
    QTest::newRow("a long item matches nothing")
        << 1 << "4294967316,20" << QByteArray("\xFF\x00\xFF\xFF\xFF\xFF", 6) << "020,";
    QTest::newRow("beyond ten bits") << 0 << "1044" << QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF", 6) << "";
    // Only six slots exist per door, so the seventh and later items are dropped.
    QTest::newRow("more than six") << 0 << "20,21,22,23,24,25,26,27"
                                   << QByteArray("\x00\x01\x02\x03\x04\x05", 6) << "020,021,022,023,024,025,";
    QTest::newRow("empty") << 1 << "" << QByteArray(6, '\xFF') << "";
  }
  void answerLists() {
    QFETCH(int, door);
    QFETCH(QString, typed);
    QFETCH(QByteArray, answerSlots);
    QFETCH(QString, shown);
    NumberPorts();
    ClearDoorPhones();
    // Door 0's first slot names port 9 (shown "029,"). A door 1 edit must leave it in place.
    ConfigImage[0x2590] = 9;
    ConfigImage[0x2596] = 0x5A;  // the bytes after each door's slots are no field's
    ConfigImage[0x259D] = 0xA5;
    const QString field = door == 0 ? QStringLiteral("Abonent1") : QStringLiteral("Abonent2");
    TBrama d;
    ExecWith(&d, [&] {
      QCOMPARE(Text(&d, QStringLiteral("Abonent1")), QStringLiteral("029,"));
      Type(&d, field, typed);
      QCOMPARE(Text(&d, field), shown);
    });
    // Door 0's slots are 0x2590-0x2595 and door 1's are 0x2597-0x259C; the byte after each set is
    // a guard.
    QCOMPARE(Image(door == 0 ? 0x2590 : 0x2597, 6), answerSlots);
    QCOMPARE(int(ConfigImage[0x2596]), 0x5A);
    QCOMPARE(int(ConfigImage[0x259D]), 0xA5);
    if (door == 1) QCOMPARE(int(ConfigImage[0x2590]), 9);
  }
};

QTEST_MAIN(TestOtherSettings)
#include "tst_othersettings.moc"
