#include "nowacena.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatedit.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"
#include "userprompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStringList>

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

TypedAmount TypedPrice(const QString& text) {
  // Binary fractions lose a hundredth here and there (0.53 x 100 is 52.99..
  // in single precision), so the digits are read as decimal digits.
  return ReadTypedAmount(text, 2, AmountRounding::Truncate);
}

bool StorePulsePrice(int which, const QString& text, QString* refusal) {
  const TypedAmount price = TypedPrice(text);
  if (!price.Readable()) {
    if (refusal) *refusal = UnreadableAmountText(text);
    return false;
  }
  if (price.units < 0 || price.units > kMaxPrice) {
    if (refusal)
      *refusal =
          QStringLiteral("Cena jednostki musi wynosić od 0,00 do 9999,99 zl.\nPozostawiono poprzednią cenę.");
    return false;
  }
  StoreBcdDigits(ConfigImage.data() + PulsePriceOffset(which), kPriceDigits, price.units);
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

// Only a typed price is stored; one that cannot be stored is refused with a
// word and the field shows the stored price again. False when one was refused.
bool TCena::CommitTyped() {
  QStringList refusals;
  const auto store = [&refusals](int which, TFlatEdit* edit) {
    QString refusal;
    if (edit->isModified() && !StorePulsePrice(which, edit->text(), &refusal)) refusals << refusal;
  };
  store(1, NCena);
  if (ExchangeVersionFlag != 0) store(2, NCena2);  // one price only below firmware 2.0
  // The fields show the stored prices before the message takes the focus,
  // so that leaving a field for the message stores nothing again.
  ShowPulsePrices();
  if (!refusals.isEmpty())
    UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."), refusals.join(QStringLiteral("\n\n")));
  return refusals.isEmpty();
}

void TCena::Zmiana() { CommitTyped(); }

void TCena::Zmiana2() { CommitTyped(); }

void TCena::Wyslij() {
  // What the user typed goes; after a refusal nothing goes, as the user has
  // just been told the price is not what was typed.
  if (!CommitTyped()) return;
  RunTransfer(WriteProgram, PulsePriceOffset(1), 0, 16);
}
