/*
 * Lets the user pick the range of the firmware in the exchange from four radio buttons and applies
 * the choice to shared values. start checks the button matching the stored FirmwareVersion on each
 * opening by the program. stop applies the checked one through SetFirmwareRange when the visible
 * dialog loses activation or the program hides it.
 */
#include "v_ersja.h"

#include "dode50v.h"
#include "flatbutton.h"
#include "globals.h"
#include "groupradiobutton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TWersjaCT* WersjaCT = nullptr;

void SetFirmwareRange(int item) {
  FirmwareVersion = item;
  // Buttons 2 and 3 (from version 2.0) set the flag to 1, buttons 0 and 1 to 0; only button 3
  // (from 3.0) shows the CTI menu, and only once the main window exists.
  ExchangeVersionFlag = item >= 2 ? 1 : 0;
  if (MainWindow) MainWindow->SetMenuCTIVisible(item == 3);
}

TWersjaCT::TWersjaCT(QWidget* parent) : QDialog(parent) {
  WersjaCT = this;
  setObjectName(QStringLiteral("WersjaCT"));
  setWindowTitle(QStringLiteral("Wersja programu w centrali"));
  auto* layout = new QVBoxLayout(this);
  WersjaP = new QGroupBox(QStringLiteral("Wersja KRT40"), this);
  WersjaP->setObjectName(QStringLiteral("WersjaP"));
  auto* items = new QVBoxLayout(WersjaP);
  m_items = new QButtonGroup(this);
  const char* captions[] = {"wersja mniejsza niz 1.4", "wersja od  1.4 do 1.9", "wersja od 2.0 do 2.9",
                            "wersja od 3.0"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new GroupRadioButton(QString::fromLatin1(captions[i]), WersjaP);
    b->setObjectName(QStringLiteral("WersjaP%1").arg(i));
    // Each button's id is its index 0..3, the value FirmwareVersion holds for it.
    m_items->addButton(b, i);
    items->addWidget(b);
  }
  auto* close = new TFlatButton(this);
  close->setObjectName(QStringLiteral("FlatButton1"));
  close->setText(QStringLiteral("Zamknij"));
  connect(close, &QAbstractButton::clicked, this, &TWersjaCT::accept);
  layout->addWidget(WersjaP);
  layout->addWidget(close, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TWersjaCT::~TWersjaCT() {
  if (WersjaCT == this) WersjaCT = nullptr;
}

// -1 when no button is checked.
int TWersjaCT::ItemIndex() const { return m_items->checkedId(); }

void TWersjaCT::start() {
  const QSignalBlocker block(m_items);
  // A FirmwareVersion outside 0..3 has no button, so the previous check stays.
  if (QAbstractButton* b = m_items->button(FirmwareVersion)) b->setChecked(true);
}

void TWersjaCT::stop() {
  // With nothing checked the shared values stay as they are.
  if (ItemIndex() >= 0) SetFirmwareRange(ItemIndex());
}

void TWersjaCT::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) start();
}

void TWersjaCT::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Switching to another window applies the choice at once, without waiting for the dialog to
  // close.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) stop();
}

void TWersjaCT::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) stop();
  QDialog::hideEvent(event);
}
