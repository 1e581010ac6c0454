#pragma once

class Window1;

// Gives the main window its track editor: the toolbar item "Edit tracks"
// ("ToolItemTracks") shows it, opening it over the main window when it is
// not open.
void AttachTracks(Window1 &window);
