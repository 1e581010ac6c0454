#pragma once

class Database;
class Window1;

// Gives the main window its preset list, its style editor and the list
// reload behind UpdateButton1, bound to their controls by name, fills the
// font menu, and attaches the preview and Apply. The handler objects are
// children of the window, named "PresetList", "StyleEditor", "Preview" and
// "Apply"; the first two read and write the presets in the given database,
// which outlives the window.
void AttachPresets(Window1 &window, Database &database);
