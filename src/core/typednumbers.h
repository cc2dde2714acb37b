#pragma once
// Numbers as the user types them into the program's fields.

#include <QString>

// The decimal number the text starts with: blanks, an optional sign, digits,
// and an optional decimal separator with a fraction ("1.8", "-.5", "12abc"
// -> 12). The separator may be typed as a point or as a comma, as the Polish
// keyboard and habit give it ("1,23" is 1.23). 0 when there is no digit. The
// digits are read as one decimal literal, so "0.29" is the double nearest
// 0.29.
double LeadingNumber(const QString& text);
