#pragma once
// The frame of a window with a tool bar: the window laid out top to bottom
// without margins or spacing, and the tool bar widget at the top whose row
// of buttons keeps a 2-pixel margin. The window adds the bar's buttons to
// `row` and its own content to `layout` below the bar.

#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

struct ToolBarWindow {
  QVBoxLayout* layout;
  QWidget* bar;
  QHBoxLayout* row;
};

// The bar is named `barName` (the tool bar's name in the form).
ToolBarWindow LayOutToolBarWindow(QWidget* window, const QString& barName);
