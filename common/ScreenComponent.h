#pragma once

#include <QString>

// A stored 16-bit colour component as the screen draws it: the floor of the
// square root of its leading number, so 65535 gives 255, 32896 gives 181 and
// 13107 gives 114. A text with no number counts as 0; a number beyond 0 to
// 65535 counts as the nearer end.
int ScreenComponent(const QString &component);
