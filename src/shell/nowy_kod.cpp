#include "nowy_kod.h"

#include "accesscodes.h"
#include "flatbutton.h"
#include "globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

TKod* Kod = nullptr;

TKod::TKod(QWidget* parent) : QDialog(parent) {
  Kod = this;
  setObjectName(QStringLiteral("Kod"));
  setWindowTitle(QStringLiteral("Podaj kod"));
  auto* grid = new QGridLayout(this);
  Password = new QLineEdit(this);
  Password->setObjectName(QStringLiteral("Password"));
  Password->setEchoMode(QLineEdit::Password);
  Password->setMaxLength(9);
  Napis = new QLabel(this);
  Napis->setObjectName(QStringLiteral("Napis"));
  Napis->hide();
  auto* check = new TFlatButton(this);
  check->setObjectName(QStringLiteral("FlatButton2"));
  check->setText(QStringLiteral("Sprawdz"));
  check->SetModalResult(ResultChecked);
  connect(check, &QAbstractButton::clicked, this, &TKod::Sprawdz);
  auto* close = new TFlatButton(this);
  close->setObjectName(QStringLiteral("FlatButton1"));
  close->setText(QStringLiteral("Zamknij"));
  close->SetModalResult(ResultClosed);
  // Enter in the field checks the code, as the button does.
  connect(Password, &QLineEdit::returnPressed, check, &TFlatButton::click);

  grid->addWidget(Password, 0, 0, 1, 2);
  grid->addWidget(check, 1, 0);
  grid->addWidget(close, 1, 1);
  grid->addWidget(Napis, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

TKod::~TKod() {
  if (Kod == this) Kod = nullptr;
}

void TKod::Startuj() {
  Password->clear();
  Password->setFocus();
}

void TKod::Sprawdz() { AccessLevel = LevelForTypedCode(Password->text()); }

void TKod::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}
