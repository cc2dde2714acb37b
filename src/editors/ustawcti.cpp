/*
 * Shows the five CTI command bits of the image as check boxes and writes each change straight back
 * into the image. FormActivate fills the boxes from the image whenever the program shows the
 * window. It uses signal blockers so that filling never writes back. Each box's toggled signal
 * carries its index to CheckBoxClick, which sets that bit. The KRT button sends the settings block
 * holding the byte.
 */
#include "ustawcti.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

TCTIForm* CTIForm = nullptr;

using namespace EditorWidgets;

TCTIForm::TCTIForm(QWidget* parent) : QDialog(parent) {
  SetUpDialog(this, QStringLiteral("CTIForm"), QStringLiteral("Ustawienia CTI"));
  KeepOpenOnEscape(this);
  auto* column = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Komendy CTI"), this);
  auto* boxes = new QVBoxLayout(group);
  // The order of the captions fixes the bit each box stores: "DW" is bit 0 and "ZP" is bit 4.
  const char* captions[CtiCommandCount] = {"DW", "DM", "RW", "WN", "ZP"};
  for (int k = 0; k < CtiCommandCount; ++k) {
    auto* box = new QCheckBox(QString::fromLatin1(captions[k]), group);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
    CheckBox[static_cast<std::size_t>(k)] = box;
    boxes->addWidget(box);
    // k is captured by value, so each box reports its own index to CheckBoxClick.
    connect(box, &QCheckBox::toggled, this, [this, k] { CheckBoxClick(k); });
  }
  column->addWidget(group);
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(KRT);
  buttons->addWidget(FlatButton1);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(KRT, &TFlatButton::clicked, this, &TCTIForm::KRTClick);
}

TCTIForm::~TCTIForm() {
  // The global is cleared only if it still points at this window, so destroying an older instance
  // cannot clear the pointer to another one.
  if (CTIForm == this) CTIForm = nullptr;
}

void TCTIForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, so the boxes are reloaded only when the
  // program itself shows the window.
  if (!event->spontaneous()) FormActivate();
}

void TCTIForm::FormActivate() {
  for (int k = 0; k < CtiCommandCount; ++k) {
    QCheckBox* box = CheckBox[static_cast<std::size_t>(k)];
    // Without the blocker, setChecked would emit toggled, and CheckBoxClick would write the bit
    // back into the image.
    const QSignalBlocker b(box);
    box->setChecked(ImageBit(Area::CtiCommands, k));
  }
}

void TCTIForm::CheckBoxClick(int k) {
  SetImageBit(Area::CtiCommands, k, CheckBox[static_cast<std::size_t>(k)]->isChecked());
}

// The CTI byte goes with the other-settings block it sits in; any level may send it.
void TCTIForm::KRTClick() { RunTransfer(WriteProgram, Area::OtherSettings, 0, 24); }
