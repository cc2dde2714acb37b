/*
 * Builds the margin-free vertical frame of a tool-bar window and returns its layout, bar widget
 * and bar row so the caller can fill them.
 */
#include "toolbarwindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

ToolBarWindow LayOutToolBarWindow(QWidget* window, const QString& barName) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget(window);
  bar->setObjectName(barName);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(bar);
  return {layout, bar, row};
}
