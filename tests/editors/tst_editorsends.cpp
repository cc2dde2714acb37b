// The editors against the fake exchange: each send's blocks, in order, with
// the image's bytes; a chain that stops at the first failure; and dialogs
// that, opened and closed without an edit, leave every byte as it was.

#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

#include "configimage.h"
#include "editordialogs.h"
#include "editorfixture.h"

using namespace EditorFixture;
using namespace EditorTest;
using Kind = FakeExchange::Frame::Kind;

namespace {

// The name of a terminal or a trunk line in its rights dialog: the edit, the
// list that chooses whose name it shows, and the names' area.
struct NameEdit {
  // edit and list are object names of the name's line edit and of the combo box that picks whose
  // name it shows; at and width are where the names start in the image and how many bytes each
  // takes.
  QString edit;
  QString list;
  int at;
  int width;
};
// Only "UprAb" gives the subscriber names, 16 bytes each from 0x3D00; any other dialog name gives
// the trunk-line names, 32 bytes each from 0x3F00.
NameEdit NameEditOf(const QString& dialog) {
  if (dialog == QStringLiteral("UprAb"))
    return {QStringLiteral("OpisWew"), QStringLiteral("Zacisk"), 0x3D00, 16};
  return {QStringLiteral("OpisLM"), QStringLiteral("Linia"), 0x3F00, 32};
}
// "AB" as a typed name is stored: space-padded to the width.
QByteArray TypedAB(int width) { return QByteArray("AB") + QByteArray(width - 2, ' '); }

}  // namespace

// Each test gets its own fake from StartSendTest; a failed QVERIFY in init skips the test rather
// than running it against a broken link.
class TestEditorSends : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeExchange> fake;

 private Q_SLOTS:
  void initTestCase() { LinkFixture::CreateLinkForms(); }
  void cleanupTestCase() { LinkFixture::DeleteLinkForms(); }
  void init() { QVERIFY(StartSendTest(fake)); }
  void cleanup() { LinkFixture::EndTest(fake); }

  // Each row gives the dialog's object name, the ExchangeVersionFlag to set, the blocks the send
  // must write in order as address and length, and how many programming steps it must take.
  void sends_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QList<Block>>("blocks");
    QTest::addColumn<int>("programmings");
    QTest::newRow("subscriber rights")
        << "UprAb" << 1 << QList<Block>{{0x3D00, 512}, {0x2000, 1024}, {0x2550, 64}} << 1;
    QTest::newRow("trunk-line rights") << "Linie" << 1 << QList<Block>{{0x3F00, 256}, {0x2400, 272}} << 1;
    QTest::newRow("pulse prices") << "Cena" << 1 << QList<Block>{{0x1B00, 16}} << 1;
    // The flag picks the layout: pulse prices go to 0x1B00 with flag 1 and to 0x1CA1 with flag 0,
    // while prefixes below 2.0 go to 0x1B00 with 256 bytes.
    QTest::newRow("pulse price below 2.0") << "Cena" << 0 << QList<Block>{{0x1CA1, 16}} << 1;
    QTest::newRow("tariffs") << "Taryfy" << 1 << QList<Block>{{0x1A00, 240}} << 1;
    QTest::newRow("discount hours") << "Ulgi" << 1 << QList<Block>{{0x1C00, 64}} << 1;
    QTest::newRow("night mode") << "Noc" << 1 << QList<Block>{{0x1AF0, 16}} << 1;
    QTest::newRow("holidays") << "Swieta" << 1 << QList<Block>{{0x1C40, 32}} << 1;
    QTest::newRow("school bells") << "Dzwonki" << 1 << QList<Block>{{0x1C60, 80}} << 1;
    QTest::newRow("prefixes below 2.0") << "Ogranicz" << 0 << QList<Block>{{0x1B00, 256}} << 1;
    QTest::newRow("prefixes from 2.0") << "Ogranicz" << 1 << QList<Block>{{0x1D00, 512}} << 1;
    // the cadences without a programming step, then the settings with one
    QTest::newRow("other settings") << "Inne" << 1 << QList<Block>{{0x25C0, 24}, {0x25A0, 24}} << 1;
    QTest::newRow("door phones") << "Brama" << 1 << QList<Block>{{0x2590, 16}} << 1;
  }
  void sends() {
    QFETCH(QString, dialog);
    QFETCH(int, flag);
    QFETCH(QList<Block>, blocks);
    QFETCH(int, programmings);
    // The flag is set before the editor is built and sent.
    ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    // BlockWrites gives the fake's block writes in order, compared whole with the expected list.
    QCOMPARE(BlockWrites(*fake), blocks);
    QCOMPARE(fake->ProgrammingCount(), programmings);
    // Each written block's bytes in the fake's memory equal the image's, so the send carried the
    // image as it stood.
    for (const Block& b : blocks)
      QCOMPARE(fake->Memory().mid(b.address, b.length), LinkFixture::ImageRange(b.address, b.length));
    QVERIFY(UserPrompt::ShownMessages().isEmpty());
  }

  // "Do KRT" with a text that the field refuses: the user is told, the field
  // keeps what it held, and nothing goes to the exchange as if it had.
  void refusedFieldStopsTheSend_data() {
    // offset and length mark the image bytes the refused field would write; they must be the same
    // after the send as before the editor was made.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::newRow("alarm number too long") << "Inne"
                                           << "NrAlarmowy"
                                           << "123456789012345" << 0x25A8 << 7;
    QTest::newRow("discount hour 24") << "Ulgi"
                                      << "Ulga1a"
                                      << "24:00" << 0x1C00 << 2;
    QTest::newRow("night minute 60") << "Noc"
                                     << "noc1b"
                                     << "6:60" << 0x1AF2 << 2;
    QTest::newRow("phone terminal 32") << "Aparat"
                                       << "Zacisk"
                                       << "32" << 0x3400 << 1;
    QTest::newRow("MSN with a letter") << "i_sdn"
                                       << "msn"
                                       << "22a" << 0x1B60 << 5;
    QTest::newRow("DDI of three digits") << "i_sdn"
                                         << "DDI"
                                         << "123" << 0x3C00 << 2;
  }
  void refusedFieldStopsTheSend() {
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(int, length);
    // The snapshot is taken before the editor exists, so a change made by opening it would also
    // fail the check.
    const QByteArray before = Image(offset, length);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      Type(d.get(), field, typed, false);
      Click(d.get(), QStringLiteral("KRT"));
    });
    // A refused field stops the whole send: no block write at all, and one message under the
    // caption "..BŁĄD.." that quotes the typed text.
    QCOMPARE(BlockWrites(*fake), QList<Block>{});
    QCOMPARE(Image(offset, length), before);
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(UserPrompt::ShownMessages()[0].caption, QString::fromUtf8("..BŁĄD.."));
    QVERIFY(UserPrompt::ShownMessages()[0].text.contains(typed));
  }

  // What was typed reaches the exchange with the send, left or not.
  void subscriberEditsReachTheExchange() {
    // Port 2's name lies at 0x3D00 plus 2 times 16, which is 0x3D20; the typed name and number are
    // checked in the fake's memory, so they went with the send without the fields being left
    // first.
    const auto d = std::make_unique<TUprAb>();
    ExecWith(d.get(), [&] {
      Choose(d.get(), QStringLiteral("Zacisk"), 2);
      Type(d.get(), QStringLiteral("OpisWew"), QStringLiteral("Recepcja"), false);
      Type(d.get(), QStringLiteral("Numer"), QStringLiteral("21"), false);
      Click(d.get(), QStringLiteral("KRT"));
    });
    QCOMPARE(fake->Memory().mid(0x3D20, 16), QByteArray("Recepcja        "));
    QCOMPARE(int(fake->Memory()[0x2555]), 21);
    // The number 21 is expected at 0x2555, with the low two bits of 0x2554 clear.
    QCOMPARE(fake->Memory()[0x2554] & 0x03, 0);
  }

  // A shorter name typed over a longer one keeps nothing of it, whatever
  // ends the edit: the tab bar and the up-down take no focus and refill the
  // field while it is still being typed in.
  void typedNameKeepsNoOldBytes_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");
    // Both rights dialogs, each with five ways of ending the edit, give ten rows named like
    // "UprAb, tab".
    for (const char* dialog : {"UprAb", "Linie"})
      for (const char* how : {"tab", "up-down", "Zamknij", "Esc", "Do KRT"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(dialog), QLatin1String(how))))
            << QString::fromLatin1(dialog) << QString::fromLatin1(how);
  }
  void typedNameKeepsNoOldBytes() {
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    const NameEdit name = NameEditOf(dialog);
    // The old name, "Abonent 00" padded to the width, is longer than "AB", so any of it left
    // behind would show in the name's bytes.
    const QByteArray old = (QByteArray("Abonent 00") + QByteArray(name.width, ' ')).left(name.width);
    const QByteArray typed = TypedAB(name.width);
    std::copy(old.begin(), old.end(), ConfigImage.begin() + name.at);
    // expected is a full copy of the image in which only the name differs.
    auto expected = ConfigImage;
    std::copy(typed.begin(), typed.end(), expected.begin() + name.at);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      Type(d.get(), name.edit, QStringLiteral("AB"), false);
      if (how == QStringLiteral("tab")) {
        auto* tabs = Child<QTabBar>(d.get(), QStringLiteral("Pora"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        // The check shows that the click reached the tab bar and changed the period.
        QCOMPARE(tabs->currentIndex(), 1);
      } else if (how == QStringLiteral("up-down")) {
        QTest::mouseClick(Child(Child(d.get(), QStringLiteral("Krok")), QStringLiteral("Up")),
                          Qt::LeftButton);
        // The Up button of "Krok" must move the list to entry 1, refilling the field.
        QCOMPARE(Child<QComboBox>(d.get(), name.list)->currentIndex(), 1);
      } else if (how == QStringLiteral("Zamknij")) {
        QTest::mouseClick(Child(d.get(), QStringLiteral("FlatButton1")), Qt::LeftButton);
        // FlatButton1 is the button the Zamknij rows click; it and Esc must both hide the dialog.
        QVERIFY(!d->isVisible());
      } else if (how == QStringLiteral("Esc")) {
        QTest::keyClick(Child(d.get(), name.edit), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
      } else {
        Click(d.get(), QStringLiteral("KRT"));
      }
    });
    // The name holds "AB" and spaces only, with nothing left of "Abonent 00".
    QCOMPARE(Image(name.at, name.width), typed);
    if (how == QStringLiteral("Do KRT")) {
      QCOMPARE(fake->Memory().mid(name.at, name.width), typed);
      // Only the send writes the programming trigger; copying its four image bytes into expected
      // lets the whole-image check allow that change alone.
      const auto trigger = ConfigImage.begin() + Area::ProgrammingTrigger;  // the send's programming step
      std::copy(trigger, trigger + 4, expected.begin() + Area::ProgrammingTrigger);
    }
    // The whole image is compared, so any stray byte written outside the name fails the row.
    QVERIFY(ConfigImage == expected);
  }

  // The subscriber send pads the shown port's name first, as the exchange
  // expects names; the trunk-line send sends the shown name as it stands,
  // zero byte and all, and neither touches a name not shown. A name typed in
  // the dialog goes padded.
  void sendsPadOnlyTheShownSubscriberName_data() {
    // padsShown says whether the send pads the shown name before sending it.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("padsShown");
    QTest::newRow("subscriber rights") << "UprAb" << true;
    QTest::newRow("trunk-line rights") << "Linie" << false;
  }
  void sendsPadOnlyTheShownSubscriberName() {
    QFETCH(QString, dialog);
    QFETCH(bool, padsShown);
    const NameEdit name = NameEditOf(dialog);
    // loaded is a name as it might come from a file: "LM1", a zero byte, then 'j' bytes up to the
    // width; padded is the same name with spaces after it.
    const QByteArray loaded = (QByteArray("LM1\0", 4) + QByteArray(name.width, 'j')).left(name.width);
    const QByteArray padded = (QByteArray("LM1") + QByteArray(name.width, ' ')).left(name.width);
    // Entries 0 and 2 get the loaded name; entry 1 is the one typed in, and entry 2 is never
    // shown.
    for (int entry : {0, 2})
      std::copy(loaded.begin(), loaded.end(), ConfigImage.begin() + name.at + entry * name.width);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      // Choosing entry 1, typing and going back to entry 0 leaves entry 0 shown when the send
      // starts.
      Choose(d.get(), name.list, 1);
      Type(d.get(), name.edit, QStringLiteral("AB"), false);
      Choose(d.get(), name.list, 0);
      Click(d.get(), QStringLiteral("KRT"));
    });
    // For UprAb the shown entry goes padded; for Linie it goes as loaded, zero byte and 'j' bytes
    // included, in both the image and the fake's memory.
    const QByteArray shown = padsShown ? padded : loaded;
    QCOMPARE(Image(name.at, name.width), shown);
    QCOMPARE(fake->Memory().mid(name.at, name.width), shown);
    QCOMPARE(Image(name.at + name.width, name.width), TypedAB(name.width));
    QCOMPARE(fake->Memory().mid(name.at + name.width, name.width), TypedAB(name.width));
    // The entry never shown keeps its zero byte and 'j' bytes in the image and in the fake.
    QCOMPARE(Image(name.at + 2 * name.width, name.width), loaded);
    QCOMPARE(fake->Memory().mid(name.at + 2 * name.width, name.width), loaded);
  }

  // Leaving the name field for another control pads the shown name, typed in
  // or not: its first zero byte and every byte after it become spaces. Esc
  // closes the dialog without leaving the field, and a dialog whose name
  // field was never entered changes no byte.
  void leavingTheNameFieldPadsTheName_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pads");
    for (const char* dialog : {"UprAb", "Linie"}) {
      // The row lambda takes dialog by reference from the enclosing loop, so each row carries the
      // current dialog's name.
      auto row = [&](const char* how, bool pads) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(dialog), QLatin1String(how))))
            << QString::fromLatin1(dialog) << QString::fromLatin1(how) << pads;
      };
      row("Tab", true);
      row("click on another field", true);
      row("Esc", false);
      row("Zamknij clicked", true);  // the click takes the focus first
      row("not entered", false);
    }
  }
  void leavingTheNameFieldPadsTheName() {
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QFETCH(bool, pads);
    const NameEdit name = NameEditOf(dialog);
    // Only entry 0 is shown; when pads is set, its bytes from the zero on, the fourth to the last,
    // become spaces, "LM1" stays, and entry 1 stays as loaded.
    const QByteArray loaded = (QByteArray("LM1\0", 4) + QByteArray(name.width, 'j')).left(name.width);
    for (int entry : {0, 1})
      std::copy(loaded.begin(), loaded.end(), ConfigImage.begin() + name.at + entry * name.width);
    auto expected = ConfigImage;
    if (pads) std::fill(expected.begin() + name.at + 3, expected.begin() + name.at + name.width, ' ');
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      // The dialog is made the active window before focus is set, so the focusWidget check below
      // can hold.
      d->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(d.get()));
      auto* field = Child<QLineEdit>(d.get(), name.edit);
      if (how != QStringLiteral("not entered")) {
        // setFocus with MouseFocusReason enters the field as a click would; "not entered" skips
        // it, so the field never has focus.
        field->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
      }
      if (how == QStringLiteral("Tab")) {
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!field->hasFocus());
      } else if (how == QStringLiteral("click on another field")) {
        // The other field is "Numer" in UprAb and "Px" in Linie.
        QTest::mouseClick(Child(d.get(), dialog == QStringLiteral("UprAb") ? QStringLiteral("Numer")
                                                                           : QStringLiteral("Px")),
                          Qt::LeftButton);
        QVERIFY(!field->hasFocus());
      } else if (how == QStringLiteral("Esc")) {
        // Esc gets no focus check: it closes the dialog, and pads is false for it.
        QTest::keyClick(field, Qt::Key_Escape);
      } else {
        QTest::mouseClick(Child(d.get(), QStringLiteral("FlatButton1")), Qt::LeftButton);
      }
    });
    // The name's bytes are compared first, so a failure shows them; then the whole image.
    QCOMPARE(Image(name.at, name.width),
             QByteArray(reinterpret_cast<const char*>(expected.data() + name.at), name.width));
    QVERIFY(ConfigImage == expected);
  }

  // The clock dialog's send writes the computer's time, digit by digit.
  void clockSend() {
    const auto d = MakeEditor(QStringLiteral("Data"));
    // before and after bracket the send; the fake's clock is compared with the digits for every
    // second from one before to one after, so the test holds whichever second the send read.
    const QDateTime before = QDateTime::currentDateTime();
    ExecWith(d.get(), [&] {
      // While the dialog runs, the label "MojaD" shows the computer's current date as
      // ClockDateText gives it.
      QCOMPARE(Child<QLabel>(d.get(), QStringLiteral("MojaD"))->text(),
               ClockDateText(QDateTime::currentDateTime()));
      Click(d.get(), QStringLiteral("KRT"));
    });
    const QDateTime after = QDateTime::currentDateTime();
    // The send is exactly 13 byte writes, to addresses 0 to 12 in order, and no other frame.
    QCOMPARE(LinkFixture::FramesOf(*fake, Kind::ByteWrite), 13);
    QCOMPARE(fake->Frames().size(), 13);
    for (int i = 0; i < 13; ++i) QCOMPARE(fake->Frames()[i].address, i);
    bool matches = false;
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
      matches = matches || fake->Clock() == ClockDigitsFor(t);
    QVERIFY(matches);
  }

  // What is being typed goes with the send.
  void editsBeingTypedAreSent() {
    // Terminals 0 to 31 get numbers 20 to 51, so a typed 21 is terminal 1, 25 terminal 5 and 30
    // terminal 10.
    for (int t = 0; t < 32; ++t) SetSubscriberDirNumber(t, 20 + t);
    const auto noc = MakeEditor(QStringLiteral("Noc"));
    ExecWith(noc.get(), [&] {
      Type(noc.get(), QStringLiteral("noc2a"), QStringLiteral("21:15"), false);
      Click(noc.get(), QStringLiteral("KRT"));
    });
    // "21:15", typed but never left, reaches the fake as BCD 0x21 0x15 at 0x1AF4.
    QCOMPARE(fake->Memory().mid(0x1AF4, 2), QByteArray("\x21\x15", 2));
    const auto brama = MakeEditor(QStringLiteral("Brama"));
    ExecWith(brama.get(), [&] {
      Type(brama.get(), QStringLiteral("Abonent2"), QStringLiteral("25,21"), false);
      Type(brama.get(), QStringLiteral("Nr2"), QStringLiteral("7"), false);
      Click(brama.get(), QStringLiteral("KRT"));
    });
    // "25,21" gives terminals 5 and 1, and the other four of the six bytes from 0x2597 are 0xFF;
    // Nr2's 7 sits in the low seven bits of 0x259F.
    QCOMPARE(fake->Memory().mid(0x2597, 6), QByteArray("\x05\x01\xFF\xFF\xFF\xFF", 6));
    QCOMPARE(fake->Memory()[0x259F] & 0x7F, 7);
    const auto inne = MakeEditor(QStringLiteral("Inne"));
    ExecWith(inne.get(), [&] {
      Type(inne.get(), QStringLiteral("NrFax"), QStringLiteral("30"), false);
      Click(inne.get(), QStringLiteral("KRT"));
    });
    // Fax number 30 is terminal 10.
    QCOMPARE(int(fake->Memory()[0x25B0]), 10);
  }

  void otherSettingsStopAtTheFirstFailure() {
    // With no block OK, the first block, at 0x25C0, fails and the one at 0x25A0 is never written;
    // the message names both areas.
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    const auto d = MakeEditor(QStringLiteral("Inne"));
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x25C0, 24}}));
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8("Do centrali nie przesłano:\nrodzaje dzwonków\ninne ustawienia"));
  }

  void tariffBeingTypedIsSent() {
    TTaryfy d;
    ExecWith(&d, [&] {
      auto* grid = Child<QTableWidget>(&d, QStringLiteral("Tablica"));
      // Cell (3, 2) is written to 0x1A00 plus 48 plus 6, that is 0x1A36, the same place
      // typedAmountsSent checks.
      grid->setCurrentCell(3, 2);  // zone 3, band 1
      grid->editItem(grid->item(3, 2));
      // editItem opens the cell editor as a QLineEdit inside the grid's viewport; the value is
      // typed there and never committed before KRT is clicked.
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      // selectAll makes the typed text replace the cell's old value.
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("2.5"));
      Click(&d, QStringLiteral("KRT"));
    });
    // 2.5 is sent as 250 hundredths, 0x00 0xFA.
    QCOMPARE(fake->Memory().mid(0x1A00 + 48 + 6, 2), QByteArray("\x00\xFA", 2));
  }

  // A price and a period being typed go with the send as typed; one that is
  // refused stops the send, which would otherwise carry the old value the
  // user has just been told about.
  void typedAmountsSent_data() {
    // An empty sent column means the send must stop: no block write and one message quoting the
    // typed text.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("sent");  // empty: nothing sent
    // Prices go as BCD in three bytes: 0,53 as 00 00 53 and 1.05 as 00 01 05.
    QTest::newRow("price 0,53") << "Cena"
                                << "0,53" << 0x1B00 << QByteArray("\x00\x00\x53", 3);
    QTest::newRow("price 1.05") << "Cena"
                                << "1.05" << 0x1B00 << QByteArray("\x00\x01\x05", 3);
    // "1.234,5" is Unreadable to ReadTypedAmount, so the price must stop the send instead of
    // sending the old value.
    QTest::newRow("price 1.234,5 refused") << "Cena"
                                           << "1.234,5" << 0x1B00 << QByteArray();
    QTest::newRow("period 2,5") << "Taryfy"
                                << "2,5" << 0x1A36 << QByteArray("\x00\xFA", 2);
    QTest::newRow("period 1,234.5 refused") << "Taryfy"
                                            << "1,234.5" << 0x1A36 << QByteArray();
  }
  void typedAmountsSent() {
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    QFETCH(int, at);
    QFETCH(QByteArray, sent);
    const auto d = MakeEditor(dialog);
    ExecWith(d.get(), [&] {
      if (dialog == QStringLiteral("Cena")) {
        Type(d.get(), QStringLiteral("NCena"), typed, false);
      } else {
        auto* grid = Child<QTableWidget>(d.get(), QStringLiteral("Tablica"));
        grid->setCurrentCell(3, 2);  // zone 3, band 1
        grid->editItem(grid->item(3, 2));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
      }
      Click(d.get(), QStringLiteral("KRT"));
    });
    // A refused amount writes no block and shows exactly one message quoting the typed text.
    if (sent.isEmpty()) {
      QVERIFY(BlockWrites(*fake).isEmpty());
      QCOMPARE(UserPrompt::ShownMessages().size(), 1);
      QVERIFY(UserPrompt::ShownMessages().first().text.contains(typed));
    } else {
      // An accepted amount reaches the fake's memory at its place with no message shown.
      QCOMPARE(fake->Memory().mid(at, sent.size()), sent);
      QVERIFY(UserPrompt::ShownMessages().isEmpty());
    }
  }

  void subscriberSendStopsAtTheFirstFailure() {
    // With no block OK, only the first block, at 0x3D00, is tried, and the message names all three
    // areas.
    fake->Behave().noOk.insert(FakeExchange::Ack::Block);
    const auto d = std::make_unique<TUprAb>();
    ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    QCOMPARE(BlockWrites(*fake), (QList<Block>{{0x3D00, 512}}));
    QCOMPARE(UserPrompt::ShownMessages().constLast().text,
             QString::fromUtf8(
                 "Do centrali nie przesłano:\nopisy abonentów\nuprawnienia abonentów\nnumery abonentów"));
  }

  void levelOneSendsNothing() {
    // At access level 1, KRT in either rights dialog sends not one frame.
    AccessLevel = 1;
    for (const char* name : {"UprAb", "Linie"}) {
      const auto d = MakeEditor(QString::fromLatin1(name));
      ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("KRT")); });
    }
    QVERIFY(fake->Frames().isEmpty());
  }

  void openAndCloseChangesNothing_data() {
    QTest::addColumn<QString>("dialog");
    // Fifteen dialogs, each opened and closed with FlatButton1 without an edit.
    for (const char* name : {"UprAb", "Linie", "ZmianaVat", "Cena", "Taryfy", "Ulgi", "KopiaW", "Kopia",
                             "Noc", "Swieta", "Dzwonki", "Ogranicz", "Data", "Inne", "Brama"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void openAndCloseChangesNothing() {
    QFETCH(QString, dialog);
    // Each dialog is tried with both version flags, comparing the image and VatPercent after each.
    for (int flag = 0; flag < 2; ++flag) {
      ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
      const auto before = ConfigImage;
      const int vat = VatPercent;
      const auto d = MakeEditor(dialog);
      // MakeEditor must give the dialog whose objectName equals the row's key, so each row tests
      // the dialog it names.
      QCOMPARE(d->objectName(), dialog);
      ExecWith(d.get(), [&] { Click(d.get(), QStringLiteral("FlatButton1")); });
      QVERIFY(ConfigImage == before);
      QCOMPARE(VatPercent, vat);
    }
  }

  // The time, number and door-phone dialogs, opened on bytes no editor would
  // write, keep them when every field is left untouched: each field is
  // stored only when its text was changed. The entry dialog's OK on an
  // untouched text keeps its entry too.
  void leavingFieldsChangesNothing_data() {
    // The rows list the time, number and door-phone dialogs, and the clock dialog "Data".
    QTest::addColumn<QString>("dialog");
    for (const char* name : {"Noc", "Swieta", "Dzwonki", "Ogranicz", "Inne", "Brama", "Data"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void leavingFieldsChangesNothing() {
    QFETCH(QString, dialog);
    // Odd starting bytes: port 4 shares port 2's number, 0x2590 is set to 4 and 0x259E to 0x40;
    // start keeps them for the final check.
    SetSubscriberDirNumber(4, SubscriberDirNumber(2));  // two ports share a number
    ConfigImage[0x2590] = 4;
    ConfigImage[0x259E] = 0x40;  // a terminal above 31
    const auto start = ConfigImage;
    for (int flag = 0; flag < 2; ++flag) {
      ExchangeVersionFlag = static_cast<std::uint8_t>(flag);
      const auto before = ConfigImage;
      const auto d = MakeEditor(dialog);
      ExecWith(d.get(), [&] {
        // Every line edit gets the focus and editingFinished with its text unchanged, so no field
        // may store anything.
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
          e->setFocus();
          Q_EMIT e->editingFinished();
        }
      });
      QVERIFY(ConfigImage == before);
    }
    // The entry dialog is run for three kinds and six indices; BitBtn1 is clicked with EntryKind
    // and EntryIndex set and the text untouched.
    TWprowadz entry;
    for (int kind = 0; kind < 3; ++kind) {
      for (int index : {0, 5, 15, 30, 76, 152}) {
        EntryKind = kind;
        EntryIndex = index;
        ExecWith(&entry, [&] { Click(&entry, QStringLiteral("BitBtn1")); });
      }
    }
    // The final check is against start, so it covers both the dialogs and the entry loop.
    QVERIFY(ConfigImage == start);
  }

  // Looking through every terminal, line and period writes nothing either.
  void browsingChangesNothing() {
    // Numbers that no typed text would give must survive being browsed and left.
    SetSubscriberDirNumber(9, 750);                       // a number outside the accepted ranges, from a file
    SetSubscriberDirNumber(12, SubscriberDirNumber(13));  // two terminals share a number
    const auto before = ConfigImage;
    const auto u = std::make_unique<TUprAb>();
    ExecWith(u.get(), [&] {
      for (int period = 0; period < 4; ++period) {
        Child<QTabBar>(u.get(), QStringLiteral("Pora"))->setCurrentIndex(period);
        // For each of the four periods, each entry from 0 to 32 is chosen and its Numer and
        // OpisWew fields are left with editingFinished but no edit.
        for (int t = 0; t < 33; ++t) {
          Choose(u.get(), QStringLiteral("Zacisk"), t);
          Q_EMIT Child<QLineEdit>(u.get(), QStringLiteral("Numer"))->editingFinished();
          Q_EMIT Child<QLineEdit>(u.get(), QStringLiteral("OpisWew"))->editingFinished();
        }
      }
      Choose(u.get(), QStringLiteral("Zacisk"), 0);
      // StepUp is called 31 times by name through the meta-object system, stepping from entry 0.
      for (int t = 0; t < 31; ++t)
        QMetaObject::invokeMethod(Child(u.get(), QStringLiteral("Krok")), "StepUp");
    });
    // Each of the first 0x8000 bytes is compared so a failure names the first changed address in
    // hex.
    for (int i = 0; i < 0x8000; ++i)
      if (ConfigImage[i] != before[i]) QFAIL(qPrintable(QStringLiteral("changed at 0x%1").arg(i, 4, 16)));
    const auto l = std::make_unique<TLinie>();
    ExecWith(l.get(), [&] {
      for (int period = 0; period < 4; ++period) {
        Child<QTabBar>(l.get(), QStringLiteral("Pora"))->setCurrentIndex(period);
        // Each of the 8 lines is chosen in each period and its six DZ fields are left without an
        // edit.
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

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEditorSends)
#include "tst_editorsends.moc"
