// The selection dialog: filling from CallSelection, storing each field as it
// is left, the two list switches, the numbers-list grid and the closing
// results.

#include "callselection.h"
#include "globals.h"
#include "testsupport.h"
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

template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no widget %s", name);
  return w;
}

QByteArray EntryHex(int entry, int from, int length) {
  return QByteArray(reinterpret_cast<const char*>(NumbersList.data() + entry * NumbersListEntrySize + from),
                    length)
      .toHex();
}

}  // namespace

class TestWybor : public QObject {
  Q_OBJECT

  std::unique_ptr<Twybierz> m_dialog;

  Twybierz* Open() {
    m_dialog = std::make_unique<Twybierz>();
    m_dialog->show();
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get())) qWarning("the dialog did not become active");
    return m_dialog.get();
  }

  QLineEdit* Edit(const char* name) { return Child<QLineEdit>(m_dialog.get(), name); }

  // Types into a field and leaves it as the user does, by Tab.
  void TypeAndLeave(const char* name, const QString& text) {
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
    SetNumbersListNumber(0, QStringLiteral("022.123"));
    SetNumbersListDescription(0, QStringLiteral("Oddział"));
    const CallSelectionT before = CallSelection;
    const auto listBefore = NumbersList;

    Twybierz* d = Open();
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("101,102,"));
    QCOMPARE(Edit("Miasto")->text(), QStringLiteral("3,"));
    QCOMPARE(Edit("Oddnia")->text(), QStringLiteral("1999/12/31"));
    QCOMPARE(Edit("Dodnia")->text(), QStringLiteral("2000/01/02"));
    QCOMPARE(Edit("StopG")->text(), QStringLiteral("08:00"));
    QCOMPARE(Edit("StartG")->text(), QStringLiteral("17:30"));
    QCOMPARE(Edit("Numer")->text(), QStringLiteral("022"));
    QCOMPARE(Edit("odceny")->text(), QStringLiteral("1.50"));
    QCOMPARE(Edit("dlugie")->text(), QStringLiteral("90"));
    QVERIFY(Child<QCheckBox>(d, "tylko")->isChecked());
    QVERIFY(!Child<QCheckBox>(d, "pomin")->isChecked());
    const auto radios = Child<QWidget>(d, "Sys")->findChildren<QRadioButton*>();
    QVERIFY(radios.at(2)->isChecked());
    auto* grid = Child<QTableWidget>(d, "wykaz1");
    QVERIFY(grid->isEnabled());
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Opis numeru"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("01"));
    QCOMPARE(grid->item(99, 0)->text(), QStringLiteral("100"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral(".....022.123"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Oddział"));
    QVERIFY(CallSelection == before);
    QVERIFY(NumbersList == listBefore);

    // A click on "Abonenci:" fills the fields again.
    ParseSubscriberList(QStringLiteral("555"), CallSelection);
    const auto labels = d->findChildren<QLabel*>();
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [](QLabel* l) { return l->text() == QStringLiteral("Abonenci:"); });
    QVERIFY(it != labels.end());
    QTest::mouseClick(*it, Qt::LeftButton);
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("555,"));
  }

  void everyFieldStoresWhenLeft() {
    Twybierz* d = Open();
    TypeAndLeave("Abonent", QStringLiteral("101,102,7"));
    QCOMPARE(CallSelection.subscribers[2], 7);
    QCOMPARE(Edit("Abonent")->text(), QStringLiteral("101,102,7,"));
    TypeAndLeave("Miasto", QStringLiteral("2,99"));
    QCOMPARE(CallSelection.trunks[0], 2);
    QCOMPARE(CallSelection.trunks[1], 0);
    TypeAndLeave("Oddnia", QStringLiteral("2001/05/03"));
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
  void minCostWithComma() {
    QFETCH(QString, typed);
    QFETCH(double, hundredths);
    QFETCH(QString, shown);
    Open();
    TypeAndLeave("odceny", typed);
    QCOMPARE(CallSelection.minCost, hundredths);
    QCOMPARE(Edit("odceny")->text(), shown);
  }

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
    d->done(Twybierz::ResultCancel);
    QCOMPARE(int(CallSelection.skipListed), 1);
    QCOMPARE(int(CallSelection.onlyListed), 0);

    d->show();
    QVERIFY(pomin->isChecked());
    QVERIFY(grid->isEnabled());
    pomin->click();
    QVERIFY(!grid->isEnabled());
    d->done(Twybierz::ResultBrowse);
    QCOMPARE(int(CallSelection.skipListed), 0);
  }

  void gridEditsAndStoresTheList() {
    CallSelection.skipListed = 1;
    Twybierz* d = Open();
    auto* grid = Child<QTableWidget>(d, "wykaz1");
    grid->setFocus();

    // Enter stores the cell, then the row's number cell becomes current.
    grid->setCurrentCell(4, 1);
    grid->editItem(grid->item(4, 1));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, QStringLiteral("022.123"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(EntryHex(4, 0, 6), QByteArray("00000a220123"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral(".....022.123"));

    grid->setCurrentCell(4, 2);
    grid->editItem(grid->item(4, 2));
    editor = QApplication::focusWidget();
    // Typed as one insertion: the test keyboard has no Polish letters.
    qobject_cast<QLineEdit*>(editor)->insert(QStringLiteral("Dział zbytu"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(NumbersListDescriptionText(4), QStringLiteral("Dział zbytu"));
    QCOMPARE(EntryHex(4, 8, 6), QByteArray("447a6961b320"));
    QCOMPARE(grid->currentColumn(), 1);

    // A cell being edited is stored when the dialog closes.
    grid->setCurrentCell(6, 1);
    grid->editItem(grid->item(6, 1));
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("601"));
    d->done(Twybierz::ResultBrowse);
    QCOMPARE(NumbersListNumberText(6), QStringLiteral(".........601"));
  }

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
    QTest::keyClicks(cost, QStringLiteral("1.50"));
    if (how == QStringLiteral("Esc")) {
      QTest::keyClick(cost, Qt::Key_Escape);
    } else {
      QTest::mouseClick(Child<QAbstractButton>(d, how.toLatin1().constData()), Qt::LeftButton);
    }
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    QCOMPARE(CallSelection.minCost, 150.0);
  }
};

QTEST_MAIN(TestWybor)
#include "tst_wybor.moc"
