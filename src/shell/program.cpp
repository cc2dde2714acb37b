#include "program.h"

#include "blad.h"
#include "d_ascii.h"
#include "dode50v.h"
#include "informacja.h"
#include "k_opiuj.h"
#include "ktory_port.h"
#include "l_ampki.h"
#include "lcdscreen.h"
#include "licznik.h"
#include "ktory_l.h"
#include "nowy_kod.h"
#include "oprog.h"
#include "raport.h"
#include "statystyka.h"
#include "tcpform.h"
#include "transmit.h"
#include "userprompt.h"
#include "v_ersja.h"
#include "w_ysw.h"
#include "version.h"
#include "wybor.h"
#include "zmianakodu.h"

#include <QApplication>

void SetupApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("Ve40"));
  app.setOrganizationName(QStringLiteral("ZENKAR"));
  app.setApplicationVersion(QStringLiteral(VE40_VERSION));
  // A display setting the LCD refuses is said to the user like any message.
  TLCDScreen::SetRefusalHandler([](QWidget* screen, const QString& text) {
    UserPrompt::Message(screen, QStringLiteral("..UWAGA.."), text);
  });
}

void CreateForms(const QStringList& args) {
  // The main window's creation handler must run before any other form
  // exists; the others are its children and live as long as it does. Each
  // sets its form variable; the order is the program's fixed one.
  new DODE50V(args);
  new TOprogM(MainWindow);
  new Tdruk(MainWindow);
  new TFlicznik(MainWindow);
  new Twybierz(MainWindow);
  new TBlad1(MainWindow);
  new TKod(MainWindow);
  new TKtoryPort(MainWindow);
  new TKtoryL(MainWindow);
  new TStat(MainWindow);
  new TKopiuj(MainWindow);
  new TWysw(MainWindow);
  new TLampki(MainWindow);
  new TWersjaCT(MainWindow);
  new TDascii(MainWindow);
  new TRaport(MainWindow);
  new TZmiana_kodu(MainWindow);
  new TTransmit(MainWindow);
  new TTCPForm(MainWindow);
}

void DestroyForms() { delete MainWindow; }
