/*
 * Keeps the printer port for the quick plain-text printout in AsciiPrinterPort. Each port index
 * from 0 to PrinterPortCount gets a radio button in one QButtonGroup whose ids are those indices,
 * so the group's checked id is the port. A show that the program asks for loads the stored port
 * through Start. A hide that the program asks for stores the checked port through Zamknij,
 * whichever button closed the dialog. The global Dascii points at the live dialog while it exists.
 */
#include "d_ascii.h"

#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "groupradiobutton.h"
#include "printerport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TDascii* Dascii = nullptr;

TDascii::TDascii(QWidget* parent) : QDialog(parent) {
  Dascii = this;
  setObjectName(QStringLiteral("Dascii"));
  setWindowTitle(QStringLiteral("Wybór drukarki"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Szybki wydruk w trybie Ascii"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  layout->addWidget(
      new QLabel(QStringLiteral("Font i jego rozmiar, ustawienie strony zalezy od użytej drukarki"), this));
  layout->addWidget(
      new QLabel(QStringLiteral("(Wydruk polecany szczególnie w przypadku drukarek igłowych)"), this));

  Port = new QGroupBox(QStringLiteral("Port drukarki"), this);
  Port->setObjectName(QStringLiteral("Port"));
  auto* ports = new QHBoxLayout(Port);
  m_portButtons = new QButtonGroup(this);
  for (int i = 0; i < PrinterPortCount; ++i) {
    auto* radio = new GroupRadioButton(PrinterPortName(i), Port);
    radio->setObjectName(PrinterPortName(i));
    // The button's id is its port index, which ItemIndex reads back through checkedId.
    m_portButtons->addButton(radio, i);
    ports->addWidget(radio);
  }
  layout->addWidget(Port);

  auto* buttons = new QHBoxLayout;
  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Drukuj"));
  FlatButton1->SetModalResult(mrOk);
  FlatButton2 = new TFlatButton(this);
  FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
  FlatButton2->setText(QStringLiteral("&Rezygnuj"));
  FlatButton2->SetModalResult(mrCancel);
  buttons->addStretch(1);
  buttons->addWidget(FlatButton1);
  buttons->addWidget(FlatButton2);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TDascii::~TDascii() {
  if (Dascii == this) Dascii = nullptr;
}

// Gives -1 while no button is checked.
int TDascii::ItemIndex() const { return m_portButtons->checkedId(); }

void TDascii::SetItemIndex(int index) {
  // Checking the stored port emits none of the group's signals.
  const QSignalBlocker block(m_portButtons);
  // An index with no button leaves the current check as it was.
  if (QAbstractButton* b = m_portButtons->button(index)) b->setChecked(true);
}

void TDascii::reject() { done(ResultCancel); }

void TDascii::Start() {
  // A port outside LPT1..LPT4 (a hand-edited setting) shows as LPT1.
  SetItemIndex(AsciiPrinterPort >= 0 && AsciiPrinterPort < PrinterPortCount ? AsciiPrinterPort : 0);
}

void TDascii::Zamknij() {
  // With nothing checked (-1), the stored port stays unchanged.
  if (ItemIndex() >= 0) AsciiPrinterPort = ItemIndex();
}

void TDascii::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show that the program asks for reloads the port. A spontaneous show from the window
  // system, such as restoring a minimized window, keeps the user's pending choice.
  if (!event->spontaneous()) Start();
}

void TDascii::hideEvent(QHideEvent* event) {
  // As with showing, only a hide that the program asks for stores the port, and it does so before
  // the dialog goes.
  if (!event->spontaneous()) Zamknij();
  QDialog::hideEvent(event);
}
