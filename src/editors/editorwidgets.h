#pragma once
// The controls the editor dialogs build the same way: a control with its
// objectName (tests and the menus find it by that name) and its caption, and
// the dialogs' flat buttons at their common size; and filling their lists,
// which never signals an edit.

#include "flatbutton.h"

#include <QString>
#include <QStringList>
#include <QValidator>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace EditorWidgets {

// What every editor dialog is given first: its objectName (the form's
// name), its caption, and a title bar with only the close box.
void SetUpDialog(QDialog* dialog, const QString& name, const QString& title);
// Esc does not close the dialog: only its buttons and the close box do.
void KeepOpenOnEscape(QDialog* dialog);
// For an entry dialog's cancel (Esc, the close box, a cancel button), called
// from its reject() before it closes: the field being edited gives up the
// focus with its signals blocked, so its exit handler runs neither now nor
// when the closing dialog would take the focus from it. What was typed there
// is dropped: nothing is stored and nothing is reported.
void DropFieldEdit(QDialog* dialog);
// Return or Enter in `widget` runs `action` and goes no further: a list's
// Enter edits its line rather than pressing the dialog's default button.
void OnEnter(QWidget* widget, const std::function<void()>& action);
// Whether `event`, sent to a field, takes the focus from it to another
// control of its dialog, whether anything was typed in it or not: a field's
// exit. The dialog closing or losing the focus to another window, and the
// field's own context menu, do not leave the field.
bool LeavesField(const QEvent* event);
// A caption tied to the field it stands beside, so that a screen reader
// announces the field by it.
QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* field);
// A screen reader's name for a control that no caption on the screen names.
// A combo box is announced on some platforms by the item it shows, whatever
// name it is given, and by the caption tied to it: it gets such a caption,
// not shown.
void SpokenName(QWidget* control, const QString& name);
// Blocks or unblocks the signals of every control of the dialog, while a
// refresh fills them from the image.
void BlockChildSignals(QWidget* dialog, bool block);

// A check box stores on every change of its state, whatever made it: the
// mouse, a key, the accessibility interface's toggle or code outside a fill
// (a fill blocks the box's signals). A greyed box that becomes checked
// counts as a change too.
void OnStateChange(QAbstractButton* box, QObject* context, const std::function<void()>& store);
// A radio button stores when it becomes checked, whatever checked it. The
// button it replaces, unchecked in the same switch, stores nothing, so one
// switch stores once and does not depend on the order of the two changes.
void OnChecked(QAbstractButton* button, QObject* context, const std::function<void()>& store);
// The same for a group of radio buttons: `store` gets the id of the button
// that became checked.
void OnChecked(QButtonGroup* group, QObject* context, const std::function<void(int)>& store);

// The dialogs' buttons are at least this high, and this wide unless said.
inline constexpr int ButtonWidth = 75;
inline constexpr int ButtonHeight = 25;

// A control of type T in `parent`, named.
template <typename T>
T* Named(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// A flat button with its caption, at least `width` x ButtonHeight.
TFlatButton* Button(QWidget* parent, const QString& name, const QString& caption, int width = ButtonWidth);
// The same button closing the dialog as Esc does ("Zamknij", "Anuluj").
TFlatButton* CancelButton(QWidget* parent, const QString& name, const QString& caption,
                          int width = ButtonWidth);

QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* RadioButton(QWidget* parent, const QString& name, const QString& caption);
// A row of buttons pushed to the right, in this order.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);
// A list to choose from, filled with `items`.
QComboBox* ComboBox(QWidget* parent, const QString& name, const QStringList& items);
// The copy dialogs' "OK" button, which Enter in a field does not press.
// Several stand in one dialog, each beside the caption of what it does: a
// screen reader says it as "OK, <does>".
QPushButton* OkButton(QWidget* parent, const QString& name, const QString& does);

// For a field stored on every change: a character that is no digit, none
// of `symbols` and no separator (TypedDialString) cannot be typed or pasted
// in, so the field never shows what it does not store.
class DialStringValidator : public QValidator {
 public:
  DialStringValidator(int maxChars, const QString& symbols, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  int m_maxChars;
  QString m_symbols;
};

// Fills a list anew with `count` lines, line(i) each, its signals blocked,
// and selects again the row that was selected.
void RefillList(QListWidget* list, int count, const std::function<QString(int)>& line);
// Shows `lines` in a list with its signals blocked: when it has as many
// lines, only the texts that differ change and the selection stays;
// otherwise it is filled anew.
void SetListLines(QListWidget* list, const QStringList& lines);

}  // namespace EditorWidgets
