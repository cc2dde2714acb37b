/*
 * Shows and edits the two area-code tables in ConfigImage, which lie back to back from
 * Area::AreaCodeTable1, each 256 entries of 5 bytes. The free functions work on the bytes alone:
 * AreaCodeLine renders one entry as text, AreaCodeRightAlign normalises an entry's digits, and
 * AreaCodeDelete and AreaCodeInsert shift a table's entries. TNKierunkowy shows both tables as
 * lists and rebuilds them through AreaCodeListsRefresh after every change. It routes the context
 * menus, double-click and the Insert key to those functions, and sends both tables in one
 * transfer. Editing one entry goes through the Zapytanie dialog, after which the entry is
 * right-aligned.
 */
#include "kierunki.h"

#include "configimage.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"
#include "pytanie.h"
#include "transfer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>

TNKierunkowy* NKierunkowy = nullptr;

using namespace EditorWidgets;

namespace {
// One table's bytes: 256 entries of 5 bytes give 1280, so the second table starts 1280 bytes after
// the first.
constexpr int kTableLength = AreaCodeEntries * AreaCodeEntrySize;
// Maps a nibble to its shown character: 0..9 as digits, 0xA as 'A', 0xB..0xD as 'x', 0xE and 0xF
// as '.'. Only indexes 0..15 are ever used.
constexpr char kLineMap[] = "0123456789Axxx..";

// The -1 that Selected returns for no selection fails here, so delete and insert then do nothing.
bool ValidEntry(int table, int entry) {
  return (table == 0 || table == 1) && entry >= 0 && entry < AreaCodeEntries;
}

// An empty entry is four 0xFF code bytes, shown as eight dots, and a zone byte of 0, which
// AreaCodeLine shows as "00".
void EmptyEntry(int offset) {
  std::fill_n(ConfigImage.begin() + offset, 4, std::uint8_t{0xFF});
  ConfigImage[offset + 4] = 0;
}
}  // namespace

// Example: table 1, entry 2 lies at AreaCodeTable1 + 1280 + 10. There is no range check; callers
// keep table and entry in range.
int AreaCodeEntryOffset(int table, int entry) {
  return Area::AreaCodeTable1 + kTableLength * table + AreaCodeEntrySize * entry;
}

QString AreaCodeLine(int table, int entry) {
  const int at = AreaCodeEntryOffset(table, entry);
  QString digits;
  // Each byte is shown high nibble first, so the bytes FF FF F1 23 read ".....123".
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t b = ConfigImage[at + k];
    digits += QLatin1Char(kLineMap[b >> 4]);
    digits += QLatin1Char(kLineMap[b & 0xF]);
  }
  const std::uint8_t zone = ConfigImage[at + 4];
  QString zoneText;
  // A zone whose low six bits are all set, or whose units nibble is not a decimal digit, shows as
  // "..". Otherwise only two bits of the tens nibble are used, so 0x25 shows "25" and 0x45 shows
  // "05".
  if ((zone & 0x3F) == 0x3F || (zone & 0xF) > 9) {
    zoneText = QStringLiteral("..");
  } else {
    zoneText += QLatin1Char(kLineMap[(zone >> 4) & 3]);
    zoneText += QLatin1Char(kLineMap[zone & 0xF]);
  }
  // The entry number is 1-based and zero-padded to three digits, so entry 0 gives " 001".
  // TabbedLineDelegate lays out the tabs.
  return QStringLiteral(" %1\t%2   \t\t%3").arg(entry + 1, 3, 10, QLatin1Char('0')).arg(digits, zoneText);
}

void AreaCodeRightAlign(int offset) {
  std::uint32_t code = 0;
  // The four bytes form one big-endian 32-bit value, with the first byte on top.
  for (int k = 0; k < 4; ++k) code = (code << 8) | ConfigImage[offset + k];
  // Each pass drops a trailing filler nibble (0xB..0xF) and brings 0xF in at the top. The cap of
  // eight passes ends the loop for an all-0xF code, which a shift leaves unchanged. Example: 12 3F
  // FF FF gives 0x123FFFFF; five passes give 0xFFFFF123, stored back as FF FF F1 23. A trailing
  // 0xA stays, since it is below 0xB.
  for (int n = 0; n < 8 && (code & 0xF) >= 0xB; ++n) code = (code >> 4) | 0xF0000000u;
  for (int k = 3; k >= 0; --k) {
    ConfigImage[offset + k] = static_cast<std::uint8_t>(code & 0xFF);
    code >>= 8;
  }
}

void AreaCodeDelete(int table, int s) {
  if (!ValidEntry(table, s)) return;
  const auto first = ConfigImage.begin() + AreaCodeEntryOffset(table, 0);
  // A forward copy is right here because the destination lies before the source in the overlapping
  // range.
  std::copy(first + AreaCodeEntrySize * (s + 1), first + kTableLength, first + AreaCodeEntrySize * s);
  // The freed last entry is blanked, so the table keeps 256 entries.
  EmptyEntry(AreaCodeEntryOffset(table, AreaCodeEntries - 1));
}

void AreaCodeInsert(int table, int s) {
  if (!ValidEntry(table, s)) return;
  const auto first = ConfigImage.begin() + AreaCodeEntryOffset(table, 0);
  // copy_backward is needed because the destination overlaps the source and lies after it; a
  // forward copy would smear entry s over the rest. The old bytes of entry 255 are overwritten.
  std::copy_backward(first + AreaCodeEntrySize * s, first + AreaCodeEntrySize * (AreaCodeEntries - 1),
                     first + kTableLength);
  EmptyEntry(AreaCodeEntryOffset(table, s));
}

// ---------------------------------------------------------------------------

namespace {
// The lines hold tabs; the list sets its tab stops every two characters.
class TabbedLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The style draws the item's background and selection with the text cleared, so the text is not
  // drawn twice. The text is then drawn here with tab stops every two average character widths,
  // unwrapped, in the highlighted-text colour when the item is selected.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(2.0 * opt.fontMetrics.averageCharWidth());
    painter->save();
    painter->setFont(opt.font);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    painter->setPen(
        opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, layout);
    painter->restore();
  }
};

QListWidget* List(QWidget* parent, const QString& name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  // A fixed-width font keeps the nibble columns of all lines aligned.
  l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  // The custom policy makes the list emit customContextMenuRequested, which the constructor turns
  // into the Mtab1 or Mtab2 popup.
  l->setContextMenuPolicy(Qt::CustomContextMenu);
  l->setItemDelegate(new TabbedLineDelegate(l));
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setMinimumSize(200, 380);
  return l;
}

QMenu* PopupMenu(QWidget* parent, const QString& name) {
  auto* m = new QMenu(parent);
  m->setObjectName(name);
  return m;
}
}  // namespace

TNKierunkowy::TNKierunkowy(QWidget* parent) : QDialog(parent) {
  // NKierunkowy points at the latest dialog built; the destructor clears it only while it still
  // points here.
  NKierunkowy = this;
  SetUpDialog(this, QStringLiteral("NKierunkowy"), QStringLiteral("Numery kierunkowe"));
  auto* grid = new QGridLayout(this);
  lista = List(this, QStringLiteral("lista"));
  lista2 = List(this, QStringLiteral("lista2"));
  lista->setAccessibleName(QStringLiteral("Tablica nr1"));
  lista2->setAccessibleName(QStringLiteral("Tablica nr2"));
  grid->addWidget(new QLabel(QStringLiteral("Tablica nr1"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Tablica nr2"), this), 0, 1);
  grid->addWidget(lista, 1, 0);
  grid->addWidget(lista2, 1, 1);
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));
  Wyslij = Button(this, QStringLiteral("Wyslij"), QStringLiteral("Do KRT"));
  auto* buttons = ButtonRow({Wyslij, FlatButton1});
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  Mtab1 = PopupMenu(this, QStringLiteral("Mtab1"));
  Mtab1->addAction(QStringLiteral("Usun pozycje"), this, &TNKierunkowy::UsunTab1);
  Mtab1->addAction(QStringLiteral("Wstaw pozycje"), this, &TNKierunkowy::WstawTab1);
  Mtab2 = PopupMenu(this, QStringLiteral("Mtab2"));
  Mtab2->addAction(QStringLiteral("Usun pozycje"), this, &TNKierunkowy::UsunTab2);
  Mtab2->addAction(QStringLiteral("Wstaw pozycje"), this, &TNKierunkowy::WstawTab2);
  connect(lista, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Mtab1->popup(lista->viewport()->mapToGlobal(at)); });
  connect(lista2, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Mtab2->popup(lista2->viewport()->mapToGlobal(at)); });
  connect(lista, &QListWidget::itemDoubleClicked, this, &TNKierunkowy::Zmien);
  connect(lista2, &QListWidget::itemDoubleClicked, this, &TNKierunkowy::Zmien2);
  connect(Wyslij, &TFlatButton::clicked, this, &TNKierunkowy::DoCentrali);
  // The form sees the keys first, whichever control has the focus.
  for (QWidget* w : {static_cast<QWidget*>(lista), static_cast<QWidget*>(lista2),
                     static_cast<QWidget*>(FlatButton1), static_cast<QWidget*>(Wyslij)})
    w->installEventFilter(this);
}

TNKierunkowy::~TNKierunkowy() {
  if (NKierunkowy == this) NKierunkowy = nullptr;
}

void TNKierunkowy::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for reloads the lists. A spontaneous show from the window system
  // leaves the view and selection as they are.
  if (!event->spontaneous()) Startuj();
}

bool TNKierunkowy::eventFilter(QObject* watched, QEvent* event) {
  // A key that Klawisz handles is swallowed, so the focused child never gets it.
  if (event->type() == QEvent::KeyPress && Klawisz(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TNKierunkowy::keyPressEvent(QKeyEvent* event) {
  if (Klawisz(event)) return;
  QDialog::keyPressEvent(event);
}

bool TNKierunkowy::Klawisz(QKeyEvent* event) {
  // Insert always acts on the first table's selected entry, whichever list has the focus.
  if (event->key() == Qt::Key_Insert) {
    WstawTab1();
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return false;
}

void TNKierunkowy::Startuj() {
  // The send button is enabled only at AccessLevel 3 or higher.
  Wyslij->setEnabled(AccessLevel >= 3);
  AreaCodeListsRefresh();
}

void TNKierunkowy::AreaCodeListsRefresh() {
  for (int table = 0; table < 2; ++table) {
    QListWidget* list = table == 0 ? lista : lista2;
    // Blocking signals keeps the rebuild from emitting selection signals. The current row is
    // restored afterwards, so the same line stays chosen.
    const QSignalBlocker b(list);
    const int selected = list->currentRow();
    QStringList lines;
    lines.reserve(AreaCodeEntries);
    for (int i = 0; i < AreaCodeEntries; ++i) lines << AreaCodeLine(table, i);
    SetListLines(list, lines);
    list->setCurrentRow(selected);
  }
}

int TNKierunkowy::Selected(const QListWidget* list) const {
  const int row = list->currentRow();
  // A current row is not enough: its item must also be selected, or -1 is returned.
  return (row >= 0 && row < AreaCodeEntries && list->currentItem() && list->currentItem()->isSelected()) ? row
                                                                                                         : -1;
}

void TNKierunkowy::Edit(int table, int entry) {
  if (entry < 0) return;  // no entry chosen: nothing to edit
  AreaCodeEntryIndex = entry;
  // The byte offset of the table from the first table: 0 for table 0, 1280 for table 1.
  AreaCodeTableBase = table * AreaCodeEntries * AreaCodeEntrySize;
  if (Zapytanie) Zapytanie->exec();
  // The entry is right-aligned after the dialog, and also when Zapytanie is null and nothing was
  // edited.
  AreaCodeRightAlign(AreaCodeEntryOffset(table, entry));
  AreaCodeListsRefresh();
}

void TNKierunkowy::Zmien() { Edit(0, Selected(lista)); }
void TNKierunkowy::Zmien2() { Edit(1, Selected(lista2)); }

void TNKierunkowy::UsunTab1() {
  AreaCodeDelete(0, Selected(lista));
  AreaCodeListsRefresh();
}
void TNKierunkowy::UsunTab2() {
  AreaCodeDelete(1, Selected(lista2));
  AreaCodeListsRefresh();
}
void TNKierunkowy::WstawTab1() {
  AreaCodeInsert(0, Selected(lista));
  AreaCodeListsRefresh();
}
void TNKierunkowy::WstawTab2() {
  AreaCodeInsert(1, Selected(lista2));
  AreaCodeListsRefresh();
}

// 2 * 1280 = 2560 bytes from AreaCodeTable1 cover both tables, since table 1 directly follows
// table 0.
void TNKierunkowy::DoCentrali() { RunTransfer(WriteProgram, Area::AreaCodeTable1, 0, 2 * kTableLength); }
