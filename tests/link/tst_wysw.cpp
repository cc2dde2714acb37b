// The exchange's display window: the command block's bytes, the "Do KRT"
// button by access level, and the display read onto the LCD, also after a
// failed read.

#include "configimage.h"
#include "flatedit.h"
#include "lcdscreen.h"
#include "linkfixture.h"
#include "w_ysw.h"

#include <QAbstractButton>
#include <QLabel>

using namespace LinkFixture;
using Kind = FakeExchange::Frame::Kind;

// Every test drives one shared TWysw window against a FakeExchange that init() makes anew, and
// ConfigImage and AccessLevel are globals, so each test sets the ones it reads before it calls
// show().
class TestWysw : public QObject {
  Q_OBJECT

 private:
  // Made anew by StartTest before each test; the "no server" case resets it to null, so the
  // exchange is gone for the rest of that test.
  std::unique_ptr<FakeExchange> fake;
  // Made once for the whole run, so cleanup() closes it and the next test's show() starts from a
  // hidden window.
  TWysw* wysw = nullptr;

  template <typename T>
  T* Child(const char* name) const {
    // findChild looks up children by object name and gives nullptr when none matches, so a renamed
    // widget makes the calling test crash rather than fail a check.
    return wysw->findChild<T*>(QString::fromLatin1(name));
  }
  void Type(const char* edit, const QString& text) const { Child<TFlatEdit>(edit)->setText(text); }

 private Q_SLOTS:
  void initTestCase() {
    CreateLinkForms();
    wysw = new TWysw;
  }
  void cleanupTestCase() {
    // The window is deleted before the link forms, the reverse of the order in which initTestCase
    // makes them.
    delete wysw;
    DeleteLinkForms();
  }
  void init() { StartTest(fake); }
  void cleanup() {
    wysw->close();
    EndTest(fake);
  }

  void startsWithPrompt() {
    const auto* lcd = Child<TLCDScreen>("LCD1");
    QCOMPARE(lcd->Lines(), QByteArrayList{"Odczytaj wyswietlacz"});
    QCOMPARE(lcd->NoOfLines(), 2);
    QCOMPARE(lcd->NoOfChars(), 40);
    QCOMPARE(lcd->DotMatrix(), Lcd::Hitachi2);
  }

  void modeByte_data() {
    QTest::addColumn<QString>("tryb");
    QTest::addColumn<int>("byte");
    QTest::newRow("100") << "100" << 0;
    QTest::newRow("155 display") << "155" << 55;
    QTest::newRow("162 XRAM") << "162" << 62;
    QTest::newRow("163 RAM") << "163" << 63;
    QTest::newRow("262") << "262" << 190;
    QTest::newRow("263") << "263" << 191;
    QTest::newRow("leading blanks, trailing letters") << "  155x" << 55;
    // Negative input follows the same rule as the empty case: -5 - 100 = -105, whose low byte is
    // 151.
    QTest::newRow("empty") << "" << 156;  // 0 - 100, low byte
    QTest::newRow("negative") << "-5" << 151;
  }
  void modeByte() {
    QFETCH(QString, tryb);
    QFETCH(int, byte);
    QCOMPARE(int(ExchangeDisplay::ModeByte(tryb)), byte);
  }

  void address_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("12AB") << "12AB" << 0x12AB;
    QTest::newRow("lower case") << "12ab" << 0x12AB;
    QTest::newRow("0000") << "0000" << 0;
    // Missing digits count as trailing zeros, so "12" reads as 0x1200 and "7" as 0x7000.
    QTest::newRow("short: the rest counts as 0") << "12" << 0x1200;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("only four are read") << "FFFF1" << 0xFFFF;
  }
  void address() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(ExchangeDisplay::Address(text)), value);
  }

  // "Do KRT" by access level: none at 0; from 1 on the block goes out with
  // what the fields hold, which only the service level sees.
  void sendBlock_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("7") << 7;
    QTest::newRow("8") << 8;
  }
  void sendBlock() {
    QFETCH(int, level);
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = level;
    wysw->show();
    auto* krt = Child<QAbstractButton>("KRT");
    QCOMPARE(krt->isEnabled(), level >= 1);
    for (const char* name : {"Tekst", "linia1", "linia2"})
      QCOMPARE(Child<QWidget>(name)->isVisible(), level == 8);
    for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6"})
      QCOMPARE(Child<QLabel>(name)->isVisible(), level == 8);
    QVERIFY(Child<QWidget>("Tryb")->isVisible());
    QVERIFY(Child<QLabel>("Label1")->isVisible());
    // At level 0 the button is disabled, so a click would send nothing and there is nothing to
    // check.
    if (level == 0) return;

    ConfigImage[0x805] = 0x5A;  // the bytes between mode and text stay as they stand
    Type("Tryb", QStringLiteral("155"));
    Type("linia1", QStringLiteral("12AB"));
    Type("linia2", QStringLiteral("7"));
    Type("Tekst", QStringLiteral("Zażółć"));
    krt->click();

    QByteArray expected(96, '\0');
    // The address in linia1 goes in low byte first: 0x12AB gives 0xAB, then 0x12.
    expected[0] = char(0xAB);
    expected[1] = 0x12;
    // linia2 "7" reads as 0x7000, so in the same order it gives 0x00, then 0x70.
    expected[2] = 0x00;
    expected[3] = 0x70;
    expected[4] = 55;
    expected[5] = 0x5A;
    // The text starts at offset 0x10 and is padded with spaces to 80 bytes, one byte per letter,
    // Polish letters included.
    expected.replace(0x10, 80, QByteArray("Za\xbf\xf3\xb3\xe6").leftJustified(80, ' '));
    QCOMPARE(ImageRange(0x800, 96), expected);
    // Exactly one block write goes out, and it goes to the command block's start, so the block is
    // sent as one whole.
    QCOMPARE(FramesOf(*fake, Kind::BlockWrite), 1);
    QCOMPARE(fake->Frames()[0].address, 0x800);
    QCOMPARE(fake->Memory().mid(0x800, 96), expected);
  }

  // A command the exchange did not take leaves the image's command block as
  // it was.
  void failedSendLeavesTheImage_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("no OK") << "no OK";
    QTest::newRow("no server") << "no server";
    QTest::newRow("Przerwij as it goes") << "abort";
  }
  void failedSendLeavesTheImage() {
    QFETCH(QString, fault);
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    // A known fill makes any stray write to the image show up in the comparison at the end.
    std::fill(ConfigImage.begin(), ConfigImage.end(), kImageFill);
    const auto before = ConfigImage;
    // With this as the connection's context, the abort hook goes away when the test returns, even
    // if the bytes never arrive.
    QObject faults;
    if (fault == QStringLiteral("no OK")) {
      fake->Behave().noOk = {FakeExchange::Ack::Block};
    } else if (fault == QStringLiteral("no server")) {
      fake.reset();
    } else {
      // The OK comes 2 s late, so Przerwij, pressed as soon as the command's bytes reach the fake,
      // lands while the window still waits.
      fake->Behave().lateOkMs = 2000;
      connect(
          fake.get(), &FakeExchange::BytesArrived, &faults, [] { PressPrzerwij(); },
          Qt::SingleShotConnection);
    }
    AccessLevel = 8;
    wysw->show();
    Type("Tryb", QStringLiteral("155"));
    Type("linia1", QStringLiteral("12AB"));
    Type("Tekst", QStringLiteral("Test"));

    Child<QAbstractButton>("KRT")->click();

    // Only the abort case should count a user abort; the other faults have to fail without one.
    QCOMPARE(Transmit->UserAbort(), fault == QStringLiteral("abort") ? 1u : 0u);
    QVERIFY(ConfigImage == before);
  }

  void longTextIsCut() {
    ExchangeDisplay::StoreCommand(QStringLiteral("100"), QString(), QString(),
                                  QString(100, QLatin1Char('x')));
    // Text beyond 80 characters is dropped: 100 'x' fill 0x810 to 0x85F, and the byte after,
    // 0x860, stays 0.
    QCOMPARE(ImageRange(0x810, 80), QByteArray(80, 'x'));
    QCOMPARE(ConfigImage[0x860], std::uint8_t{0});
  }

  // The two lines, each ending early at a NUL; after a failed read the
  // image's text as it stood (the error box has been shown).
  void readDisplay_data() {
    QTest::addColumn<bool>("silent");
    QTest::newRow("read") << false;
    QTest::newRow("failed read") << true;
  }
  void readDisplay() {
    QFETCH(bool, silent);
    QVERIFY(UseTransport(*fake, QStringLiteral("tcp")));
    fake->SetDisplayText("KRT40  12:34", "Linia 2");
    // A NUL at 40 + 7 ends the second line right after "Linia 2", so that line comes back
    // unpadded.
    fake->Memory()[40 + 7] = '\0';
    fake->Behave().noReply = silent;
    // Dashes with a NUL at 3 give a known fallback: the first line reads "---" and the second 40
    // dashes.
    std::fill_n(ConfigImage.begin(), 80, std::uint8_t{'-'});
    ConfigImage[3] = 0;
    AccessLevel = 2;
    wysw->show();
    auto* lcd = Child<TLCDScreen>("LCD1");

    Child<QAbstractButton>("FlatButton2")->click();

    const QByteArrayList expected =
        silent ? QByteArrayList{"---", QByteArray(40, '-')}
               : QByteArrayList{QByteArray("KRT40  12:34").leftJustified(40, ' '), "Linia 2"};
    QCOMPARE(lcd->Lines(), expected);
    // The error box is expected exactly when the read fails.
    QCOMPARE(UserPrompt::ShownMessages().isEmpty(), !silent);
  }

  void openingChangesNothing() {
    std::fill(ConfigImage.begin(), ConfigImage.end(), kImageFill);
    const auto before = ConfigImage;
    AccessLevel = 8;
    wysw->show();
    // Opening and closing alone must write nothing into the image, even at the service level.
    wysw->close();
    QVERIFY(ConfigImage == before);
  }
};

QTEST_MAIN(TestWysw)
#include "tst_wysw.moc"
