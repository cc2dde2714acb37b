/*
 * Reads the eight answered-call counters from the configuration image and shows each one as a bar
 * and a number in a fixed-size dialog. The bars and labels are built once in the constructor.
 * Start rereads the counters and scales every bar to the largest count each time the program shows
 * the dialog. The global Stat points at the dialog while it lives.
 */
#include "statystyka.h"

#include "configimage.h"
#include "flatbutton.h"
#include "flatutils.h"
#include "globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

#include <algorithm>

TStat* Stat = nullptr;

std::array<int, 8> AnsweredCallCounts() {
  std::array<int, 8> counts{};
  for (int i = 0; i < 8; ++i) {
    const std::uint8_t hi = ConfigImage[Area::AnsweredCallCounters + 2 * i];
    const std::uint8_t lo = ConfigImage[Area::AnsweredCallCounters + 2 * i + 1];
    // Each nibble is one decimal digit: hi 0x12 and lo 0x34 give 1234.
    const int value = (hi >> 4) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
    counts[static_cast<std::size_t>(i)] = value & 0x3FFF;
  }
  return counts;
}

TStat::TStat(QWidget* parent) : QDialog(parent) {
  Stat = this;
  setObjectName(QStringLiteral("Stat"));
  setWindowTitle(QStringLiteral("Statystyka polączeń odebranych"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 8; ++i) {
    const QString n = QString::number(i + 1);
    auto* line = new QLabel(QStringLiteral("LM") + n, this);
    grid->addWidget(line, i, 0);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("LM") + n);
    // Named by the line beside it; its value is the count shown after it.
    line->setBuddy(bar);
    bar->setAccessibleName(line->text());
    bar->setTextVisible(false);
    bar->setMinimumWidth(300);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("Napis") + n);
    value->setMinimumWidth(50);
    grid->addWidget(bar, i, 1);
    grid->addWidget(value, i, 2);
    m_bars[static_cast<std::size_t>(i)] = bar;
    m_values[static_cast<std::size_t>(i)] = value;
  }
  FlatButton1 = new TFlatButton(this);
  FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
  FlatButton1->setText(QStringLiteral("&Zamknij"));
  FlatButton1->SetModalResult(mrCancel);
  grid->addWidget(FlatButton1, 8, 0, 1, 3, Qt::AlignRight);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

TStat::~TStat() {
  // The pointer is cleared only if it is still this dialog.
  if (Stat == this) Stat = nullptr;
}

void TStat::Start() {
  const std::array<int, 8> counts = AnsweredCallCounts();
  const int most = *std::max_element(counts.begin(), counts.end());
  for (std::size_t i = 0; i < 8; ++i) {
    // The range goes one above the largest count, so it is never empty: all zero gives 0..1 and
    // empty bars, and counts of 5 and 10 on 0..11 fill about half and most of their bars.
    m_bars[i]->setRange(0, most + 1);
    m_bars[i]->setValue(counts[i]);
    m_values[i]->setText(QString::number(counts[i]));
  }
}

void TStat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for rereads the counters.
  if (!event->spontaneous()) Start();
}
