#pragma once
// Program start-up and shutdown: the application's title, and the windows
// created once, in a fixed order, and kept for the whole run.

#include <QString>
#include <QStringList>

class QApplication;
class QCoreApplication;
class QTranslator;

// Before the application is created: whether Qt has somewhere to show the
// windows (a display, or a platform named by QT_QPA_PLATFORM or "-platform").
// Where it has none, Qt would abort; NoDisplayText says what to do instead.
bool DisplayAvailable(const QStringList& args);
QString NoDisplayText(const QString& program);

// The application's names, Qt's own texts and dates in Polish, the LCD's
// refusal box.
void SetupApplication(QApplication& app);

// Loads Qt's Polish translations ("qtbase_pl") from `folder` so that Qt's own
// dialogs and buttons ("Cancel", "Look in") speak the program's language.
// Where they are not installed nothing is said: returns nullptr and Qt's
// texts stay English.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QString& folder);

// Creates the main window first (its creation handler sets every shared value
// before any other window exists), then every other window in its order.
void CreateForms(const QStringList& args);

// Destroys them again; the main window's shutdown writes the numbers list and
// the settings.
void DestroyForms();
