#pragma once
// Every message box and file dialog of the program goes through here, so a
// test can answer them in advance and read what was shown, and nothing ever
// waits for a person in a headless run.

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace UserPrompt {

// A message box. Returns the button pressed.
QMessageBox::StandardButton Message(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                    QMessageBox::Icon icon = QMessageBox::NoIcon);

// The "..UWAGA.." confirmation: OK and Cancel, Cancel the default. True for OK.
bool Confirm(QWidget* parent, const QString& text);

// An error about a file: names the file and the reason.
void FileError(QWidget* parent, const QString& what, const QString& path, const QString& reason);

struct FileDialog {
  QString filter;         // "Pliki KRT40 (*.k40)|*.k40|Wszystkie pliki (*.*)|*.*"
  QString defaultSuffix;  // without the dot; empty for none
  QString initialName;    // e.g. "*.k40"
};

// File choosers; an empty string when the user cancelled. The save chooser
// asks before overwriting; it has the platform's own title unless `title`
// names one.
QString OpenFileName(QWidget* parent, const FileDialog& d);
QString SaveFileName(QWidget* parent, const FileDialog& d, const QString& title = QString());

// The font chooser of the listings: fixed-pitch fonts only. Returns the
// chosen font, or `initial` when the user cancelled.
QFont ChooseFont(QWidget* parent, const QFont& initial);

// Turns a "Description|pattern|..." filter into the chooser's own form.
QString QtFilter(const QString& barFilter);

// --- Test seam -------------------------------------------------------------
// Once scripted, nothing is shown: each message box takes the next queued
// button (its default button, or Cancel/Ok, when none is queued) and each file
// chooser the next queued name (empty = cancelled). Every prompt is recorded;
// a file chooser as the title asked for (empty for the platform's) and the
// text "open" or "save", the font chooser as the text "font".
void SetScripted(bool scripted);
bool IsScripted();
void QueueButton(QMessageBox::StandardButton button);
void QueueFileName(const QString& name);
void QueueFont(const QFont& font);
struct Shown {
  QString caption;
  QString text;
};
const QList<Shown>& ShownMessages();
void ClearScript();

}  // namespace UserPrompt
