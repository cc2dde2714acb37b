#pragma once
// A grid's row of column titles, kept out of its rows: the view's own header
// shows it, drawn like the grid's fixed cells, so that the titles stay in
// sight however far the rows scroll and a screen reader says them once, as
// the columns' headings, and counts only the rows that hold data.

#include <QStringList>
class QTableWidget;

namespace GridTitles {

// Shows `titles` over the grid's columns, left-aligned as the cells are,
// `height` pixels high. The titles cannot be clicked, moved or resized: the
// grid sets its columns' widths itself.
void Show(QTableWidget* grid, const QStringList& titles, int height);

}  // namespace GridTitles
