/*
 * Builders and event hooks shared by the editor dialogs. Two private event filters, each owned
 * through QObject parenting by the object it watches, swallow Esc for a dialog or turn Return and
 * Enter into an action. The factory functions create named controls parented to the given widget.
 * The signal helpers wrap Qt connections so that a store runs only on a real change. The list
 * fillers and DialStringValidator keep lists and typed text in step without emitting edit signals.
 */
#include "editorwidgets.h"

#include "groupradiobutton.h"
#include "typedinput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Eats the Esc that reaches the dialog, before the dialog would reject on it.
class EscapeKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true consumes the Esc; other keys, and events sent to other objects, go on as
    // usual.
    if (watched == parent() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      return true;
    return QObject::eventFilter(watched, event);
  }
};

// Runs an action for the Return or Enter pressed in the widget it watches.
class EnterAction : public QObject {
 public:
  // The watched widget is the filter's parent, so the filter is deleted with it.
  EnterAction(QObject* parent, const std::function<void()>& action) : QObject(parent), m_action(action) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_action();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_action;
};

}  // namespace

namespace EditorWidgets {

void SetUpDialog(QDialog* dialog, const QString& name, const QString& title) {
  dialog->setObjectName(name);
  dialog->setWindowTitle(title);
  dialog->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void KeepOpenOnEscape(QDialog* dialog) { dialog->installEventFilter(new EscapeKeeper(dialog)); }

void DropFieldEdit(QDialog* dialog) {
  QWidget* field = dialog->focusWidget();
  if (!field) return;
  // The blocker stays in force while clearFocus runs, so the field's signals, such as
  // editingFinished on losing the focus, are not emitted.
  const QSignalBlocker quiet(field);
  field->clearFocus();
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* field) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  return label;
}

void SpokenName(QWidget* control, const QString& name) {
  // The hidden buddy label carries the name; the combo box itself gets no accessible name.
  if (qobject_cast<QComboBox*>(control)) {
    QLabel* said = BuddyLabel(control->parentWidget(), name, control);
    said->hide();
    return;
  }
  control->setAccessibleName(name);
}

void BlockChildSignals(QWidget* dialog, bool block) {
  // findChildren searches recursively, so controls inside group boxes and nested widgets are
  // blocked too.
  for (QWidget* w : dialog->findChildren<QWidget*>()) w->blockSignals(block);
}

void OnStateChange(QAbstractButton* box, QObject* context, const std::function<void()>& store) {
  if (auto* checkBox = qobject_cast<QCheckBox*>(box)) {
    // Greyed and checked are both "checked" to QAbstractButton: only the
    // check state tells the two apart.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QObject::connect(checkBox, &QCheckBox::checkStateChanged, context, [store] { store(); });
#else
    // checkStateChanged exists from Qt 6.7 on; older versions connect stateChanged, which also
    // reports every state.
    QObject::connect(checkBox, &QCheckBox::stateChanged, context, [store] { store(); });
#endif
    return;
  }
  // A button that is no check box has only checked and unchecked, so toggled covers every change.
  QObject::connect(box, &QAbstractButton::toggled, context, [store] { store(); });
}

void OnChecked(QAbstractButton* button, QObject* context, const std::function<void()>& store) {
  QObject::connect(button, &QAbstractButton::toggled, context, [store](bool checked) {
    if (checked) store();
  });
}

void OnChecked(QButtonGroup* group, QObject* context, const std::function<void(int)>& store) {
  QObject::connect(group, &QButtonGroup::idToggled, context, [store](int id, bool checked) {
    if (checked) store(id);
  });
}

void OnEnter(QWidget* widget, const std::function<void()>& action) {
  widget->installEventFilter(new EnterAction(widget, action));
}

bool LeavesField(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  // Example: activating another window gives ActiveWindowFocusReason and the field's context menu
  // gives PopupFocusReason, both false; Tab or a click on another control gives true.
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TFlatButton* Button(QWidget* parent, const QString& name, const QString& caption, int width) {
  auto* b = new TFlatButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  // Only the minimum is fixed, so a layout may still widen the button for a longer caption.
  b->setMinimumSize(width, ButtonHeight);
  return b;
}

TFlatButton* CancelButton(QWidget* parent, const QString& name, const QString& caption, int width) {
  TFlatButton* b = Button(parent, name, caption, width);
  b->SetModalResult(mrCancel);
  return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget* b : buttons) row->addWidget(b);
  return row;
}

QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(name);
  return b;
}

QRadioButton* RadioButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* r = new GroupRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}

QComboBox* ComboBox(QWidget* parent, const QString& name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  return c;
}

QPushButton* OkButton(QWidget* parent, const QString& name, const QString& does) {
  auto* b = new QPushButton(QStringLiteral("OK"), parent);
  b->setObjectName(name);
  b->setAccessibleName(QStringLiteral("OK, ") + does.simplified());
  // With autoDefault off, the button does not become the dialog's default when it has the focus,
  // so Enter in a field does not press it. simplified collapses the whitespace in the spoken name.
  b->setAutoDefault(false);
  return b;
}

void RefillList(QListWidget* list, int count, const std::function<QString(int)>& line) {
  const QSignalBlocker b(list);
  const int selected = list->currentRow();
  list->clear();
  for (int i = 0; i < count; ++i) list->addItem(line(i));
  // The row is restored by index, not by the line's text. The signals are still blocked, so the
  // reselection is not reported.
  list->setCurrentRow(selected);
}

void SetListLines(QListWidget* list, const QStringList& lines) {
  const QSignalBlocker b(list);
  // The list is replaced whole only when the count differs; otherwise setText on each changed line
  // keeps the items and the selection.
  if (list->count() != lines.size()) {
    list->clear();
    list->addItems(lines);
    return;
  }
  for (int i = 0; i < lines.size(); ++i)
    if (list->item(i)->text() != lines[i]) list->item(i)->setText(lines[i]);
}

DialStringValidator::DialStringValidator(int maxChars, const QString& symbols, QObject* parent)
    : QValidator(parent), m_maxChars(maxChars), m_symbols(symbols) {}

QValidator::State DialStringValidator::validate(QString& input, int&) const {
  // The result is only ever Acceptable or Invalid, never Intermediate, so an edit that
  // TypedDialString rejects is refused outright; the cursor position is ignored.
  return TypedDialString(input, m_maxChars, m_symbols) ? Acceptable : Invalid;
}

}  // namespace EditorWidgets
