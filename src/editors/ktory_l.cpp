/*
 * Maps a typed directory number to a port choice, and holds a small dialog that stores that choice
 * in LineChoice before it closes. Callers read LineChoice once the dialog ends, and every
 * cancelling path sets it to LineChoiceCancelled.
 */
#include "ktory_l.h"

#include "configimage.h"
#include "globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TKtoryL* KtoryL = nullptr;

int LineChoiceForNumber(const QString& typed) {
  // Only a number counts: empty text, letters or a number no subscriber can
  // have must never pick some port's meter to reset.
  bool ok = false;
  const int n = ParseDirNumber(typed, &ok);
  if (!ok) return LineChoiceNone;
  // Virtual numbers map past the real ports: 700 gives 32, 731 gives 63.
  if (n >= 700 && n <= 731) return n - 668;
  if (n < 1 || n > 699) return LineChoiceNone;
  int choice = LineChoiceNone;
  // With no matching port, choice stays LineChoiceNone.
  for (int port = 0; port < 32; ++port) {
    if (SubscriberDirNumber(port) == n) choice = port;  // the highest such port
  }
  return choice;
}

TKtoryL::TKtoryL(QWidget* parent) : QDialog(parent) {
  KtoryL = this;
  setObjectName(QStringLiteral("KtoryL"));
  setWindowTitle(QStringLiteral("`"));
  auto* grid = new QGridLayout(this);
  Numer = new QLineEdit(QStringLiteral("10"), this);
  Numer->setObjectName(QStringLiteral("Numer"));
  Numer->setAccessibleName(QStringLiteral("Podaj numer:"));
  auto* zeruj = new QPushButton(QStringLiteral("Zeruj"), this);
  zeruj->setObjectName(QStringLiteral("BitBtn1"));
  zeruj->setDefault(true);
  connect(zeruj, &QPushButton::clicked, this, &TKtoryL::Szukaj);
  auto* cancel = new QPushButton(QStringLiteral("Rezygnuj"), this);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  connect(cancel, &QPushButton::clicked, this, &TKtoryL::koncz);
  grid->addWidget(new QLabel(QStringLiteral("Podaj numer:"), this), 0, 0);
  grid->addWidget(Numer, 0, 1);
  grid->addWidget(zeruj, 1, 0);
  grid->addWidget(cancel, 1, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Until Zeruj is pressed, the choice reads as cancelled.
  LineChoice = LineChoiceCancelled;
}

TKtoryL::~TKtoryL() {
  if (KtoryL == this) KtoryL = nullptr;
}

void TKtoryL::Szukaj() {
  // Set before accept so the caller sees it once exec returns. A number with no port still closes
  // with Accepted, so callers must test LineChoice, not only the exec result.
  LineChoice = LineChoiceForNumber(Numer->text());
  accept();
}

void TKtoryL::koncz() { reject(); }

void TKtoryL::reject() {
  LineChoice = LineChoiceCancelled;
  QDialog::reject();
}
