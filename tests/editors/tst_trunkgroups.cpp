// Trunk groups and CTI switches: the bytes the group editor stores (members,
// names, the cleared tails), what "Anuluj" leaves, the CTI bits and their
// send against the fake exchange.

#include "editorfixture.h"

#include "configimage.h"
#include "editorcommon.h"
#include "lcrtable.h"
#include "ustawcti.h"
#include "wiazki.h"

#include <QCheckBox>

using namespace EditorFixture;
using namespace EditorTest;

// Each case gets a fresh fake exchange and group editor. init starts the link before building the
// editor, cleanup destroys the editor before ending the link, and the link forms live for the
// whole run.
class TestTrunkGroups : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;
  std::unique_ptr<TWiazkiForm> d;

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  void init() {
    LinkFixture::StartTest(fake);
    d = std::make_unique<TWiazkiForm>();
  }
  void cleanup() {
    d.reset();
    LinkFixture::EndTest(fake);
  }

  void membersAndNames() {
    FillImagePattern();
    const auto before = ConfigImage;
    ConfigImage[0x7FC0 + 2] = 0x05;  // group 3: lines 1 and 3
    ExecWith(d.get(), [&] {
      QVERIFY(Child<QCheckBox>(d.get(), QStringLiteral("CB17"))->isChecked());
      QVERIFY(!Child<QCheckBox>(d.get(), QStringLiteral("CB18"))->isChecked());
      QVERIFY(Child<QCheckBox>(d.get(), QStringLiteral("CB19"))->isChecked());
      Child<QCheckBox>(d.get(), QStringLiteral("CB17"))->click();
      Child<QCheckBox>(d.get(), QStringLiteral("CB64"))->click();  // group 8, line 8
      QCOMPARE(ConfigImage[0x7FC2], 0x05);                         // stored only on "Akceptuj"
      Type(d.get(), QStringLiteral("W1"), QString::fromUtf8("Łączność"));
      Type(d.get(), QStringLiteral("W2"), QString());
      Type(d.get(), QStringLiteral("W3"), QStringLiteral("0123456789ABCDEFGH"));  // 16 taken
      Click(d.get(), QStringLiteral("FlatButton1"));
    });
    // Unchecking CB17 clears bit 0, so 0x05 becomes 0x04, and CB64 toggles bit 7 of group 8's byte
    // at 0x7FC7.
    QCOMPARE(int(ConfigImage[0x7FC2]), 0x04);
    QCOMPARE(int(ConfigImage[0x7FC7]), before[0x7FC7] ^ 0x80);
    // Accepting zeroes the eight bytes after the member bytes and the 128 bytes at 0x5280.
    QCOMPARE(Image(0x7FC8, 8), QByteArray(8, '\0'));
    QCOMPARE(Image(0x5280, 128), QByteArray(128, '\0'));
    // Names are 16 bytes from 0x5200 + 16g. The eight letters of W1 take one byte each with the
    // rest zero-filled, an emptied name is all zeros, and the 18-character W3 keeps its first 16
    // with no terminator.
    QCOMPARE(Image(0x5200, 16), QByteArray("\xA3\xB9\x63\x7A\x6E\x6F\x9C\xE6") + QByteArray(8, '\0'));
    QCOMPARE(Image(0x5210, 16), QByteArray(16, '\0'));
    QCOMPARE(Image(0x5220, 16), QByteArray("0123456789ABCDEF"));
    // The second group's title shows its now empty name between the brackets.
    QCOMPARE(TrunkGroupTitle(1), QString::fromUtf8("Wiązka 2 (  )"));
    // Nothing from 0x6000 up to the member bytes at 0x7FC0 may change.
    QCOMPARE(Image(0x6000, 0x1FC0),
             QByteArray(reinterpret_cast<const char*>(before.data()) + 0x6000, 0x1FC0));
    // the whole 16 characters come back on the next opening
    ExecWith(d.get(), [&] {
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("W3"))->text(), QStringLiteral("0123456789ABCDEF"));
      QCOMPARE(Child<QLineEdit>(d.get(), QStringLiteral("W1"))->text(), QString::fromUtf8("Łączność"));
    });
  }

  void acceptUnchangedClearsOnlyTheTails() {
    FillImagePattern();
    auto expected = ConfigImage;
    for (int i = 0; i < 8; ++i) expected[0x7FC8 + i] = 0;
    for (int i = 0; i < 128; ++i) expected[0x5280 + i] = 0;
    // a name is read up to its first zero byte and stored back zero-filled
    for (int g = 0; g < 8; ++g) {
      const int at = 0x5200 + 16 * g;
      bool zero = false;
      for (int k = 0; k < 16; ++k) {
        zero = zero || expected[at + k] == 0;
        if (zero) expected[at + k] = 0;
      }
    }
    // Accepting unchanged data still rewrites the tails and re-stores each name, so expected holds
    // exactly those changes. The loop reports the first differing byte in hex.
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("FlatButton1")); });
    for (int i = 0; i < 0x8000; ++i)
      if (ConfigImage[i] != expected[i]) QFAIL(qPrintable(QStringLiteral("byte %1").arg(i, 4, 16)));
  }

  void cancelChangesNothing() {
    FillImagePattern();
    const auto before = ConfigImage;
    ExecWith(d.get(), [&] {
      Child<QCheckBox>(d.get(), QStringLiteral("CB1"))->click();
      Type(d.get(), QStringLiteral("W5"), QStringLiteral("nowa"));
      QTest::keyClick(d.get(), Qt::Key_Escape);  // not a way out
      QVERIFY(d->isVisible());
      // FlatButton2 leaves without storing the ticked box or the typed name.
      Click(d.get(), QStringLiteral("FlatButton2"));
    });
    QVERIFY(ConfigImage == before);
  }

  // --- CTI ------------------------------------------------------------------

  void ctiBits() {
    ConfigImage[0x25A6] = 0xA2;  // DM on, bits 5-7 not the dialog's
    TCTIForm cti;
    ExecWith(&cti, [&] {
      QVERIFY(Child<QCheckBox>(&cti, QStringLiteral("CheckBox2"))->isChecked());
      QVERIFY(!Child<QCheckBox>(&cti, QStringLiteral("CheckBox5"))->isChecked());
      Child<QCheckBox>(&cti, QStringLiteral("CheckBox5"))->click();  // ZP
      // CheckBox5 is bit 4, and unlike in the group editor it is written at once: 0xA2 | 0x10 =
      // 0xB2.
      QCOMPARE(int(ConfigImage[0x25A6]), 0xB2);
      Child<QCheckBox>(&cti, QStringLiteral("CheckBox2"))->click();
      QTest::keyClick(&cti, Qt::Key_Escape);
      QVERIFY(cti.isVisible());
    });
    // Clearing CheckBox2 removes bit 1, so 0xB2 becomes 0xB0, while bits 5-7 stay.
    QCOMPARE(int(ConfigImage[0x25A6]), 0xB0);
  }

  void ctiOpenAndCloseChangesNothing() {
    FillImagePattern();
    const auto before = ConfigImage;
    TCTIForm cti;
    ExecWith(&cti, [&] { Click(&cti, QStringLiteral("FlatButton1")); });
    QVERIFY(ConfigImage == before);
  }

  void ctiSend() {
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 0;  // any level may send it
    ConfigImage[0x25A6] = 0x11;
    TCTIForm cti;
    ExecWith(&cti, [&] {
      QVERIFY(Child(&cti, QStringLiteral("KRT"))->isEnabled());
      Click(&cti, QStringLiteral("KRT"));
    });
    // The send is a single block write of the 24 bytes from 0x25A0, which cover 0x25A6, in one
    // programming run. Afterwards the fake's memory there matches the image.
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x25A0, 24}}));
    QCOMPARE(fake->ProgrammingCount(), 1);
    QCOMPARE(fake->Memory().mid(0x25A0, 24), Image(0x25A0, 24));
  }
};

QTEST_MAIN(TestTrunkGroups)
#include "tst_trunkgroups.moc"
