#pragma once
// Alt+letter is a dialog's accelerator and never text, as in Windows
// dialogs, on every platform: where no control has that accelerator, the
// key does nothing, instead of being typed into the focused field, chosen in
// a combo box by its first letter or typed into a grid's cell. An accelerator still
// works, since the accelerators are matched before the key reaches any
// control. Alt Gr, which types the Polish letters (and arrives as Ctrl+Alt
// on Windows or as a group switch), keeps typing; so does a letter pressed
// in an open menu, which chooses its item with Alt held or not.

class QKeyEvent;
class QObject;

namespace AltKeys {

// Whether the key is a plain Alt (or Alt+Shift) with a character, which
// types nothing.
bool TypesNothing(const QKeyEvent& key);

// Applies the rule to every window of the application, Qt's own dialogs
// among them. Installing again changes nothing.
void Install();

}  // namespace AltKeys
