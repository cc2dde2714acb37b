/*
 * A dialog with four edit fields for the level codes: it stores each field when editing in it ends
 * and writes the codes to the exchange when "Zatwierdz" is pressed. Values are read with
 * LevelCodeText and stored with StoreLevelCode, and after every store the fields are refilled from
 * what was kept. The constructor makes the dialog the global Zmiana_kodu, and a show started by
 * the program calls start to load the fields.
 */
#include "zmianakodu.h"

#include "accesscodes.h"
#include "configimage.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "globals.h"
#include "transfer.h"

#include <QFormLayout>
#include <QShowEvent>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points to that dialog.
TZmiana_kodu* Zmiana_kodu = nullptr;

TZmiana_kodu::TZmiana_kodu(QWidget* parent) : QDialog(parent) {
  Zmiana_kodu = this;
  setObjectName(QStringLiteral("Zmiana_kodu"));
  setWindowTitle(QStringLiteral("Zmiana_kodu"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (int n = 0; n < 4; ++n) {
    kod[n] = new TFlatEdit(this);
    kod[n]->setObjectName(QStringLiteral("kod%1").arg(n + 1));
    kod[n]->setMaxLength(8);
    // Leaving a field or pressing Enter in it stores that field at once, not only on "Zatwierdz".
    connect(kod[n], &QLineEdit::editingFinished, this, &TZmiana_kodu::zmien1);
    form->addRow(QStringLiteral("Poziom %1:").arg(n + 1), kod[n]);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* send = new TFlatButton(this);
  send->setObjectName(QStringLiteral("FlatButton2"));
  send->setText(QStringLiteral("Zatwierdz"));
  connect(send, &QAbstractButton::clicked, this, &TZmiana_kodu::FlatButton2Click);
  auto* close = new TFlatButton(this);
  close->setObjectName(QStringLiteral("FlatButton1"));
  close->setText(QStringLiteral("Zamknij"));
  close->SetModalResult(mrCancel);
  buttons->addWidget(send);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A newer dialog may already have taken the global pointer, so it is cleared only if it is still
// this one.
TZmiana_kodu::~TZmiana_kodu() {
  if (Zmiana_kodu == this) Zmiana_kodu = nullptr;
}

void TZmiana_kodu::ShowAccessCodes() {
  for (int n = 0; n < 4; ++n) {
    // The field's signals are blocked while it is refilled, so loading a stored code is not taken
    // as an edit.
    const QSignalBlocker block(kod[n]);
    kod[n]->setText(LevelCodeText(n + 1));
  }
}

// Finds which of the four fields was edited and stores it as level n+1. A null pointer or any
// other widget matches no field and stores nothing.
void TZmiana_kodu::StoreField(TFlatEdit* edit) {
  for (int n = 0; n < 4; ++n) {
    if (kod[n] == edit) StoreLevelCode(n + 1, edit->text());
  }
}

void TZmiana_kodu::start() { ShowAccessCodes(); }

void TZmiana_kodu::zmien1() {
  StoreField(qobject_cast<TFlatEdit*>(sender()));
  // A text that is not 8 digits disappears again.
  ShowAccessCodes();
}

void TZmiana_kodu::FlatButton2Click() {
  // The field being edited counts too.
  if (auto* editing = qobject_cast<TFlatEdit*>(focusWidget())) StoreField(editing);
  ShowAccessCodes();
  // The fields were refilled just before, so the user sees the codes that are sent.
  RunTransfer(WriteProgram, Area::AccessCodes, 0, 32);
}

void TZmiana_kodu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show that comes from the window system, such as restoring a minimized window, reloads
  // nothing and keeps any text being typed.
  if (!event->spontaneous()) start();
}
