#pragma once

class Database;
class Window1;

// Gives the main window its preset list, its style editor and the list
// reload behind UpdateButton1, bound to their controls by name, and fills the
// font menu. The two handler objects are children of the window, named
// "PresetList" and "StyleEditor"; they read and write the presets in the
// given database, which outlives the window.
void AttachPresets(Window1 &window, Database &database);
