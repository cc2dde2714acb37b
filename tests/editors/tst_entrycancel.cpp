// The entry dialogs that edit one entry for a list dialog: however one is
// cancelled (Esc, the close box, its cancel button), what was typed into its
// field is dropped: no byte of the image changes and no message box shows,
// also when the focus was still in the field. Leaving the field, Enter and the
// dialog's own store button still store (or report) as before.

#include "addlcr.h"
#include "configimage.h"
#include "dostep.h"
#include "editortest.h"
#include "globals.h"
#include "nowy_sys.h"
#include "testsupport.h"
#include "userprompt.h"
#include "w_prowadz.h"

#include <memory>

using namespace EditorTest;

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

std::unique_ptr<QDialog> OpenedFor(const QString& dialog, int entry) {
  if (dialog == QStringLiteral("NowySys")) {
    TransferRequest.operation = entry >= 0x3300 ? PhoneLedEntry : PhoneKeyEntry;
    TransferRequest.extra = entry;
    return std::make_unique<TNowySys>();
  }
  if (dialog == QStringLiteral("Add_LCR")) {
    LcrEditIndex = entry;
    LcrEditMode = 1;
    return std::make_unique<TAdd_LCR>();
  }
  if (dialog == QStringLiteral("Wprowadz")) {
    EntryKind = 0;
    EntryIndex = entry;
    return std::make_unique<TWprowadz>();
  }
  TransferRequest.operation = entry;
  return std::make_unique<Tdoste_p>();
}

// The dialog's field being typed in, and its cancel button.
const char* FieldOf(const QString& dialog) {
  if (dialog == QStringLiteral("NowySys")) return "Edycja";
  if (dialog == QStringLiteral("Add_LCR")) return "NumWyb1";
  if (dialog == QStringLiteral("Wprowadz")) return "Edytuj";
  return "Numer";
}

}  // namespace

class TestEntryCancel : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    FillImagePattern();
  }

  void cancelDropsTheEdit_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("entry");  // the image offset, or the entry's index
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("at");             // where the entry's bytes are
    QTest::addColumn<QByteArray>("stored");  // empty: the image stays as it was
    QTest::addColumn<QString>("message");    // the message box shown, if any

    const QString none;
    const QString bad = QString::fromUtf8("Błędny numer");
    // Speed dial 5, a phone's key and a phone's LED.
    for (int at : {0x2600 + 8 * 5, 0x2E00 + 0x140 + 8 * 3}) {
      const QString what = at < 0x2800 ? QStringLiteral("speed dial") : QStringLiteral("phone key");
      auto row = [&](const char* how) {
        return QStringLiteral("%1, %2").arg(what, QLatin1String(how)).toUtf8();
      };
      QTest::newRow(row("Esc").constData()) << "NowySys" << at << "555"
                                            << "Esc" << true << at << QByteArray() << none;
      QTest::newRow(row("close box").constData()) << "NowySys" << at << "555"
                                                  << "close box" << true << at << QByteArray() << none;
      // A click takes the focus from the line before "Zamknij" closes: the
      // line is left, and so stored.
      // Pressed without the focus moving (as the accessibility interface
      // does), it cancels as Esc does.
      QTest::newRow(row("Zamknij pressed").constData())
          << "NowySys" << at << "555"
          << "press BitBtn1" << true << at << QByteArray() << none;
      QTest::newRow(row("Zamknij clicked").constData())
          << "NowySys" << at << "555"
          << "click BitBtn1" << true << at << Hex("5550000000000000") << none;
      QTest::newRow(row("Enter").constData()) << "NowySys" << at << "555"
                                              << "Enter" << true << at << Hex("5550000000000000") << none;
    }
    const int led = 0x3380 + 32 + 4;
    QTest::newRow("phone LED, Esc") << "NowySys" << led << "L2"
                                    << "Esc" << true << led << QByteArray() << none;
    QTest::newRow("phone LED, close box") << "NowySys" << led << "L2"
                                          << "close box" << true << led << QByteArray() << none;
    QTest::newRow("phone LED, Enter") << "NowySys" << led << "L2"
                                      << "Enter" << true << led << Hex("81") << none;

    // The routing line: a bad prefix is told when the field is left, never
    // after a cancel. Esc does not close this dialog.
    const int lcr = Area::LcrTable + 64 * 2;
    QTest::newRow("LCR line, Esc") << "Add_LCR" << 2 << "12,3"
                                   << "Esc" << false << lcr << QByteArray() << none;
    QTest::newRow("LCR line, close box") << "Add_LCR" << 2 << "12,3"
                                         << "close box" << true << lcr << QByteArray() << none;
    QTest::newRow("LCR line, Alt+R") << "Add_LCR" << 2 << "12,3"
                                     << "Alt+R" << true << lcr << QByteArray() << none;
    QTest::newRow("LCR line, Rezygnuj clicked") << "Add_LCR" << 2 << "12,3"
                                                << "click FlatButton2" << true << lcr << QByteArray() << none;
    QTest::newRow("LCR line, Tab") << "Add_LCR" << 2 << "12,3"
                                   << "Tab" << false << lcr << QByteArray() << bad;
    QTest::newRow("LCR line, Akceptuj")
        << "Add_LCR" << 2 << "123"
        << "click FlatButton1" << true << lcr << Hex("123000000000000000000000") << none;

    // A bell time and a blocking code: stored by their OK button only.
    const int bell = Area::SchoolBells + 2 * 3;
    QTest::newRow("bell, Esc") << "Wprowadz" << 3 << "07:45"
                               << "Esc" << true << bell << QByteArray() << none;
    QTest::newRow("bell, close box") << "Wprowadz" << 3 << "07:45"
                                     << "close box" << true << bell << QByteArray() << none;
    QTest::newRow("bell, Enter") << "Wprowadz" << 3 << "07:45"
                                 << "Enter" << true << bell << Hex("4745") << none;
    const int code = Area::BlockingCodes + 2 * 5;
    QTest::newRow("blocking code, Esc") << "doste_p" << 5 << "1234"
                                        << "Esc" << false << code << QByteArray() << none;
    QTest::newRow("blocking code, close box") << "doste_p" << 5 << "1234"
                                              << "close box" << true << code << QByteArray() << none;
    QTest::newRow("blocking code, Rezygnuj clicked")
        << "doste_p" << 5 << "1234"
        << "click FlatButton2" << true << code << QByteArray() << none;
    QTest::newRow("blocking code, Zmień") << "doste_p" << 5 << "1234"
                                          << "click FlatButton1" << true << code << Hex("1234") << none;
  }
  void cancelDropsTheEdit() {
    QFETCH(QString, dialog);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(int, at);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    auto expected = ConfigImage;
    std::copy(stored.begin(), stored.end(), expected.begin() + at);
    const std::unique_ptr<QDialog> d = OpenedFor(dialog, entry);
    bool open = true;
    ExecWith(d.get(), [&] {
      d->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(d.get()));
      auto* field = Child<QLineEdit>(d.get(), QString::fromLatin1(FieldOf(dialog)));
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
      field->selectAll();
      QTest::keyClicks(field, typed);
      if (how == QStringLiteral("Esc")) {
        QTest::keyClick(field, Qt::Key_Escape);
      } else if (how == QStringLiteral("close box")) {
        d->close();
      } else if (how == QStringLiteral("Alt+R")) {
        QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
      } else if (how == QStringLiteral("Enter")) {
        QTest::keyClick(field, Qt::Key_Return);
      } else if (how == QStringLiteral("Tab")) {
        QTest::keyClick(field, Qt::Key_Tab);
      } else if (how.startsWith(QStringLiteral("press "))) {
        Click(d.get(), how.mid(6));
      } else {
        QTest::mouseClick(Child(d.get(), how.mid(6)), Qt::LeftButton);
      }
      open = d->isVisible();
    });
    QCoreApplication::processEvents();
    QCOMPARE(open, !closes);
    QCOMPARE(Image(at, std::max<int>(8, static_cast<int>(stored.size()))),
             QByteArray(reinterpret_cast<const char*>(expected.data() + at),
                        std::max<int>(8, static_cast<int>(stored.size()))));
    if (dialog != QStringLiteral("Add_LCR") || stored.isEmpty()) QVERIFY(ConfigImage == expected);
    const auto& shown = UserPrompt::ShownMessages();
    QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) QCOMPARE(shown.first().text, message);
  }
};

QTEST_MAIN(TestEntryCancel)
#include "tst_entrycancel.moc"
