#pragma once

#include <QString>

// The program's "Resources" folder: the child "Resources" of the parent of the
// executable's folder. Test programs live elsewhere, so the environment
// variable TAMBRELIX_RESOURCES names the folder when it is set.
QString ResourcesFolder();
