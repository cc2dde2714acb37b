#include "lcrform.h"

#include "addlcr.h"
#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatcheckbox.h"
#include "flatutils.h"
#include "globals.h"
#include "lcr.h"
#include "userprompt.h"
#include "wiazki.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

TLCRForm* LCRForm = nullptr;

using namespace EditorWidgets;

namespace {
constexpr int kLcrOnBit = 0;
constexpr int kLcrHBit = 1;

// Its buttons are wider than most dialogs' ones.
constexpr int kButtonWidth = 90;

TFlatCheckBox* FlatCheckBox(QWidget* parent, const QString& name, const QString& caption) {
  auto* c = new TFlatCheckBox(parent);
  c->setObjectName(name);
  c->setText(caption);
  c->setMinimumWidth(140);
  return c;
}

// The grid's rows without the titles row, which the view shows as its header
// instead, so that the titles stay in sight however far the rows scroll. View
// row r is model row r + 1.
class GridBody : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override { return sourceRow > 0; }
};

// A cell too narrow for its text shows the whole text as its tip; over a cell
// whose text fits, the grid's own hint stays.
class CutCellTips : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        sizeHint(option, index).width() > option.rect.width()) {
      QToolTip::showText(event->globalPos(), index.data().toString(), view->viewport(), option.rect);
      return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
};
}  // namespace

TLCRForm::TLCRForm(QWidget* parent) : QDialog(parent) {
  LCRForm = this;
  SetUpDialog(this, QStringLiteral("LCRForm"), QStringLiteral("LCR"));
  KeepOpenOnEscape(this);
  auto* column = new QVBoxLayout(this);

  m_model = new TLcrTableModel(this);
  m_body = new GridBody(this);
  m_body->setSourceModel(m_model);
  LCRTab = new QTableView(this);
  LCRTab->setObjectName(QStringLiteral("LCRTab"));
  LCRTab->setAccessibleName(QStringLiteral("LCR"));  // the window's caption heads it
  LCRTab->setModel(m_body);
  LCRTab->setItemDelegate(new CutCellTips(LCRTab));
  LCRTab->setToolTip(QString::fromUtf8("Kliknij 2x aby edytować"));
  LCRTab->verticalHeader()->hide();
  // The titles; the user widens a column by dragging its edge (or fits it to
  // its texts by a double click there).
  QHeaderView* titles = LCRTab->horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setSectionsClickable(false);
  titles->setHighlightSections(false);
  titles->setStretchLastSection(true);
  LCRTab->verticalHeader()->setDefaultSectionSize(17);
  LCRTab->setSelectionBehavior(QAbstractItemView::SelectRows);
  LCRTab->setSelectionMode(QAbstractItemView::SingleSelection);
  LCRTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list of rows: the arrows move the row, Tab goes on to the switch.
  LCRTab->setTabKeyNavigation(false);
  // One line a row: a long text is cut at its end, not broken at a blank
  // into a second line that the row has no room for.
  LCRTab->setWordWrap(false);
  const int widths[TLcrTableModel::Columns] = {34, 150, 150, 150, 150, 150};
  int total = 0;
  for (int c = 0; c < TLcrTableModel::Columns; ++c) {
    LCRTab->setColumnWidth(c, widths[c]);
    total += widths[c];
  }
  LCRTab->setMinimumSize(total + 2 * LCRTab->frameWidth() + 20, 320);
  column->addWidget(LCRTab);

  auto* row = new QHBoxLayout;
  auto* switches = new QVBoxLayout;
  LCR_CB = FlatCheckBox(this, QStringLiteral("LCR_CB"), QStringLiteral("LCR wlaczony"));
  LCR_H_CB = FlatCheckBox(this, QStringLiteral("LCR_H_CB"), QStringLiteral("LCR H wlaczony"));
  LCR_H_CB->hide();
  switches->addWidget(LCR_CB);
  switches->addWidget(LCR_H_CB);
  row->addLayout(switches);
  row->addStretch(1);
  FlatButton3 = Button(this, QStringLiteral("FlatButton3"), QStringLiteral("Dodaj"), kButtonWidth);
  FlatButton2 = Button(this, QStringLiteral("FlatButton2"), QStringLiteral("Edytuj"), kButtonWidth);
  FlatButton4 = Button(this, QStringLiteral("FlatButton4"), QString::fromUtf8("Usuń"), kButtonWidth);
  FlatButton5 =
      Button(this, QStringLiteral("FlatButton5"), QString::fromUtf8("Usuń wszystkie"), kButtonWidth);
  FlatButton6 =
      Button(this, QStringLiteral("FlatButton6"), QString::fromUtf8("Definiuj wiązki"), kButtonWidth);
  KRT = Button(this, QStringLiteral("KRT"), QStringLiteral("Do KRT"), kButtonWidth);
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"), kButtonWidth);
  for (TFlatButton* b : {FlatButton3, FlatButton2, FlatButton4, FlatButton5, FlatButton6, KRT, FlatButton1})
    row->addWidget(b);
  column->addLayout(row);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(LCRTab, &QTableView::doubleClicked, this, &TLCRForm::EdytujClick);
  // The switches store on every change of state, not only on a click.
  OnStateChange(LCR_CB, this, [this] { LCR_CBClick(); });
  OnStateChange(LCR_H_CB, this, [this] { LCR_H_CBClick(); });
  connect(FlatButton3, &TFlatButton::clicked, this, &TLCRForm::FlatButton3Click);
  connect(FlatButton2, &TFlatButton::clicked, this, &TLCRForm::EdytujClick);
  connect(FlatButton4, &TFlatButton::clicked, this, &TLCRForm::UsunClick);
  connect(FlatButton5, &TFlatButton::clicked, this, &TLCRForm::FlatButton5Click);
  connect(FlatButton6, &TFlatButton::clicked, this, &TLCRForm::FlatButton6Click);
  connect(KRT, &TFlatButton::clicked, this, &TLCRForm::KRTClick);
  connect(FlatButton1, &TFlatButton::clicked, this, &TLCRForm::FlatButton1Click);

  LcrTableReset();
}

TLCRForm::~TLCRForm() {
  if (LCRForm == this) LCRForm = nullptr;
}

void TLCRForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Start();
}

// The only two places where the view's rows meet the model's: everything
// else counts rows as the model does.
int TLCRForm::SelectedRow() const {
  const QModelIndex current = m_body->mapToSource(LCRTab->currentIndex());
  return current.isValid() ? current.row() : -1;
}

void TLCRForm::SelectRow(int row) {
  if (row < 1 || row >= m_model->rowCount()) return;
  const QModelIndex shown = m_body->mapFromSource(m_model->index(row, 0));
  LCRTab->setCurrentIndex(shown);
  LCRTab->selectRow(shown.row());
}

void TLCRForm::Start() {
  KRT->setEnabled(AccessLevel >= 3);
  {
    const QSignalBlocker a(LCR_CB);
    const QSignalBlocker b(LCR_H_CB);
    LCR_CB->SetChecked(ImageBit(Area::LcrFlags, kLcrOnBit));
    LCR_H_CB->SetChecked(ImageBit(Area::LcrFlags, kLcrHBit));
  }
  if (!LcrCrcMatches()) {
    UserPrompt::Message(this, QStringLiteral("----UWAGA----"), QStringLiteral("Tablica LCR pusta"));
    LcrFullReset();
  }
  // After a reset too: the grid must not go on showing the entries just emptied.
  LcrFillGrid();
  SelectRow(1);
}

void TLCRForm::LcrFillGrid() {
  // Every fill switches "LCR H" off: the switch is not offered to the user.
  SetImageBit(Area::LcrFlags, kLcrHBit, false);
  const int row = SelectedRow();
  m_model->Fill();
  SelectRow(std::clamp(row, 1, m_model->rowCount() - 1));
}

void TLCRForm::Start2() {
  LcrSort();
  // Sorting moves whole entries; the checksum follows at once, so the table
  // and its checksum agree after every edit, not only once the window closes.
  LcrStoreCrc();
  LcrFillGrid();
}

void TLCRForm::Szukaj(const LcrField& key) {
  const int entry = LcrFindPrefix(key);
  if (entry < 0) return;
  const int row = m_model->RowOfEntry(entry);
  if (row > 0) SelectRow(row);
}

void TLCRForm::LCR_CBClick() { SetImageBit(Area::LcrFlags, kLcrOnBit, LCR_CB->Checked()); }

void TLCRForm::LCR_H_CBClick() { SetImageBit(Area::LcrFlags, kLcrHBit, LCR_H_CB->Checked()); }

void TLCRForm::EditEntry(int entry, int mode) {
  if (entry < 0) {
    UserPrompt::Message(this, QStringLiteral("UWAGA"),
                        QString::fromUtf8("Można wpisać max 127 pozycji w tablicy LCR"));
    return;
  }
  LcrEditIndex = entry;
  LcrEditMode = mode;
  if (Add_LCR) Add_LCR->exec();
  Start2();
  Szukaj(LcrSearchKey);
}

// A new entry goes into the first free one, wherever the table has it.
void TLCRForm::FlatButton3Click() { EditEntry(LcrFirstEmptyEntry(), 1); }

// The row's own entry, whatever order the table was found in; the empty last
// row stands for the first free entry.
void TLCRForm::EdytujClick() {
  const int row = SelectedRow();
  if (row <= 0) return;
  EditEntry(m_model->EntryOfRow(row), 0);
}

void TLCRForm::UsunClick() {
  const int row = SelectedRow();
  if (row <= 0) return;
  const int entry = m_model->EntryOfRow(row);
  if (entry < 0 || !LcrEntryInUse(entry)) return;
  LcrClearEntry(entry);
  Start2();
}

void TLCRForm::FlatButton5Click() {
  if (UserPrompt::Message(this, QStringLiteral("..UWAGA.."), QString::fromUtf8("Czy jesteś pewien ?"),
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  LcrTableReset();
  LcrStoreCrc();  // the emptied table is a valid one
  LcrFillGrid();
}

void TLCRForm::FlatButton6Click() {
  if (WiazkiForm) WiazkiForm->exec();
  LcrFillGrid();  // the group names may have changed
}

void TLCRForm::KRTClick() {
  LcrSort();
  LcrFillGrid();
  LcrStoreCrc();
  const QList<AreaSend> areas = {
      {WriteBlock, Area::LcrTable, Area::LcrSendLength, "tablica LCR i wiązki"},
      {WriteBlock, Area::TrunkGroupNames, 256, "nazwy wiązek"},
      {WriteProgram, Area::OtherSettings, 24, "ustawienia LCR"},
  };
  // The exchange is told when LCR starts only once all three went.
  if (SendAreas(this, areas) == areas.size())
    UserPrompt::Message(this, QStringLiteral("UWAGA"),
                        QString::fromUtf8("Funkcja LCR będzie działała za 1 minutę"));
}

void TLCRForm::FlatButton1Click() { LcrStoreCrc(); }

void TLCRForm::done(int result) {
  LcrStoreCrc();
  QDialog::done(result);
}
