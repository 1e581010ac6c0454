/*
 * Both edges stay zero until other code assigns them.
 */
#include "shell/Module1.h"

namespace Module1 {
qint32 WindowLeft = 0;
qint32 WindowTop = 0;
} // namespace Module1
