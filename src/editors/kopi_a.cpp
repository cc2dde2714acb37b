/*
 * Copies and swaps trunk-line settings inside ConfigImage. Each line has an 8-byte rights record
 * in each of four periods, a 2-byte settings record and a name field. The offset functions locate
 * these, and CopyLine, SwapLines, CopyLineOneToAll and StandardTrunkNames change them. TKopia only
 * picks lines in two combo boxes, whose indexes are line numbers, and calls these functions when a
 * button is clicked; nothing is sent from here.
 */
#include "kopi_a.h"

#include "configimage.h"
#include "editorcommon.h"
#include "editorwidgets.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

TKopia* Kopia = nullptr;

using namespace EditorWidgets;

namespace {
// The rights area holds four periods of 64 bytes each.
inline constexpr int kPeriods = 4;

void CopyBytes(int from, int to, int count) {
  std::copy_n(ConfigImage.begin() + from, count, ConfigImage.begin() + to);
}
// swap_ranges exchanges the two ranges byte by byte; callers pass same-sized records of two
// different lines.
void SwapBytes(int a, int b, int count) {
  std::swap_ranges(ConfigImage.begin() + a, ConfigImage.begin() + a + count, ConfigImage.begin() + b);
}
}  // namespace

int TrunkRecordOffset(int period, int line) { return Area::TrunkRights + 64 * period + 8 * line; }
int TrunkSettingsOffset(int line) { return Area::TrunkSettings + 2 * line; }
int TrunkNameOffset(int line) { return Area::TrunkNames + TrunkNameWidth * line; }

void StandardTrunkNames() {
  for (int n = 0; n < TrunkLineCount; ++n)
    SetNameField(TrunkNameOffset(n), TrunkNameWidth, QStringLiteral("Linia miejska %1").arg(n + 1));
}

void CopyLineOneToAll() {
  for (int n = 1; n < TrunkLineCount; ++n) CopyLine(0, n);
}

void SwapLines(int a, int b) {
  // Swapping a line with itself would change nothing, so the function returns early.
  if (a == b) return;
  for (int k = 0; k < kPeriods; ++k) SwapBytes(TrunkRecordOffset(k, a), TrunkRecordOffset(k, b), 8);
  SwapBytes(TrunkSettingsOffset(a), TrunkSettingsOffset(b), 2);
  // Unlike CopyLine, the swap also exchanges the names, so each name stays with its rights.
  SwapBytes(TrunkNameOffset(a), TrunkNameOffset(b), TrunkNameWidth);
}

void CopyLine(int from, int to) {
  // Only the four rights records and the settings are copied; the destination keeps its own name.
  if (from == to) return;
  for (int k = 0; k < kPeriods; ++k) CopyBytes(TrunkRecordOffset(k, from), TrunkRecordOffset(k, to), 8);
  CopyBytes(TrunkSettingsOffset(from), TrunkSettingsOffset(to), 2);
}

TKopia::TKopia(QWidget* parent) : QDialog(parent) {
  Kopia = this;
  SetUpDialog(this, QStringLiteral("Kopia"), QStringLiteral("Funkcje kopiujace"));
  KeepOpenOnEscape(this);
  auto* grid = new QGridLayout(this);
  const QString descriptions = QStringLiteral("Standardowe  opisy linii miejskich");
  const QString copyLm1 = QStringLiteral("Kopiowanie uprawnien LM1 do pozostalych linii");
  const QString swap = QString::fromUtf8("Zamień uprawnienia pomiedzy liniami");
  const QString copyOne = QStringLiteral("Kopiuj uprawnienia z linii do linii");
  P1 = OkButton(this, QStringLiteral("P1"), descriptions);
  P2 = OkButton(this, QStringLiteral("P2"), copyLm1);
  Button1 = OkButton(this, QStringLiteral("Button1"), swap);
  Button2 = OkButton(this, QStringLiteral("Button2"), copyOne);
  QStringList lines;
  for (int n = 1; n <= TrunkLineCount; ++n) lines << QStringLiteral("Lm%1").arg(n);
  Ktora1 = new QComboBox(this);
  Ktora1->setObjectName(QStringLiteral("Ktora1"));
  Ktora1->addItems(lines);
  Ktora = new QComboBox(this);
  Ktora->setObjectName(QStringLiteral("Ktora"));
  Ktora->addItems(lines);
  // The pair reads as the heading below it: "Kopiuj uprawnienia z linii do linii".
  SpokenName(Ktora1, QStringLiteral("z linii"));
  SpokenName(Ktora, QStringLiteral("do linii"));
  FlatButton1 = CancelButton(this, QStringLiteral("FlatButton1"), QStringLiteral("Zamknij"));

  grid->addWidget(new QLabel(descriptions, this), 0, 0, 1, 3);
  grid->addWidget(P1, 0, 3);
  grid->addWidget(new QLabel(copyLm1, this), 1, 0, 1, 3);
  grid->addWidget(P2, 1, 3);
  grid->addWidget(Ktora1, 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("--->"), this), 2, 1, Qt::AlignCenter);
  grid->addWidget(Ktora, 2, 2);
  grid->addWidget(new QLabel(swap, this), 3, 0, 1, 3);
  grid->addWidget(Button1, 3, 3);
  grid->addWidget(new QLabel(copyOne, this), 4, 0, 1, 3);
  grid->addWidget(Button2, 4, 3);
  grid->addWidget(FlatButton1, 5, 0, 1, 4, Qt::AlignRight);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(P1, &QPushButton::clicked, this, &TKopia::Opisy);
  connect(P2, &QPushButton::clicked, this, &TKopia::KopiujLM1);
  connect(Button1, &QPushButton::clicked, this, &TKopia::Kopiuj3);
  connect(Button2, &QPushButton::clicked, this, &TKopia::Kopiuj4);
}

TKopia::~TKopia() {
  if (Kopia == this) Kopia = nullptr;
}

void TKopia::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Start();
}

void TKopia::Start() {
  // Each time the program shows the dialog, both choices start on Lm1.
  Ktora->setCurrentIndex(0);
  Ktora1->setCurrentIndex(0);
}

void TKopia::Opisy() { StandardTrunkNames(); }

void TKopia::KopiujLM1() { CopyLineOneToAll(); }

// The order of the two indexes makes no difference to a swap.
void TKopia::Kopiuj3() { SwapLines(Ktora->currentIndex(), Ktora1->currentIndex()); }

// The line left of the arrow is the source, the one right of it the destination.
void TKopia::Kopiuj4() { CopyLine(Ktora1->currentIndex(), Ktora->currentIndex()); }
