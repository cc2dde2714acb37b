// ISDN numbers (MSN, TEI, called-number ringing), phone-blocking codes and
// the group numbers 85 and 86: how typed text becomes bytes, what the
// fields and lists show, and the faults mended on the way.

#include <QListWidget>

#include "configimage.h"
#include "dostep.h"
#include "editorcommon.h"
#include "editortest.h"
#include "flatcheckbox.h"
#include "grupy.h"
#include "isdn.h"
#include "kody2.h"
#include "testsupport.h"
#include "userprompt.h"

using namespace EditorTest;

namespace {
// Turns the hex digits of a test row into the raw bytes it stands for, so "2ABBBBBBBB" gives five
// bytes and "" gives an empty array.
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }
// Writes the bytes into the shared ConfigImage starting at offset, before a dialog reads them; the
// caller must keep offset plus length inside the image, as std::copy does no bounds check.
void Put(int offset, const QByteArray& bytes) {
  std::copy(bytes.begin(), bytes.end(), ConfigImage.begin() + offset);
}
// Reads the current text of the dialog's line edit with the given object name, the way each test
// checks what a field shows after typing.
QString Text(QWidget* d, const char* name) { return Child<QLineEdit>(d, QString::fromLatin1(name))->text(); }
}  // namespace

class TestIsdnGroups : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before every test function and every data row, so each case starts from the reset state
  // rather than from what the previous case wrote.
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
    ExchangeVersionFlag = 1;
    // Gives terminal t the directory number 20 + t, which the ringing list shows as "Ab 20" for
    // terminal 0 and the group field uses to turn 23 into terminal 3.
    for (int t = 0; t < TerminalCount; ++t) SetSubscriberDirNumber(t, 20 + t);
  }

  // ---- MSN

  void msn_data() {
    QTest::addColumn<QString>("typed");
    // The first nibble is the digit count and the later nibbles are the digits: "123456789" gives
    // 9 then 123456789, and the old B nibbles fill what the new number does not reach.
    QTest::addColumn<QByteArray>("stored");  // the terminal's 5-byte record
    QTest::addColumn<QString>("shown");
    QTest::newRow("9 digits give count 9") << "123456789" << Hex("9123456789") << "123456789";
    QTest::newRow("blanks left out") << "22 123 45" << Hex("72212345BB") << "2212345";
    // Refused, the MSN stays as it was: cut to 9 or with a letter taken for
    // a digit, it was another number.
    QTest::newRow("11 digits refused") << "98765432101" << Hex("2ABBBBBBBB") << ":;";
    QTest::newRow("a letter refused") << "12a" << Hex("2ABBBBBBBB") << ":;";
    QTest::newRow("3 keep the old later nibbles") << "555" << Hex("3555BBBBBB") << "555";
    QTest::newRow("empty is no MSN") << "" << Hex("0ABBBBBBBB") << "";
    QTest::newRow("1 digit") << "7" << Hex("17BBBBBBBB") << "7";
  }
  void msn() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // Terminal 4's MSN starts as count 2 with nibbles A and B, so a refused entry is recognised by
    // that record and its ":;" text surviving.
    Put(MsnOffset(4), Hex("2ABBBBBBBB"));  // shown as ":;"
    Ti_sdn d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("zacisk"), 4);
      Type(&d, QStringLiteral("msn"), typed);
      QCOMPARE(Text(&d, "msn"), shown);
    });
    QCOMPARE(Image(MsnOffset(4), 5), stored);
    // Terminal 3's record is expected to stay zero, so the write must stay inside terminal 4's
    // five bytes.
    QCOMPARE(Image(MsnOffset(3), 5), QByteArray(5, '\0'));
    // Exactly one message box is expected, and only on the rows where the old ":;" is still shown,
    // that is the refusals.
    QCOMPARE(UserPrompt::ShownMessages().size(), shown == QStringLiteral(":;") ? 1 : 0);
  }

  void msnShownAsStored() {
    Put(MsnOffset(0), Hex("0123456789"));
    Put(MsnOffset(1), Hex("A123456789"));
    Put(MsnOffset(2), Hex("2345000000"));
    // A count of 0 shows nothing, and so does a count of A (ten), which is more than the nine
    // digits the record can hold; count 2 with nibbles 3 and 4 shows "34".
    QCOMPARE(MsnText(0), QString());
    QCOMPARE(MsnText(1), QString());
    QCOMPARE(MsnText(2), QStringLiteral("34"));
  }

  // Before firmware 2.0 the MSN table's bytes belong to the restriction
  // tables: the field is disabled and nothing can be stored through it.
  void msnNotEditableUnderOldFirmware() {
    // Selects the older firmware, under which the MSN field must be disabled and blank even though
    // terminal 0 holds a valid three-digit record.
    ExchangeVersionFlag = 0;
    Put(MsnOffset(0), Hex("3123456789"));
    const auto before = ConfigImage;
    Ti_sdn d;
    ExecWith(&d, [&] {
      auto* msn = Child<QLineEdit>(&d, QStringLiteral("msn"));
      QVERIFY(!msn->isEnabled());
      QCOMPARE(msn->text(), QString());
      msn->setText(QStringLiteral("999"));
      // Emits editingFinished by hand, since a disabled field never emits it itself; the image
      // must still be unchanged afterwards.
      Q_EMIT msn->editingFinished();
    });
    QVERIFY(ConfigImage == before);
  }

  // ---- TEI

  void tei_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("62") << "62" << 62;
    QTest::newRow("63 is 0") << "63" << 0;
    // Refused, the pair keeps its TEI: cut to six bits, 70 was TEI 6.
    QTest::newRow("64 refused") << "64" << 0x33;
    QTest::newRow("70 refused") << "70" << 0x33;
    QTest::newRow("a letter refused") << "7x" << 0x33;
    QTest::newRow("empty is 0") << "" << 0;
    QTest::newRow("pasted non-breaking space") << QString::fromUtf8("\u00A07") << 7;
  }
  void tei() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Put(Area::TeiTable, Hex("11223344"));
    Ti_sdn d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("linia"), 2);
      QCOMPARE(Text(&d, "tei"), QStringLiteral("51"));
      Type(&d, QStringLiteral("tei"), typed);
      QCOMPARE(Text(&d, "tei"), QString::number(stored));
    });
    QCOMPARE(Image(Area::TeiTable, 4), Hex("1122") + char(stored) + Hex("44"));
    // 0x33 is the kept value that no accepted row stores, so it marks the refusals that must show
    // one message.
    QCOMPARE(UserPrompt::ShownMessages().size(), stored == 0x33 ? 1 : 0);
  }

  // ---- Called-number ringing

  void ddi_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("4 digits") << "1234" << Hex("1234") << "1234";
    QTest::newRow("0000") << "0000" << Hex("0000") << "0000";
    QTest::newRow("5 keep 4") << "98765" << Hex("9876") << "9876";  // the field takes four
    QTest::newRow("empty is not set") << "" << Hex("FFFF") << "";
    // Refused: the record keeps its 4321 rather than losing it.
    QTest::newRow("3 digits refused") << "123" << Hex("4321") << "4321";
    QTest::newRow("a letter refused") << "12a4" << Hex("4321") << "4321";
  }
  void ddi() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // Cleared records read FFFF, as the untouched neighbour 34 is expected to keep.
    ClearDdiTable();
    Put(DdiOffset(35), Hex("4321"));
    Ti_sdn d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("dzwoni"), 35);  // ringing as trunk line 4
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("dzwoni"))->currentText(),
               QStringLiteral("Zgodnie ze wzorem LM4"));
      Type(&d, QStringLiteral("DDI"), typed);
      QCOMPARE(Text(&d, "DDI"), shown);
    });
    QCOMPARE(Image(DdiOffset(35), 2), stored);
    QCOMPARE(Image(DdiOffset(34), 2), Hex("FFFF"));
    // "4321" is shown only when the old record was kept, so it marks the refusals that show one
    // message.
    QCOMPARE(UserPrompt::ShownMessages().size(), shown == QStringLiteral("4321") ? 1 : 0);
  }

  // After start-up every ringing target shows an empty field; the record of
  // "Brak dzwonienia" is not preset.
  void ddiAfterStartUp() {
    ClearDdiTable();
    for (int t = 0; t < 40; ++t) QCOMPARE(DdiText(t), QString());
    // The last record, for "Brak dzwonienia", is left at 0000 by the clear, and the loop below
    // expects the field to show exactly that for index 40 while the 40 terminals show nothing.
    QCOMPARE(Image(DdiOffset(40), 2), Hex("0000"));
    Ti_sdn d;
    ExecWith(&d, [&] {
      auto* dzwoni = Child<QComboBox>(&d, QStringLiteral("dzwoni"));
      QCOMPARE(dzwoni->count(), 41);
      QCOMPARE(dzwoni->itemText(0), QStringLiteral("Zacisk 00     ( Ab 20 )"));
      QCOMPARE(dzwoni->itemText(40), QStringLiteral("Brak dzwonienia"));
      QCOMPARE(Child<QComboBox>(&d, QStringLiteral("zacisk"))->itemText(31),
               QStringLiteral("Zacisk 31 ( Ab 51 )"));
      for (int t = 0; t < 41; ++t) {
        Choose(&d, QStringLiteral("dzwoni"), t);
        QCOMPARE(Text(&d, "DDI"), t == 40 ? QStringLiteral("0000") : QString());
      }
    });
  }

  // ---- Blocking codes

  void blockingLines() {
    Put(BlockingCodeOffset(0), Hex("1234"));
    Put(BlockingCodeOffset(32), Hex("0007"));
    Put(BlockingCodeOffset(63), Hex("9999"));
    ConfigImage[BlockedFlagOffset(63)] = 0x80;
    ConfigImage[BlockedFlagOffset(32)] = 0x7F;  // the other bits are not the flag
    TKody_2 k;
    Tdoste_p entry;
    ExecWith(&k, [&] {
      auto* l = Child<QListWidget>(&k, QStringLiteral("lista"));
      QCOMPARE(l->count(), 64);
      QCOMPARE(l->currentRow(), 0);
      QCOMPARE(l->item(0)->text(), QStringLiteral("Ab 020   -> 1234"));
      QCOMPARE(l->item(32)->text(), QStringLiteral("Ab 700   -> 0007"));
      QCOMPARE(l->item(63)->text(), QStringLiteral("Ab 731   -> 9999 .. zablokowany"));
    });
  }

  void blockingCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("refused");
    // Flags start at 0x95; blocking keeps 0x95, unblocking clears bit 0x80 to give 0x15, and the
    // low bits are never touched.
    QTest::newRow("1234 blocked") << "1234" << true << Hex("1234") << 0x95 << false;
    QTest::newRow("0 unblocked") << "0" << false << Hex("0000") << 0x15 << false;
    QTest::newRow("9999") << "9999" << true << Hex("9999") << 0x95 << false;
    QTest::newRow("12345 refused") << "12345" << false << Hex("5678") << 0x95 << true;
    QTest::newRow("10000 refused") << "10000" << false << Hex("5678") << 0x95 << true;
    QTest::newRow("negative refused") << "-1" << false << Hex("5678") << 0x95 << true;
    // Read up to the blank, "12 34" was 0012.
    QTest::newRow("blank between digits") << "12 34" << true << Hex("1234") << 0x95 << false;
    QTest::newRow("a letter refused") << "12a4" << false << Hex("5678") << 0x95 << true;
    QTest::newRow("empty is 0000") << "" << false << Hex("0000") << 0x15 << false;
  }
  void blockingCode() {
    QFETCH(QString, typed);
    QFETCH(bool, block);
    QFETCH(QByteArray, code);
    QFETCH(int, flags);
    QFETCH(bool, refused);
    Put(BlockingCodeOffset(40), Hex("5678"));
    ConfigImage[BlockedFlagOffset(40)] = 0x95;
    TKody_2 k;
    Tdoste_p entry;
    bool stillOpen = false;
    ExecWith(&k, [&] {
      auto* l = Child<QListWidget>(&k, QStringLiteral("lista"));
      l->setCurrentRow(40);
      // Queued before the double-click so it runs from the event loop that the opened entry dialog
      // enters; it fills the dialog, presses Zmień and records whether the dialog stayed open.
      QTimer::singleShot(0, &entry, [&] {
        QCOMPARE(Text(&entry, "Numer"), QStringLiteral("5678"));
        QVERIFY(Child<TFlatCheckBox>(&entry, QStringLiteral("Blokuj"))->Checked());
        Child<QLineEdit>(&entry, QStringLiteral("Numer"))->setText(typed);
        Child<TFlatCheckBox>(&entry, QStringLiteral("Blokuj"))->SetChecked(block);
        Click(&entry, QStringLiteral("FlatButton1"));
        stillOpen = entry.isVisible();
        // Closes the entry dialog whatever happened, so the double-click handler returns and the
        // test can go on.
        entry.reject();
      });
      Q_EMIT l->itemDoubleClicked(l->currentItem());
      QCOMPARE(l->currentRow(), 40);
    });
    QCOMPARE(Image(BlockingCodeOffset(40), 2), code);
    QCOMPARE(int(ConfigImage[BlockedFlagOffset(40)]), flags);
    QCOMPARE(stillOpen, refused);
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // "Zmień" with the code as shown changes only the flag: a code read from a
  // file that is not BCD stays as it is.
  void unchangedCodeKeepsItsBytes() {
    Put(BlockingCodeOffset(7), Hex("1A2B"));
    // Flag 0x01 with the box set must become 0x81: only bit 0x80 is added, while the code 1A2B,
    // not BCD, is written back unchanged.
    ConfigImage[BlockedFlagOffset(7)] = 0x01;
    TransferRequest.operation = 7;
    Tdoste_p entry;
    ExecWith(&entry, [&] {
      QCOMPARE(Text(&entry, "Numer"), QStringLiteral("1A2B"));
      Child<TFlatCheckBox>(&entry, QStringLiteral("Blokuj"))->SetChecked(true);
      Click(&entry, QStringLiteral("FlatButton1"));
      QVERIFY(!entry.isVisible());
    });
    QCOMPARE(Image(BlockingCodeOffset(7), 2), Hex("1A2B"));
    QCOMPARE(int(ConfigImage[BlockedFlagOffset(7)]), 0x81);
  }

  void rezygnujKeepsEverything() {
    FillImagePattern();
    const auto before = ConfigImage;
    TransferRequest.operation = 5;
    Tdoste_p entry;
    ExecWith(&entry, [&] {
      Child<QLineEdit>(&entry, QStringLiteral("Numer"))->setText(QStringLiteral("4321"));
      Child<TFlatCheckBox>(&entry, QStringLiteral("Blokuj"))->click();
      // Esc must leave this dialog open, so only the Rezygnuj button, FlatButton2, closes it; the
      // typed code and toggled box must both be dropped.
      QTest::keyClick(&entry, Qt::Key_Escape);  // does not close this dialog
      QVERIFY(entry.isVisible());
      Click(&entry, QStringLiteral("FlatButton2"));
    });
    QVERIFY(ConfigImage == before);
  }

  // With no line chosen, nothing opens and nothing is written.
  void blockingWithoutLine() {
    FillImagePattern();
    const auto before = ConfigImage;
    TKody_2 k;
    Tdoste_p entry;
    bool opened = false;
    ExecWith(&k, [&] {
      auto* l = Child<QListWidget>(&k, QStringLiteral("lista"));
      // No row is selected, so Zmine must return without showing the entry dialog, which the
      // queued check records.
      l->setCurrentRow(-1);
      QTimer::singleShot(0, &entry, [&] {
        opened = entry.isVisible();
        entry.reject();
      });
      k.Zmine();
    });
    QVERIFY(!opened);
    QVERIFY(ConfigImage == before);
  }

  // ---- Group numbers

  void groups_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("shown");
    // Member bytes are terminal indexes: 23 is terminal 3 and 45 is terminal 25 (20 + 25, hex 19);
    // unused slots are FF.
    QTest::newRow("two") << "23,45" << Hex("0319FFFFFFFF") << "023,045,";
    QTest::newRow("seven keep six") << "20,21,22,23,24,25,26" << Hex("000102030405")
                                    << "020,021,022,023,024,025,";
    // An unknown number takes its slot as FF but is left out of the shown text, so 24 lands in the
    // third slot.
    QTest::newRow("unknown leaves a gap") << "23,99,24" << Hex("03FF04FFFFFF") << "023,024,";
    QTest::newRow("other characters skipped") << "2a3 ,x45" << Hex("0319FFFFFFFF") << "023,045,";
    // Each of "0", the empty part and "x" takes a slot as FF, even though terminal 31 has the
    // number 0, so 23 lands in the fourth slot.
    QTest::newRow("0 and empty parts pick no port") << "0,,x,23" << Hex("FFFFFF03FFFF") << "023,";
    QTest::newRow("empty") << "" << Hex("FFFFFFFFFFFF") << "";
    QTest::newRow("many digits") << "123456789012345678901234567890" << Hex("FFFFFFFFFFFF") << "";
  }
  void groups() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, members);
    QFETCH(QString, shown);
    SetSubscriberDirNumber(31, 0);  // an unnumbered terminal
    FillImagePattern();
    for (int t = 0; t < 31; ++t) SetSubscriberDirNumber(t, 20 + t);
    SetSubscriberDirNumber(31, 0);
    ClearGroupNumbers();
    // The two bytes on each side of Grupa2's six members at 0x25F8 are saved so the check at the
    // end can show the write stayed within them.
    const QByteArray kept = Image(0x25F6, 2) + Image(0x25FE, 2);
    TG_rupy g;
    ExecWith(&g, [&] {
      QCOMPARE(Text(&g, "Grupa1"), QString());
      QCOMPARE(Text(&g, "Grupa2"), QString());
      Type(&g, QStringLiteral("Grupa2"), typed);
      QCOMPARE(Text(&g, "Grupa2"), shown);
    });
    QCOMPARE(Image(0x25F8, 6), members);
    // Grupa1's six bytes at 0x25F0 must stay all FF after Grupa2 is edited.
    QCOMPARE(Image(0x25F0, 6), Hex("FFFFFFFFFFFF"));
    QCOMPARE(Image(0x25F6, 2) + Image(0x25FE, 2), kept);
  }
};

QTEST_MAIN(TestIsdnGroups)
#include "tst_isdngroups.moc"
