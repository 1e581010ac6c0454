#pragma once

#include <QString>

// A number as the windows write it back into a field: decimal, without a
// decimal point when it is whole, with its fraction otherwise.
QString NumberText(double value);
