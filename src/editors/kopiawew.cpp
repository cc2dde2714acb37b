/*
 * Edits the subscriber records of the configuration image in place. The dialog's three buttons
 * reach the free functions through its slots. One copies terminal 0's rights to every terminal and
 * numbers them on from terminal 0's own number. Another builds names from the current numbers. The
 * third copies one terminal's rights to another, the two chosen in the combo boxes that Start
 * refills on each programmatic show.
 */
#include "kopiawew.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "uprawnienia.h"
#include "userprompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TKopiaW* KopiaW = nullptr;

using namespace EditorWidgets;

bool CopyTerminalZeroToAll() {
  const int first = SubscriberDirNumber(0);
  // Every number of the run, not only its ends: a run from 69 ends at 100
  // but passes through 70..99.
  for (int t = 0; t < TerminalCount; ++t)
    if (!IsValidDirNumber(first + t)) return false;
  // Reached only after the whole run passed, so a refusal leaves every number and record
  // unchanged; terminal t gets first + t.
  for (int t = 0; t < TerminalCount; ++t) SetSubscriberDirNumber(t, first + t);
  // Per period, terminal 0's 8-byte record overwrites the same period's record of every other
  // terminal, so periods never mix.
  for (int k = 0; k < PeriodCount; ++k) {
    const auto source = ConfigImage.begin() + SubscriberRecordOffset(k, 0);
    for (int t = 1; t < TerminalCount; ++t)
      std::copy(source, source + 8, ConfigImage.begin() + SubscriberRecordOffset(k, t));
  }
  return true;
}

void NamesFromNumbering() {
  // Reads the numbers as they stand, so after a renumbering the names follow the new run.
  for (int t = 0; t < TerminalCount; ++t)
    SetNameField(SubscriberNameOffset(t), SubscriberNameWidth,
                 QStringLiteral("Abonent %1").arg(SubscriberDirNumber(t)));
}

void CopyTerminalRights(int from, int to) {
  // Copying onto itself is skipped. Indices are not range-checked here; Kopia1 passes combo
  // indices, which Start keeps within 0..TerminalCount-1.
  if (from == to) return;
  for (int k = 0; k < PeriodCount; ++k) {
    const auto source = ConfigImage.begin() + SubscriberRecordOffset(k, from);
    std::copy(source, source + 8, ConfigImage.begin() + SubscriberRecordOffset(k, to));
  }
}

TKopiaW::TKopiaW(QWidget* parent) : QDialog(parent) {
  // Published through the global; the destructor clears it.
  KopiaW = this;
  SetUpDialog(this, QStringLiteral("KopiaW"), QString::fromUtf8("Kopiowanie uprawnień abonentów"));
  KeepOpenOnEscape(this);
  auto* grid = new QGridLayout(this);
  const QString copyAllText = QStringLiteral("Kopiowanie uprawnien zacisku 000 do pozostalych");
  const QString names = QString::fromUtf8("Utwórz opisy abonentów z numeracji");
  const QString copyOne = QStringLiteral("Kopiuj uprawnienia z zacisku na zacisk");
  Button1 = OkButton(this, QStringLiteral("Button1"), copyAllText);
  Button2 = OkButton(this, QStringLiteral("Button2"), names);
  Button4 = OkButton(this, QStringLiteral("Button4"), copyOne);
  Zacisk1 = new QComboBox(this);
  Zacisk1->setObjectName(QStringLiteral("Zacisk1"));
  Zacisk2 = new QComboBox(this);
  Zacisk2->setObjectName(QStringLiteral("Zacisk2"));
  // The heading above the pair reads "Kopiuj uprawnienia z zacisku na zacisk".
  SpokenName(Zacisk1, QStringLiteral("Kopiuj uprawnienia z zacisku"));
  SpokenName(Zacisk2, QStringLiteral("na zacisk"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));

  auto* copyAll = new QVBoxLayout;
  copyAll->addWidget(new QLabel(copyAllText, this));
  copyAll->addWidget(new QLabel(QStringLiteral("(numer abonenta zostaje automatycznie zwiekszony)"), this));
  grid->addLayout(copyAll, 0, 0);
  grid->addWidget(Button1, 0, 1);
  grid->addWidget(new QLabel(names, this), 1, 0);
  grid->addWidget(Button2, 1, 1);
  auto* one = new QGridLayout;
  one->addWidget(new QLabel(copyOne, this), 0, 0, 1, 3);
  one->addWidget(Zacisk1, 1, 0);
  one->addWidget(new QLabel(QStringLiteral("-->"), this), 1, 1);
  one->addWidget(Zacisk2, 1, 2);
  grid->addLayout(one, 2, 0);
  grid->addWidget(Button4, 2, 1, Qt::AlignBottom);
  grid->addWidget(FlatButton1, 3, 0, 1, 2, Qt::AlignRight);
  grid->setVerticalSpacing(12);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TKopiaW::Kopiuj1);
  connect(Button2, &QPushButton::clicked, this, &TKopiaW::Kopiuj2);
  connect(Button4, &QPushButton::clicked, this, &TKopiaW::Kopia1);
}

TKopiaW::~TKopiaW() {
  // Only while the global still points here, so a newer instance keeps its pointer.
  if (KopiaW == this) KopiaW = nullptr;
}

void TKopiaW::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Restoring a minimized window is spontaneous and keeps the user's combo choices; only a
  // programmatic show resets them.
  if (!event->spontaneous()) Start();
}

void TKopiaW::Start() {
  for (QComboBox* c : {Zacisk1, Zacisk2}) {
    // Cleared first so a repeated show does not append a second list. Item index equals terminal
    // number: item 5 reads Zacisk 05.
    c->clear();
    for (int t = 0; t < TerminalCount; ++t)
      c->addItem(QStringLiteral("Zacisk %1").arg(t, 2, 10, QLatin1Char('0')));
    c->setCurrentIndex(0);
  }
}

void TKopiaW::Kopiuj1() {
  if (!CopyTerminalZeroToAll()) {
    UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."),
                        QStringLiteral("Od numeru %1 zacisku 00 nie można ponumerować 32 zacisków:\n"
                                       "numery muszą być w zakresie 10..69 lub 100..699.")
                            .arg(SubscriberDirNumber(0)));
  }
}

void TKopiaW::Kopiuj2() { NamesFromNumbering(); }

void TKopiaW::Kopia1() {
  // An empty combo gives -1, which would reach the record offsets as a terminal.
  if (Zacisk1->currentIndex() >= 0 && Zacisk2->currentIndex() >= 0)
    CopyTerminalRights(Zacisk1->currentIndex(), Zacisk2->currentIndex());
}
