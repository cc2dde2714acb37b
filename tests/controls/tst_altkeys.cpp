// Alt+letter is an accelerator or nothing: it types nothing into a field, a
// combo box, a spin box or a grid cell, while an accelerator still answers
// and Alt Gr (a group switch, or Ctrl+Alt on Windows) still types the
// Polish letters.

#include "altkeys.h"
#include "controlhost.h"
#include "flatbutton.h"
#include "flatcombobox.h"
#include "flatedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// A key pressed where the focus is, with the text the keyboard gives it.
void Press(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus);
  QTest::sendKeyEvent(QTest::Click, focus, key, text, modifiers);
}

}  // namespace

class TestAltKeys : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { AltKeys::Install(); }

  // Key presses as X delivers them in each way of setting up Alt Gr: the
  // modifiers Qt reports and the text, and whether the key types nothing.
  void decision_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typesNothing");
    const int alt = Qt::AltModifier;
    const int shift = Qt::ShiftModifier;
    const int group = Qt::GroupSwitchModifier;
    const int ctrl = Qt::ControlModifier;
    const auto row = [](const char* name, int modifiers, const char* text, bool nothing) {
      QTest::newRow(name) << modifiers << QString::fromUtf8(text) << nothing;
    };
    // Alt Gr as the third level on its own modifier (the Polish layouts).
    row("level 3: Alt+Q", alt, "q", true);
    row("level 3: Alt+Shift+Q", alt | shift, "Q", true);
    row("level 3: Alt Gr+A", group, "ą", false);
    row("level 3: Alt Gr+Shift+E", group | shift, "Ę", false);
    // Alt Gr as a Mode_switch key sharing the Alt modifier: the left Alt
    // comes as Alt and group switch, Alt Gr as the group alone.
    row("shared: Alt+Q", alt | group, "q", true);
    row("shared: Alt+J", alt | group, "j", true);
    row("shared: Alt+Y", alt | group, "y", true);
    row("shared: Alt+Shift+Q", alt | group | shift, "Q", true);
    row("shared: Alt+1", alt | group, "1", true);
    row("shared: Alt Gr+A", Qt::NoModifier, "ą", false);
    row("shared: Alt Gr+Shift+E", shift, "Ę", false);
    row("shared: Alt+Return", alt | group, "\r", false);
    row("shared: Alt+Backspace", alt | group, "\b", false);
    row("shared: Alt+Return, no text", alt | group, "", false);
    // Alt Gr as Ctrl+Alt, as Windows reports it.
    row("windows: Alt Gr+L", ctrl | alt, "ł", false);
    row("windows: Alt Gr+Shift+E", ctrl | alt | shift, "Ę", false);
    row("windows: Alt+Z", alt, "z", true);
    // Alt with keys that are not text, or with Ctrl, keeps its meaning.
    row("Alt+Return", alt, "\r", false);
    row("Alt+Backspace", alt, "\b", false);
    row("Alt+Tab", alt, "\t", false);
    row("Ctrl+Alt+Z", ctrl | alt, "\x1a", false);
    row("Alt+keypad 5", alt | Qt::KeypadModifier, "5", true);
    row("Alt+Meta+Z", alt | int(Qt::MetaModifier), "z", false);
    row("z", Qt::NoModifier, "z", false);
  }
  void decision() {
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, typesNothing);
    QCOMPARE(AltKeys::TypesNothing(Qt::KeyboardModifiers(modifiers), text), typesNothing);
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(AltKeys::TypesNothing(key), typesNothing);
  }

  // Each key into each kind of control: the text it holds afterwards.
  void keys_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int alt = Qt::AltModifier;
    const struct {
      const char* control;
      const char* before;  // what it holds, the cursor at its end
    } controls[] = {{"line", "Biuro"}, {"flat", "Biuro"}, {"editable", "Biuro"}, {"cell", "Biuro"}};
    for (const auto& c : controls) {
      const QString before = QString::fromLatin1(c.before);
      const auto row = [&](const char* what, Qt::Key key, const QString& text, int modifiers,
                           const QString& after) {
        QTest::addRow("%s: %s", c.control, what) << c.control << int(key) << text << modifiers << after;
      };
      row("Alt+Z", Qt::Key_Z, QStringLiteral("z"), alt, before);
      row("Alt+Shift+Z", Qt::Key_Z, QStringLiteral("Z"), alt | Qt::ShiftModifier, before);
      row("Alt+1", Qt::Key_1, QStringLiteral("1"), alt, before);
      row("Alt+Space", Qt::Key_Space, QStringLiteral(" "), alt, before);
      row("z", Qt::Key_Z, QStringLiteral("z"), Qt::NoModifier, before + QStringLiteral("z"));
      row("Alt Gr+a as a group switch", Qt::Key(0x0104), QString::fromUtf8("ą"), Qt::GroupSwitchModifier,
          before + QString::fromUtf8("ą"));
      // Alt Gr as a Mode_switch key sharing the Alt modifier.
      row("Alt+Q, the group switch sharing Alt", Qt::Key_Q, QStringLiteral("q"),
          alt | Qt::GroupSwitchModifier, before);
      row("Alt Gr+a as a plain group", Qt::Key(0x0104), QString::fromUtf8("ą"), Qt::NoModifier,
          before + QString::fromUtf8("ą"));
      row("Alt Gr+l as Ctrl+Alt", Qt::Key(0x0141), QString::fromUtf8("ł"), Qt::ControlModifier | alt,
          before + QString::fromUtf8("ł"));
      row("Alt Gr+Shift+e as Ctrl+Alt+Shift", Qt::Key(0x0118), QString::fromUtf8("Ę"),
          Qt::ControlModifier | alt | Qt::ShiftModifier, before + QString::fromUtf8("Ę"));
    }
    // A list chooses nothing by the letter, a spin box takes no digit.
    QTest::newRow("combo: Alt+C") << "combo" << int(Qt::Key_C) << "c" << alt << "Alfa";
    QTest::newRow("combo: c") << "combo" << int(Qt::Key_C) << "c" << int(Qt::NoModifier) << "Charlie";
    QTest::newRow("spin: Alt+5") << "spin" << int(Qt::Key_5) << "5" << alt << "2";
    QTest::newRow("spin: 5") << "spin" << int(Qt::Key_5) << "5" << int(Qt::NoModifier) << "25";
    QTest::newRow("grid: Alt+Z") << "grid" << int(Qt::Key_Z) << "z" << alt << "Biuro";
    QTest::newRow("grid: z") << "grid" << int(Qt::Key_Z) << "z" << int(Qt::NoModifier) << "z";
  }
  void keys() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    TestSupport::ResetState();
    auto host = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(host.get());
    std::function<QString()> held;
    std::function<void()> focus;
    if (control == QLatin1String("line") || control == QLatin1String("flat")) {
      QLineEdit* edit =
          control == QLatin1String("line") ? new QLineEdit(host.get()) : new TFlatEdit(host.get());
      edit->setText(QStringLiteral("Biuro"));
      layout->addWidget(edit);
      focus = [edit] {
        edit->setFocus();
        edit->end(false);
      };
      held = [edit] { return edit->text(); };
    } else if (control == QLatin1String("editable") || control == QLatin1String("combo")) {
      auto* combo = new TFlatComboBox(host.get());
      combo->addItems({QStringLiteral("Alfa"), QStringLiteral("Bravo"), QStringLiteral("Charlie")});
      combo->setEditable(control == QLatin1String("editable"));
      if (combo->isEditable()) combo->setEditText(QStringLiteral("Biuro"));
      layout->addWidget(combo);
      focus = [combo] { combo->setFocus(); };
      held = [combo] { return combo->currentText(); };
    } else if (control == QLatin1String("spin")) {
      auto* spin = new QSpinBox(host.get());
      spin->setRange(0, 99);
      spin->setValue(2);
      layout->addWidget(spin);
      focus = [spin] {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_End);
      };
      held = [spin] { return spin->text(); };
    } else {
      // "cell": a cell being typed in; "grid": the grid itself, a cell current.
      auto* grid = new QTableWidget(2, 2, host.get());
      grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Biuro")));
      layout->addWidget(grid);
      const bool typing = control == QLatin1String("cell");
      focus = [grid, typing] {
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        if (!typing) return;
        grid->editItem(grid->item(0, 0));
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editor->end(false);
      };
      // The cell's editor while one is open, else the cell.
      held = [grid] {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor ? editor->text() : grid->item(0, 0)->text();
      };
    }
    QVERIFY(ControlHost::Show(*host));
    focus();
    QVERIFY(QApplication::focusWidget());
    Press(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(held(), after);
  }

  // The accelerator of a button still clicks it, from a field that types
  // nothing of it; a menu still chooses its item by the letter with Alt held.
  void acceleratorStillAnswers() {
    TestSupport::ResetState();
    auto host = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(host.get());
    auto* edit = new QLineEdit(QStringLiteral("Biuro"), host.get());
    auto* button = new TFlatButton(host.get());
    button->setText(QStringLiteral("&Zamknij"));
    layout->addWidget(edit);
    layout->addWidget(button);
    QVERIFY(ControlHost::Show(*host));
    edit->setFocus();
    edit->end(false);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    Press(Qt::Key_Z, QStringLiteral("z"), Qt::AltModifier);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(edit->text(), QStringLiteral("Biuro"));

    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("&Pierwsza"));
    QAction* second = menu.addAction(QStringLiteral("&Druga"));
    QSignalSpy chosen(&menu, &QMenu::triggered);
    menu.popup(host->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::sendKeyEvent(QTest::Click, &menu, Qt::Key_D, QStringLiteral("d"), Qt::AltModifier);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<QAction*>(), second);
    Q_UNUSED(first);
  }
};

QTEST_MAIN(TestAltKeys)
#include "tst_altkeys.moc"
