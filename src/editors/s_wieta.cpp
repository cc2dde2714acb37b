/*
 * Lists the holiday dates held in the configuration image, one line each, and lets the user pick
 * one to edit in the holiday date picker or send the table to the exchange. A programmatic show
 * runs Startuj, which enables the send button by access level and refills the list. Choosing a
 * line sets the shared EntryKind and EntryIndex before HolidaysCal runs, and the list is refilled
 * only when that dialog is not rejected.
 */
#include "s_wieta.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"
#include "w_prowadz.h"
#include "wzholidays.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points here, so other
// code reaches the live dialog through it.
TSwieta* Swieta = nullptr;

using namespace EditorWidgets;

QString HolidayLine(int index) {
  const int at = HolidayOffset(index);
  // The four spaces indent the month/day pair, read from the holiday's offset and joined by a
  // slash.
  return QStringLiteral("    ") + ImageBcdPairText(at, QLatin1Char('/'));
}

TSwieta::TSwieta(QWidget* parent) : QDialog(parent) {
  Swieta = this;
  SetUpDialog(this, QStringLiteral("Swieta"), QStringLiteral("Swieta"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("miesiąc/dzień"), this));
  Lista = new QListWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setAccessibleName(QString::fromUtf8("miesiąc/dzień"));
  // Sixteen rows 17 pixels high plus 6 for the frame, so every holiday shows without scrolling.
  Lista->setFixedSize(140, 16 * 17 + 6);
  OnEnter(Lista, [this] { NoweSW(); });
  layout->addWidget(Lista);
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"), 65);
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"), 65);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(Lista, &QListWidget::itemDoubleClicked, this, &TSwieta::NoweSW);
  connect(KRT, &TFlatButton::clicked, this, &TSwieta::Wyslij);
}

TSwieta::~TSwieta() {
  if (Swieta == this) Swieta = nullptr;
}

void TSwieta::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a programmatic show reloads; a spontaneous one, such as restoring a minimised window,
  // keeps the list as it was.
  if (!event->spontaneous()) Startuj();
}

void TSwieta::Startuj() {
  KRT->setEnabled(AccessLevel >= 3);
  ShowHolidays();
}

void TSwieta::ShowHolidays() { RefillList(Lista, HolidayCount, HolidayLine); }

void TSwieta::NoweSW() {
  // Without a chosen line there is no holiday to edit.
  const int selected = Lista->currentRow();
  if (selected < 0 || !HolidaysCal) return;
  EntryKind = EntryHoliday;
  // The mask keeps the index within 0..15: row 17 would become 1.
  EntryIndex = selected & 15;
  if (HolidaysCal->exec() != QDialog::Rejected) ShowHolidays();
}

void TSwieta::Wyslij() {
  // Refilled first so the list shows the image as it is sent, 32 bytes from the table's start.
  ShowHolidays();
  RunTransfer(WriteProgram, Area::HolidayTable, 0, 32);
}
