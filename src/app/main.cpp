#include "dode50v.h"
#include "program.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetupApplication(app);
  CreateForms(app.arguments());
  MainWindow->showMaximized();
  app.exec();
  DestroyForms();
  return 0;
}
