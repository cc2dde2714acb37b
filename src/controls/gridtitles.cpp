/*
 * Turns the table widget's own horizontal header into a fixed, non-interactive title row, one
 * column per title, at the given height.
 */
#include "gridtitles.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

namespace GridTitles {

void Show(QTableWidget* grid, const QStringList& titles, int height) {
  grid->setColumnCount(static_cast<int>(titles.size()));
  grid->setHorizontalHeaderLabels(titles);
  QHeaderView* header = grid->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setSectionResizeMode(QHeaderView::Fixed);
  // A minimum of 0 lets the grid make columns narrower than the style's default minimum.
  header->setMinimumSectionSize(0);
  header->setFixedHeight(height);
  header->show();
}

}  // namespace GridTitles
