#include "wzholidays.h"

#include "digits.h"
#include "editorwidgets.h"
#include "globals.h"
#include "w_prowadz.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

THolidaysCal* HolidaysCal = nullptr;

using namespace EditorWidgets;

void StoreHolidayDate(int index, const QDate& date) {
  const int at = HolidayOffset(index & 15);
  ConfigImage[at] = ToBcd(date.month());
  ConfigImage[at + 1] = ToBcd(date.day());
}

THolidaysCal::THolidaysCal(QWidget* parent) : QDialog(parent) {
  HolidaysCal = this;
  SetUpDialog(this, QStringLiteral("HolidaysCal"), QString::fromUtf8("Święta"));
  auto* layout = new QVBoxLayout(this);
  MonthCalendar1 = new QCalendarWidget(this);
  MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
  MonthCalendar1->setGridVisible(true);
  MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // The calendar's own parts come unnamed: its day table is headed by the
  // window's caption, its two arrows turn the month.
  MonthCalendar1->setAccessibleName(QString::fromUtf8("Święta"));
  for (QWidget* part : MonthCalendar1->findChildren<QWidget*>()) {
    if (part->objectName() == QLatin1String("qt_calendar_calendarview"))
      part->setAccessibleName(QString::fromUtf8("Święta"));
    else if (part->objectName() == QLatin1String("qt_calendar_prevmonth"))
      part->setAccessibleName(QString::fromUtf8("Poprzedni miesiąc"));
    else if (part->objectName() == QLatin1String("qt_calendar_nextmonth"))
      part->setAccessibleName(QString::fromUtf8("Następny miesiąc"));
    else if (part->objectName() == QLatin1String("qt_calendar_yearedit"))
      part->setAccessibleName(QStringLiteral("Rok"));
  }
  layout->addWidget(MonthCalendar1);
  Button1 = new QPushButton(QString::fromUtf8("Zatwierdź"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  auto* buttons = ButtonRow({Button1, Button2});
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(Button1, &QPushButton::clicked, this, &THolidaysCal::OnOK);
  connect(Button2, &QPushButton::clicked, this, &THolidaysCal::OnCancel);
  // Keys reach the calendar's inner table, not the calendar itself.
  for (QWidget* w : MonthCalendar1->findChildren<QWidget*>()) w->installEventFilter(this);
  MonthCalendar1->installEventFilter(this);
}

THolidaysCal::~THolidaysCal() {
  if (HolidaysCal == this) HolidaysCal = nullptr;
}

void THolidaysCal::OnOK() {
  StoreHolidayDate(EntryIndex, MonthCalendar1->selectedDate());
  accept();
}

void THolidaysCal::OnCancel() { reject(); }

bool THolidaysCal::eventFilter(QObject* watched, QEvent* event) {
  // "+" (also on the "=" key, as without Shift) a day forward, "-" a day back,
  // when the key comes up. Its press is kept from the calendar, which would
  // otherwise start typing a date.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) step = 1;
    if (key == Qt::Key_Minus || key == Qt::Key_Underscore) step = -1;
    if (step != 0) {
      if (event->type() == QEvent::KeyRelease)
        MonthCalendar1->setSelectedDate(MonthCalendar1->selectedDate().addDays(step));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
