/*
 * Shows and edits the four restriction tables of dialling prefixes in the configuration image, at
 * the place and entry size given by PrefixAreaOffset and PrefixEntrySize. The list shows one table
 * at a time, chosen in the combo box. A double-click hands the chosen entry's offset to the entry
 * dialog through the globals EntryKind and EntryIndex, and the list is refilled once that dialog
 * returns. Clearing and sending act on the whole area of all four tables.
 */
#include "o_granicz.h"

#include "configimage.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "transfer.h"
#include "w_prowadz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TOgranicz* Ogranicz = nullptr;

using namespace EditorWidgets;

int RestrictionEntryIndex(int table, int entry) {
  const int size = PrefixEntrySize();
  // Table and entry are masked to 0..3 and 0..15, so an index out of range wraps instead of
  // leaving the area; with an entry size of 8, table 2 entry 3 gives 2*16*8 + 3*8 = 280.
  return (table & 3) * RestrictionEntries * size + (entry & 15) * size;
}

QString RestrictionLine(int table, int entry) {
  const int bytes = std::min(PrefixEntrySize(), 7);
  return QStringLiteral("  ") +
         PrefixNibblesText(ConfigImage.data() + PrefixAreaOffset() + RestrictionEntryIndex(table, entry),
                           bytes);
}

void ClearRestrictions() {
  std::fill_n(ConfigImage.begin() + PrefixAreaOffset(), PrefixAreaLength(), std::uint8_t{0xFF});
}

TOgranicz::TOgranicz(QWidget* parent) : QDialog(parent) {
  Ogranicz = this;
  SetUpDialog(this, QStringLiteral("Ogranicz"), QStringLiteral("Numery dozwolone/zabronione"));
  auto* layout = new QVBoxLayout(this);
  Tablica = new QComboBox(this);
  Tablica->setObjectName(QStringLiteral("Tablica"));
  SpokenName(Tablica, QStringLiteral("Tablica"));
  for (int t = 1; t <= RestrictionTableCount; ++t) Tablica->addItem(QStringLiteral("Tablica nr %1").arg(t));
  layout->addWidget(Tablica);
  Lista = new QListWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setAccessibleName(QStringLiteral("Numery dozwolone/zabronione"));  // the window's caption heads it
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  Lista->setFont(fixed);
  Lista->setFixedSize(200, 16 * 17 + 6);
  layout->addWidget(Lista);
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"));
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Kasuj wszystkie"), 110);
  auto* buttons = new QGridLayout;
  buttons->addWidget(FlatButton2, 0, 0, 1, 2);
  buttons->addWidget(KRT, 1, 0);
  buttons->addWidget(FlatButton1, 1, 1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(Tablica, &QComboBox::currentIndexChanged, this, &TOgranicz::ZmienTab);
  connect(Lista, &QListWidget::itemDoubleClicked, this, &TOgranicz::ZmienOgr);
  connect(FlatButton2, &TFlatButton::clicked, this, &TOgranicz::FlatButton2Click);
  connect(KRT, &TFlatButton::clicked, this, &TOgranicz::Wyslij);
}

TOgranicz::~TOgranicz() {
  if (Ogranicz == this) Ogranicz = nullptr;
}

void TOgranicz::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

// An empty combo box gives index -1, which is taken as table 0.
int TOgranicz::Table() const { return std::max(0, Tablica->currentIndex()) & 3; }

void TOgranicz::Startuj() {
  KRT->setEnabled(AccessLevel >= 2);
  {
    // Signals are blocked while the combo box goes back to table 1, so ZmienTab does not refill
    // the list before the refill below.
    const QSignalBlocker block(Tablica);
    Tablica->setCurrentIndex(0);
  }
  ShowRestrictions();
}

void TOgranicz::ShowRestrictions() {
  RefillList(Lista, RestrictionEntries, [table = Table()](int i) { return RestrictionLine(table, i); });
}

void TOgranicz::ZmienTab() { ShowRestrictions(); }

void TOgranicz::ZmienOgr() {
  // Without a chosen line there is no prefix to edit.
  const int selected = Lista->currentRow();
  if (selected < 0 || !Wprowadz) return;
  // The entry dialog reads these globals when it runs, so they are set before exec, and the list
  // is refilled after it returns.
  EntryKind = EntryPrefix;
  EntryIndex = RestrictionEntryIndex(Table(), selected);
  Wprowadz->exec();
  ShowRestrictions();
}

void TOgranicz::FlatButton2Click() {
  ClearRestrictions();
  ShowRestrictions();
}

// Sends the whole prefix area, all four tables, not only the table shown.
void TOgranicz::Wyslij() { RunTransfer(WriteProgram, PrefixAreaOffset(), 0, PrefixAreaLength()); }
