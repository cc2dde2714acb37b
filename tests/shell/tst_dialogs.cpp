// The small dialogs of the main window: exchange information, firmware
// range, subscriber choice, code prompt and code editor, about box.

#include "a_parat.h"
#include "accesscodes.h"
#include "b_rama.h"
#include "configimage.h"
#include "czas.h"
#include "d_ascii.h"
#include "d_zwonki.h"
#include "dode50v.h"
#include "dostep.h"
#include "files.h"
#include "flatbutton.h"
#include "flatcheckbox.h"
#include "flatedit.h"
#include "globals.h"
#include "grupy.h"
#include "informacja.h"
#include "inne_u.h"
#include "isdn.h"
#include "k_opiuj.h"
#include "kody2.h"
#include "kopi_a.h"
#include "kopiawew.h"
#include "ktory_l.h"
#include "listing.h"
#include "nowacena.h"
#include "nowy_kod.h"
#include "nowy_sys.h"
#include "o_granicz.h"
#include "okno.h"
#include "oprog.h"
#include "program.h"
#include "s_krot.h"
#include "s_wieta.h"
#include "savedfiles.h"
#include "tablicatar.h"
#include "testsupport.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "ustawcti.h"
#include "ustawnoc.h"
#include "v_ersja.h"
#include "wybor.h"
#include "zmiana_vat.h"
#include "zmianakodu.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
// Runs `during` once the modal dialog is showing, then returns exec()'s result.
int ExecWith(QDialog* d, const std::function<void()>& during) {
  // A zero-delay timer fires only once exec() below has started its event loop, so `during` sees
  // the dialog shown; with `d` as context object the call is dropped if the dialog is destroyed
  // first.
  QTimer::singleShot(0, d, during);
  // A failed check inside `during` must not leave the dialog open for good.
  QTimer::singleShot(10000, d, &QDialog::reject);
  // exec() blocks until `during` or the fallback timer closes the dialog. A failed QVERIFY or
  // QCOMPARE inside the lambda only returns from the lambda, so the test function still gets this
  // result back.
  return d->exec();
}
}  // namespace

// Qt Test calls each private slot as a test function, with init() before it and cleanup() after
// it. Functions with a matching _data slot run once per row.
class TestDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<DODE50V> w;

 private Q_SLOTS:
  void init() {
    // Shared globals and the configuration image are reset before the window is built, so the
    // window is constructed from a known state.
    TestSupport::ResetState();
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
  }
  // Destroying the window also destroys every form a test parented to it. reset() on an already
  // empty pointer does nothing, so tests that cleared `w` themselves pass through here unharmed.
  void cleanup() { w.reset(); }

  void description() {
    const char text[] = "Biuro\tpiętro 2";
    // The 13 bytes are the 12 visible characters of the literal plus its own terminator. The bytes
    // after the embedded NUL are there to show that reading stops at the first NUL.
    std::memcpy(ConfigImage.data() + Area::ExchangeDescription, "A\tC\0old tail", 13);
    QCOMPARE(DescriptionText(), QStringLiteral("A C"));  // up to the NUL, a tab as a blank
    // With 64 bytes of 'y' there is no terminator in reach, so the length limit alone ends the
    // text.
    std::memset(ConfigImage.data() + Area::ExchangeDescription, 'y', 64);
    QCOMPARE(DescriptionText(), QString(63, QLatin1Char('y')));  // no NUL: 63 characters
    // "ę" is one character of the decoded QString, so it turns into a single blank, not one blank
    // for each of its two UTF-8 bytes.
    StoreDescription(QString::fromUtf8(text));
    // a tab and a letter beyond 128 become blanks
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + Area::ExchangeDescription)),
             QByteArray("Biuro pi tro 2"));
    // Seventy characters are more than fit: the next two checks show the last stored 'x' at offset
    // 62 and a NUL forced at offset 63.
    StoreDescription(QString(70, QLatin1Char('x')));
    QCOMPARE(int(ConfigImage[Area::ExchangeDescription + 62]), int('x'));
    QCOMPARE(int(ConfigImage[Area::ExchangeDescription + 63]), 0);
  }

  void exchangeInformation() {
    // 0x12 and 0xAB show as the hex digits "12AB", and 0x07 shows as the year 2007 in the
    // serial-number label checked below.
    ConfigImage[0x1FFD] = 0x12;
    ConfigImage[0x1FFE] = 0xAB;
    ConfigImage[0x1FFF] = 0x07;
    // This byte is the input the buffer-size label is checked against; the test expects 2500 from
    // it.
    ConfigImage[0x1FF0] = 0x01;
    Tdruk d;
    const int result = ExecWith(&d, [&d] {
      QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Seryjny"))->text(),
               QStringLiteral("Numer seryjny: 12AB/2007"));
      QCOMPARE(d.findChild<QLabel*>(QStringLiteral("bufor"))->text(),
               QStringLiteral("Rozmiar bufora rozmów: 2500"));
      auto* opis = d.findChild<QLineEdit*>(QStringLiteral("Opis"));
      opis->setText(QStringLiteral("Hotel Pod Lipami"));
      // FlatButton1 closes the box with mrCancel, yet the check below finds the edited text in the
      // image. Storing the description therefore does not depend on an accepting result.
      d.findChild<TFlatButton*>(QStringLiteral("FlatButton1"))->click();
    });
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + Area::ExchangeDescription)),
             QByteArray("Hotel Pod Lipami"));
  }

  // A description made shorter stays short: the dialog, the listing's
  // header and the image hold exactly the text last stored, never the tail
  // of a longer one stored before it.
  void shortenedDescription() {
    // One dialog object is reused for every text, so its line edit could keep old content between
    // openings. The reopening step checks that it reads the image again instead.
    Tdruk d;
    QString shown;
    // Each text is shorter than the one before, down to empty, so a stale tail of the previous
    // text would show in every check.
    const QString texts[] = {QStringLiteral("Biuro Rachunkowe Kowalski"), QStringLiteral("Hotel"), QString()};
    for (const QString& text : texts) {
      ExecWith(&d, [&] {
        auto* opis = d.findChild<QLineEdit*>(QStringLiteral("Opis"));
        shown = opis->text();
        opis->setText(text);
        d.findChild<TFlatButton*>(QStringLiteral("FlatButton1"))->click();
      });
      // Reading as a C string stops at the NUL, so this compares exactly the bytes stored before
      // the terminator.
      QCOMPARE(QByteArray(reinterpret_cast<const char*>(ConfigImage.data() + Area::ExchangeDescription)),
               text.toLatin1());
      // The description is padded with blanks to 63 characters; "Hotel" becomes "Hotel" followed
      // by 58 blanks.
      QCOMPARE(ExchangeDescriptionText(), text.leftJustified(63));
      // A new listing is built each round, so its header is taken from the image as it is now.
      TMDIChild listing;
      // The listing's second text line is its description header.
      QCOMPARE(listing.findChild<QPlainTextEdit*>(QStringLiteral("tekst1"))->toPlainText().split(u'\n')[1],
               text.leftJustified(63));
      QCOMPARE(TextExportRows(listing.Content(), QDateTime::currentDateTime())[2], text.leftJustified(63));
      // Reopened, the dialog shows what was stored.
      ExecWith(&d, [&] {
        shown = d.findChild<QLineEdit*>(QStringLiteral("Opis"))->text();
        d.reject();
      });
      // `shown` was last set by the reopened dialog, so this compares what the dialog read back
      // with the text stored before.
      QCOMPARE(shown, text);
    }
  }

  // Alt+letter types nothing once the program has started: a user looking
  // for "Zamknij" with Alt+Z neither replaces the selected description nor
  // adds to it, and nothing is stored when the box closes.
  void altLetterTypesNoDescription_data() {
    QTest::addColumn<bool>("selected");  // Tab selects the whole text
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("stored");
    // With the text selected, a typed letter would replace all of it, so an unchanged result shows
    // the Alt key press inserted nothing.
    QTest::newRow("Alt+Z over the selection")
        << true << int(Qt::Key_Z) << int(Qt::AltModifier) << "Biuro Testowe";
    QTest::newRow("Alt+Z at the end") << false << int(Qt::Key_Z) << int(Qt::AltModifier) << "Biuro Testowe";
    QTest::newRow("Alt+Shift+Z at the end")
        << false << int(Qt::Key_Z) << int(Qt::AltModifier | Qt::ShiftModifier) << "Biuro Testowe";
    // The plain "z" row is the control case: the same key without Alt is typed and then stored,
    // "Biuro Testowe" becoming "Biuro Testowez".
    QTest::newRow("z at the end") << false << int(Qt::Key_Z) << int(Qt::NoModifier) << "Biuro Testowez";
  }
  void altLetterTypesNoDescription() {
    QFETCH(bool, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, stored);
    const TestSupport::StartupUndo undo;
    // The application-wide setup has to be in place, because the Alt handling under test comes
    // from the program's start-up and not from the dialog.
    SetupApplication(*qApp);  // as the program starts
    StoreDescription(QStringLiteral("Biuro Testowe"));
    Tdruk d;
    ExecWith(&d, [&] {
      d.activateWindow();
      // Key events go to the active window, so the dialog must be active before any keys are sent.
      QVERIFY(QTest::qWaitForWindowActive(&d));
      auto* opis = d.findChild<QLineEdit*>(QStringLiteral("Opis"));
      opis->setFocus();
      if (selected)
        opis->selectAll();
      else
        opis->end(false);
      // This guards the row's setup: a selection present when none was wanted, or missing when
      // wanted, would make the result mean something else.
      QCOMPARE(opis->hasSelectedText(), selected);
      const auto mods = Qt::KeyboardModifiers(modifiers);
      // The text sent with the key matches the Shift state, as a real keyboard would produce it.
      const QString text = mods & Qt::ShiftModifier ? QStringLiteral("Z") : QStringLiteral("z");
      // sendKeyEvent carries the given text along with the Alt modifier, so a widget that inserts
      // event text would really receive a letter here.
      QTest::sendKeyEvent(QTest::Click, opis, Qt::Key(key), text, mods);
      // Escape closes the box. The "z" row shows that text typed in the field is still stored on
      // this path, so unchanged text in the Alt rows means nothing was typed.
      QTest::keyClick(opis, Qt::Key_Escape);
    });
    QCOMPARE(DescriptionText(), stored);
  }

  // A grid's cell being typed in takes no Alt+letter either: "12", Alt+Z,
  // "5" is a period of 125 s, not one of 12 s read from "12z5".
  void altLetterTypesNoTariff() {
    const TestSupport::StartupUndo undo;
    SetupApplication(*qApp);
    TTaryfy d;
    ExecWith(&d, [&] {
      d.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      auto* grid = d.findChild<QTableWidget*>(QStringLiteral("Tablica"));
      grid->setFocus();
      grid->setCurrentCell(2, 1);        // zone 2, the normal band
      // The editor opens on this key; the focus widget is looked up only afterwards, because until
      // now the grid itself had the focus.
      QTest::keyClick(grid, Qt::Key_1);  // opens the cell's editor with it
      QWidget* cell = QApplication::focusWidget();
      QTest::keyClick(cell, Qt::Key_2);
      // This confirms the cell editor really is a line edit that received "12", so the Alt key
      // press goes to a text field.
      QVERIFY(qobject_cast<QLineEdit*>(cell));
      QTest::sendKeyEvent(QTest::Click, cell, Qt::Key_Z, QStringLiteral("z"), Qt::AltModifier);
      QTest::keyClick(cell, Qt::Key_5);
      // Return commits the editor into the grid before the dialog is rejected, so the value is
      // kept even though the dialog closes with reject.
      QTest::keyClick(cell, Qt::Key_Return);
      d.reject();
    });
    // "12", then "5" read as 125 and shown with two decimals and the unit "s".
    QCOMPARE(TariffCellText(2, 0), QStringLiteral("125.00s"));
  }

  // An accelerator still answers from a field: in "Aparaty systemowe" Alt+S
  // presses "Standard" and Alt+Z "Zamknij".
  void altAcceleratorStillAnswers() {
    const TestSupport::StartupUndo undo;
    SetupApplication(*qApp);
    // Parented to the main window, the dialog is destroyed by cleanup() if the check leaves it
    // behind.
    TAparat d(w.get());
    bool standard = false;
    // The receiver is the test object, so this connection ends when either the button or the test
    // object goes away.
    connect(d.findChild<QAbstractButton*>(QStringLiteral("Stand")), &QAbstractButton::clicked, this,
            [&standard] { standard = true; });
    const int result = ExecWith(&d, [&] {
      d.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      auto* field = d.findChild<QLineEdit*>(QStringLiteral("Zacisk"));
      field->setFocus();
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_S, QStringLiteral("s"), Qt::AltModifier);
      // A click is delivered at once, so the flag is already set when the Alt+S key press returns.
      QVERIFY(standard);
      // Alt+Z presses "Zamknij", which ends exec() with the mrCancel checked below.
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Z, QStringLiteral("z"), Qt::AltModifier);
    });
    QCOMPARE(result, int(mrCancel));
  }

  // "Kopiowania" opens the dialog; opening and closing it changes nothing.
  void copyingFromMenu() {
    // No owner but the main window: cleanup() deletes the form together with `w`.
    auto* form = new TKopiuj(w.get());
    // A full copy of the image, so that any byte changed while the dialog was open makes the
    // comparison below fail.
    const auto before = ConfigImage;
    bool shown = false;
    QTimer::singleShot(0, form, [&] {
      shown = form->isVisible() && form->isModal();
      QCOMPARE(form->findChild<QLabel*>(QStringLiteral("tekst2"))->text(), QString());
      // FlatButton2 closes the dialog; the fallback reject below is only for when this step fails.
      form->findChild<TFlatButton*>(QStringLiteral("FlatButton2"))->click();
    });
    QTimer::singleShot(10000, form, &QDialog::reject);
    // Triggering the menu item runs the dialog's modal loop before returning, so both timers above
    // act inside that loop and `shown` is already set on return.
    w->MenuItem(QStringLiteral("Kopiowania1"))->trigger();
    QVERIFY(shown);
    QVERIFY(ConfigImage == before);
  }

  // The LCR, trunk-group, CTI, copying and blocking-code entry dialogs stay
  // open on Esc, pressed in the dialog or in the control that has the focus;
  // most others close on it.
  void escape_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("staysOpen");
    for (const char* form :
         {"LCRForm", "Add_LCR", "WiazkiForm", "CTIForm", "Kopia", "KopiaW", "Kopiuj", "doste_p"})
      QTest::newRow(form) << form << true;
    for (const char* form : {"Taryfy", "Skrot", "Linie", "Kody_2"}) QTest::newRow(form) << form << false;
  }
  void escape() {
    QFETCH(QString, form);
    QFETCH(bool, staysOpen);
    // The test's own window is dropped because CreateForms builds the program's main window and
    // forms, found here through MainWindow.
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    // The CTI dialog is made around each use.
    std::unique_ptr<TCTIForm> cti;
    // Created by hand because no CTI form is built at start-up; it is made a child of MainWindow
    // so that findChild below finds it.
    if (form == QLatin1String("CTIForm")) cti = std::make_unique<TCTIForm>(MainWindow);
    auto* d = MainWindow->findChild<QDialog*>(form);
    QVERIFY(d);
    bool openAfterFocused = false, openAfterDialog = false, hadFocus = false;
    QTimer::singleShot(0, d, [&] {
      d->activateWindow();
      // The focus widget is used only if the dialog really became active, since otherwise it could
      // belong to some other window.
      QWidget* focused = QTest::qWaitForWindowActive(d) ? QApplication::focusWidget() : nullptr;
      // Escape goes to the focused control when that control is in the dialog, and to the dialog
      // itself otherwise.
      QTest::keyClick(focused && focused->window() == d ? focused : d, Qt::Key_Escape);
      // hadFocus is false if Escape went to the dialog itself, so the test also requires that a
      // control inside the dialog held the focus.
      hadFocus = focused && focused != d && focused->window() == d;
      openAfterFocused = d->isVisible();
      // A second Escape, sent straight to the dialog, is tried only when the first one left it
      // open.
      if (openAfterFocused) QTest::keyClick(d, Qt::Key_Escape);
      openAfterDialog = d->isVisible();
      // A dialog that stayed open must still end its exec() for the test to go on.
      if (d->isVisible()) d->done(QDialog::Rejected);
    });
    QTimer::singleShot(10000, d, &QDialog::reject);
    d->exec();
    // The CTI form is a child of MainWindow, so it must be deleted before DestroyForms. If the
    // parent were deleted first, it would delete the form and the unique_ptr would then delete it
    // a second time.
    cti.reset();
    DestroyForms();
    // The checks come after teardown, so that a failing check cannot skip DestroyForms and leave
    // forms for the next row.
    QVERIFY(hadFocus);
    QCOMPARE(openAfterFocused, staysOpen);
    QCOMPARE(openAfterDialog, staysOpen);
  }

  void firmwareRange_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("cti");
    QTest::newRow("below 1.4") << 0 << 0 << false;
    QTest::newRow("1.4 to 1.9") << 1 << 0 << false;
    QTest::newRow("2.0 to 2.9") << 2 << 1 << false;
    QTest::newRow("3.0") << 3 << 1 << true;
  }
  void firmwareRange() {
    QFETCH(int, item);
    QFETCH(int, flag);
    QFETCH(bool, cti);
    TWersjaCT d;
    ExecWith(&d, [&d, item] {
      // Every row starts with the fourth choice, WersjaP3, checked.
      QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("WersjaP3"))->isChecked());  // the start value
      d.findChild<QRadioButton*>(QStringLiteral("WersjaP%1").arg(item))->click();
      d.findChild<TFlatButton*>(QStringLiteral("FlatButton1"))->click();
    });
    QCOMPARE(FirmwareVersion, item);
    QCOMPARE(int(ExchangeVersionFlag), flag);
    // Only row 3 shows the CTI menu item, so it follows the chosen range.
    QCOMPARE(w->MenuItem(QStringLiteral("MenuCTI"))->isVisible(), cti);
    // Each row leaves FirmwareVersion at its own item; setting it back to 3 gives later tests the
    // same start value.
    FirmwareVersion = 3;
  }

  // Every check box and radio button of the selection, printer-port,
  // firmware-range and file-update dialogs counts on any change of its state,
  // not only on a click: each is toggled from code while its dialog is open
  // (as the accessibility interface does), and what it stands for is read
  // once the dialog has closed.
  void switchesStoreEveryChange_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");  // object name or caption
    QTest::addColumn<int>("stored");
    QTest::newRow("Kolejno") << "wybierz"
                             << "Kolejno" << 0;
    QTest::newRow("w/g abonentów") << "wybierz"
                                   << "Posortowane w/g abonentów" << 1;
    QTest::newRow("w/g linii") << "wybierz"
                               << "Posortowane w/g linii" << 2;
    QTest::newRow("pomin") << "wybierz"
                           << "pomin" << 1;
    QTest::newRow("tylko") << "wybierz"
                           << "tylko" << 1;
    // Each printer-port row expects the port's zero-based index: LPT1 stores 0 and LPT4 stores 3.
    for (int port = 0; port < 4; ++port)
      QTest::addRow("LPT%d", port + 1) << "Dascii" << QStringLiteral("LPT%1").arg(port + 1) << port;
    for (int item = 0; item < 4; ++item)
      QTest::addRow("WersjaP%d", item) << "WersjaCT" << QStringLiteral("WersjaP%1").arg(item) << item;
    // Each update section maps to one bit by its position: section s expects 1 << s, so the third
    // section expects 4.
    for (std::size_t s = 0; s < kUpdateSections.size(); ++s)
      QTest::newRow(kUpdateSections[s].checkBox)
          << "Kopiuj" << QString::fromLatin1(kUpdateSections[s].checkBox) << int(1 << s);
  }
  void switchesStoreEveryChange() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(int, stored);
    // A start that differs from what the toggle must store.
    CallSelection.grouping = (stored + 1) % 3;
    AsciiPrinterPort = (stored + 1) % 4;
    FirmwareVersion = (stored + 1) % 4;
    // Multiplying the index by 13 and adding 5 makes nonzero bytes nearly everywhere, so a section
    // copied into the file stands out against the zero-filled file.
    for (int i = 0; i < ConfigImageSize; ++i) ConfigImage[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const QByteArray blank(int(ConfigFileLimit), '\0');
    // The file starts all zeros, so only the sections the update writes can differ from `blank`
    // afterwards.
    TestSupport::WriteAll(TestSupport::PathIn(QStringLiteral("a.k40")), blank);

    std::unique_ptr<QDialog> d;
    if (dialog == QStringLiteral("wybierz"))
      d = std::make_unique<Twybierz>(w.get());
    else if (dialog == QStringLiteral("Dascii"))
      d = std::make_unique<TDascii>(w.get());
    else if (dialog == QStringLiteral("WersjaCT"))
      d = std::make_unique<TWersjaCT>(w.get());
    else
      d = std::make_unique<TKopiuj>(w.get());
    bool toggled = false;
    ExecWith(d.get(), [&] {
      // Every button whose object name or caption matches is switched. toggle() changes the state
      // without a click, which is the path this test checks.
      for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (b->objectName() != control && b->text() != control) continue;
        b->toggle();
        toggled = b->isChecked();
      }
      if (dialog == QStringLiteral("Kopiuj"))
        d->findChild<TFlatButton*>(QStringLiteral("FlatButton1"))->click();
      // Rejecting ends the dialog either way; the rows expect the toggled state to have been kept
      // without an accepting close.
      d->reject();
    });
    // The last matching button must end up checked; a row whose control was not found, or which
    // was switched off, fails here.
    QVERIFY(toggled);

    int now = -1;
    // "pomin" and "tylko" are checked first, because they live in the selection dialog but are
    // stored apart from the grouping value.
    if (control == QStringLiteral("pomin"))
      now = CallSelection.skipListed;
    else if (control == QStringLiteral("tylko"))
      now = CallSelection.onlyListed;
    else if (dialog == QStringLiteral("wybierz"))
      now = CallSelection.grouping;
    else if (dialog == QStringLiteral("Dascii"))
      now = AsciiPrinterPort;
    else if (dialog == QStringLiteral("WersjaCT"))
      now = FirmwareVersion;
    else {  // the sections the update wrote into the file
      const QByteArray file = TestSupport::ReadAll(TestSupport::PathIn(QStringLiteral("a.k40")));
      now = 0;
      for (std::size_t s = 0; s < kUpdateSections.size(); ++s) {
        const UpdateSection sec = PlacedUpdateSection(s);
        // A section counts as written as soon as any of its bytes in the file differs from the
        // zero-filled start.
        if (file.mid(sec.offset, sec.length) != blank.mid(sec.offset, sec.length)) now |= 1 << s;
      }
    }
    QCOMPARE(now, stored);
  }

  void subscriberChoice_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("choice");
    QTest::newRow("port 5") << "105" << 5;
    QTest::newRow("highest of two ports") << "120" << 31;
    QTest::newRow("700") << "700" << 32;
    QTest::newRow("705") << "705" << 37;
    QTest::newRow("731") << "731" << 63;
    QTest::newRow("no such number") << "150" << 33;
    QTest::newRow("732") << "732" << 33;
    QTest::newRow("1023") << "1023" << 33;
    QTest::newRow("1129 does not wrap to 105") << "1129" << 33;
    QTest::newRow("empty") << "" << 33;
    QTest::newRow("letters") << "abc" << 33;
    QTest::newRow("0 matches no unnumbered port") << "0" << 33;
  }
  void subscriberChoice() {
    QFETCH(QString, typed);
    QFETCH(int, choice);
    // Ports 0 to 29 get the numbers 100 to 129, so "105" finds port 5.
    for (int port = 0; port < 30; ++port) SetSubscriberDirNumber(port, 100 + port);
    SetSubscriberDirNumber(20, 120);
    // Port 20 already has 120 from the loop, so 120 is now held by ports 20 and 31, and the row
    // for it expects the higher one, 31.
    SetSubscriberDirNumber(31, 120);
    // From the rows: 700 to 731 give 32 to 63 ("705" gives 37). Anything with no match gives 33,
    // including "1129", which would be 105 if reduced by 1024.
    QCOMPARE(LineChoiceForNumber(typed), choice);
  }

  void subscriberPrompt() {
    TKtoryL d;
    // Constructing the prompt already sets LineChoice to 34 and fills the field with "10".
    QCOMPARE(LineChoice, 34);
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("Numer"))->text(), QStringLiteral("10"));
    // Port 3 gets the number 10 that the field shows, so confirming the field must pick port 3.
    SetSubscriberDirNumber(3, 10);
    // LineChoice is set to some other value first, so the 3 checked next can only come from the
    // confirmation.
    LineChoice = 10;
    ExecWith(&d, [&d] { d.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); });
    QCOMPARE(LineChoice, 3);
    // Rejecting sets LineChoice back to 34, not to the 3 chosen by the confirmation before it.
    ExecWith(&d, [&d] { d.reject(); });
    QCOMPARE(LineChoice, 34);
  }

  void codePrompt() {
    TKod d;
    // The default codes make level n's code the digit n repeated eight times, as shown by
    // "33333333" giving level 3 and by level 2's "22222222" in the code editor test.
    WriteDefaultLevelCodes();
    // The eight factory bytes are copied into the stored code slot.
    for (int i = 0; i < 8; ++i)
      ConfigImage[Area::StoredAccessCode + i] = FactoryStoredCode()[static_cast<std::size_t>(i)];
    const int result = ExecWith(&d, [&d] {
      auto* password = d.findChild<QLineEdit*>(QStringLiteral("Password"));
      QVERIFY(password->text().isEmpty());
      QCOMPARE(password->echoMode(), QLineEdit::Password);
      password->setText(QStringLiteral("33333333"));
      d.findChild<TFlatButton*>(QStringLiteral("FlatButton2"))->click();
    });
    QCOMPARE(result, 6);
    QCOMPARE(AccessLevel, 3);

    // What is typed shows as '*', and a ninth character does not spoil the code.
    AccessLevel = 0;
    ExecWith(&d, [&d] {
      auto* password = d.findChild<QLineEdit*>(QStringLiteral("Password"));
      QVERIFY(password->text().isEmpty());
      // Nine characters are typed, yet level 4 is granted below, so only the first eight are
      // compared with the code.
      QTest::keyClicks(password, QStringLiteral("444444445"));
      QCOMPARE(password->text(), QStringLiteral("444444445"));
      QCOMPARE(password->displayText(), QStringLiteral("*********"));
      // Return accepts the prompt just like the button in the first part.
      QTest::keyClick(password, Qt::Key_Return);
    });
    QCOMPARE(AccessLevel, 4);
  }

  void codeEditorKeepsOnlyEightDigits() {
    TZmiana_kodu d;
    WriteDefaultLevelCodes();
    ExecWith(&d, [&d] {
      auto* kod2 = d.findChild<TFlatEdit*>(QStringLiteral("kod2"));
      QCOMPARE(kod2->text(), QStringLiteral("22222222"));
      kod2->setText(QStringLiteral("1234567a"));
      // setText() does not emit editingFinished, so the signal is emitted by hand to run the
      // field's check.
      Q_EMIT kod2->editingFinished();
      QCOMPARE(kod2->text(), QStringLiteral("22222222"));  // rejected text disappears
      auto* kod3 = d.findChild<TFlatEdit*>(QStringLiteral("kod3"));
      kod3->setText(QStringLiteral("90817263"));
      Q_EMIT kod3->editingFinished();
      // The dialog is rejected, yet the check below finds kod3's new code kept. Each field is
      // stored when it finishes editing, not when the dialog closes.
      d.reject();
    });
    QCOMPARE(LevelCodeText(2), QStringLiteral("22222222"));
    QCOMPARE(LevelCodeText(3), QStringLiteral("90817263"));
  }

  void aboutBox() {
    TOprogM d;
    // An empty major version would make the prefix check below pass on "Wersja ." alone.
    QVERIFY(!VersionMajor.isEmpty());
    ExecWith(&d, [&d] {
      QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Nazwa"))->text(), QStringLiteral("VE40"));
      QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Opis"))->text(), QStringLiteral("ZENKAR"));
      QVERIFY(d.findChild<QLabel*>(QStringLiteral("Version2"))
                  ->text()
                  .startsWith(QStringLiteral("Wersja ") + VersionMajor + QLatin1Char('.')));
      QVERIFY(!d.findChild<QLabel*>(QStringLiteral("Image4"))->pixmap().isNull());  // the JPEG decoded
      // Pokaz() makes Obrazek2 visible; the label's visibility is checked right after.
      d.Pokaz();
      QVERIFY(d.findChild<QLabel*>(QStringLiteral("Obrazek2"))->isVisible());
      d.findChild<TFlatButton*>(QStringLiteral("FlatButton1"))->click();
    });
  }

  // Start-up creates the forms in the program's order, and the clock digits
  // are current from then on.
  void startUpForms() {
    // The test's window is dropped so that CreateForms builds the program's own set.
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    // Every form the program keeps, by its class, in the order they are made.
    const QStringList expected = {
        "TOprogM",      "Tdruk",    "TFlicznik", "Twybierz", "TBlad1",       "TData",      "TNKierunkowy",
        "TZapytanie",   "TUprAb",   "TLinie",    "TKod",     "TKtoryPort",   "TZmianaVat", "TNoc",
        "TCena",        "TTaryfy",  "TKtoryL",   "TSwieta",  "TUlgi",        "TDzwonki",   "TOgranicz",
        "TWprowadz",    "TBrama",   "TInne",     "TNowySys", "TSkrot",       "TStat",      "TKopia",
        "TKopiuj",      "TWysw",    "TLampki",   "TKopiaW",  "TKody_2",      "Tdoste_p",   "TWersjaCT",
        "TDascii",      "TAparat",  "TRaport",   "TG_rupy",  "TZmiana_kodu", "Ti_sdn",     "TTransmit",
        "THolidaysCal", "TTCPForm", "TLCRForm",  "TAdd_LCR", "TWiazkiForm"};
    QStringList order;
    // A QObject keeps its children in the order they were added, so this loop gives the creation
    // order. Only classes on the list are kept, so other children do not break the comparison.
    for (QObject* o : MainWindow->children()) {
      const QString cls = QString::fromLatin1(o->metaObject()->className());
      if (expected.contains(cls)) order.append(cls);
    }
    QCOMPARE(order, expected);
    const QDateTime now = QDateTime::currentDateTime();
    // The clock may tick between start-up and this line, so the digits of one second earlier also
    // pass.
    QVERIFY(ClockDigits == ClockDigitsFor(now) || ClockDigits == ClockDigitsFor(now.addSecs(-1)));
    DestroyForms();
    // DestroyForms also clears the MainWindow pointer, not only the objects.
    QVERIFY(!MainWindow);
  }

  // The editors' menu items each open their form, modally.
  void editorMenuItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::newRow("Uprawnienia abonentów") << "U1"
                                           << "UprAb";
    QTest::newRow("Uprawnienia linii miejskich") << "Uprawnienialiniimiejskich1"
                                                 << "Linie";
    QTest::newRow("Stawka VAT") << "VAT1"
                                << "ZmianaVat";
    QTest::newRow("Cena impulsu") << "Cenaimpulsu1"
                                  << "Cena";
    QTest::newRow("Taryfy") << "Taryfy1"
                            << "Taryfy";
    QTest::newRow("Godziny ulg") << "Godzinyulg1"
                                 << "Ulgi";
    QTest::newRow("Data i czas") << "DataCzas1"
                                 << "Data";
    QTest::newRow("Praca nocna i weekendowa") << "Noc2"
                                              << "Noc";
    QTest::newRow("Dzwonki szkolne") << "Dzwonkiszkolne1"
                                     << "Dzwonki";
    QTest::newRow("Bramofony") << "B1"
                               << "Brama";
    QTest::newRow("Inne ustawienia") << "Inneustwienia1"
                                     << "Inne";
    QTest::newRow("Numery dozwolone/zabronione") << "Numerydozwolonezabronione1"
                                                 << "Ogranicz";
    QTest::newRow("Dni świąteczne") << "Dni1"
                                    << "Swieta";
    QTest::newRow("Funkcje ISDN") << "FunkcjeISDN1"
                                  << "i_sdn";
    QTest::newRow("Aparaty systemowe") << "Aparatysystemowe1"
                                       << "Aparat";
    QTest::newRow("Numery skrócone") << "Skroty"
                                     << "Skrot";
    QTest::newRow("Kody blokowania telefonów") << "Blok6"
                                               << "Kody_2";
    QTest::newRow("Numery grupowe") << "Numerygrupowe1"
                                    << "G_rupy";
  }
  void editorMenuItems() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    // Every editor form is made a child of the window, so a menu item finds its form. cleanup()
    // deletes them all with `w`.
    new TUprAb(w.get());
    new TLinie(w.get());
    new TZmianaVat(w.get());
    new TCena(w.get());
    new TTaryfy(w.get());
    new TUlgi(w.get());
    new TData(w.get());
    new TNoc(w.get());
    new TDzwonki(w.get());
    new TBrama(w.get());
    new TInne(w.get());
    new TOgranicz(w.get());
    new TSwieta(w.get());
    new TNowySys(w.get());
    new TSkrot(w.get());
    new TKody_2(w.get());
    new Tdoste_p(w.get());
    new TAparat(w.get());
    new TG_rupy(w.get());
    new Ti_sdn(w.get());
    AccessLevel = item == QStringLiteral("Blok6") ? 3 : 2;  // the blocking codes need level 3
    // Menu items are enabled according to the access level, so they are updated after AccessLevel
    // changes.
    w->UpdateMenuItems();
    QString shown;
    QTimer::singleShot(0, w.get(), [&shown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->objectName();
        // The modal dialog is rejected right after its name is read, which ends its exec() and
        // lets trigger() below return.
        qobject_cast<QDialog*>(modal)->reject();
      }
    });
    QAction* action = w->MenuItem(item);
    // An item that is not enabled would not open anything, so this shows the access level set
    // above is enough for the item.
    QVERIFY(action->isEnabled());
    action->trigger();
    // The object name of the modal dialog is compared, so the right form must have been shown
    // modally.
    QCOMPARE(shown, form);
  }
};

// QTEST_MAIN supplies main(), which creates the application object that the dialogs and
// QTest::qWaitForWindowActive need.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
