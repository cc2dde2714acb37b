// The subscriber rights dialog and the copying of subscriber rights: the
// bytes each control writes, the number rules, the blank terminal item, the
// level gates.

#include "editorfixture.h"

#include "configimage.h"
#include "kopiawew.h"
#include "testsupport.h"
#include "uprawnienia.h"
#include "userprompt.h"

#include <QCheckBox>
#include <QTabBar>

using namespace EditorFixture;
using namespace EditorTest;

namespace {
// Offset of one port's 8-byte rights record for one period. The tests below use periods 0 to 3,
// matching the tabs of "Pora", and ports 0 to 31, matching "Zacisk".
int Rec(int period, int port) { return SubscriberRecordOffset(period, port); }
}  // namespace

// Each test gets a fresh rights dialog at access level 3. It drives the controls by object name,
// then checks the bytes left in ConfigImage.
class TestSubscriberRights : public QObject {
  Q_OBJECT

  std::unique_ptr<TUprAb> d;

 private Q_SLOTS:
  // Level 3 is the highest level levelGates checks, so every gated control, Taryfikuj among them,
  // is enabled for the other tests.
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
    d = std::make_unique<TUprAb>();
  }
  void cleanup() { d.reset(); }

  // Each row gives the typed text, the number then stored for terminal 1, and the text shown after
  // the field is left. "12" shows as "012", padded to three digits, and every refused text stores
  // 0 and shows blank.
  void typedNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("105") << "105" << 105 << "105";
    QTest::newRow("12") << "12" << 12 << "012";
    QTest::newRow("70 is no number") << "70" << 0 << "";
    QTest::newRow("7 is no number") << "7" << 0 << "";
    QTest::newRow("070 reads as 70") << "070" << 0 << "";
    QTest::newRow("700") << "700" << 0 << "";
    QTest::newRow("digits then letters") << "12a" << 12 << "012";
    QTest::newRow("letters") << "ab" << 0 << "";
  }
  void typedNumber() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    ConfigImage[0x2552] = 0xFC;  // terminal 1: bits 2-7 are not the number's
    // With 333 set beforehand, a refused text can be seen to store 0 rather than keep the old
    // number.
    SetSubscriberDirNumber(1, 333);
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 1);
      Type(d.get(), QStringLiteral("Numer"), typed);
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("Numer"))->text(), shown);
    });
    QCOMPARE(SubscriberDirNumber(1), stored);
    // Storing the number leaves the six bits it does not own as they were.
    QCOMPARE(ConfigImage[0x2552] & 0xFC, 0xFC);
  }

  // Terminal 5 holds 105, so 105 is a duplicate for any other terminal.
  void duplicateNumberThroughKrok() {
    SetSubscriberDirNumber(5, 105);
    ExecWith(d.get(), [&] {
      // leaving the field stores a number another terminal has...
      Type(d.get(), QStringLiteral("Numer"), QStringLiteral("105"));
      QCOMPARE(SubscriberDirNumber(0), 105);
      // ...stepping on with it typed refuses it
      Choose(d.get(), QStringLiteral("Zacisk"), 1);
      Type(d.get(), QStringLiteral("Numer"), QStringLiteral("105"), false);
      QMetaObject::invokeMethod(Child(d.get(), QStringLiteral("Krok")), "StepUp");
      // The step still moves on to terminal 2. The refused number is not stored, so terminal 1
      // stays 0, and exactly one error message is shown.
      QCOMPARE(Child<QComboBox>(d.get(), QStringLiteral("Zacisk"))->currentIndex(), 2);
    });
    QCOMPARE(SubscriberDirNumber(1), 0);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].text, QString::fromUtf8("Już jest zdefiniowany taki numer"));
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QString::fromUtf8("..BŁĄD.."));
  }

  // LM3 sets 0x04 in byte 0 and W8_8 sets 0x80 in byte 2 of the shown period's record; after the
  // switch to period 1, LM1 sets 0x01 there. LCR_ind_CB and CLIP_CB work on byte 7 of the period-0
  // record whichever tab is shown. CLIP adds 0x04 to the 0x08 already there, giving 0x0C.
  void tabSwitchKeepsRecordsApart() {
    ConfigImage[Rec(0, 3) + 7] = 0x08;  // LCR on, in the period-0 record
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 3);
      Click(d.get(), QStringLiteral("LM3"));
      Click(d.get(), QStringLiteral("W8_8"));
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(1);
      QCOMPARE(d->ShownPeriod(), 1);
      QVERIFY(!Child<QCheckBox>(d.get(), QStringLiteral("LM3"))->isChecked());
      QVERIFY(Child<QCheckBox>(d.get(), QStringLiteral("LCR_ind_CB"))->isChecked());
      Click(d.get(), QStringLiteral("LM1"));
      Click(d.get(), QStringLiteral("CLIP_CB"));  // still the period-0 record
    });
    QCOMPARE(Image(Rec(0, 3), 3), QByteArray("\x04\x00\x80", 3));
    QCOMPARE(Image(Rec(1, 3), 3), QByteArray("\x01\x00\x00", 3));
    QCOMPARE(int(ConfigImage[Rec(0, 3) + 7]), 0x0C);
    QCOMPARE(int(ConfigImage[Rec(1, 3) + 7]), 0x00);
  }

  // Digits are packed two to a byte, high nibble first, with 0 stored as 0xA, so "1203" gives 0x12
  // 0xA3. A blank is skipped, and unused nibbles are 0.
  void acmNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1203") << "1203" << QByteArray("\x12\xA3", 2);
    QTest::newRow("empty") << "" << QByteArray("\x00\x00", 2);
    QTest::newRow("9") << "9" << QByteArray("\x90\x00", 2);
    QTest::newRow("blank between digits") << "1 2" << QByteArray("\x12\x00", 2);
    // A letter cannot be typed in: it stored as a digit ("a7" was 17).
    QTest::newRow("a letter is not taken") << "a7" << QByteArray("\x70\x00", 2);
  }
  void acmNumber() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    // 0x55 in both bytes shows that every entry, the empty one too, rewrites both of them.
    ConfigImage[Rec(2, 4) + 4] = 0x55;
    ConfigImage[Rec(2, 4) + 5] = 0x55;
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 4);
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(2);
      Type(d.get(), QStringLiteral("NumerACM"), typed, false);
    });
    QCOMPARE(Image(Rec(2, 4) + 4, 2), bytes);
  }

  // Restriction index 4 puts 0x4 in the high nibble of byte 3, just as class 8 is 0x80 in
  // skrGreyedUnderBrak. The other controls each set their own bits in bytes 3, 6 and 7.
  void recordBits() {
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Ograniczenia"), 4);  // "Zabr1"
      Choose(d.get(), QStringLiteral("Wydruki"), 2);       // "Linijka"
      Click(d.get(), QStringLiteral("Zwloka"));
      Click(d.get(), QStringLiteral("Dane"));
      Click(d.get(), QStringLiteral("UPR3"));
      Click(d.get(), QStringLiteral("UPR7"));
      Click(d.get(), QStringLiteral("gr2"));
      Click(d.get(), QStringLiteral("Od1"));
      Click(d.get(), QStringLiteral("Taryfikuj"));
      Click(d.get(), QStringLiteral("Skr"));
      QVERIFY(!Child<QCheckBox>(d.get(), QStringLiteral("UPR8"))->isEnabled());
    });
    QCOMPARE(Image(Rec(0, 0), 8), QByteArray("\x00\x00\x00\x4E\x00\x00\x44\xE2", 8));
    // "Zwykle" and "Kolejno" clear their bits again, nothing else
    ExecWith(d.get(), [&] {
      Click(d.get(), QStringLiteral("Zwykle"));
      Click(d.get(), QStringLiteral("Od2"));
    });
    // Compared with the bytes above, byte 3 loses 0x04 (0x4E to 0x4A) and byte 7 loses 0x40 (0xE2
    // to 0xA2).
    QCOMPARE(Image(Rec(0, 0), 8), QByteArray("\x00\x00\x00\x4A\x00\x00\x44\xA2", 8));
  }

  // Under class 8 the Skr box is shown greyed whatever its bit holds. Clicking it still sets 0x20
  // in byte 7.
  void skrGreyedUnderBrak() {
    ConfigImage[Rec(0, 0) + 3] = 0x80;  // restriction class 8, "Brak"
    ExecWith(d.get(), [&] {
      auto* skr = Child<QCheckBox>(d.get(), QStringLiteral("Skr"));
      QCOMPARE(skr->checkState(), Qt::PartiallyChecked);
      skr->click();  // greyed -> checked: stored, and shown greyed again
      QCOMPARE(int(ConfigImage[Rec(0, 0) + 7]), 0x20);
      QCOMPARE(skr->checkState(), Qt::PartiallyChecked);
    });
  }

  // A typed name is stored space-padded while it is typed, in the code page
  // of the exchange, and stays so when it is left.
  void nameField() {
    // Names take 16 bytes each from 0x3D00, so terminal 2's name is at 0x3D20. The '#' fill shows
    // that the padding overwrites all 16 bytes, and the 17th byte, in terminal 3's slot, is read
    // to show it is not written.
    std::fill_n(ConfigImage.begin() + 0x3D20, 16, std::uint8_t{'#'});
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 2);
      Type(d.get(), QStringLiteral("OpisWew"), QString::fromUtf8("Księgowość"), false);
      QCOMPARE(Image(0x3D20, 17), QByteArray("Ksi\xEAgowo\x9C\xE6      \0", 17));
      // Leaving the field stores the same bytes again.
      Q_EMIT Child<QLineEdit>(d.get(), QStringLiteral("OpisWew"))->editingFinished();
    });
    QCOMPARE(Image(0x3D20, 17), QByteArray("Ksi\xEAgowo\x9C\xE6      \0", 17));
  }

  // The blank item after "Zacisk 31" has no record: whatever is done there
  // changes no byte of the image.
  void blankTerminalEditsNothing() {
    // The pattern gives the image known bytes, so any write shows up in the final comparison.
    FillImagePattern();
    const auto before = ConfigImage;
    ExecWith(d.get(), [&] {
      // Items 0 to 31 are the terminals; item 32 is the blank one.
      Choose(d.get(), QStringLiteral("Zacisk"), 32);
      for (const char* name : {"LM1", "W0_2", "W8_3", "UPR1", "gr1", "gr2", "Taryfikuj", "Dane", "Skr",
                               "LCR_ind_CB", "CLIP_CB", "Zwloka", "Od1", "Od2"})
        Click(d.get(), QString::fromLatin1(name));
      Choose(d.get(), QStringLiteral("Ograniczenia"), 3);
      Choose(d.get(), QStringLiteral("Wydruki"), 1);
      Type(d.get(), QStringLiteral("NumerACM"), QStringLiteral("1234"));
      Type(d.get(), QStringLiteral("OpisWew"), QStringLiteral("Nikt"));
      Type(d.get(), QStringLiteral("Numer"), QStringLiteral("123"));
      Child<QTabBar>(d.get(), QStringLiteral("Pora"))->setCurrentIndex(3);
    });
    QVERIFY(ConfigImage == before);
  }

  // Rows cover levels 1 to 3. KRT is expected enabled from level 2 and Taryfikuj from level 3.
  void levelGates_data() { LevelGateRows({1, 2, 3}, {{"send", 2}, {"charging", 3}}); }
  void levelGates() {
    QFETCH(int, level);
    QFETCH(bool, send);
    QFETCH(bool, charging);
    AccessLevel = level;
    ExecWith(d.get(), [&] {
      QCOMPARE(Child(d.get(), QStringLiteral("KRT"))->isEnabled(), send);
      QCOMPARE(Child(d.get(), QStringLiteral("Taryfikuj"))->isEnabled(), charging);
    });
  }

  // Esc closes this dialog, whereas the copy dialog ignores it (see copyDialogIgnoresEsc).
  void escCloses() {
    bool open = true;
    ExecWith(d.get(), [&] {
      QTest::keyClick(d.get(), Qt::Key_Escape);
      open = d->isVisible();
    });
    QVERIFY(!open);
  }

  // --- Copying ---------------------------------------------------------------

  void copyTerminalZeroToAll() {
    // Copying terminal 0 to all gives terminal t the number 10 + t, along with terminal 0's
    // records for all four periods.
    SetSubscriberDirNumber(0, 10);
    ConfigImage[0x2552] = 0xFC;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 8; ++i) ConfigImage[Rec(k, 0) + i] = static_cast<std::uint8_t>(16 * k + i + 1);
    std::fill_n(ConfigImage.begin() + 0x3D10, 16, std::uint8_t{'n'});
    TKopiaW k;
    ExecWith(&k, [&] { Click(&k, QStringLiteral("Button1")); });
    for (int t = 0; t < 32; ++t) {
      QCOMPARE(SubscriberDirNumber(t), 10 + t);
      for (int p = 0; p < 4; ++p) QCOMPARE(Image(Rec(p, t), 8), Image(Rec(p, 0), 8));
    }
    QCOMPARE(ConfigImage[0x2552] & 0xFC, 0xFC);    // each keeps its own bits 2-7
    QCOMPARE(Image(0x3D10, 2), QByteArray("nn"));  // names stay
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // The last terminal would get first + 31. The copy is refused when that number, or any number
  // between, falls outside the accepted numbers, or when terminal 0 has no number: 38 + 31 = 69
  // passes, 39 + 31 = 70 does not.
  void copyTerminalZeroRefused_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("refused");
    QTest::newRow("38 reaches 69") << 38 << false;
    QTest::newRow("39 would reach 70") << 39 << true;
    QTest::newRow("668 reaches 699") << 668 << false;
    QTest::newRow("69 would run through 70..99 to 100") << 69 << true;
    QTest::newRow("669 would reach 700") << 669 << true;
    QTest::newRow("no number") << 0 << true;
    QTest::newRow("80") << 80 << true;
  }
  void copyTerminalZeroRefused() {
    QFETCH(int, first);
    QFETCH(bool, refused);
    FillImagePattern();
    SetSubscriberDirNumber(0, first);
    const auto before = ConfigImage;
    TKopiaW k;
    ExecWith(&k, [&] { Click(&k, QStringLiteral("Button1")); });
    // A refused copy writes nothing and shows one message; an accepted copy shows none.
    QCOMPARE(ConfigImage == before, refused);
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // Button2 names every terminal "Abonent" followed by its number, padded to 16 bytes. Terminal 8
  // has no number set and is named with 0. The 0x80 bit set at 0x2550 + 14 does not change
  // terminal 7's name "Abonent 527".
  void namesAndOneTerminal() {
    SetSubscriberDirNumber(0, 100);
    SetSubscriberDirNumber(7, 527);
    ConfigImage[0x2550 + 14] |= 0x80;  // not part of the number
    // Byte 6 of terminal 3 differs per period, so copying one period's record to all periods would
    // fail the check.
    for (int k = 0; k < 4; ++k) ConfigImage[Rec(k, 3) + 6] = static_cast<std::uint8_t>(0x10 + k);
    TKopiaW k;
    ExecWith(&k, [&] {
      Click(&k, QStringLiteral("Button2"));
      // Button4 then copies terminal 3's records, for every period, to terminal 9.
      Choose(&k, QStringLiteral("Zacisk1"), 3);
      Choose(&k, QStringLiteral("Zacisk2"), 9);
      Click(&k, QStringLiteral("Button4"));
    });
    QCOMPARE(Image(0x3D00, 16), QByteArray("Abonent 100     "));
    QCOMPARE(Image(0x3D00 + 16 * 7, 16), QByteArray("Abonent 527     "));
    QCOMPARE(Image(0x3D00 + 16 * 8, 16), QByteArray("Abonent 0       "));
    for (int p = 0; p < 4; ++p) QCOMPARE(Image(Rec(p, 9), 8), Image(Rec(p, 3), 8));
  }

  // Unlike the rights dialog, the copy dialog stays open on Esc.
  void copyDialogIgnoresEsc() {
    TKopiaW k;
    bool open = false;
    ExecWith(&k, [&] {
      QTest::keyClick(&k, Qt::Key_Escape);
      open = k.isVisible();
    });
    QVERIFY(open);
  }

  // The timer is queued before FlatButton3 is clicked, so it runs once the copy dialog is up. It
  // copies terminal 0's number 20 across and closes the copy dialog with FlatButton1. Terminal 31
  // then shows 20 + 31, padded to "051".
  void inneOpensTheCopyDialog() {
    SetSubscriberDirNumber(0, 20);
    auto* k = new TKopiaW(d.get());
    ExecWith(d.get(), [&] {
      QTimer::singleShot(0, k, [k] {
        Click(k, QStringLiteral("Button1"));
        Click(k, QStringLiteral("FlatButton1"));
      });
      Click(d.get(), QStringLiteral("FlatButton3"));
      Choose(d.get(), QStringLiteral("Zacisk"), 31);
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("Numer"))->text(), QStringLiteral("051"));
    });
  }
};

QTEST_MAIN(TestSubscriberRights)
#include "tst_subscriberrights.moc"
