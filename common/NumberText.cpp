#include "common/NumberText.h"

#include <cmath>

QString NumberText(double value)
{
    // Whole numbers that fit a 64-bit integer are written out in full; 'g'
    // would turn large ones into exponents.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}
