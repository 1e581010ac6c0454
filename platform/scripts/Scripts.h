#pragma once

#include "platform/scripts/ColorChooser.h"

class CompiledScriptRunner;
class Viewer;

// Registers a handler under each of the twenty script numbers. The movie
// scripts act on the viewer; Color16 asks the given colour chooser.
void RegisterScripts(CompiledScriptRunner &runner, Viewer &viewer, ColorChooser chooseColor);
