// The selection dialog: filling from CallSelection, storing each field as it
// is left, the two list switches, the numbers-list grid and the closing
// results.

#include "callselection.h"
#include "globals.h"
#include "testsupport.h"
#include "userprompt.h"
#include "wybor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Finds a descendant of the given type by object name. A wrong name or type stops the whole run
// through qFatal, so a renamed widget fails loudly instead of handing a null pointer to the test.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no widget %s", name);
  return w;
}

// Returns `length` raw bytes of list entry `entry`, starting `from` bytes into it, as lowercase
// hex. The tests compare these bytes with fixed hex strings. Nothing checks the range, so entry *
// NumbersListEntrySize + from + length must stay inside NumbersList.
QByteArray EntryHex(int entry, int from, int length) {
  return QByteArray(reinterpret_cast<const char*>(NumbersList.data() + entry * NumbersListEntrySize + from),
                    length)
      .toHex();
}

}  // namespace

// Each test function starts from the global state that init resets. Open puts at most one dialog
// in m_dialog, and cleanup destroys it so the next function starts without it.
class TestWybor : public QObject {
  Q_OBJECT

  std::unique_ptr<Twybierz> m_dialog;

  // Replaces any earlier dialog, then shows and activates the new one. Keyboard focus, and so the
  // focus-out that stores a field, only moves inside the active window. A dialog that never
  // becomes active only gives a warning here, so the failure shows up in a later check.
  Twybierz* Open() {
    m_dialog = std::make_unique<Twybierz>();
    m_dialog->show();
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get())) qWarning("the dialog did not become active");
    return m_dialog.get();
  }

  // Only valid after Open, since the lookup is done in m_dialog.
  QLineEdit* Edit(const char* name) { return Child<QLineEdit>(m_dialog.get(), name); }

  // Types into a field and leaves it as the user does, by Tab.
  void TypeAndLeave(const char* name, const QString& text) {
    // Select-all then Backspace empties the field first, so the typed text replaces the old value.
    // An empty `text` leaves the field empty, which is how a bound is cleared. Tab moves the focus
    // away, and leaving the field is what stores it.
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }
  void cleanup() { m_dialog.reset(); }

  // Constructing the dialog sets the global `wybierz` to point at it. In the freshly reset state
  // the 100 x 3 numbers grid starts disabled.
  void formIsNamedAndRegistered() {
    Twybierz dialog;
    QCOMPARE(wybierz, &dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("wybierz"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Wybór"));
    auto* grid = Child<QTableWidget>(&dialog, "wykaz1");
    QCOMPARE(grid->rowCount(), 100);
    QCOMPARE(grid->columnCount(), 3);
    QVERIFY(!grid->isEnabled());
  }

  // Sets one value for every bound in CallSelection and one entry in NumbersList before the dialog
  // exists.
  void openingFillsEveryFieldAndWritesNothing() {
    ParseSubscriberList(QStringLiteral("101,102"), CallSelection);
    ParseTrunkList(QStringLiteral("3"), CallSelection);
    ParseDate(QStringLiteral("1999/12/31"), CallSelection.dateFrom.data());
    ParseDate(QStringLiteral("2000/01/02"), CallSelection.dateTo.data());
    CallSelection.timeFrom = 800;
    CallSelection.timeTo = 1730;
    ParsePattern(QStringLiteral("022"), CallSelection);
    CallSelection.minCost = 150;
    CallSelection.minDuration = 90;
    CallSelection.grouping = 2;
    CallSelection.onlyListed = 1;
    SetNumbersListNumber(0, QStringLiteral("022 123"));
    SetNumbersListDescription(0, QStringLiteral("Oddział"));
    // Snapshots are taken before Open, so the comparisons after opening catch any write made while
    // the fields are filled.
    const CallSelectionT before = CallSelection;
    const auto listBefore = NumbersList;

    Twybierz* d = Open();
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("101,102,"));
    QCOMPARE(Edit("Miasto")->text(), QStringLiteral("3,"));
    QCOMPARE(Edit("Oddnia")->text(), QStringLiteral("1999/12/31"));
    QCOMPARE(Edit("Dodnia")->text(), QStringLiteral("2000/01/02"));
    // With timeFrom = 800 and timeTo = 1730, the StopG field shows timeFrom and StartG shows
    // timeTo, each as hh:mm. A minCost of 150 hundredths shows as "1.50".
    QCOMPARE(Edit("StopG")->text(), QStringLiteral("08:00"));
    QCOMPARE(Edit("StartG")->text(), QStringLiteral("17:30"));
    QCOMPARE(Edit("Numer")->text(), QStringLiteral("022"));
    QCOMPARE(Edit("odceny")->text(), QStringLiteral("1.50"));
    QCOMPARE(Edit("dlugie")->text(), QStringLiteral("90"));
    QVERIFY(Child<QCheckBox>(d, "tylko")->isChecked());
    QVERIFY(!Child<QCheckBox>(d, "pomin")->isChecked());
    const auto radios = Child<QWidget>(d, "Sys")->findChildren<QRadioButton*>();
    // grouping = 2 checks the third radio button in the "Sys" group.
    QVERIFY(radios.at(2)->isChecked());
    auto* grid = Child<QTableWidget>(d, "wykaz1");
    QVERIFY(grid->isEnabled());
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Opis numeru"));
    // Row labels are 1-based with at least two digits: row 0 is "01" and row 99 is "100". The
    // number column pads "022 123", without its space, to twelve characters with leading dots.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("01"));
    QCOMPARE(grid->item(99, 0)->text(), QStringLiteral("100"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("......022123"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Oddział"));
    QVERIFY(CallSelection == before);
    QVERIFY(NumbersList == listBefore);

    // A click on "Abonenci:" fills the fields again.
    ParseSubscriberList(QStringLiteral("555"), CallSelection);
    // The label is located by its visible text.
    const auto labels = d->findChildren<QLabel*>();
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [](QLabel* l) { return l->text() == QStringLiteral("Abonenci:"); });
    QVERIFY(it != labels.end());
    QTest::mouseClick(*it, Qt::LeftButton);
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("555,"));
  }

  // Every field starts from the reset state, and each one is checked right after Tab leaves it.
  void everyFieldStoresWhenLeft() {
    Twybierz* d = Open();
    TypeAndLeave("Abonent", QStringLiteral("101,102,7"));
    QCOMPARE(CallSelection.subscribers[2], 7);
    // The stored list is written back with a trailing comma after every item.
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("101,102,7,"));
    TypeAndLeave("Miasto", QStringLiteral("2, 8"));
    QCOMPARE(CallSelection.trunks[0], 2);
    QCOMPARE(CallSelection.trunks[1], 8);
    // "2, 8" stores 2 and 8, and the next slot holds 0, which ends the list.
    QCOMPARE(CallSelection.trunks[2], 0);
    TypeAndLeave("Oddnia", QStringLiteral("2001/05/03"));
    // For "2001/05/03" the test expects byte 0 to be 0x01 and byte 2 to be 0x03.
    QCOMPARE(int(CallSelection.dateFrom[0]), 0x01);
    QCOMPARE(int(CallSelection.dateFrom[2]), 0x03);
    TypeAndLeave("Dodnia", QStringLiteral("2001/06/30"));
    QCOMPARE(int(CallSelection.dateTo[1]), 0x06);
    TypeAndLeave("StopG", QStringLiteral("08:00"));  // the from-row's time
    QCOMPARE(CallSelection.timeFrom, 800);
    TypeAndLeave("StartG", QStringLiteral("17:30"));  // the to-row's time
    QCOMPARE(CallSelection.timeTo, 1730);
    TypeAndLeave("Numer", QStringLiteral("0048"));
    QCOMPARE(int(CallSelection.pattern[0]), 0xAA);
    TypeAndLeave("odceny", QStringLiteral("0.29"));
    // minCost is kept in hundredths: "0.29" is stored as 29.0.
    QCOMPARE(CallSelection.minCost, 29.0);
    TypeAndLeave("dlugie", QStringLiteral("60"));
    QCOMPARE(CallSelection.minDuration, 60);
    Child<QWidget>(d, "Sys")->findChildren<QRadioButton*>().at(1)->click();
    QCOMPARE(CallSelection.grouping, 1);

    // Clearing a field removes its bound.
    TypeAndLeave("StopG", QString());
    QCOMPARE(CallSelection.timeFrom, NoTimeBound);
    QCOMPARE(Edit("StopG")->text(), QString());
  }

  // "Drozsze niz" typed with the decimal comma is the same amount as with a
  // point, and the field then shows it.
  void minCostWithComma_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("hundredths");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1,50") << "1,50" << 150.0 << "1.50";
    QTest::newRow("0,29") << "0,29" << 29.0 << "0.29";
    QTest::newRow("12,5") << "12,5" << 1250.0 << "12.50";
  }
  // The field is shown again with a point and two decimals. For example, "12,5" becomes 1250
  // hundredths and is shown as "12.50".
  void minCostWithComma() {
    QFETCH(QString, typed);
    QFETCH(double, hundredths);
    QFETCH(QString, shown);
    Open();
    TypeAndLeave("odceny", typed);
    QCOMPARE(CallSelection.minCost, hundredths);
    QCOMPARE(Edit("odceny")->text(), shown);
  }

  // The cost and duration bounds as a Polish user types them; a text that is
  // not one number is refused with a word and the old bound kept, never cut
  // at a separator into another bound.
  void boundsAsMeant_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");  // minCost in hundredths or minDuration in seconds
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    // Some rows hold U+00A0, so the typed texts are built from UTF-8.
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // The space is dropped as a thousands separator: "1 234,5" is 1234.5, stored as 123450
    // hundredths and shown as "1234.50".
    QTest::newRow("cost 1 234,5") << "odceny" << u("1 234,5") << 123450 << "1234.50" << false;
    QTest::newRow("cost with a pasted non-breaking space")
        << "odceny" << u("\u00A00,29") << 29 << "0.29" << false;
    QTest::newRow("cost 1, non-breaking space, 234,5")
        << "odceny" << u("1\u00A0234,5") << 123450 << "1234.50" << false;
    // Both separator kinds in one text are refused, and the starting 150 stays in place.
    QTest::newRow("cost 1.234,5 refused") << "odceny" << u("1.234,5") << 150 << "1.50" << true;
    QTest::newRow("cost 1,234.5 refused") << "odceny" << u("1,234.5") << 150 << "1.50" << true;
    QTest::newRow("duration 1 200") << "dlugie" << u("1 200") << 1200 << "1200" << false;
    QTest::newRow("duration with a non-breaking space") << "dlugie" << u("\u00A045") << 45 << "45" << false;
    QTest::newRow("duration 1.200,5 refused") << "dlugie" << u("1.200,5") << 90 << "90" << true;
  }
  // The starting values 150 and 90 are what the refused rows expect to find kept, and to see shown
  // as "1.50" and "90".
  void boundsAsMeant() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    CallSelection.minCost = 150;
    CallSelection.minDuration = 90;
    Open();
    TypeAndLeave(qPrintable(field), typed);
    const bool cost = field == QStringLiteral("odceny");
    // The duration is converted to double so one int column can hold both the cost and the
    // duration expectation.
    QCOMPARE(cost ? CallSelection.minCost : double(CallSelection.minDuration), double(value));
    QCOMPARE(Edit(qPrintable(field))->text(), shown);
    // A refused row must show exactly one message, and an accepted row none.
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // Checking either switch enables the grid, and checking one unchecks the other.
  void listSwitchesExcludeEachOther() {
    Twybierz* d = Open();
    auto* pomin = Child<QCheckBox>(d, "pomin");
    auto* tylko = Child<QCheckBox>(d, "tylko");
    auto* grid = Child<QTableWidget>(d, "wykaz1");
    pomin->click();
    QVERIFY(grid->isEnabled());
    tylko->click();
    QVERIFY(tylko->isChecked());
    QVERIFY(!pomin->isChecked());
    QVERIFY(grid->isEnabled());
    pomin->click();
    QVERIFY(!tylko->isChecked());
    // Even a cancelled dialog stores the switches: skipListed becomes 1 and onlyListed 0.
    d->done(Twybierz::ResultCancel);
    QCOMPARE(int(CallSelection.skipListed), 1);
    QCOMPARE(int(CallSelection.onlyListed), 0);

    // Showing the same dialog again keeps the checked switch. Unchecking the last one disables the
    // grid, and ResultBrowse stores skipListed as 0.
    d->show();
    QVERIFY(pomin->isChecked());
    QVERIFY(grid->isEnabled());
    pomin->click();
    QVERIFY(!grid->isEnabled());
    d->done(Twybierz::ResultBrowse);
    QCOMPARE(int(CallSelection.skipListed), 0);
  }

  void gridEditsAndStoresTheList() {
    // Set before opening so the grid is enabled and can be edited.
    CallSelection.skipListed = 1;
    Twybierz* d = Open();
    auto* grid = Child<QTableWidget>(d, "wykaz1");
    grid->setFocus();

    // Enter stores the cell, then the row's number cell becomes current.
    grid->setCurrentCell(4, 1);
    grid->editItem(grid->item(4, 1));
    // editItem gives the cell editor the focus, so the focus widget is the editor and not the
    // grid.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, QStringLiteral("022 123"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE polls while events run, because the commit after Return need not have happened
    // by the time keyClick returns.
    QTRY_COMPARE(EntryHex(4, 0, 6), QByteArray("000000a22123"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("......022123"));

    // A number the list cannot hold is refused with a word; the cell shows
    // the number kept.
    grid->setCurrentCell(4, 1);
    grid->editItem(grid->item(4, 1));
    editor = QApplication::focusWidget();
    // Ctrl+A selects the editor's old text so the new number replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("022 12x"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(UserPrompt::ShownMessages().size(), 1);
    // The refused number leaves the entry's bytes exactly as before.
    QCOMPARE(EntryHex(4, 0, 6), QByteArray("000000a22123"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("......022123"));

    grid->setCurrentCell(4, 2);
    grid->editItem(grid->item(4, 2));
    editor = QApplication::focusWidget();
    // Typed as one insertion: the test keyboard has no Polish letters.
    qobject_cast<QLineEdit*>(editor)->insert(QStringLiteral("Dział zbytu"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(NumbersListDescriptionText(4), QStringLiteral("Dział zbytu"));
    // The description is stored starting 8 bytes into the entry, and the test checks its first six
    // bytes.
    QCOMPARE(EntryHex(4, 8, 6), QByteArray("447a6961b320"));
    QCOMPARE(grid->currentColumn(), 1);

    // A cell being edited is stored when the dialog closes.
    grid->setCurrentCell(6, 1);
    grid->editItem(grid->item(6, 1));
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("601"));
    // Closing while the editor is still open stores "601", shown dot-padded to twelve characters.
    d->done(Twybierz::ResultBrowse);
    QCOMPARE(NumbersListNumberText(6), QStringLiteral(".........601"));
  }

  // A list never widens or turns into garbage: blanks are skipped, and a
  // number no subscriber or line can have is refused with a word, the field
  // showing again the list it holds.
  void selectionLists_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QString>("shown");
    const QList<int> keptSubscribers{101, 0};
    const QList<int> keptLines{3, 0};
    QTest::newRow("blank after the comma") << "Abonent"
                                           << "101, 102" << QList<int>{101, 102, 0} << "101,102,";
    QTest::newRow("empty item") << "Abonent"
                                << "101,,102" << QList<int>{101, 102, 0} << "101,102,";
    // An empty field stores an empty list and shows nothing.
    QTest::newRow("empty: everyone") << "Abonent"
                                     << "" << QList<int>{0, 0} << "";
    QTest::newRow("lines with blanks") << "Miasto"
                                       << " 1 , 8 " << QList<int>{1, 8, 0} << "1,8,";
    // Refused: "2000" and "64" meant every subscriber and every line, "101,
    // 102" stored the blank as a digit.
    QTest::newRow("subscriber 2000") << "Abonent"
                                     << "2000" << keptSubscribers << "101,";
    QTest::newRow("subscriber 0") << "Abonent"
                                  << "0" << keptSubscribers << "101,";
    // A list of nine subscribers is refused as a whole; none of it is kept.
    QTest::newRow("nine subscribers") << "Abonent"
                                      << "1,2,3,4,5,6,7,8,9" << keptSubscribers << "101,";
    QTest::newRow("a letter") << "Abonent"
                              << "10a" << keptSubscribers << "101,";
    QTest::newRow("line 64") << "Miasto"
                             << "64" << keptLines << "3,";
    QTest::newRow("line 9") << "Miasto"
                            << "1,9" << keptLines << "3,";
  }
  // Starts from subscriber list "101" and line list "3". The shown text tells a refused row from
  // an accepted one, since only a refused row shows the start list again.
  void selectionLists() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QList<int>, stored);
    QFETCH(QString, shown);
    QVERIFY(ParseSubscriberList(QStringLiteral("101"), CallSelection));
    QVERIFY(ParseTrunkList(QStringLiteral("3"), CallSelection));
    Open();
    TypeAndLeave(field.toLatin1().constData(), typed);
    const auto& list = field == QStringLiteral("Abonent") ? CallSelection.subscribers : CallSelection.trunks;
    // Only the first stored.size() slots are compared, so a trailing 0 in the expectation checks
    // that the list ends there.
    for (int i = 0; i < stored.size(); ++i) QCOMPARE(list[static_cast<std::size_t>(i)], stored[i]);
    QCOMPARE(Edit(field.toLatin1().constData())->text(), shown);
    const bool refused = shown == QStringLiteral("101,") || shown == QStringLiteral("3,");
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
  }

  // Times and dates in their everyday spellings; out of range refused with
  // a word, the old value kept and shown.
  void timesAndDates_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const char* time : {"StopG", "StartG"}) {
      const QString f = QString::fromLatin1(time);
      // A single-digit hour and a four-digit hhmm are both accepted and redisplayed as hh:mm, for
      // example "2230" as "22:30".
      QTest::addRow("%s 8:00", time) << f << "8:00"
                                     << "08:00";
      QTest::addRow("%s 08:00", time) << f << "08:00"
                                      << "08:00";
      QTest::addRow("%s 2230", time) << f << "2230"
                                     << "22:30";
      QTest::addRow("%s 0745", time) << f << "0745"
                                     << "07:45";
      QTest::addRow("%s 24:00 refused", time) << f << "24:00"
                                              << "12:00";
      QTest::addRow("%s 8A:00 refused", time) << f << "8A:00"
                                              << "12:00";
    }
    for (const char* date : {"Oddnia", "Dodnia"}) {
      const QString f = QString::fromLatin1(date);
      QTest::addRow("%s 2024/5/1", date) << f << "2024/5/1"
                                         << "2024/05/01";
      QTest::addRow("%s 01.05.2024", date) << f << "01.05.2024"
                                           << "2024/05/01";
      // A two-digit year is read as 20yy: "1.5.24" is shown as 2024/05/01, and "01.05.2024" is
      // read day first.
      QTest::addRow("%s 1.5.24", date) << f << "1.5.24"
                                       << "2024/05/01";
      QTest::addRow("%s empty: no date", date) << f << ""
                                               << "";
      QTest::addRow("%s 30 February refused", date) << f << "2024/2/30"
                                                    << "2001/05/03";
      QTest::addRow("%s month 13 refused", date) << f << "13.13.2024"
                                                 << "2001/05/03";
      QTest::addRow("%s 2099 refused", date) << f << "2099/1/1"
                                             << "2001/05/03";
    }
  }
  // Both times start at 1200 and both dates at 2001/05/03, so a refused row shows "12:00" or
  // "2001/05/03" and is recognised by that.
  void timesAndDates() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CallSelection.timeFrom = 1200;
    CallSelection.timeTo = 1200;
    QVERIFY(ParseDate(QStringLiteral("2001/05/03"), CallSelection.dateFrom.data()));
    QVERIFY(ParseDate(QStringLiteral("2001/05/03"), CallSelection.dateTo.data()));
    Open();
    TypeAndLeave(field.toLatin1().constData(), typed);
    QCOMPARE(Edit(field.toLatin1().constData())->text(), shown);
    const bool refused = shown == QStringLiteral("12:00") || shown == QStringLiteral("2001/05/03");
    QCOMPARE(UserPrompt::ShownMessages().size(), refused ? 1 : 0);
    // An accepted time must store exactly what ParseTime reads from the shown text, so the display
    // and the stored bound agree.
    if (field == QStringLiteral("StopG"))
      QCOMPARE(CallSelection.timeFrom, refused ? 1200 : *ParseTime(shown));
    if (field == QStringLiteral("StartG")) QCOMPARE(CallSelection.timeTo, refused ? 1200 : *ParseTime(shown));
  }

  // "Przegladaj" while a field holds a text it refuses keeps the dialog
  // open: the listing would not be the one the user typed. A second press
  // lists what the selection holds.
  void browseStaysOpenOnARefusedField() {
    QVERIFY(ParseSubscriberList(QStringLiteral("101"), CallSelection));
    Twybierz* d = Open();
    QLineEdit* edit = Edit("Abonent");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2000"));
    // Pressed without taking the focus from the field, as a key does.
    auto* browse = Child<QAbstractButton>(d, "FlatButton2");
    // Calling click through the meta-object leaves the focus in the field, as a key press of the
    // button would.
    QMetaObject::invokeMethod(browse, "click");
    // The first press refuses "2000": the dialog stays open, one message is shown, 101 is kept and
    // the field is reset to "101,".
    QVERIFY(d->isVisible());
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
    QCOMPARE(CallSelection.subscribers[0], 101);
    QCOMPARE(edit->text(), QStringLiteral("101,"));
    // The field now holds accepted text, so the second press closes the dialog with ResultBrowse
    // and shows no new message.
    QMetaObject::invokeMethod(browse, "click");
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(Twybierz::ResultBrowse));
    QCOMPARE(UserPrompt::ShownMessages().size(), 1);
  }

  // Each way of closing is paired with the result code that d->result() must return.
  void closingResults_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Przegladaj") << "FlatButton2" << 6;
    QTest::newRow("Rezygnuj") << "FlatButton1" << 2;
    QTest::newRow("Esc") << "Esc" << 2;
  }
  void closingResults() {
    QFETCH(QString, how);
    QFETCH(int, result);
    Twybierz* d = Open();
    // The field being typed in is stored however the dialog closes.
    QLineEdit* cost = Edit("odceny");
    cost->setFocus();
    // The text is typed without leaving the field, so whether it is stored depends only on how the
    // dialog closes.
    QTest::keyClicks(cost, QStringLiteral("1.50"));
    if (how == QStringLiteral("Esc")) {
      QTest::keyClick(cost, Qt::Key_Escape);
    } else {
      QTest::mouseClick(Child<QAbstractButton>(d, how.toLatin1().constData()), Qt::LeftButton);
    }
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    // Whichever way the dialog closes, Escape included, "1.50" has been stored as 150 hundredths.
    QCOMPARE(CallSelection.minCost, 150.0);
  }
};

QTEST_MAIN(TestWybor)
#include "tst_wybor.moc"
