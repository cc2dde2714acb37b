#pragma once
// Program start-up and shutdown: the application's title, and the windows
// created once, in a fixed order, and kept for the whole run.

#include <QStringList>

class QApplication;

void SetupApplication(QApplication& app);

// Creates the main window first (its creation handler sets every shared value
// before any other window exists), then every other window in its order.
void CreateForms(const QStringList& args);

// Destroys them again; the main window's shutdown writes the numbers list and
// the settings.
void DestroyForms();
