#include "nowacena.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

#include <cmath>

TCena* Cena = nullptr;

using namespace EditorWidgets;

namespace {
constexpr int kPriceDigits = 6;
constexpr std::int64_t kMaxPrice = 999999;
}  // namespace

int PulsePriceOffset(int which) {
  if (ExchangeVersionFlag == 0) return Area::UnitPricesV0;
  return Area::UnitPricesV1 + (which == 2 ? 3 : 0);
}

QString PulsePriceText(int value) {
  if (value == 0) return QString();
  const auto digit = [](int d) { return QChar(static_cast<char16_t>(u'0' + d)); };
  const int rest = value % 10000;
  QString s;
  s += digit(value / 100000);
  s += digit(value % 100000 / 10000);
  s += digit(rest / 1000);
  s += digit(rest % 1000 / 100);
  s += QLatin1Char('.');
  s += digit(rest % 100 / 10);
  s += digit(rest % 10);
  return s;
}

std::int64_t TypedPrice(const QString& text) {
  const double typed = LeadingNumber(text);
  if (!(std::fabs(typed) < 1e12)) return typed < 0 ? -1 : kMaxPrice + 1;  // far beyond any price
  const float number = static_cast<float>(typed);
  const float product = number * 100.0f;
  return static_cast<std::int64_t>(product);
}

bool StorePulsePrice(int which, const QString& text) {
  const std::int64_t v = TypedPrice(text);
  if (v < 0 || v > kMaxPrice) return false;
  StoreBcdDigits(ConfigImage.data() + PulsePriceOffset(which), kPriceDigits, v);
  return true;
}

TCena::TCena(QWidget* parent) : QDialog(parent) {
  Cena = this;
  SetUpDialog(this, QStringLiteral("Cena"), QStringLiteral("Cena impulsu"));
  auto* grid = new QGridLayout(this);
  NCena = new TFlatEdit(this);
  NCena->setObjectName(QStringLiteral("NCena"));
  NCena2 = new TFlatEdit(this);
  NCena2->setObjectName(QStringLiteral("NCena2"));
  Opisceny1 = new QLabel(this);
  Opisceny1->setObjectName(QStringLiteral("Opisceny1"));
  Opisceny2 = new QLabel(this);
  Opisceny2->setObjectName(QStringLiteral("Opisceny2"));
  for (TFlatEdit* e : {NCena, NCena2}) e->setFixedWidth(80);
  NCena->setAccessibleName(QStringLiteral("Cena jednostki nr 1"));
  NCena2->setAccessibleName(QStringLiteral("Cena jednostki nr 2"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  grid->addWidget(new QLabel(QStringLiteral("Cena jednostki nr 1"), this), 0, 0);
  grid->addWidget(NCena, 0, 1);
  grid->addWidget(Opisceny1, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Cena jednostki nr 2"), this), 1, 0);
  grid->addWidget(NCena2, 1, 1);
  grid->addWidget(Opisceny2, 1, 2);
  auto* buttons = ButtonRow({KRT, FlatButton1});
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(NCena, &QLineEdit::editingFinished, this, &TCena::Zmiana);
  connect(NCena2, &QLineEdit::editingFinished, this, &TCena::Zmiana2);
  connect(KRT, &TFlatButton::clicked, this, &TCena::Wyslij);
}

TCena::~TCena() {
  if (Cena == this) Cena = nullptr;
}

void TCena::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void TCena::Startuj() {
  KRT->setEnabled(AccessLevel >= 3);
  Opisceny1->setText(QStringLiteral("zl"));
  Opisceny2->setText(QStringLiteral("zl"));
  ShowPulsePrices();
}

void TCena::ShowPulsePrices() {
  DecodePulsePrices();
  const QSignalBlocker b1(NCena);
  const QSignalBlocker b2(NCena2);
  NCena->setText(PulsePriceText(PulsePrice[0]));
  NCena2->setText(PulsePriceText(PulsePrice[1]));
}

// Only a typed price is stored; one that cannot be stored is refused and the
// field shows the stored price again.
void TCena::Zmiana() {
  if (NCena->isModified()) StorePulsePrice(1, NCena->text());
  ShowPulsePrices();
}

void TCena::Zmiana2() {
  if (ExchangeVersionFlag != 0 && NCena2->isModified()) StorePulsePrice(2, NCena2->text());
  ShowPulsePrices();
}

void TCena::Wyslij() {
  if (NCena->isModified()) Zmiana();
  if (NCena2->isModified()) Zmiana2();
  ShowPulsePrices();
  RunTransfer(WriteProgram, PulsePriceOffset(1), 0, 16);
}
