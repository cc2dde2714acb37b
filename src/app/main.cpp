#include "dode50v.h"
#include "filesaves.h"
#include "program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  // Qt aborts when it finds no display; say what to do instead.
  if (!DisplayAvailable(args)) {
    std::fputs(qPrintable(NoDisplayText(args.value(0, QStringLiteral("ve40")))), stderr);
    return 1;
  }
  QApplication app(argc, argv);
  SetupApplication(app);
  CreateForms(app.arguments());
  MainWindow->showMaximized();
  app.exec();
  DestroyForms();
  return 0;
}
