/*
 * Lets the user edit the global VAT rate VatPercent as a whole percentage. The field is filled
 * from VatPercent when the program shows the window. Every edit the user makes writes the parsed
 * value straight back, so there is no confirm step.
 */
#include "zmiana_vat.h"

#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

TZmianaVat* ZmianaVat = nullptr;

using namespace EditorWidgets;

namespace {
constexpr int kDefaultVat = 22;
}

int VatFromText(const QString& text) {
  const int v = LeadingInt(text);
  // A leading number outside 0..99 falls back to 22, so a leading 150 stores 22.
  return v < 0 || v > 99 ? kDefaultVat : v;
}

TZmianaVat::TZmianaVat(QWidget* parent) : QDialog(parent) {
  ZmianaVat = this;
  SetUpDialog(this, QStringLiteral("ZmianaVat"), QStringLiteral("Zmiana Vat"));
  auto* grid = new QGridLayout(this);
  Stawka = new QLineEdit(this);
  Stawka->setObjectName(QStringLiteral("Stawka"));
  Stawka->setFixedWidth(48);
  Stawka->setAccessibleName(QStringLiteral("VAT: %"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  grid->addWidget(new QLabel(QStringLiteral("VAT:"), this), 0, 0);
  grid->addWidget(Stawka, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
  grid->addWidget(FlatButton1, 1, 0, 1, 3, Qt::AlignCenter);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // textEdited fires only on the user's edits, so VatPercent follows each keystroke, while ustaw's
  // own setText does not trigger ustaw2.
  connect(Stawka, &QLineEdit::textEdited, this, &TZmianaVat::ustaw2);
}

TZmianaVat::~TZmianaVat() {
  if (ZmianaVat == this) ZmianaVat = nullptr;
}

void TZmianaVat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) ustaw();
}

void TZmianaVat::ustaw() {
  // An out-of-range rate found on show is reset to 22 in the global itself, not only in the field.
  if (VatPercent < 0 || VatPercent > 99) VatPercent = kDefaultVat;
  const QSignalBlocker b(Stawka);
  Stawka->setText(QString::number(VatPercent));
}

void TZmianaVat::ustaw2() { VatPercent = VatFromText(Stawka->text()); }
