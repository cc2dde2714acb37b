#include "program.h"

#include "a_parat.h"
#include "addlcr.h"
#include "altkeys.h"
#include "b_rama.h"
#include "blad.h"
#include "czas.h"
#include "d_ascii.h"
#include "d_zwonki.h"
#include "dode50v.h"
#include "dostep.h"
#include "grupy.h"
#include "informacja.h"
#include "inne_u.h"
#include "isdn.h"
#include "k_opiuj.h"
#include "kierunki.h"
#include "kody2.h"
#include "kopi_a.h"
#include "kopiawew.h"
#include "ktory_l.h"
#include "ktory_port.h"
#include "l_ampki.h"
#include "lcdscreen.h"
#include "lcrform.h"
#include "licznik.h"
#include "nowacena.h"
#include "nowy_kod.h"
#include "nowy_sys.h"
#include "o_granicz.h"
#include "oprog.h"
#include "pytanie.h"
#include "raport.h"
#include "s_krot.h"
#include "s_wieta.h"
#include "settings.h"
#include "statystyka.h"
#include "tablicatar.h"
#include "tcpform.h"
#include "transmit.h"
#include "u_lgi.h"
#include "upr_linii.h"
#include "uprawnienia.h"
#include "userprompt.h"
#include "ustawnoc.h"
#include "v_ersja.h"
#include "version.h"
#include "w_prowadz.h"
#include "w_ysw.h"
#include "wiazki.h"
#include "wybor.h"
#include "wzholidays.h"
#include "zmiana_vat.h"
#include "zmianakodu.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmapCache>
#include <QTranslator>

#include <algorithm>

bool DisplayAvailable(const QStringList& args) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return true;
  // Qt's own arguments that name where the windows go.
  return std::any_of(args.begin(), args.end(), [](const QString& a) {
    return a == QStringLiteral("-platform") || a == QStringLiteral("--platform") ||
           a == QStringLiteral("-display") || a == QStringLiteral("--display");
  });
#else
  Q_UNUSED(args);
  return true;  // the desktop is always there
#endif
}

QString NoDisplayText(const QString& program) {
  return QStringLiteral(
             "%1: no display to show the windows on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
             "The program needs a display. Without one, start it on a virtual screen (xvfb-run\n"
             "comes with Debian's package xvfb):\n"
             "  xvfb-run -a -s '-screen 0 1280x1024x24' %1 [arguments]\n"
             "or, for a look without any screen, with QT_QPA_PLATFORM=offscreen.\n")
      .arg(program);
}

QTranslator* InstallQtTranslations(QCoreApplication& app, const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_pl"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

void SetupApplication(QApplication& app) {
  // Before any part of the program or of Qt looks for the settings.
  IgnoreRelativeConfigHome();
  app.setApplicationName(QStringLiteral("Ve40"));
  app.setOrganizationName(QStringLiteral("ZENKAR"));
  app.setApplicationVersion(QStringLiteral(VE40_VERSION));
  InstallQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Month and day names in Polish whatever the system's language: Qt's own
  // widgets (the holiday calendar, the font and print dialogs, the file
  // chooser's kinds of file) take them from the default locale, which
  // otherwise follows the system. The program's own numbers never pass
  // through a locale (they are written in the C form), so prices, times and
  // counts keep their points whatever this says.
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  // Alt+letter is an accelerator or nothing, in every window.
  AltKeys::Install();
  // Qt's style and icons keep what they draw in one pixmap cache, keyed by
  // the palette and the icon drawn with. Each print's progress window (its
  // own colours), preview and print dialog and each file dialog (their own
  // icons) come with new ones, so the cache filled with pixmaps no window
  // asks for again, some 30 kB a print and 15 kB a file chosen, up to its
  // 10 MB; and of what it lets go it keeps the keys until a flush that each
  // clearing puts off. The program's own controls paint themselves, so Qt's
  // drawing is done afresh each time instead, and memory stays flat however
  // long the session.
  QPixmapCache::setCacheLimit(0);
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
  new TData(MainWindow);
  new TNKierunkowy(MainWindow);
  new TZapytanie(MainWindow);
  new TUprAb(MainWindow);
  new TLinie(MainWindow);
  new TKod(MainWindow);
  new TKtoryPort(MainWindow);
  new TZmianaVat(MainWindow);
  new TNoc(MainWindow);
  new TCena(MainWindow);
  new TTaryfy(MainWindow);
  new TKtoryL(MainWindow);
  new TSwieta(MainWindow);
  new TUlgi(MainWindow);
  new TDzwonki(MainWindow);
  new TOgranicz(MainWindow);
  new TWprowadz(MainWindow);
  new TBrama(MainWindow);
  new TInne(MainWindow);
  new TNowySys(MainWindow);
  new TSkrot(MainWindow);
  new TStat(MainWindow);
  new TKopia(MainWindow);
  new TKopiuj(MainWindow);
  new TWysw(MainWindow);
  new TLampki(MainWindow);
  new TKopiaW(MainWindow);
  new TKody_2(MainWindow);
  new Tdoste_p(MainWindow);
  new TWersjaCT(MainWindow);
  new TDascii(MainWindow);
  new TAparat(MainWindow);
  new TRaport(MainWindow);
  new TG_rupy(MainWindow);
  new TZmiana_kodu(MainWindow);
  new Ti_sdn(MainWindow);
  new TTransmit(MainWindow);
  new THolidaysCal(MainWindow);
  new TTCPForm(MainWindow);
  new TLCRForm(MainWindow);
  new TAdd_LCR(MainWindow);
  new TWiazkiForm(MainWindow);
}

void DestroyForms() { delete MainWindow; }
