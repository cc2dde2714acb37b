#pragma once
// Pieces of the controls gallery kept apart so that each control's section
// can be filled in on its own.

class QWidget;

// The LCD screen in its states; a placeholder until the LCD is in the library.
QWidget* LcdSection(QWidget* parent);
