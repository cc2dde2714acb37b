#include "wybor.h"

#include "callselection.h"
#include "flatbutton.h"
#include "globals.h"
#include "gridtitles.h"
#include "groupradiobutton.h"
#include "typedinput.h"
#include "typednumbers.h"
#include "userprompt.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

Twybierz* wybierz = nullptr;

namespace {
constexpr int kNumberColumn = 1;
constexpr int kDescriptionColumn = 2;

// An entry's place in the list, from "01", as its row shows it.
QString PositionText(int entry) { return QString::asprintf("%02d", entry + 1); }

void SetText(QLineEdit* edit, const QString& text) {
  const QSignalBlocker block(edit);
  edit->setText(text);
}
}  // namespace

Twybierz::Twybierz(QWidget* parent) : QDialog(parent) {
  wybierz = this;
  BuildWindow();
}

Twybierz::~Twybierz() {
  // The base class hides the dialog as it goes, and the field losing the focus
  // would then call a handler of this half-destroyed object.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  if (wybierz == this) wybierz = nullptr;
}

QLineEdit* Twybierz::AddEdit(const char* name, int maxLength, void (Twybierz::*handler)()) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  connect(edit, &QLineEdit::editingFinished, this, handler);
  return edit;
}

void Twybierz::BuildWindow() {
  setObjectName(QStringLiteral("wybierz"));
  setWindowTitle(QStringLiteral("Wybór"));
  setModal(true);

  Sys = new QGroupBox(this);
  Sys->setObjectName(QStringLiteral("Sys"));
  auto* sysLayout = new QVBoxLayout(Sys);
  m_sysButtons = new QButtonGroup(this);
  const QString items[] = {QStringLiteral("Kolejno"), QStringLiteral("Posortowane w/g abonentów"),
                           QStringLiteral("Posortowane w/g linii")};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new GroupRadioButton(items[i], Sys);
    m_sysButtons->addButton(radio, i);
    sysLayout->addWidget(radio);
  }
  // Stored on every change, whatever made it; of the two toggles a switch
  // gives, only the button that becomes checked counts.
  connect(m_sysButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) ZmienTyp(id);
  });

  // Decoration only: the searching picture beside the grouping choice.
  Animate1 = new QLabel(this);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Animate1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
  Animate1->setAlignment(Qt::AlignCenter);

  Abonent = AddEdit("Abonent", SelectionListTextMax, &Twybierz::ZmienAB);
  Miasto = AddEdit("Miasto", SelectionListTextMax, &Twybierz::ZmienM);
  Oddnia = AddEdit("Oddnia", DateTextMax, &Twybierz::NowaData);
  Dodnia = AddEdit("Dodnia", DateTextMax, &Twybierz::NowaData);
  StopG = AddEdit("StopG", TimeTextMax, &Twybierz::ZmienDo);
  StartG = AddEdit("StartG", TimeTextMax, &Twybierz::ZmienOd);
  Numer = AddEdit("Numer", PatternTextMax, &Twybierz::ZmienNR);
  odceny = AddEdit("odceny", AmountTextMax, &Twybierz::ZmienDR);
  dlugie = AddEdit("dlugie", AmountTextMax, &Twybierz::ZmienDL);

  pomin = new QCheckBox(QStringLiteral("pomiń wybrane numery"), this);
  pomin->setObjectName(QStringLiteral("pomin"));
  connect(pomin, &QCheckBox::toggled, this, &Twybierz::WybPomin);
  tylko = new QCheckBox(QStringLiteral("tylko wybrane numery"), this);
  tylko->setObjectName(QStringLiteral("tylko"));
  connect(tylko, &QCheckBox::toggled, this, &Twybierz::Wybtylko);

  // One row an entry; the titles are the grid's header.
  wykaz1 = new QTableWidget(NumbersListEntries, 3, this);
  wykaz1->setObjectName(QStringLiteral("wykaz1"));
  const int rowHeight = wykaz1->fontMetrics().height() + 6;
  GridTitles::Show(wykaz1, {QStringLiteral("Lp."), QStringLiteral("Numer"), QStringLiteral("Opis numeru")},
                   rowHeight);
  wykaz1->verticalHeader()->hide();
  wykaz1->verticalHeader()->setDefaultSectionSize(rowHeight);
  wykaz1->setSelectionMode(QAbstractItemView::SingleSelection);
  wykaz1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  wykaz1->setMinimumHeight(220);
  wykaz1->setAccessibleName(QString::fromUtf8("Wykaz numerów"));
  // The positions are drawn as the first column's cells; a screen reader
  // takes a row by the same from the hidden row headers.
  QStringList positions;
  for (int entry = 0; entry < NumbersListEntries; ++entry) positions << PositionText(entry);
  wykaz1->setVerticalHeaderLabels(positions);
  for (int row = 0; row < NumbersListEntries; ++row) {
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem;
      // The position column is fixed, like a header.
      if (column == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
      }
      wykaz1->setItem(row, column, item);
    }
  }
  wykaz1->setEnabled(false);
  connect(wykaz1, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { StoreCell(item->row(), item->column()); });
  connect(wykaz1, &QTableWidget::cellClicked, this, &Twybierz::ZmienWykaz1);
  // Enter ends a cell's edit through its editor, and moves to the number of the row.
  connect(wykaz1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::SubmitModelCache) ZmienWykaz();
          });
  wykaz1->installEventFilter(this);

  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("Rezygnuj"));
  FlatButton1->SetModalResult(ResultCancel);
  FlatButton2 = new TFlatButton(this);
  FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
  FlatButton2->setText(QStringLiteral("Przegladaj"));
  FlatButton2->SetModalResult(ResultBrowse);

  auto label = [this](const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  m_abonenciLabel = label(QStringLiteral("Abonenci:"), Abonent);
  m_abonenciLabel->installEventFilter(this);
  // Each hour field is told with its day, as the row reads.
  StopG->setAccessibleName(QStringLiteral("Od dnia: godz:"));
  StartG->setAccessibleName(QStringLiteral("Do dnia: godz:"));

  auto* fields = new QGridLayout;
  fields->addWidget(m_abonenciLabel, 0, 0);
  fields->addWidget(Abonent, 0, 1, 1, 3);
  fields->addWidget(label(QStringLiteral("Linie miejskie:"), Miasto), 1, 0);
  fields->addWidget(Miasto, 1, 1, 1, 3);
  fields->addWidget(label(QStringLiteral("Od dnia:"), Oddnia), 2, 0);
  fields->addWidget(Oddnia, 2, 1);
  fields->addWidget(label(QStringLiteral(" godz:")), 2, 2);
  fields->addWidget(StopG, 2, 3);
  fields->addWidget(label(QStringLiteral("Do dnia:"), Dodnia), 3, 0);
  fields->addWidget(Dodnia, 3, 1);
  fields->addWidget(label(QStringLiteral(" godz:")), 3, 2);
  fields->addWidget(StartG, 3, 3);
  fields->addWidget(label(QStringLiteral("Numer wybrany:"), Numer), 4, 0);
  fields->addWidget(Numer, 4, 1, 1, 3);
  fields->addWidget(label(QStringLiteral("Drozsze niz:"), odceny), 5, 0);
  fields->addWidget(odceny, 5, 1);
  fields->addWidget(label(QStringLiteral("Dluzsze niz:"), dlugie), 5, 2);
  fields->addWidget(dlugie, 5, 3);
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(Sys, 1);
  top->addWidget(Animate1);

  auto* switches = new QHBoxLayout;
  switches->addWidget(pomin);
  switches->addWidget(tylko);
  switches->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FlatButton1);
  buttons->addWidget(FlatButton2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(fields);
  layout->addLayout(switches);
  layout->addWidget(wykaz1, 1);
  layout->addLayout(buttons);
  resize(560, 600);
}

// ---------------------------------------------------------------------------

void Twybierz::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Startuj();
}

void Twybierz::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) Zamykam();
  QDialog::hideEvent(event);
}

void Twybierz::Startuj() {
  m_cursorEntry = 0;
  m_cursorColumn = 0;
  {
    const QSignalBlocker blockTylko(tylko);
    const QSignalBlocker blockPomin(pomin);
    tylko->setChecked(CallSelection.onlyListed != 0);
    pomin->setChecked(CallSelection.skipListed != 0);
  }
  ShowListState();

  const QSignalBlocker block(wykaz1);
  wykaz1->setColumnWidth(0, 30);
  wykaz1->setColumnWidth(kNumberColumn, 120);
  wykaz1->setColumnWidth(kDescriptionColumn, 350);
  for (int entry = 0; entry < NumbersListEntries; ++entry)
    wykaz1->item(entry, 0)->setText(PositionText(entry));
  SelectionRefresh();
}

void Twybierz::Zamykam() {
  CallSelection.onlyListed = tylko->isChecked() ? 1 : 0;
  CallSelection.skipListed = pomin->isChecked() ? 1 : 0;
}

void Twybierz::SelectionRefresh() {
  const CallSelectionT& s = CallSelection;
  if (QAbstractButton* b = m_sysButtons->button(s.grouping)) {
    const QSignalBlocker block(m_sysButtons);
    b->setChecked(true);
  }
  SetText(Oddnia, SelectionDateText(s.dateFrom.data()));
  SetText(Dodnia, SelectionDateText(s.dateTo.data()));
  SetText(StopG, SelectionTimeText(s.timeFrom));
  SetText(StartG, SelectionTimeText(s.timeTo));
  SetText(dlugie, MinDurationText(s.minDuration));
  SetText(odceny, MinCostText(s.minCost));
  SetText(Numer, SelectionPatternText(s));
  SetText(Abonent, SelectionListText(s.subscribers));
  SetText(Miasto, SelectionListText(s.trunks));
  FillNumbersList();
}

void Twybierz::FillNumbersList() {
  const QSignalBlocker block(wykaz1);
  for (int entry = 0; entry < NumbersListEntries; ++entry) {
    wykaz1->item(entry, kNumberColumn)->setText(NumbersListNumberText(entry));
    wykaz1->item(entry, kDescriptionColumn)->setText(NumbersListDescriptionText(entry));
  }
}

// ---------------------------------------------------------------------------

void Twybierz::ZmienTyp(int index) { CallSelection.grouping = index; }

void Twybierz::Refuse(const QString& message) {
  m_refused = true;
  m_refusals << message;
}

void Twybierz::RedrawAndTell() {
  // The fields show what the selection holds before a message takes the
  // focus: a field left then, which stores the other date too, must not read
  // a refused text again and tell twice.
  SelectionRefresh();
  const QStringList refusals = std::exchange(m_refusals, {});
  for (const QString& message : refusals) UserPrompt::Message(this, RefusalCaption(), message);
}

// A refused text is told, and the field shows again what the selection
// holds: it is never widened or changed by a text it could not read.
void Twybierz::ZmienAB() {
  const QString text = Abonent->text();
  if (!ParseSubscriberList(text, CallSelection)) Refuse(SubscriberListRefusalText(text));
  RedrawAndTell();
}

void Twybierz::ZmienM() {
  const QString text = Miasto->text();
  if (!ParseTrunkList(text, CallSelection)) Refuse(TrunkListRefusalText(text));
  RedrawAndTell();
}

void Twybierz::NowaData() {
  const QString from = Oddnia->text();
  const QString to = Dodnia->text();
  if (!ParseDate(from, CallSelection.dateFrom.data()))
    Refuse(DateRefusalText(QStringLiteral("Od dnia"), from, DateForm::WithYear));
  if (!ParseDate(to, CallSelection.dateTo.data()))
    Refuse(DateRefusalText(QStringLiteral("Do dnia"), to, DateForm::WithYear));
  RedrawAndTell();
}

void Twybierz::ZmienDo() {
  const QString text = StopG->text();
  if (const auto t = ParseTime(text))
    CallSelection.timeFrom = *t;
  else
    Refuse(TimeRefusalText(QStringLiteral("Od godziny"), text));
  RedrawAndTell();
}

void Twybierz::ZmienOd() {
  const QString text = StartG->text();
  if (const auto t = ParseTime(text))
    CallSelection.timeTo = *t;
  else
    Refuse(TimeRefusalText(QStringLiteral("Do godziny"), text));
  RedrawAndTell();
}

void Twybierz::ZmienNR() {
  const QString text = Numer->text();
  if (!ParsePattern(text, CallSelection)) Refuse(PatternRefusalText(text));
  RedrawAndTell();
}

// A bound that is not one number is refused with a word; the field shows the
// bound kept before the message takes the focus.
void Twybierz::ZmienDR() {
  bool ok = false;
  const QString typed = odceny->text();
  const double minCost = ParseMinCost(typed, &ok);
  if (ok) CallSelection.minCost = minCost;
  SelectionRefresh();
  if (!ok) UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."), UnreadableAmountText(typed));
}

void Twybierz::ZmienDL() {
  bool ok = false;
  const QString typed = dlugie->text();
  const std::int32_t minDuration = ParseMinDuration(typed, &ok);
  if (ok) CallSelection.minDuration = minDuration;
  SelectionRefresh();
  if (!ok) UserPrompt::Message(this, QString::fromUtf8("..BŁĄD.."), UnreadableAmountText(typed));
}

// ---------------------------------------------------------------------------

void Twybierz::WybPomin() { ListSwitchClicked(pomin, tylko); }
void Twybierz::Wybtylko() { ListSwitchClicked(tylko, pomin); }

void Twybierz::ListSwitchClicked(QCheckBox* self, QCheckBox* other) {
  // At most one of the two list switches is on.
  if (self->isChecked()) {
    const QSignalBlocker block(other);
    other->setChecked(false);
  }
  ShowListState();
}

void Twybierz::ShowListState() {
  // The list is edited only while one of its switches is on.
  const bool on = pomin->isChecked() || tylko->isChecked();
  QPalette p = wykaz1->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::ToolTipBase : QPalette::Button));
  wykaz1->setPalette(p);
  wykaz1->setEnabled(on);
}

void Twybierz::StoreCell(int row, int column) {
  if (row < 0 || row >= NumbersListEntries) return;
  const QString text = wykaz1->item(row, column)->text();
  if (column == kNumberColumn) {
    if (!SetNumbersListNumber(row, text)) {
      Refuse(NumbersListNumberRefusalText(text));
      {
        const QSignalBlocker block(wykaz1);
        wykaz1->item(row, column)->setText(NumbersListNumberText(row));  // the number kept
      }
      RedrawAndTell();
    }
  } else if (column == kDescriptionColumn) {
    SetNumbersListDescription(row, text);
  }
}

void Twybierz::ZmienWykaz1(int row, int column) {
  // A cell is stored when its edit ends (itemChanged), so a click only moves
  // the cursor: storing an unedited cell again would turn its "*" and "#"
  // into other digits.
  if (row < 0 || column < kNumberColumn) return;
  m_cursorEntry = row;
  m_cursorColumn = column - kNumberColumn;
}

void Twybierz::ZmienWykaz() {
  const int row = wykaz1->currentRow();
  if (row < 0) return;
  m_cursorEntry = row;
  m_cursorColumn = 0;
  wykaz1->setCurrentCell(row, kNumberColumn);
  SelectionRefresh();
}

// ---------------------------------------------------------------------------

void Twybierz::done(int result) {
  // There is no cancel: the field being edited is stored whichever way the
  // dialog closes.
  m_refused = false;
  QWidget* focused = QApplication::focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && edit->parentWidget() == this) {
    emit edit->editingFinished();
  } else if (focused && focused->parentWidget() == wykaz1->viewport()) {
    QMetaObject::invokeMethod(wykaz1, "commitData", Q_ARG(QWidget*, focused));
  }
  // A field refused now keeps the dialog open: the listing would not be the
  // one the user typed. (A field left for the button is stored, and refused,
  // as the button takes the focus; the message then takes the press.) The
  // user is told, sees the field as it is held, and a second press lists it.
  if (m_refused && result == ResultBrowse) return;
  QDialog::done(result);
}

void Twybierz::reject() { done(ResultCancel); }

void Twybierz::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: done(ResultCancel); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return;  // no default button: Enter only ends the edit of a field
    default: QDialog::keyPressEvent(event);
  }
}

bool Twybierz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == wykaz1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ZmienWykaz();
      return true;
    }
  }
  if (watched == m_abonenciLabel && event->type() == QEvent::MouseButtonRelease) Startuj();
  return QDialog::eventFilter(watched, event);
}
