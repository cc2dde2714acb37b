// The main window's items for least-cost routing, the area codes and CTI:
// each opens its window, the CTI window lives only while it is shown, and
// the start-up creates the routing windows so that the table they find is
// an empty one with a valid checksum.

#include "addlcr.h"
#include "dode50v.h"
#include "globals.h"
#include "kierunki.h"
#include "lcr.h"
#include "lcrform.h"
#include "lcrtable.h"
#include "program.h"
#include "pytanie.h"
#include "testsupport.h"
#include "userprompt.h"
#include "ustawcti.h"
#include "wiazki.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestEditorMenus : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { TestSupport::ResetState(); }

  void itemsOpenTheirWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("LCR") << "LCR1"
                         << "LCRForm";
    QTest::newRow("Numery kierunkowe") << "Numerykierunkowe1"
                                       << "NKierunkowy";
    QTest::newRow("CTI") << "MenuCTI"
                         << "CTIForm as CTIForm";
  }
  void itemsOpenTheirWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    CreateForms({QStringLiteral("ve40")});
    QString shown;
    auto* timer = new QTimer;
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, timer, [timer, &shown] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = modal->objectName();
        if (modal == CTIForm) shown += QStringLiteral(" as CTIForm");
        timer->stop();
        modal->reject();
      }
    });
    timer->start();
    MainWindow->MenuItem(item)->trigger();
    delete timer;
    QCOMPARE(shown, window);
    QVERIFY(CTIForm == nullptr);
    QVERIFY(MainWindow->findChild<TCTIForm*>() == nullptr);  // destroyed after its use
    DestroyForms();
  }

  void startUpForms() {
    CreateForms({QStringLiteral("ve40")});
    QStringList order;
    for (QObject* o : MainWindow->children())
      if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) order << o->objectName();
    const auto at = [&order](const char* name) { return order.indexOf(QString::fromLatin1(name)); };
    QVERIFY(at("Data") >= 0);
    QCOMPARE(at("NKierunkowy"), at("Data") + 1);
    QCOMPARE(at("Zapytanie"), at("Data") + 2);
    QCOMPARE(order.mid(order.size() - 3), (QStringList{"LCRForm", "Add_LCR", "WiazkiForm"}));
    QVERIFY(LCRForm && Add_LCR && WiazkiForm && NKierunkowy && Zapytanie);
    // the routing window's own reset keeps the start-up's checksum right
    QVERIFY(LcrCrcMatches());
    QCOMPARE(LcrUsedCount(), 0);
    DestroyForms();
    QVERIFY(LCRForm == nullptr);
  }
};

QTEST_MAIN(TestEditorMenus)
#include "tst_editormenus.moc"
