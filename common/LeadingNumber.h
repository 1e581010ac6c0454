#pragma once

#include <QString>

// The number that a text begins with (an optional sign, digits, an optional
// fraction and exponent), or 0 when it begins with none. Hidden fields, script
// replies and settings lines are all read this way.
double LeadingNumber(const QString &text);

// Whether the text, blanks at its ends aside, is one number and nothing else
// ("12", " 0.5 ", "-3", "1e3"); its value is then LeadingNumber of the
// trimmed text. An empty text is not a number.
bool IsNumber(const QString &text);
