/*
 * Turns the local date and time into the 13 clock digits and the two texts the dialog shows.
 * TData's timer starts in the constructor and ticks every second even while the dialog is hidden.
 * Each tick refills the shared ClockDigits and the two labels. Wyslij refills ClockDigits once
 * more and starts the clock transfer.
 */
#include "czas.h"

#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TData* Data = nullptr;

using namespace EditorWidgets;

std::array<std::uint8_t, 13> ClockDigitsFor(const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  std::array<std::uint8_t, 13> digits{};
  // put stores units first, then tens: 37 minutes gives digits[2] = 7 and digits[3] = 3; any
  // hundreds are dropped.
  const auto put = [&digits](std::size_t at, int value) {
    digits[at] = static_cast<std::uint8_t>(value % 10);
    digits[at + 1] = static_cast<std::uint8_t>(value / 10 % 10);
  };
  put(0, t.second());
  put(2, t.minute());
  put(4, t.hour());
  // Sunday (7) becomes 0 and Monday stays 1, which gives the 0 Sunday .. 6 Saturday order.
  digits[6] = static_cast<std::uint8_t>(d.dayOfWeek() % 7);  // Qt counts Monday 1 .. Sunday 7
  put(7, d.day());
  put(9, d.month());
  // The year within its century, in any century.
  put(11, (d.year() % 100 + 100) % 100);
  return digits;
}

void FillClockDigits(const QDateTime& when) { ClockDigits = ClockDigitsFor(when); }

QString ClockDateText(const QDateTime& when) {
  const QDate d = when.date();
  const int year = (d.year() % 100 + 100) % 100;
  return QStringLiteral("%1%2/%3/%4")
      .arg(year / 10 < 8 ? QStringLiteral("20") : QStringLiteral("19"))
      .arg(year, 2, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString ClockTimeText(const QDateTime& when) {
  const QTime t = when.time();
  // Seconds follow a dot, not a colon: 9:05:07 shows "09:05.07".
  return QStringLiteral("%1:%2.%3")
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'));
}

TData::TData(QWidget* parent) : QDialog(parent) {
  Data = this;
  SetUpDialog(this, QStringLiteral("Data"), QStringLiteral("Data,Czas"));
  auto* layout = new QVBoxLayout(this);
  QFont big = font();
  // Both labels use the dialog's font, 6 points larger and bold.
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  MojaD = new QLabel(this);
  MojaD->setObjectName(QStringLiteral("MojaD"));
  MojaT = new QLabel(this);
  MojaT->setObjectName(QStringLiteral("MojaT"));
  for (QLabel* l : {MojaD, MojaT}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(big);
    l->setMinimumWidth(200);
    layout->addWidget(l);
  }
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Wyslij"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(KRT, &TFlatButton::clicked, this, &TData::Wyslij);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TData::sekunda);
  Timer1->start();
  sekunda();  // current from the start, not only after the first second
}

TData::~TData() {
  if (Data == this) Data = nullptr;
}

void TData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Restoring a minimized window does not rerun start; only a show requested by the program does.
  if (!event->spontaneous()) start();
}

void TData::start() {
  // Sending needs access level 2 or higher.
  KRT->setEnabled(AccessLevel >= 2);
  sekunda();
}

void TData::sekunda() {
  const QDateTime now = QDateTime::currentDateTime();
  FillClockDigits(now);
  MojaD->setText(ClockDateText(now));
  MojaT->setText(ClockTimeText(now));
}

void TData::Wyslij() {
  // Fresh digits at the moment of the click, rather than ones up to a second old from the last
  // tick.
  FillClockDigits(QDateTime::currentDateTime());
  RunTransfer(WriteClock, 0, 0, 0);
}
