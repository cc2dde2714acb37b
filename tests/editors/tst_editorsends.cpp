// The editors against the fake exchange: each send's blocks, in order, with
// the image's bytes; a chain that stops at the first failure; and dialogs
// that, opened and closed without an edit, leave every byte as it was.

#include <QTabBar>
#include <QTableWidget>

#include "../link/linkfixture.h"
#include "configimage.h"
#include "editortest.h"
#include "kopi_a.h"
#include "kopiawew.h"
#include "nowacena.h"
#include "tablicatar.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "zmiana_vat.h"

using namespace EditorTest;
using Kind = FakeExchange::Frame::Kind;

namespace {

struct Block {
  int address;
  int length;
  bool operator==(const Block&) const = default;
};

// The block writes the exchange received, without the programming frames.
QList<Block> BlockWrites(const FakeExchange& fake) {
  QList<Block> writes;
  for (const FakeExchange::Frame& f : fake.Frames())
    if (f.kind == Kind::BlockWrite && f.address != Area::ProgrammingTrigger)
      writes.append({f.address, static_cast<int>(f.bytes.size()) - 9});
  return writes;
}

std::unique_ptr<QDialog> MakeDialog(const QString& name) {
  if (name == QStringLiteral("UprAb")) return std::make_unique<TUprAb>();
  if (name == QStringLiteral("Linie")) return std::make_unique<TLinie>();
  if (name == QStringLiteral("ZmianaVat")) return std::make_unique<TZmianaVat>();
  if (name == QStringLiteral("Cena")) return std::make_unique<TCena>();
  if (name == QStringLiteral("Taryfy")) return std::make_unique<TTaryfy>();
  if (name == QStringLiteral("Ulgi")) return std::make_unique<TUlgi>();
  if (name == QStringLiteral("KopiaW")) return std::make_unique<TKopiaW>();
  return std::make_unique<TKopia>();
}

}  // namespace

class TestEditorSends : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  void init() {
    LinkFixture::StartTest(fake);
    QVERIFY(LinkFixture::UseTransport(*fake, QStringLiteral("tcp")));
    AccessLevel = 3;
    FillImagePattern();
  }
  void cleanup() { LinkFixture::EndTest(fake); }

  void sends_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QList<Block>>("blocks");
    QTest::addColumn<int>("programmings");
    QTest::newRow("subscriber rights")
        << "UprAb" << 1 << QList<Block>{{0x3D00, 512}, {0x2000, 1024}, {0x2550, 64}} << 1;
    QTest::newRow("trunk-line rights") << "Linie" << 1 << QList<Block>{{0x3F00, 256}, {0x2400, 272}} << 1;
    QTest::newRow("pulse prices") << "Cena" << 1 << QList<Block>{{0x1B00, 16}} << 1;
    QTest::newRow("pulse price below 2.0") << "Cena" << 0 << QList<Block>{{0x1CA1, 16}} << 1;
    QTest::newRow("tariffs") << "Taryfy" << 1 << QList<Block>{{0x1A00, 240}} << 1;
    QTest::newRow("discount hours") << "Ulgi" << 1 << QList<Block>{{0x1C00, 64}} << 1;
  }
  void sends() {
    QFETCH(QString, dialog);
    QFETCH(int, flag);
    QFETCH(QList<Block>, blocks);
    QFETCH(int, programmings);
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    const auto d = MakeDialog(dialog);
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    QCOMPARE(BlockWrites(*fake), blocks);
    QCOMPARE(fake->ProgrammingCount(), programmings);
    for (const Block& b : blocks)
      QCOMPARE(fake->Memory().mid(b.address, b.length), LinkFixture::ImageRange(b.address, b.length));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // What was typed reaches the exchange with the send, left or not.
  void subscriberEditsReachTheExchange() {
    const auto d = std::make_unique<TUprAb>();
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 2);
      Type(d.get(), QStringLiteral("OpisWew"), QStringLiteral("Recepcja"), false);
      Type(d.get(), QStringLiteral("Numer"), QStringLiteral("21"), false);
      Click(d.get(), QStringLiteral("KRT"));
    });
    QCOMPARE(fake->Memory().mid(0x3D20, 16), QByteArray("Recepcja        "));
    QCOMPARE(int(fake->Memory()[0x2555]), 21);
    QCOMPARE(fake->Memory()[0x2554] & 0x03, 0);
  }

  void tariffBeingTypedIsSent() {
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      grid->setCurrentCell(4, 2);  // zone 3, band 1
      grid->editItem(grid->item(4, 2));
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("2.5"));
      Click(&d, QStringLiteral("KRT"));
    });
    QCOMPARE(fake->Memory().mid(0x1A00 + 48 + 6, 2), QByteArray("\x00\xFA", 2));
  }

  void subscriberSendStopsAtTheFirstFailure() {
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    const auto d = std::make_unique<TUprAb>();
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x3D00, 512}}));
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8(
                 "Do centrali nie przesłano:\nopisy abonentów\nuprawnienia abonentów\nnumery abonentów"));
  }

  void levelOneSendsNothing() {
    AccessLevel = 1;
    for (const char* name : {"UprAb", "Linie"}) {
      const auto d = MakeDialog(QString::fromLatin1(name));
      ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    }
    QVERIFY(fake->Frames().isEmpty());
  }

  void openAndCloseChangesNothing_data() {
    QTest::addColumn<QString>("dialog");
    for (const char* name : {"UprAb", "Linie", "ZmianaVat", "Cena", "Taryfy", "Ulgi", "KopiaW", "Kopia"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void openAndCloseChangesNothing() {
    QFETCH(QString, dialog);
    for (int flag = 0; flag < 2; ++flag) {
      ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
      const auto before = ConfigImage;
      const int vat = VatPercent;
      const auto d = MakeDialog(dialog);
      QCOMPARE(d->objectName(), dialog);
      ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("FlatButton1")); });
      QVERIFY(ConfigImage == before);
      QCOMPARE(VatPercent, vat);
    }
  }

  // Looking through every terminal, line and period writes nothing either.
  void browsingChangesNothing() {
    SetSubscriberDirNumber(9, 750);  // a number outside the accepted ranges, from a file
    SetSubscriberDirNumber(12, SubscriberDirNumber(13));  // two terminals share a number
    const auto before = ConfigImage;
    const auto u = std::make_unique<TUprAb>();
    ExecWith(u.get(), [&] {
      for (int period = 0; period < 4; ++period) {
        Child<QTabBar>(u.get(), QStringLiteral("Pora"))->setCurrentIndex(period);
        for (int t = 0; t < 33; ++t) {
          Choose(u.get(), QStringLiteral("Zacisk"), t);
          Q_EMIT Child<QLineEdit>(u.get(), QStringLiteral("Numer"))->editingFinished();
          Q_EMIT Child<QLineEdit>(u.get(), QStringLiteral("OpisWew"))->editingFinished();
        }
      }
      Choose(u.get(), QStringLiteral("Zacisk"), 0);
      for (int t = 0; t < 31; ++t)
        QMetaObject::invokeMethod(Child(u.get(), QStringLiteral("Krok")), "StepUp");
    });
    for (int i = 0; i < 0x8000; ++i)
      if (ConfigImage[i] != before[i]) QFAIL(qPrintable(QStringLiteral("changed at 0x%1").arg(i, 4, 16)));
    const auto l = std::make_unique<TLinie>();
    ExecWith(l.get(), [&] {
      for (int period = 0; period < 4; ++period) {
        Child<QTabBar>(l.get(), QStringLiteral("Pora"))->setCurrentIndex(period);
        for (int n = 0; n < 8; ++n) {
          Choose(l.get(), QStringLiteral("Linia"), n);
          for (int k = 1; k <= 6; ++k)
            Q_EMIT Child<QLineEdit>(l.get(), QStringLiteral("DZ%1").arg(k))->editingFinished();
        }
      }
    });
    QVERIFY(ConfigImage == before);
  }
};

QTEST_MAIN(TestEditorSends)
#include "tst_editorsends.moc"
