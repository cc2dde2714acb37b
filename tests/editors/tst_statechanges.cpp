// Every check box and radio button of the editors stores on every change of
// its state, not only on a mouse click: toggled from code outside a fill, as
// the accessibility interface toggles it, each writes the bits its click
// writes, into the record the dialog shows, and no other byte.

#include "configimage.h"
#include "editorcommon.h"
#include "editordialogs.h"
#include "editorfixture.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QTabBar>

using namespace EditorFixture;
using namespace EditorTest;

namespace {

// The record each dialog is moved to before the toggle, so that a store into
// the first record, or into the one before the move, shows.
constexpr int kTerminal = 3, kTerminalPeriod = 2;  // subscriber rights
constexpr int kLine = 5, kLinePeriod = 1;          // trunk-line rights
constexpr int kConsole = 2;                        // system phones

void MoveToRecord(QDialog* d) {
  if (d->objectName() == QStringLiteral("UprAb")) {
    Choose(d, QStringLiteral("Zacisk"), kTerminal);
    Child<QTabBar>(d, QStringLiteral("Pora"))->setCurrentIndex(kTerminalPeriod);
  } else if (d->objectName() == QStringLiteral("Linie")) {
    Choose(d, QStringLiteral("Linia"), kLine);
    Child<QTabBar>(d, QStringLiteral("Pora"))->setCurrentIndex(kLinePeriod);
  } else if (d->objectName() == QStringLiteral("Aparat")) {
    Choose(d, QStringLiteral("Konsole"), kConsole);
  }
}

// A check box: its toggle flips the one bit it shows.
void BoxRow(const char* dialog, const QString& box, int offset, int bit) {
  QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(dialog), box)))
      << QString::fromLatin1(dialog) << box << offset << bit << 1 << -1;
}

// A radio button: checked, it stores `value` in its field; the field holds
// another value before, so that the button starts unchecked.
void RadioRow(const char* dialog, const QString& button, int offset, int first, int count, int value) {
  QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(dialog), button)))
      << QString::fromLatin1(dialog) << button << offset << first << count << value;
}

}  // namespace

class TestStateChanges : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { EditorFixture::StartEditTest(); }

  void toggleStores_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");  // -1: a check box, whose bit flips

    const int subscriber = SubscriberRecordOffset(kTerminalPeriod, kTerminal);
    for (int i = 0; i < 8; ++i) {
      BoxRow("UprAb", QStringLiteral("LM%1").arg(i + 1), subscriber, i);
      BoxRow("UprAb", QStringLiteral("W0_%1").arg(i + 1), subscriber + 1, i);
      BoxRow("UprAb", QStringLiteral("W8_%1").arg(i + 1), subscriber + 2, i);
    }
    for (int i = 0; i < 7; ++i) BoxRow("UprAb", QStringLiteral("UPR%1").arg(i + 1), subscriber + 6, i);
    BoxRow("UprAb", QStringLiteral("Dane"), subscriber + 3, 3);
    BoxRow("UprAb", QStringLiteral("gr1"), subscriber + 7, 0);
    BoxRow("UprAb", QStringLiteral("gr2"), subscriber + 7, 1);
    BoxRow("UprAb", QStringLiteral("Skr"), subscriber + 7, 5);
    BoxRow("UprAb", QStringLiteral("Taryfikuj"), subscriber + 7, 7);
    // the two switches of the terminal, whatever period is shown
    BoxRow("UprAb", QStringLiteral("CLIP_CB"), SubscriberRecordOffset(0, kTerminal) + 7, 2);
    BoxRow("UprAb", QStringLiteral("LCR_ind_CB"), SubscriberRecordOffset(0, kTerminal) + 7, 3);
    RadioRow("UprAb", QStringLiteral("Zwykle"), subscriber + 3, 2, 1, 0);
    RadioRow("UprAb", QStringLiteral("Zwloka"), subscriber + 3, 2, 1, 1);
    RadioRow("UprAb", QStringLiteral("Od1"), subscriber + 7, 6, 1, 1);  // flat radio buttons
    RadioRow("UprAb", QStringLiteral("Od2"), subscriber + 7, 6, 1, 0);

    const int trunk = TrunkRecordOffset(kLinePeriod, kLine);
    BoxRow("Linie", QStringLiteral("Tablica"), TrunkSettingsOffset(kLine) + 1, 6);
    BoxRow("Linie", QStringLiteral("cena"), TrunkSettingsOffset(kLine) + 1, 7);
    BoxRow("Linie", QStringLiteral("gr1"), trunk + 7, 4);
    BoxRow("Linie", QStringLiteral("gr2"), trunk + 7, 5);
    BoxRow("Linie", QStringLiteral("AutoR"), trunk + 7, 7);
    for (int mode = 0; mode < 3; ++mode)
      RadioRow("Linie", QStringLiteral("Konsola%1").arg(mode), trunk + 6, 0, 2, mode);

    BoxRow("Inne", QStringLiteral("DetekcjaZaj"), 0x25A0, 2);
    BoxRow("Inne", QStringLiteral("CzyAlarm"), 0x25A4, 6);
    BoxRow("Inne", QStringLiteral("konsola"), 0x25A4, 7);
    for (int i = 0; i < 2; ++i) {
      RadioRow("Inne", QStringLiteral("Numeracja%1").arg(i), 0x25A0, 0, 1, i);
      RadioRow("Inne", QStringLiteral("Drukarka%1").arg(i), 0x25A0, 1, 1, i);
    }
    for (int i = 0; i < 4; ++i) RadioRow("Inne", QStringLiteral("Hotel%1").arg(i), 0x25A4, 2, 2, i);

    BoxRow("Brama", QStringLiteral("Przyciski31"), 0x259E, 7);  // ticked is bit 7 clear
    BoxRow("Brama", QStringLiteral("Przyciski32"), 0x259F, 7);
    for (int i = 0; i < 3; ++i) BoxRow("Noc", QStringLiteral("W%1").arg(i + 1), 0x1AFC, i);
    for (int i = 0; i < 4; ++i) RadioRow("Dzwonki", QStringLiteral("Kiedy%1").arg(i), 0x1CA0, 0, 2, i);
    for (int i = 0; i < 4; ++i)
      RadioRow("Aparat", QStringLiteral("KKK%1").arg(i), 0x3404, 2 * kConsole, 2, i);
    BoxRow("LCRForm", QStringLiteral("LCR_CB"), 0x25A5, 0);  // a flat check box
    BoxRow("LCRForm", QStringLiteral("LCR_H_CB"), 0x25A5, 1);
    for (int i = 0; i < 5; ++i) BoxRow("CTIForm", QStringLiteral("CheckBox%1").arg(i + 1), 0x25A6, i);
  }
  void toggleStores() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(int, offset);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, value);
    if (value >= 0) SetImageBits(offset, first, count, value == 0 ? 1 : 0);
    const auto d = MakeEditor(dialog);
    QByteArray before;
    QByteArray after;
    ExecWith(d.get(), [&] {
      MoveToRecord(d.get());
      auto* button = Child<QAbstractButton>(d.get(), control);
      QVERIFY(button);
      QVERIFY(value < 0 || !button->isChecked());
      before = Image(0, Area::ExchangeMemorySize);
      button->toggle();
      after = Image(0, Area::ExchangeMemorySize);
    });
    // Stored at once, and the dialog's closing changes nothing more.
    QCOMPARE(Image(0, Area::ExchangeMemorySize), after);
    QByteArray expected = before;
    const auto old = static_cast<std::uint8_t>(before[offset]);
    expected[offset] =
        static_cast<char>(value < 0 ? old ^ (1 << first) : WithBitField(old, first, count, value));
    for (int i = 0; i < expected.size(); ++i)
      if (after[i] != expected[i])
        QFAIL(qPrintable(QStringLiteral("0x%1 is %2, not %3")
                             .arg(i, 4, 16)
                             .arg(static_cast<std::uint8_t>(after[i]), 2, 16, QLatin1Char('0'))
                             .arg(static_cast<std::uint8_t>(expected[i]), 2, 16, QLatin1Char('0'))));
  }
};

QTEST_MAIN(TestStateChanges)
#include "tst_statechanges.moc"
