/*
 * Builds the about box and supplies the program picture it shares with other windows. The
 * constructor lays out the labels, a hidden smaller picture and a scrolling LCD line; Start fills
 * the version texts each time the program opens the box. A double click on the large picture,
 * caught by the dialog's event filter, shows the smaller picture, and losing activation hides it
 * again.
 */
#include "oprog.h"

#include "exeversion.h"
#include "flatbutton.h"
#include "globals.h"
#include "lcdscreen.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

TOprogM* OprogM = nullptr;

QPixmap ProgramPicture() {
  // Registers the compiled-in "images" resource collection so that the ":/images" path below can
  // be read.
  Q_INIT_RESOURCE(images);
  return QPixmap(QStringLiteral(":/images/oprog.jpg"));
}

TOprogM::TOprogM(QWidget* parent) : QDialog(parent) {
  OprogM = this;
  setObjectName(QStringLiteral("OprogM"));
  setWindowTitle(QStringLiteral("O programie.."));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Wersja = new TExeVersion(this);
  Wersja->setObjectName(QStringLiteral("Wersja"));
  // The shared version values are set here at construction, before the box is ever opened.
  VersionMajor = Wersja->GetMajorVersion();
  VersionMinor = Wersja->GetMinorVersion();

  auto* grid = new QGridLayout(this);
  Image4 = new QLabel(this);
  Image4->setObjectName(QStringLiteral("Image4"));
  Image4->setPixmap(ProgramPicture());
  // The dialog sees the picture's events first; see eventFilter.
  Image4->installEventFilter(this);
  Image4->setToolTip(QStringLiteral("Dwukrotne kliknięcie pokazuje drugi obrazek"));

  Nazwa = new QLabel(this);
  Nazwa->setObjectName(QStringLiteral("Nazwa"));
  QFont big = Nazwa->font();
  // Six points above the label's default size, in bold.
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  Nazwa->setFont(big);
  Version2 = new QLabel(this);
  Version2->setObjectName(QStringLiteral("Version2"));
  Opis = new QLabel(this);
  Opis->setObjectName(QStringLiteral("Opis"));
  auto* purpose = new QLabel(QStringLiteral("Programowanie i obsługa centrali telefonicznej KRT40"), this);

  Obrazek2 = new QLabel(this);
  Obrazek2->setObjectName(QStringLiteral("Obrazek2"));
  Obrazek2->setFrameShape(QFrame::Panel);
  Obrazek2->setFrameShadow(QFrame::Sunken);
  // The same picture at 80 pixels high, shown only after a double click on the large one.
  Obrazek2->setPixmap(ProgramPicture().scaledToHeight(80, Qt::SmoothTransformation));
  Obrazek2->hide();

  LCDScreen1 = new TLCDScreen(this);
  LCDScreen1->setObjectName(QStringLiteral("LCDScreen1"));
  LCDScreen1->SetNoOfChars(38);
  LCDScreen1->SetBorderStyle(Lcd::bsRaised);
  LCDScreen1->SetPixelOn(0xFFFF00);   // aqua
  LCDScreen1->SetPixelOff(0x800000);  // navy, as the background
  LCDScreen1->SetColor(0x800000);
  LCDScreen1->SetScrollMode(Lcd::smIndependant);
  LCDScreen1->SetScrollHorz(-1);
  LCDScreen1->AddLine(QStringLiteral("VE40 - programowanie centrali KRT40 .. "));
  LCDScreen1->SetScrollActive(true);

  auto* close = new TFlatButton(this);
  close->setObjectName(QStringLiteral("FlatButton1"));
  close->setText(QStringLiteral("Zamknij"));
  close->SetModalResult(mrCancel);

  grid->addWidget(Image4, 0, 0, 4, 1);
  grid->addWidget(Nazwa, 0, 1);
  grid->addWidget(Version2, 1, 1);
  grid->addWidget(Opis, 2, 1);
  grid->addWidget(purpose, 3, 1);
  grid->addWidget(Obrazek2, 4, 0, 1, 2, Qt::AlignHCenter);
  grid->addWidget(LCDScreen1, 5, 0, 1, 2, Qt::AlignHCenter);
  grid->addWidget(close, 6, 0, 1, 2, Qt::AlignHCenter);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

TOprogM::~TOprogM() {
  if (OprogM == this) OprogM = nullptr;
}

void TOprogM::Start() {
  Version2->setText(QStringLiteral("Wersja %1.%2  (%3.%4)")
                        .arg(Wersja->GetMajorVersion(), Wersja->GetMinorVersion(), Wersja->GetRelease(),
                             Wersja->GetBuild()));
  Nazwa->setText(Wersja->GetProductName());
  Opis->setText(Wersja->GetCompanyName());
}

void TOprogM::Pokaz() { Obrazek2->show(); }

void TOprogM::Kasuj() { Obrazek2->hide(); }

void TOprogM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only an opening by the program refills the texts; a spontaneous show does not.
  if (!event->spontaneous()) Start();
}

void TOprogM::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Any loss of activation, such as clicking another window, hides the smaller picture, so it is
  // shown only while the box stays active.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) Kasuj();
}

bool TOprogM::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on to the base class's filter rather than consumed here, so the picture
  // still receives the double click.
  if (watched == Image4 && event->type() == QEvent::MouseButtonDblClick) Pokaz();
  return QDialog::eventFilter(watched, event);
}
