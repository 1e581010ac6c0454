#pragma once

#include <QString>

// A number as the editor writes it back into a field: decimal, without a
// decimal point when it is whole, with its fraction otherwise.
QString NumberText(double value);
