/*
 * Clamping first means a negative number never reaches sqrt.
 */
#include "common/ScreenComponent.h"

#include "common/LeadingNumber.h"

#include <algorithm>
#include <cmath>

int ScreenComponent(const QString &component)
{
    const double value = std::clamp(LeadingNumber(component), 0.0, 65535.0);
    return int(std::floor(std::sqrt(value)));
}
