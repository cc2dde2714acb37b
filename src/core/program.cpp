#include "program.h"

#include "a_parat.h"
#include "blad.h"
#include "dode50v.h"
#include "dostep.h"
#include "grupy.h"
#include "informacja.h"
#include "isdn.h"
#include "kody2.h"
#include "kopi_a.h"
#include "kopiawew.h"
#include "lcdscreen.h"
#include "ktory_l.h"
#include "nowacena.h"
#include "nowy_kod.h"
#include "nowy_sys.h"
#include "oprog.h"
#include "s_krot.h"
#include "tablicatar.h"
#include "tcpform.h"
#include "transmit.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "userprompt.h"
#include "v_ersja.h"
#include "version.h"
#include "wybor.h"
#include "zmiana_vat.h"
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
  new Twybierz(MainWindow);
  new TBlad1(MainWindow);
  new TUprAb(MainWindow);
  new TLinie(MainWindow);
  new TKod(MainWindow);
  new TZmianaVat(MainWindow);
  new TCena(MainWindow);
  new TTaryfy(MainWindow);
  new TKtoryL(MainWindow);
  new TUlgi(MainWindow);
  new TNowySys(MainWindow);
  new TSkrot(MainWindow);
  new TKopia(MainWindow);
  new TKopiaW(MainWindow);
  new TKody_2(MainWindow);
  new Tdoste_p(MainWindow);
  new TWersjaCT(MainWindow);
  new TAparat(MainWindow);
  new TG_rupy(MainWindow);
  new TZmiana_kodu(MainWindow);
  new Ti_sdn(MainWindow);
  new TTransmit(MainWindow);
  new TTCPForm(MainWindow);
}

void DestroyForms() { delete MainWindow; }
