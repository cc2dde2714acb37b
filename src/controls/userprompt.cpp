/*
 * Sends every message box, file chooser and font chooser through one switch. When scripted, each
 * call appends a caption and text to a shared record list and answers from a queue for its kind
 * that was filled beforehand. Otherwise it shows the real Qt dialog. The queues and the record
 * list are file-level state shared by all calls until ClearScript empties them. Save choosers use
 * a subclass that refuses a typed name holding a double quote.
 */
#include "userprompt.h"

#include "fileerrors.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QQueue>
#include <QRegularExpression>

namespace UserPrompt {

namespace {
// SetScripted only flips this flag, so queued answers and records survive turning scripting off
// and back on.
bool g_scripted = false;
QQueue<QMessageBox::StandardButton> g_buttons;
QQueue<QString> g_fileNames;
QQueue<QFont> g_fonts;
QList<Shown> g_shown;

// An empty queue answers like a cancelled chooser, with an empty string.
QString NextScriptedFileName() { return g_fileNames.isEmpty() ? QString() : g_fileNames.dequeue(); }
}  // namespace

QMessageBox::StandardButton Message(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton, QMessageBox::Icon icon) {
  if (g_scripted) {
    g_shown.append({caption, text});
    // The fallbacks run in order: a queued button, then the given default, then Cancel if it is
    // offered, else Ok. For example, Ok|Cancel with no default gives Cancel.
    if (!g_buttons.isEmpty()) return g_buttons.dequeue();
    if (defaultButton != QMessageBox::NoButton) return defaultButton;
    return (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
  }
  QMessageBox box(icon, caption, text, buttons, parent);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  // For standard buttons, exec returns the pressed button's StandardButton value as an int, so the
  // cast recovers it.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool Confirm(QWidget* parent, const QString& text) {
  return Message(parent, QStringLiteral("..UWAGA.."), text, QMessageBox::Ok | QMessageBox::Cancel,
                 QMessageBox::Cancel, QMessageBox::Warning) == QMessageBox::Ok;
}

void FileError(QWidget* parent, const QString& what, const QString& path, const QString& reason) {
  Message(parent, QStringLiteral("..UWAGA.."), FileErrorText(what, path, reason), QMessageBox::Ok,
          QMessageBox::Ok, QMessageBox::Warning);
}

QString QtFilter(const QString& barFilter) {
  const QStringList parts = barFilter.split(QLatin1Char('|'));
  QStringList out;
  // Walks the parts as description/pattern pairs; a final description with no pattern after it is
  // dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The description already names its pattern; keep it and give Qt the
    // pattern in the form it parses.
    QString desc = parts[i];
    // Strips a trailing parenthesised pattern so it is not written twice. "Pliki KRT40 (*.k40)"
    // with "*.k40" becomes "Pliki KRT40 (*.k40)". Semicolons in the pattern become the spaces Qt
    // separates patterns with, so "*.a;*.b" gives "(*.a *.b)".
    desc.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
    out.append(QStringLiteral("%1 (%2)").arg(
        desc, QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))));
  }
  return out.join(QStringLiteral(";;"));
}

namespace {
// Qt's own chooser reads a typed name that holds a double quote as a list of
// quoted names, and would save "a\"b.k40" as "b.k40". A name is saved as
// typed or not at all: one with a double quote, which FAT, exFAT and
// Windows do not take either, is refused and the chooser stays open.
class FileChooser : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    // The typed name is found as a child line edit by its object name; when no such child exists,
    // the quote check is skipped and accept goes ahead.
    const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (acceptMode() == AcceptSave && typed && typed->text().contains(u'"')) {
      Message(this, QStringLiteral("..UWAGA.."),
              QStringLiteral("Nazwa pliku nie może zawierać cudzysłowu (\"):\n%1").arg(typed->text()),
              QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Warning);
      // Returning without the base accept keeps the chooser open so another name can be typed.
      return;
    }
    QFileDialog::accept();
  }
};
}  // namespace

static QString RunFileDialog(QWidget* parent, const FileDialog& d, QFileDialog::AcceptMode mode,
                             const QString& title) {
  // Records the title and the mode word instead of showing anything, then takes the next queued
  // name.
  if (g_scripted) {
    g_shown.append(
        {title, mode == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save")});
    return NextScriptedFileName();
  }
  FileChooser dlg(parent);
  if (!title.isEmpty()) dlg.setWindowTitle(title);
  dlg.setAcceptMode(mode);
  // An open chooser accepts only an existing file; a save chooser accepts any name.
  dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dlg.setNameFilter(QtFilter(d.filter));
  if (!d.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(d.defaultSuffix);
  // A name with a wildcard, such as "*.k40", is a pattern rather than a file, so it is not
  // preselected.
  if (!d.initialName.isEmpty() && !d.initialName.contains(QLatin1Char('*'))) dlg.selectFile(d.initialName);
  // A cancel and an empty selection both give the empty string that callers read as cancelled.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  return dlg.selectedFiles().constFirst();
}

QFont ChooseFont(QWidget* parent, const QFont& initial) {
  if (g_scripted) {
    g_shown.append({QString(), QStringLiteral("font")});
    return g_fonts.isEmpty() ? initial : g_fonts.dequeue();
  }
  bool ok = false;
  // MonospacedFonts limits the list to fixed-pitch fonts; ok stays false on cancel, so the initial
  // font comes back.
  const QFont font = QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::MonospacedFonts);
  return ok ? font : initial;
}

QString OpenFileName(QWidget* parent, const FileDialog& d) {
  return RunFileDialog(parent, d, QFileDialog::AcceptOpen, QString());
}

QString SaveFileName(QWidget* parent, const FileDialog& d, const QString& title) {
  return RunFileDialog(parent, d, QFileDialog::AcceptSave, title);
}

void SetScripted(bool scripted) { g_scripted = scripted; }
bool IsScripted() { return g_scripted; }
void QueueButton(QMessageBox::StandardButton button) { g_buttons.enqueue(button); }
void QueueFileName(const QString& name) { g_fileNames.enqueue(name); }
void QueueFont(const QFont& font) { g_fonts.enqueue(font); }
const QList<Shown>& ShownMessages() { return g_shown; }
// Clears the queues and the records but leaves the scripted flag as it is.
void ClearScript() {
  g_buttons.clear();
  g_fileNames.clear();
  g_fonts.clear();
  g_shown.clear();
}

}  // namespace UserPrompt
