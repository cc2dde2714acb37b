#pragma once
// Alt+letter is a dialog's accelerator and never text, as in Windows
// dialogs, on every platform: where no control has that accelerator, the
// key does nothing, instead of being typed into the focused field, chosen in
// a combo box by its first letter or typed into a grid's cell. An accelerator still
// works, since the accelerators are matched before the key reaches any
// control. Alt Gr, which types the Polish letters (and arrives as Ctrl+Alt
// on Windows or as a group switch), keeps typing; so does a letter pressed
// in an open menu, which chooses its item with Alt held or not.

#include <Qt>

class QKeyEvent;
class QObject;
class QString;

namespace AltKeys {

// Whether a key pressed with these modifiers and giving this text is a
// plain Alt (or Alt+Shift) with a character, which types nothing. Alt
// reported together with the group switch is the Alt key too: where Alt Gr
// is set up as a Mode_switch key sharing the Alt modifier, X reports that
// modifier as both for the left Alt, while Alt Gr itself only switches the
// group and arrives without Alt.
bool TypesNothing(Qt::KeyboardModifiers modifiers, const QString& text);
bool TypesNothing(const QKeyEvent& key);

// Applies the rule to every window of the application, Qt's own dialogs
// among them. Installing again changes nothing.
void Install();

}  // namespace AltKeys
