#pragma once

#include <QString>

// The number that a text begins with (an optional sign, digits, an optional
// fraction and exponent), or 0 when it begins with none. Hidden fields, script
// replies and settings lines are all read this way.
double LeadingNumber(const QString &text);
