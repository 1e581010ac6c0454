#pragma once

#include <QString>

// The running Linux kernel's version as dot-separated numbers ("6.1.0"),
// without the distribution's suffix.
QString LinuxSystemVersion();
