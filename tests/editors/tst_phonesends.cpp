// The ISDN, system-phone, speed-dial, blocking-code and group-number dialogs
// against the fake exchange: each send's blocks in order with the image's
// bytes, what is being typed going with the send, the ISDN chain stopping at
// its first failure, and dialogs that, opened, browsed and closed without an
// edit, leave every byte as it was.

#include <QListWidget>

#include "configimage.h"
#include "editordialogs.h"
#include "editorfixture.h"

using namespace EditorFixture;
using namespace EditorTest;
using Kind = FakeExchange::Frame::Kind;

class TestPhoneSends : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  // The link forms exist once for the whole suite, and each test's fake exchange is set up in init
  // and ended in cleanup.
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  void init() {
    QVERIFY(StartSendTest(fake));
    // Version flag 1 is the default here; openAndCloseChangesNothing also runs with 0.
    ExchangeVersionFlag = 1;
  }
  void cleanup() { LinkFixture::EndTest(fake); }

  void sends_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<Block>>("blocks");
    QTest::addColumn<int>("programmings");
    // Blocks must arrive in this order. ISDN sends three areas in one programming, and each other
    // dialog sends one area.
    QTest::newRow("ISDN") << "i_sdn"
                          << "KRT" << QList<Block>{{0x1B60, 256}, {0x3C00, 128}, {0x25B0, 8}} << 1;
    QTest::newRow("system phones") << "Aparat"
                                   << "KRT" << QList<Block>{{0x2800, 3077}} << 1;
    QTest::newRow("speed dials") << "Skrot"
                                 << "KRT" << QList<Block>{{0x2600, 256}} << 1;
    QTest::newRow("blocking codes") << "Kody_2"
                                    << "FlatButton2" << QList<Block>{{0x2700, 192}} << 1;
    QTest::newRow("group numbers") << "G_rupy"
                                   << "Wyslij" << QList<Block>{{0x25F0, 16}} << 1;
  }
  void sends() {
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QList<Block>, blocks);
    QFETCH(int, programmings);
    const auto d = MakeEditor(dialog);
    const auto before = ConfigImage;
    ExecWith(d.get(), [&] { Click(d.get(), button); });
    QCOMPARE(BlockWrites(*fake), blocks);
    QCOMPARE(fake->ProgrammingCount(), programmings);
    // The fake's memory must hold exactly the image bytes for every block sent.
    for (const Block& b : blocks)
      QCOMPARE(fake->Memory().mid(b.address, b.length), LinkFixture::ImageRange(b.address, b.length));
    // A send must not change the image, except for the four programming-trigger bytes the link
    // itself writes.
    for (int at = 0; at < 0x8000; ++at)  // the link's own trigger bytes aside
      if ((at < Area::ProgrammingTrigger || at >= Area::ProgrammingTrigger + 4) &&
          ConfigImage[at] != before[at])
        QFAIL(qPrintable(QStringLiteral("changed at 0x%1").arg(at, 4, 16)));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // What is typed reaches the exchange with the send, left or not.
  void typedFieldsGoWithTheSend() {
    Ti_sdn i;
    ExecWith(&i, [&] {
      Choose(&i, QStringLiteral("dzwoni"), 3);
      Choose(&i, QStringLiteral("linia"), 1);
      // The last false leaves the field unfinished, yet the send still carries it: DDI 4711
      // arrives as 47 11 at 0x3C06, and TEI 12 at 0x25B2.
      Type(&i, QStringLiteral("tei"), QStringLiteral("12"), false);
      Type(&i, QStringLiteral("DDI"), QStringLiteral("4711"), false);
      Click(&i, QStringLiteral("KRT"));
    });
    QCOMPARE(fake->Memory().mid(0x3C06, 2), QByteArray("\x47\x11", 2));
    QCOMPARE(int(fake->Memory()[0x25B2]), 12);
    TG_rupy g;
    ExecWith(&g, [&] {
      SetSubscriberDirNumber(4, 33);
      SetSubscriberDirNumber(6, 35);
      // Group lists store port indexes ended by 0xFF: "33" is port 4, giving 04 FF, and "35,33"
      // gives 06 04 FF.
      Type(&g, QStringLiteral("Grupa1"), QStringLiteral("33"), false);
      Type(&g, QStringLiteral("Grupa2"), QStringLiteral("35,33"), false);
      Click(&g, QStringLiteral("Wyslij"));
    });
    QCOMPARE(fake->Memory().mid(0x25F0, 2), QByteArray("\x04\xFF", 2));
    QCOMPARE(fake->Memory().mid(0x25F8, 3), QByteArray("\x06\x04\xFF", 3));
    TAparat a;
    ExecWith(&a, [&] {
      Type(&a, QStringLiteral("Zacisk"), QStringLiteral("9"), false);
      Click(&a, QStringLiteral("KRT"));
    });
    QCOMPARE(int(fake->Memory()[0x3400]), 9);
  }

  // The ISDN areas go one after another: once one fails the rest stay, and
  // the user is told which did not go.
  void isdnSendStopsAtTheFirstFailure() {
    // With block writes unacknowledged, only the first ISDN block is tried. The message then lists
    // all three areas, the failed one included.
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    Ti_sdn d;
    ExecWith(&d, [&] { Click(&d, QStringLiteral("KRT")); });
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x1B60, 256}}));
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8(
                 "Do centrali nie przesłano:\nnumery MSN\nodbiór dzwonienia (MSN lub DDI)\nnumery TEI"));
  }

  void belowTheirLevelNothingIsSent() {
    // i_sdn, Aparat and G_rupy send nothing at level 1, and Skrot sends nothing at level 0; not a
    // single frame reaches the fake.
    AccessLevel = 1;
    for (const char* name : {"i_sdn", "Aparat", "G_rupy"}) {
      const auto d = MakeEditor(QString::fromLatin1(name));
      ExecWith(d.get(),
               [&] { Click(d.get(), QString::fromLatin1(name == QByteArray("G_rupy") ? "Wyslij" : "KRT")); });
    }
    AccessLevel = 0;
    TSkrot s;
    ExecWith(&s, [&] { Click(&s, QStringLiteral("KRT")); });
    QVERIFY(fake->Frames().isEmpty());
  }

  void openAndCloseChangesNothing_data() {
    QTest::addColumn<QString>("dialog");
    for (const char* name : {"i_sdn", "Aparat", "Skrot", "Kody_2", "doste_p", "NowySys", "G_rupy"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void openAndCloseChangesNothing() {
    QFETCH(QString, dialog);
    // Each dialog is opened under both version flags and all four transfer operations, each with
    // its own extra address.
    for (int flag = 0; flag < 2; ++flag) {
      ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
      for (int kind = 0; kind < 4; ++kind) {
        TransferRequest.operation = kind;
        TransferRequest.extra = 0x2E00 + 8 * kind;
        const auto before = ConfigImage;
        const auto d = MakeEditor(dialog);
        QCOMPARE(d->objectName(), dialog);
        ExecWith(d.get(), [&] {
          // Every line edit is finished without a change, and none of them may store anything.
          for (QLineEdit* e : d->findChildren<QLineEdit*>()) Q_EMIT e->editingFinished();
          // "Zamknij", or "Rezygnuj" where the first button stores
          const QString close = dialog == QStringLiteral("doste_p") ? QStringLiteral("FlatButton2")
                                                                    : QStringLiteral("FlatButton1");
          if (QWidget* b = d->findChild<QWidget*>(close)) QMetaObject::invokeMethod(b, "click");
        });
        QVERIFY(ConfigImage == before);
      }
    }
  }

  // Going through every terminal, pair, target, phone and console and
  // leaving every field writes nothing either, even where the bytes are not
  // what a field would store.
  void browsingChangesNothing() {
    // Port 12 takes port 13's number, and the two groups name ports 12 and 13, so their shown text
    // cannot map back to both ports. Leaving the fields must still write nothing.
    SetSubscriberDirNumber(12, SubscriberDirNumber(13));  // two terminals share a number
    ConfigImage[0x25F2] = 12;
    ConfigImage[0x25F9] = 13;
    const auto before = ConfigImage;
    Ti_sdn i;
    ExecWith(&i, [&] {
      // Forty-one rounds wrap the terminal and line combos, while dzwoni steps through indexes
      // 0-40.
      for (int n = 0; n < 41; ++n) {
        Choose(&i, QStringLiteral("zacisk"), n % 32);
        Choose(&i, QStringLiteral("linia"), n % 4);
        Choose(&i, QStringLiteral("dzwoni"), n);
        for (const char* f : {"msn", "tei", "DDI"})
          Q_EMIT Child<QLineEdit>(&i, QString::fromLatin1(f))->editingFinished();
      }
    });
    TAparat a;
    TNowySys entry;
    ExecWith(&a, [&] {
      for (int n = 0; n < 4; ++n) {
        Choose(&a, QStringLiteral("Aparaty"), n);
        Choose(&a, QStringLiteral("Konsole"), n);
        Q_EMIT Child<QLineEdit>(&a, QStringLiteral("Zacisk"))->editingFinished();
        for (const char* list : {"LedT", "KeyT", "LedK", "KeyK"}) {
          auto* l = Child<QListWidget>(&a, QString::fromLatin1(list));
          for (int row = 0; row < l->count(); row += 5) {
            l->setCurrentRow(row);
            // Queued before the double click, so it runs once the entry dialog is up: it finishes
            // the edit and presses Return on every fifth row.
            QTimer::singleShot(0, &entry, [&entry] {
              Q_EMIT Child<QLineEdit>(&entry, QStringLiteral("Edycja"))->editingFinished();
              QTest::keyClick(Child<QLineEdit>(&entry, QStringLiteral("Edycja")), Qt::Key_Return);
            });
            Q_EMIT l->itemDoubleClicked(l->currentItem());
          }
        }
      }
    });
    TG_rupy g;
    ExecWith(&g, [&] {
      Q_EMIT Child<QLineEdit>(&g, QStringLiteral("Grupa1"))->editingFinished();
      Q_EMIT Child<QLineEdit>(&g, QStringLiteral("Grupa2"))->editingFinished();
    });
    for (int at = 0; at < 0x8000; ++at)
      if (ConfigImage[at] != before[at]) QFAIL(qPrintable(QStringLiteral("changed at 0x%1").arg(at, 4, 16)));
  }
};

QTEST_MAIN(TestPhoneSends)
#include "tst_phonesends.moc"
