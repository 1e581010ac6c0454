#pragma once

#include "common/Rgb16.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// Lets the user choose a colour starting from the given one; nothing on cancel.
using ColorChooser = std::function<std::optional<Rgb16>(Rgb16 start)>;

// The colour chooser of the desktop (a modal colour dialog).
std::optional<Rgb16> ChooseColorWithDialog(Rgb16 start);

// The start colour from the script's three decimal texts, each read by its
// leading number and kept within 0 to 65535.
Rgb16 StartColorFromParameters(const QVariantList &parameters);

// The script's answer: "" when cancelled, otherwise "red,green,blue".
QString Color16Reply(const std::optional<Rgb16> &chosen);
