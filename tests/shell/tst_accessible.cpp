// What a screen reader is told of the program's controls: each is named by
// what a sighted user reads on it or beside it.

#include "a_parat.h"
#include "dode50v.h"
#include "informacja.h"
#include "lcdscreen.h"
#include "nowy_kod.h"
#include "oprog.h"
#include "program.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

QString NameOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

}  // namespace

class TestAccessible : public QObject {
  Q_OBJECT

  std::unique_ptr<DODE50V> w;

 private Q_SLOTS:
  void init() {
    TestSupport::ResetState();
    w = std::make_unique<DODE50V>(QStringList{QStringLiteral("ve40")});
  }
  void cleanup() { w.reset(); }

  // The tool buttons that show only a picture are named by their hint; the
  // code button by its caption, the access level.
  void toolButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("odb") << "odb"
                         << "Odbiór rozmów z centrali (Cltr+Alt+R)";
    QTest::newRow("FlatSpeedButton2") << "FlatSpeedButton2"
                                      << "Odczyt rozmów z dysku";
    QTest::newRow("FlatSpeedButton3") << "FlatSpeedButton3"
                                      << "Przegladanie rozmów";
    QTest::newRow("FlatSpeedButton4") << "FlatSpeedButton4"
                                      << "Liczniki abonenckie";
    QTest::newRow("FlatSpeedButton5") << "FlatSpeedButton5"
                                      << "Informacja umieszczana na wydrukach";
    QTest::newRow("KKal") << "KKal"
                          << "Kalendarz wlacz/wylacz";
    QTest::newRow("kluczyk") << "kluczyk"
                             << "Poziom 0";
  }
  void toolButtons() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    auto* b = w->findChild<QAbstractButton*>(button);
    QVERIFY(b);
    QCOMPARE(NameOf(b), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(b)->role(), QAccessible::PushButton);
  }

  // A dot-matrix screen is static text named by what it shows: the clock's
  // time, the about box's line whatever its scrolling shows of it now.
  void screens() {
    auto* clock = w->findChild<TLCDScreen*>(QStringLiteral("LCD"));
    QVERIFY(clock);
    w->show();
    w->MenuItem(QStringLiteral("Zegarek"))->trigger();
    w->CzasPlus();
    // The time, with its colon whether the screen shows it lit or not.
    for (int tick = 0; tick < 4; ++tick) {
      w->CzasPlus();
      const QString shown = QString::fromLatin1(clock->Lines().value(0));
      QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d[: ]\\d\\d$")).match(shown).hasMatch());
      QCOMPARE(NameOf(clock), QString(shown).replace(2, 1, QLatin1Char(':')));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(clock)->role(), QAccessible::StaticText);

    TOprogM about(w.get());
    auto* line = about.findChild<TLCDScreen*>(QStringLiteral("LCDScreen1"));
    QVERIFY(line);
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 .."));
    for (int i = 0; i < 7; ++i) QMetaObject::invokeMethod(line, "TimerOnTimer");
    QVERIFY(line->Model().DisplayCopy().value(0).startsWith("programowanie"));  // it has scrolled
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 .."));
    line->AddLine(QStringLiteral("  drugi wiersz "));
    QCOMPARE(NameOf(line), QStringLiteral("VE40 - programowanie centrali KRT40 ..\ndrugi wiersz"));
    line->setAccessibleName(QStringLiteral("Napis"));  // a name the owner gives wins
    QCOMPARE(NameOf(line), QStringLiteral("Napis"));
  }

  // Fields are named by the label beside them; the code prompt's field, with
  // no label, by the prompt's caption.
  void fields() {
    Tdruk info(w.get());
    QCOMPARE(NameOf(info.findChild<QLineEdit*>(QStringLiteral("Opis"))),
             QStringLiteral("Opis centrali (drukowany na wydrukach):"));
    TKod code(w.get());
    QCOMPARE(NameOf(code.findChild<QLineEdit*>(QStringLiteral("Password"))), QStringLiteral("Podaj kod"));
    TAparat phones(w.get());
    for (const auto& [field, name] :
         {std::pair{"Zacisk", "Zacisk:"}, std::pair{"LedT", "Lampki"}, std::pair{"KeyT", "Przyciski"},
          std::pair{"LedK", "Lampki"}, std::pair{"KeyK", "Przyciski"}})
      QCOMPARE(NameOf(phones.findChild<QWidget*>(QString::fromLatin1(field))), QString::fromLatin1(name));
  }

  // In these windows every control Tab reaches, every button and every
  // screen has a name a screen reader can say.
  void everyControlNamed_data() {
    QTest::addColumn<QString>("form");
    for (const char* form : {"DODE50V", "OprogM", "druk", "Kod", "Aparat"}) QTest::newRow(form) << form;
  }
  void everyControlNamed() {
    QFETCH(QString, form);
    w.reset();
    CreateForms({QStringLiteral("ve40")});
    QWidget* window = form == QStringLiteral("DODE50V") ? MainWindow : MainWindow->findChild<QWidget*>(form);
    QVERIFY(window && window->isWindow());
    QStringList unnamed;
    int checked = 0;
    for (QWidget* c : window->findChildren<QWidget*>()) {
      if (c->window() != window || !c->isVisibleTo(window)) continue;
      if (!(c->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(c) &&
          !qobject_cast<TLCDScreen*>(c))
        continue;
      ++checked;
      if (NameOf(c).trimmed().isEmpty())
        unnamed << QStringLiteral("%1 (%2)").arg(c->objectName(),
                                                 QLatin1String(c->metaObject()->className()));
    }
    DestroyForms();
    QVERIFY(checked > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
