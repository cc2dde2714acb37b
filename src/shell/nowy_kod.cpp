#include "nowy_kod.h"

#include "accesscodes.h"
#include "flatbutton.h"
#include "globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QShowEvent>

TKod* Kod = nullptr;

namespace {

// Qt's password echo shows the style's bullet; the code prompt shows '*'.
class StarPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

TKod::TKod(QWidget* parent) : QDialog(parent) {
  Kod = this;
  setObjectName(QStringLiteral("Kod"));
  setWindowTitle(QStringLiteral("Podaj kod"));
  auto* grid = new QGridLayout(this);
  Password = new QLineEdit(this);
  Password->setObjectName(QStringLiteral("Password"));
  Password->setEchoMode(QLineEdit::Password);
  // The field does not own its style; the style goes with the field.
  auto* star = new StarPasswordStyle;
  star->setParent(Password);
  Password->setStyle(star);
  Password->setMaxLength(9);
  // No label stands beside the field: the prompt's caption says what it asks.
  Password->setAccessibleName(windowTitle());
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
