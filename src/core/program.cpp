#include "program.h"

#include "blad.h"
#include "dode50v.h"
#include "tcpform.h"
#include "transmit.h"
#include "version.h"
#include "wybor.h"

#include <QApplication>

void SetupApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("Ve40"));
  app.setOrganizationName(QStringLiteral("ZENKAR"));
  app.setApplicationVersion(QStringLiteral(VE40_VERSION));
}

void CreateForms(const QStringList& args) {
  // The main window's creation handler must run before any other form
  // exists; the others are its children and live as long as it does.
  new DODE50V(args);
  new Twybierz(MainWindow);
  new TBlad1(MainWindow);
  new TTransmit(MainWindow);
  new TTCPForm(MainWindow);
}

void DestroyForms() { delete MainWindow; }
