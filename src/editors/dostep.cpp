/*
 * Edits one subscriber's blocking code. Showing the dialog reads the entry from TransferRequest
 * into m_entry and fills the field and check box from ConfigImage. Zmien writes them back through
 * StoreBlockingCode or, when the code text is unchanged, writes only the flag. The global doste_p
 * points at this dialog from its construction until its destructor.
 */
#include "dostep.h"

#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcheckbox.h"
#include "flatedit.h"
#include "globals.h"
#include "kody2.h"
#include "userprompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

Tdoste_p* doste_p = nullptr;

using namespace EditorWidgets;

bool StoreBlockingCode(int entry, const QString& text, bool blocked) {
  const std::optional<QString> digits = TypedDialString(text, 4);
  if (!digits) return false;
  const int v = digits->toInt();  // 0 for an empty text
  // Only bit 7 of the flag byte changes. The digit check above has already returned for bad text,
  // so a refusal leaves both the flag and the code bytes untouched.
  SetImageBit(BlockedFlagOffset(entry), 7, blocked);
  const int at = BlockingCodeOffset(entry);
  // Each decimal digit goes to its own nibble, thousands first: "12 34" gives 1234, so the first
  // byte is 0x12 and the second 0x34.
  ConfigImage[at] = static_cast<std::uint8_t>((v / 1000) << 4 | (v % 1000) / 100);
  ConfigImage[at + 1] = static_cast<std::uint8_t>((v % 100) / 10 << 4 | v % 10);
  return true;
}

Tdoste_p::Tdoste_p(QWidget* parent) : QDialog(parent) {
  doste_p = this;
  SetUpDialog(this, QStringLiteral("doste_p"), QStringLiteral("Nowy kod ?"));
  KeepOpenOnEscape(this);
  auto* grid = new QGridLayout(this);
  Numer = new TFlatEdit(this);
  Numer->setObjectName(QStringLiteral("Numer"));
  Numer->setAccessibleName(QStringLiteral("Kod"));
  Numer->setMaxLength(7);
  Numer->setFixedWidth(80);
  Blokuj = new TFlatCheckBox(this);
  Blokuj->setObjectName(QStringLiteral("Blokuj"));
  Blokuj->setText(QStringLiteral("zablokowany"));
  FlatButton1 = Button(this, QStringLiteral("FlatButton1"), QString::fromUtf8("Zmień"));
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Rezygnuj"));
  grid->addWidget(new QLabel(QStringLiteral("Kod"), this), 0, 0);
  grid->addWidget(Numer, 0, 1);
  grid->addWidget(Blokuj, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FlatButton1);
  buttons->addWidget(FlatButton2);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(FlatButton1, &TFlatButton::clicked, this, &Tdoste_p::Zmien);
  connect(FlatButton2, &TFlatButton::clicked, this, &QDialog::reject);
}

Tdoste_p::~Tdoste_p() {
  // A dialog built later may have taken the pointer already, so it is cleared only while it still
  // names this one.
  if (doste_p == this) doste_p = nullptr;
}

void Tdoste_p::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for reloads the fields. A spontaneous one, such as restoring the
  // window, keeps what was typed.
  if (!event->spontaneous()) Start();
}

bool Tdoste_p::EntryValid() const { return m_entry >= 0 && m_entry < BlockingCodeCount; }

void Tdoste_p::Start() {
  m_entry = TransferRequest.operation;
  // An entry outside 0..BlockingCodeCount-1 leaves the field empty and the change button disabled.
  FlatButton1->setEnabled(EntryValid());
  Numer->setText(EntryValid() ? BlockingCodeText(m_entry) : QString());
  Blokuj->SetChecked(EntryValid() && IsPhoneBlocked(m_entry));
  Numer->setFocus();
  Numer->selectAll();
}

void Tdoste_p::Zmien() {
  if (!EntryValid()) return;
  // An unchanged code is kept as it is, even one whose bytes are not BCD.
  if (Numer->text() == BlockingCodeText(m_entry)) {
    SetImageBit(BlockedFlagOffset(m_entry), 7, Blokuj->Checked());
    accept();
    return;
  }
  if (!StoreBlockingCode(m_entry, Numer->text(), Blokuj->Checked())) {
    UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."),
                        QString::fromUtf8("Kod blokowania ma od 0 do 4 cyfr (0000..9999)."));
    Numer->setFocus();
    return;
  }
  accept();
}
