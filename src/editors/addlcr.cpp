/*
 * Edits one routing-table entry: three prefixes and a primary and alternative trunk group. Each
 * time the program shows the dialog, FormActivate either loads the fields from ConfigImage or
 * clears them. "Akceptuj" hands all five values to LcrStoreEntry, and only a stored result closes
 * the dialog. m_saved1 and m_saved2 carry the two combo choices across every refill of the combos.
 * That is how "Definiuj wiązki" can run the trunk-group editor and then show the new titles with
 * the same choices still selected.
 */
#include "addlcr.h"

#include "configimage.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcombobox.h"
#include "flatedit.h"
#include "globals.h"
#include "lcrtable.h"
#include "userprompt.h"
#include "wiazki.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at that dialog, so a
// newer dialog's pointer survives an older one's destruction.
TAdd_LCR* Add_LCR = nullptr;

using namespace EditorWidgets;

namespace {
// Its buttons are wider than most dialogs' ones.
constexpr int kButtonWidth = 100;

// Each prefix field takes at most LcrMaxDigits characters, so typing stops at the length the entry
// can hold.
TFlatEdit* Edit(QWidget* parent, const QString& name) {
  auto* e = new TFlatEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(LcrMaxDigits);
  e->setMinimumWidth(300);
  return e;
}

TFlatComboBox* Combo(QWidget* parent, const QString& name) {
  auto* c = new TFlatComboBox(parent);
  c->setObjectName(name);
  c->setEditable(false);
  c->setMinimumWidth(300);
  return c;
}

// The one message both the early check on leaving the first field and "Akceptuj" give for a prefix
// LcrEncodePrefix or LcrStoreEntry refuses.
void BadNumber(QWidget* parent) {
  UserPrompt::Message(parent, QString::fromUtf8("----BŁĄD----"), QString::fromUtf8("Błędny numer"));
}
}  // namespace

TAdd_LCR::TAdd_LCR(QWidget* parent) : QDialog(parent) {
  Add_LCR = this;
  SetUpDialog(this, QStringLiteral("Add_LCR"), QStringLiteral("Edycja linii LCR"));
  KeepOpenOnEscape(this);
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Made in the order they stand on the screen, which Tab follows.
  NumWyb1 = Edit(this, QStringLiteral("NumWyb1"));
  NumWyb2 = Edit(this, QStringLiteral("NumWyb2"));
  Wiaz1 = Combo(this, QStringLiteral("Wiaz1"));
  NumWyb3 = Edit(this, QStringLiteral("NumWyb3"));
  Wiaz2 = Combo(this, QStringLiteral("Wiaz2"));
  const QString alternative = QStringLiteral("Alternatywny prefiks  centrali ");
  form->addRow(QString::fromUtf8("Prefiks użytkownika"), NumWyb1);
  form->addRow(QStringLiteral("Prefiks centrali"), NumWyb2);
  form->addRow(QString::fromUtf8("Wiązka podstawowa"), Wiaz1);
  form->addRow(alternative, NumWyb3);
  form->addRow(QString::fromUtf8("Wiązka alternatywna"), Wiaz2);
  NumWyb3->setAccessibleName(alternative.trimmed());  // the caption's trailing blank is not said
  column->addLayout(form);
  FlatButton1 = Button(this, QStringLiteral("FlatButton1"), QStringLiteral("&Akceptuj"), kButtonWidth);
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("&Rezygnuj"), kButtonWidth);
  FlatButton3 =
      Button(this, QStringLiteral("FlatButton3"), QString::fromUtf8("Definiuj wiązki"), kButtonWidth);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FlatButton3);
  buttons->addStretch(1);
  buttons->addWidget(FlatButton1);
  buttons->addWidget(FlatButton2);
  column->addLayout(buttons);
  // The dialog takes the size its layout asks for and cannot be resized by the user.
  column->setSizeConstraint(QLayout::SetFixedSize);

  // Only the user prefix is checked on leaving; the other prefixes are checked by LcrStoreEntry
  // when "Akceptuj" is pressed.
  connect(NumWyb1, &TFlatEdit::editingFinished, this, &TAdd_LCR::NumWyb1Exit);
  connect(FlatButton1, &TFlatButton::clicked, this, &TAdd_LCR::AkceptujClick);
  connect(FlatButton2, &TFlatButton::clicked, this, &TAdd_LCR::FlatButton2Click);
  connect(FlatButton3, &TFlatButton::clicked, this, &TAdd_LCR::WiazkiClick);
}

TAdd_LCR::~TAdd_LCR() {
  if (Add_LCR == this) Add_LCR = nullptr;
}

void TAdd_LCR::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example restoring from minimized; skipping
  // them keeps what is typed instead of reloading the entry.
  if (!event->spontaneous()) FormActivate();
}

// Clearing a combo loses its selection, so the indices to restore come from m_saved1 and m_saved2;
// "Brak wyjścia" always sits last, at index TrunkGroupCount.
void TAdd_LCR::LcrFillGroupCombos() {
  for (TFlatComboBox* c : {Wiaz1, Wiaz2}) {
    const QSignalBlocker b(c);
    c->clear();
    for (int g = 0; g < TrunkGroupCount; ++g) c->addItem(TrunkGroupTitle(g));
    c->addItem(QString::fromUtf8("Brak wyjścia"));
  }
  // The loop's blockers ended with each iteration, so new ones keep the restored selections from
  // emitting change signals.
  const QSignalBlocker b1(Wiaz1);
  const QSignalBlocker b2(Wiaz2);
  Wiaz1->setCurrentIndex(m_saved1);
  Wiaz2->setCurrentIndex(m_saved2);
}

void TAdd_LCR::FormActivate() {
  const int entry = LcrEditIndex;
  // An existing entry is loaded only in mode 0 with an index inside the table; a new entry, or an
  // index out of range, starts with empty prefixes and no group.
  const bool edit = LcrEditMode == 0 && entry >= 0 && entry < Area::LcrEntryCount;
  const int at = edit ? LcrEntryOffset(entry) : 0;
  m_saved1 = edit ? LcrGroupIndex(ConfigImage[at + LcrGroup1]) : LcrNoGroup;
  m_saved2 = edit ? LcrGroupIndex(ConfigImage[at + LcrGroup2]) : LcrNoGroup;
  LcrFillGroupCombos();
  const QSignalBlocker b1(NumWyb1);
  const QSignalBlocker b2(NumWyb2);
  const QSignalBlocker b3(NumWyb3);
  NumWyb1->setText(edit ? LcrEntryText(entry, LcrUserPrefix) : QString());
  NumWyb2->setText(edit ? LcrEntryText(entry, LcrExchangePrefix) : QString());
  NumWyb3->setText(edit ? LcrEntryText(entry, LcrAltPrefix) : QString());
  // Focus goes to the user prefix so typing starts there and leaving it runs NumWyb1Exit.
  NumWyb1->setFocus();
}

// A bad character is told as soon as the field is left; nothing is stored.
// Leaving it for "Akceptuj" or "Rezygnuj" says nothing here: the first tells
// it itself, the second stores nothing anyway.
void TAdd_LCR::NumWyb1Exit() {
  // Closing the dialog also takes focus from the field and emits editingFinished; a hidden dialog
  // reports nothing.
  if (!isVisible()) return;
  // While editingFinished is handled, the focus widget is the one focus moved to, which tells
  // which button was pressed.
  const QWidget* next = QApplication::focusWidget();
  if (next == FlatButton1 || next == FlatButton2) return;
  // Only the validity is used here; the encoded prefix is thrown away and nothing is written to
  // ConfigImage.
  if (!LcrEncodePrefix(NumWyb1->text())) BadNumber(this);
}

void TAdd_LCR::AkceptujClick() {
  const LcrEntryInput input{NumWyb1->text(), NumWyb2->text(), NumWyb3->text(), Wiaz1->currentIndex(),
                            Wiaz2->currentIndex()};
  // LcrStoreEntry does all checking and writing; the dialog only shows its verdict, and it stays
  // open on both refusals so nothing typed is lost.
  switch (LcrStoreEntry(LcrEditIndex, input)) {
    case LcrStoreResult::BadNumber:
      BadNumber(this);  // the dialog stays open with what was typed
      return;
    case LcrStoreResult::Duplicate:
      UserPrompt::Message(this, QStringLiteral("UWAGA"), QString::fromUtf8("Już jest taki numer !!!"));
      return;
    case LcrStoreResult::Stored: accept(); return;
  }
}

void TAdd_LCR::FlatButton2Click() { reject(); }

void TAdd_LCR::reject() {
  DropFieldEdit(this);
  QDialog::reject();
}

void TAdd_LCR::WiazkiClick() {
  // The choices are saved before the trunk-group editor runs, because LcrFillGroupCombos
  // afterwards rebuilds both lists and restores these indices.
  m_saved1 = Wiaz1->currentIndex();
  m_saved2 = Wiaz2->currentIndex();
  // With no trunk-group editor, the combos are still refilled with the same choices.
  if (WiazkiForm) WiazkiForm->exec();
  LcrFillGroupCombos();
}
