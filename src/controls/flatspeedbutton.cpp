/*
 * Builds a 25 x 25 glyph-top button that never takes focus.
 */
#include "flatspeedbutton.h"

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent)
    : FlatPushButton(parent, QSize(25, 25), blGlyphTop, &TFlatSpeedButton::staticMetaObject) {
  setFocusPolicy(Qt::NoFocus);
}
