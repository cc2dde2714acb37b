/*
 * Sets up the dialogs' push button, 97 x 33, skipped by Tab.
 */
#include "flatbutton.h"

TFlatButton::TFlatButton(QWidget* parent)
    : FlatPushButton(parent, QSize(97, 33), blGlyphLeft, &TFlatButton::staticMetaObject) {
  SetTabStop(false);
}
