#pragma once

class Window1;

// Gives the main window its preset list, its style editor and the list
// reload behind UpdateButton1, bound to their controls by name, and fills the
// font menu. The two handler objects are children of the window, named
// "PresetList" and "StyleEditor".
void AttachPresets(Window1 &window);
