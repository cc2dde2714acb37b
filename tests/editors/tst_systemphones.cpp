// System phones, consoles and speed dials: the key and LED codings of the
// entry line, the "Standard" layout byte for byte, the list lines, the
// pairing of consoles and phones, and the speed-dial list.

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include "a_parat.h"
#include "configimage.h"
#include "editorcommon.h"
#include "editortest.h"
#include "nowy_sys.h"
#include "s_krot.h"
#include "testsupport.h"
#include "userprompt.h"

using namespace EditorTest;

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// The "Standard" layout of 0x2800..0x3404, written out run by run.
QByteArray StandardGolden() {
  QByteArray g(SystemPhonesLength, '\0');
  auto put = [&g](int offset, const QByteArray& bytes) { g.replace(offset - 0x2800, bytes.size(), bytes); };
  for (int console : {0x2800, 0x2980, 0x2B00, 0x2C80}) put(console, Hex("75AA"));
  for (int phone : {0x2E00, 0x2F40, 0x3080, 0x31C0}) {
    put(phone + 0x00, Hex("D811"));
    put(phone + 0x08, Hex("D812"));
    put(phone + 0x10, Hex("D813"));
    put(phone + 0x18, Hex("D814"));
    put(phone + 0x20, Hex("D815"));
    put(phone + 0x28, Hex("D816"));
    put(phone + 0x30, Hex("D817"));
    put(phone + 0x38, Hex("D818"));
    put(phone + 0x50, Hex("74B0"));
    put(phone + 0x58, Hex("74C0"));
    put(phone + 0xC0, Hex("9A"));
    put(phone + 0xC8, Hex("D820"));
    put(phone + 0xF8, Hex("92"));
    put(phone + 0x100, Hex("D0"));
    put(phone + 0x108, Hex("E0"));
  }
  put(0x3300, QByteArray(256, '\xFF'));
  for (int console : {0x3300, 0x3320, 0x3340, 0x3360}) put(console, Hex("00"));
  for (int phone : {0x3380, 0x33A0, 0x33C0, 0x33E0}) put(phone, Hex("8081828384858687FFFF2021"));
  put(0x3400, Hex("FFFFFFFFE4"));
  return g;
}

QListWidget* List(QWidget* d, const char* name) { return Child<QListWidget>(d, QString::fromLatin1(name)); }

// Enter on a chosen line of a list, with what to do in the entry dialog
// that it opens.
void EnterOnLine(QWidget* d, const char* list, int row, const std::function<void()>& inEntry) {
  auto* l = List(d, list);
  l->setCurrentRow(row);
  QTimer::singleShot(0, NowySys, [inEntry] {
    inEntry();
    if (NowySys->isVisible()) NowySys->reject();
  });
  QTest::keyClick(l, Qt::Key_Return);
}

void TypeEntry(const QString& text) {
  auto* e = Child<QLineEdit>(NowySys, QStringLiteral("Edycja"));
  e->setText(text);
  QTest::keyClick(e, Qt::Key_Return);
}

}  // namespace

class TestSystemPhones : public QObject {
  Q_OBJECT

  std::unique_ptr<TNowySys> entry;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    AccessLevel = 3;
    entry = std::make_unique<TNowySys>();
    for (int t = 0; t < TerminalCount; ++t) SetSubscriberDirNumber(t, 20 + t);
  }
  void cleanup() { entry.reset(); }

  void keyDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    const QByteArray kept = Hex("5A5A5A5A5A5A5A5A");
    QTest::newRow("every key") << "1234567890*#,p" << true << Hex("123456789ABCDE00") << "1234567890*#,p";
    QTest::newRow("letters for * # flash pause")
        << "gGhHfFpP" << true << Hex("BBCCDDEE00000000") << "**##,,pp";
    QTest::newRow("empty") << "" << true << Hex("0000000000000000") << "";
    // Cut at the first blank, "7 5" dialled 7.
    QTest::newRow("blank left out") << "7 5" << true << Hex("7500000000000000") << "75";
    QTest::newRow("dashes, dots, brackets left out")
        << "(0)22-123.45" << true << Hex("A221234500000000") << "02212345";
    QTest::newRow("flash is a key, not a separator") << "0,5" << true << Hex("AD50000000000000") << "0,5";
    // Refused: the key keeps what it dials, never a shorter number.
    QTest::newRow("12x34 refused") << "12x34" << false << kept << "5050505050505050";
    QTest::newRow("17 characters refused") << "12345678901234567" << false << kept << "5050505050505050";
  }
  void keyDigits() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    std::uint8_t key[8];
    std::fill(std::begin(key), std::end(key), std::uint8_t{0x5A});
    QCOMPARE(StoreKeyNumber(key, typed), taken);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(key), 8), stored);
    QCOMPARE(DecodeKeyNumber(key), shown);
  }

  // A lamp typed with a line the exchange has not is refused like a key:
  // the dialog stays open, tells once, and the lamp keeps its code.
  void refusedLedLineKeepsTheEntryOpen() {
    ConfigImage[0x33A0] = 0x82;  // line 3
    TransferRequest.operation = PhoneLedEntry;
    TransferRequest.extra = 0x33A0;
    ExecWith(entry.get(), [&] {
      TypeEntry(QStringLiteral("L12"));
      QVERIFY(entry->isVisible());
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      TypeEntry(QStringLiteral("L4"));
      QVERIFY(!entry->isVisible());
    });
    QCOMPARE(int(ConfigImage[0x33A0]), 0x83);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
  }

  // A refused line keeps the entry dialog open with its text, tells once,
  // and the speed dial keeps its number.
  void refusedKeyKeepsTheEntryOpen() {
    const QByteArray before = Hex("123A000000000000");
    std::copy(before.begin(), before.end(), ConfigImage.begin() + 0x2608);
    TransferRequest.operation = PhoneKeyEntry;
    TransferRequest.extra = 0x2608;
    ExecWith(entry.get(), [&] {
      QCOMPARE(Child<QLineEdit>(entry.get(), QStringLiteral("Edycja"))->text(), QStringLiteral("1230"));
      TypeEntry(QStringLiteral("022 12x34"));
      QVERIFY(entry->isVisible());
      QCOMPARE(Child<QLineEdit>(entry.get(), QStringLiteral("Edycja"))->text(), QStringLiteral("022 12x34"));
      // Return ends the line's edit and presses on the dialog: one message.
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      TypeEntry(QStringLiteral("022 12-34"));
      QVERIFY(!entry->isVisible());
    });
    QCOMPARE(Image(0x2608, 8), Hex("A221234000000000"));
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
  }

  // A nibble 0 inside a key shows nothing and does not end it; 15 shows 'r'.
  void keyDecodingSkipsGaps() {
    const QByteArray key = Hex("1020F30000000000");
    QCOMPARE(DecodeKeyNumber(reinterpret_cast<const std::uint8_t*>(key.constData())), QStringLiteral("12r3"));
  }

  void ledCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    // Refused (-1): no such line, and the lamp would show line 8.
    QTest::newRow("L0 refused") << "L0" << -1;
    QTest::newRow("L12 refused") << "L12" << -1;
    QTest::newRow("L alone refused") << "L" << -1;
    QTest::newRow("L1") << "L1" << 0x80;
    QTest::newRow("L8") << "L8" << 0x87;
    QTest::newRow("L, blank, 2") << "L 2" << 0x81;
    QTest::newRow("l03") << "l03" << 0x82;
    QTest::newRow("N") << "N" << 0x20;
    QTest::newRow("w") << "w" << 0x21;
    QTest::newRow("A25 is port 5") << "A25" << 5;
    QTest::newRow("a025") << "a025" << 5;
    QTest::newRow("A with no such number") << "A99" << 0xFF;
    // Its first three digits "025" were port 5's: the whole number is nobody's.
    QTest::newRow("A with four digits") << "A0251" << 0xFF;
    QTest::newRow("A, blank, number") << "A 25" << 5;
    QTest::newRow("A0 picks no unnumbered port") << "A0" << 0xFF;
    QTest::newRow("empty") << "" << 0xFF;
    QTest::newRow("other letter") << "X3" << 0xFF;
  }
  void ledCodes() {
    QFETCH(QString, typed);
    QFETCH(int, code);
    SetSubscriberDirNumber(31, 0);
    const std::optional<std::uint8_t> led = LedCodeForText(typed);
    QCOMPARE(led ? int(*led) : -1, code);
  }

  void ledEntryTexts() {
    QCOMPARE(LedEntryText(0xFF), QString());
    QCOMPARE(LedEntryText(3), QStringLiteral("A023"));
    QCOMPARE(LedEntryText(0x20), QStringLiteral("N"));
    QCOMPARE(LedEntryText(0x7E), QStringLiteral("N"));
    QCOMPARE(LedEntryText(0x21), QStringLiteral("W"));
    QCOMPARE(LedEntryText(0x80), QStringLiteral("L01"));
    QCOMPARE(LedEntryText(0x87), QStringLiteral("L08"));
  }

  // Two ports with one number: the LED gets the higher one.
  void ledPortSharedNumberTakesTheLast() {
    SetSubscriberDirNumber(9, 25);
    QCOMPARE(int(LedCodeForText(QStringLiteral("A25")).value_or(0)), 9);
  }

  void standardLayout() {
    FillImagePattern();
    const QByteArray before = Image(0x2700, 0x2000);
    TAparat d;
    ExecWith(&d, [&] { Click(&d, QStringLiteral("Stand")); });
    QCOMPARE(Image(0x2800, SystemPhonesLength), StandardGolden());
    QCOMPARE(Image(0x2700, 0x100), before.left(0x100));
    QCOMPARE(Image(0x3405, 0x4700 - 0x3405), before.mid(0x3405 - 0x2700));
  }

  void listLinesAfterStandard() {
    StandardSystemPhones();
    TAparat d;
    ExecWith(&d, [&] {
      QCOMPARE(List(&d, "LedT")->count(), 12);
      QCOMPARE(List(&d, "KeyT")->count(), 34);
      QCOMPARE(List(&d, "LedK")->count(), 32);
      QCOMPARE(List(&d, "KeyK")->count(), 48);
      QCOMPARE(List(&d, "LedT")->item(0)->text(), QStringLiteral("CO01\tLm.01"));
      QCOMPARE(List(&d, "LedT")->item(8)->text(), QStringLiteral("CO09"));
      QCOMPARE(List(&d, "LedT")->item(10)->text(), QStringLiteral("CO11 \tTryb nocny"));
      QCOMPARE(List(&d, "LedT")->item(11)->text(), QStringLiteral("CO12 \tTryb weekend"));
      QCOMPARE(List(&d, "LedK")->item(0)->text(), QStringLiteral(" 01 \tAb. 020"));
      QCOMPARE(List(&d, "LedK")->item(1)->text(), QStringLiteral(" 02"));
      QCOMPARE(List(&d, "KeyK")->item(0)->text(), QStringLiteral(" 01 \t  7500"));
      QCOMPARE(List(&d, "KeyK")->item(32)->text(), QStringLiteral("F01 \t  "));
      QCOMPARE(List(&d, "KeyT")->item(0)->text(), QStringLiteral("CO01\t  ,811"));
      QCOMPARE(List(&d, "KeyT")->item(12)->text(), QStringLiteral("F01 \t  "));
      QCOMPARE(List(&d, "KeyT")->item(24)->text(), QStringLiteral("Red.\t\t 90"));
      QCOMPARE(List(&d, "KeyT")->item(31)->text(), QStringLiteral("AutoD\t\t92"));
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Zacisk"))->text(), QString());
      QVERIFY(Child<QRadioButton>(&d, QStringLiteral("KKK0"))->isChecked());
    });
  }

  // Each list opens the entry of its own line, of the chosen phone or console.
  void entriesThroughTheLists() {
    TAparat d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("Aparaty"), 1);
      Choose(&d, QStringLiteral("Konsole"), 2);
      EnterOnLine(&d, "KeyT", 2, [] {
        QCOMPARE(Child<QLabel>(NowySys, QStringLiteral("Napis1"))->text(), QStringLiteral("Numer:"));
        TypeEntry(QStringLiteral("12 34"));
      });
      EnterOnLine(&d, "KeyK", 40, [] { TypeEntry(QStringLiteral("#31")); });
      EnterOnLine(&d, "LedT", 3, [] {
        QCOMPARE(Child<QLabel>(NowySys, QStringLiteral("Napis1"))->text(),
                 QStringLiteral("Abonent lub linia:"));
        TypeEntry(QStringLiteral("L8"));
      });
      EnterOnLine(&d, "LedK", 5, [] { TypeEntry(QStringLiteral("A30")); });
      QCOMPARE(List(&d, "KeyT")->item(2)->text(), QStringLiteral("CO03\t  1234"));
      QCOMPARE(List(&d, "LedT")->item(3)->text(), QStringLiteral("CO04\tLm.08"));
      QCOMPARE(List(&d, "LedK")->item(5)->text(), QStringLiteral(" 06 \tAb. 030"));
      QCOMPARE(List(&d, "KeyT")->currentRow(), 2);
    });
    QCOMPARE(Image(0x2F40 + 16, 8), Hex("1234000000000000"));
    QCOMPARE(Image(0x2B00 + 8 * 40, 8), Hex("C310000000000000"));
    QCOMPARE(int(ConfigImage[0x33A0 + 3]), 0x87);
    QCOMPARE(int(ConfigImage[0x3340 + 5]), 10);
  }

  // The entry line shows what the entry holds; leaving it unchanged stores
  // nothing, even a code it shows differently.
  void entryUnchangedStoresNothing() {
    ConfigImage[0x3300] = 0x44;  // night mode, shown as N
    TransferRequest.operation = ConsoleLedEntry;
    TransferRequest.extra = 0x3300;
    ExecWith(entry.get(), [&] {
      QCOMPARE(Child<QLineEdit>(entry.get(), QStringLiteral("Edycja"))->text(), QStringLiteral("N"));
      QTest::keyClick(Child<QLineEdit>(entry.get(), QStringLiteral("Edycja")), Qt::Key_Return);
    });
    QCOMPARE(int(ConfigImage[0x3300]), 0x44);
  }

  void phoneTerminal_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("7") << "7" << 7 << "07";
    QTest::newRow("31") << "31" << 31 << "31";
    QTest::newRow("blanks around") << " 5 " << 5 << "05";
    QTest::newRow("empty is none") << "" << 0xFF << "";
    // Refused, the terminal stays 17: cut to 5 bits these were other terminals.
    QTest::newRow("32 refused") << "32" << 0x11 << "17";
    QTest::newRow("40 refused") << "40" << 0x11 << "17";
    QTest::newRow("letters refused") << "ab" << 0x11 << "17";
    QTest::newRow("negative refused") << "-1" << 0x11 << "17";
  }
  void phoneTerminal() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    ConfigImage[0x3402] = 0x11;
    TAparat d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("Aparaty"), 2);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Zacisk"))->text(), QStringLiteral("17"));
      Type(&d, QStringLiteral("Zacisk"), typed);
      QCOMPARE(Child<QLineEdit>(&d, QStringLiteral("Zacisk"))->text(), shown);
    });
    QCOMPARE(int(ConfigImage[0x3402]), stored);
    QCOMPARE(UserPrompt::ShownMessages().size(), stored == 0x11 ? 1 : 0);
  }

  // Every number up to three digits is its own terminal, or refused.
  void everyTypedTerminal() {
    for (int n = 0; n <= 999; ++n) {
      ConfigImage[0x3401] = 0x77;
      const bool taken = StorePhoneTerminal(1, QString::number(n));
      if (taken != (n < 32) || ConfigImage[0x3401] != (taken ? n : 0x77))
        QFAIL(qPrintable(QString::number(n)));
    }
  }

  // The radio group sets the phone of the console chosen, and only its two bits.
  void consolePairing() {
    ConfigImage[0x3404] = 0xE4;
    TAparat d;
    ExecWith(&d, [&] {
      Choose(&d, QStringLiteral("Konsole"), 2);
      QVERIFY(Child<QRadioButton>(&d, QStringLiteral("KKK2"))->isChecked());
      Child<QRadioButton>(&d, QStringLiteral("KKK0"))->click();
      Choose(&d, QStringLiteral("Konsole"), 1);
      QVERIFY(Child<QRadioButton>(&d, QStringLiteral("KKK1"))->isChecked());
    });
    QCOMPARE(int(ConfigImage[0x3404]), 0xC4);
  }

  void speedDialLines() {
    const QByteArray dial = Hex("915ABCDEF0000000");
    std::copy(dial.begin(), dial.end(), ConfigImage.begin() + 0x2600);
    ConfigImage[0x2608] = 0x0F;  // first nibble 0: empty whatever follows
    ConfigImage[0x2609] = 0x12;
    QCOMPARE(SpeedDialLine(0), QStringLiteral("9101\t\t9150*#,pF_______"));
    QCOMPARE(SpeedDialLine(1), QStringLiteral("9102\t\t ________________"));
    QCOMPARE(SpeedDialLine(31), QStringLiteral("9132\t\t ________________"));
  }

  void speedDialKasuj() {
    FillImagePattern();
    const QByteArray around = Image(0x2500, 0x100) + Image(0x2700, 0x100);
    TSkrot d;
    ExecWith(&d, [&] {
      QMetaObject::invokeMethod(Child(&d, QStringLiteral("Button1")), "click");
      auto* l = List(&d, "lista");
      QCOMPARE(l->count(), 32);
      for (int i = 0; i < 32; ++i)
        QCOMPARE(l->item(i)->text(),
                 QStringLiteral("91%1\t\t ________________").arg(i + 1, 2, 10, QLatin1Char('0')));
    });
    QCOMPARE(Image(0x2600, 256), QByteArray(256, '\0'));
    QCOMPARE(Image(0x2500, 0x100) + Image(0x2700, 0x100), around);
  }

  void speedDialEntry() {
    TSkrot d;
    ExecWith(&d, [&] {
      EnterOnLine(&d, "lista", 31, [] { TypeEntry(QStringLiteral("0p*")); });
      QCOMPARE(List(&d, "lista")->item(31)->text(), QStringLiteral("9132\t\t0p*_____________"));
    });
    QCOMPARE(Image(0x26F8, 8), Hex("AEB0000000000000"));
  }

  // With no line chosen, Enter opens nothing and writes nothing: line -1
  // would be the group numbers before the table.
  void speedDialWithoutLine() {
    FillImagePattern();
    const auto before = ConfigImage;
    TSkrot d;
    bool opened = false;
    ExecWith(&d, [&] {
      auto* l = List(&d, "lista");
      l->setCurrentRow(-1);
      QTimer::singleShot(0, NowySys, [&opened] {
        opened = NowySys->isVisible();
        NowySys->reject();
      });
      QTest::keyClick(l, Qt::Key_Return);
    });
    QVERIFY(!opened);
    QVERIFY(ConfigImage == before);
  }

  void sendEnabledByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("speedDials");
    QTest::addColumn<bool>("phones");
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << true << false;
    QTest::newRow("2") << 2 << true << true;
  }
  void sendEnabledByLevel() {
    QFETCH(int, level);
    QFETCH(bool, speedDials);
    QFETCH(bool, phones);
    AccessLevel = level;
    TSkrot s;
    ExecWith(&s, [&] { QCOMPARE(Child(&s, QStringLiteral("KRT"))->isEnabled(), speedDials); });
    TAparat a;
    ExecWith(&a, [&] { QCOMPARE(Child(&a, QStringLiteral("KRT"))->isEnabled(), phones); });
  }

  // The dialog is made at every start; its key lists are sized for their
  // widest lines only when it is first shown. Until then they are as wide as
  // the LED lists, which are never sized.
  void keyListsSizedWhenFirstShown() {
    TAparat d;
    const int plain = List(&d, "LedT")->minimumWidth();
    QCOMPARE(List(&d, "KeyT")->minimumWidth(), plain);
    QCOMPARE(List(&d, "KeyK")->minimumWidth(), plain);
    ExecWith(&d, [&] {
      QVERIFY(List(&d, "KeyT")->minimumWidth() > plain);
      QVERIFY(List(&d, "KeyK")->minimumWidth() > plain);
    });
  }

  // Every key holding a number of 16 characters: the lines show whole,
  // with nothing to scroll sideways.
  void keyListsShowWholeLines() {
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < ConsoleKeyCount; ++k) {
        const int o = ConsoleKeyOffset(i, k);
        std::fill(ConfigImage.begin() + o, ConfigImage.begin() + o + 8, std::uint8_t(0xBC));  // "*#*#..."
      }
      for (int k = 0; k < PhoneKeyCount; ++k) {
        const int o = PhoneKeyOffset(i, k);
        std::fill(ConfigImage.begin() + o, ConfigImage.begin() + o + 8, std::uint8_t(0x88));  // "8888..."
      }
    }
    TAparat d;
    ExecWith(&d, [&] {
      for (const char* name : {"KeyT", "KeyK"}) {
        auto* list = Child<QListWidget>(&d, QString::fromLatin1(name));
        QVERIFY(list->count() > 30);
        QCOMPARE(list->item(0)->text().size(), 7 + 16);
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(list->sizeHintForColumn(0) <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1: lines %2 wide, %3 shown")
                                .arg(QLatin1String(name))
                                .arg(list->sizeHintForColumn(0))
                                .arg(list->viewport()->width())));
      }
    });
  }
};

QTEST_MAIN(TestSystemPhones)
#include "tst_systemphones.moc"
