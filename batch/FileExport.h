#pragma once

class Window1;

// File > Export: exports the movie of the batch list's selected row to a new
// file through the exporter, which lets the user choose the format, the
// settings, the name and the folder, starting from "My Movie" in the default
// export folder (the Desktop when none is set or it has gone). Returns when
// the export has ended. A bad row, a missing file or a file that is no movie
// is reported in a message box, and nothing else happens.
void _FileExport_Action(Window1 &window);

// Binds the menu item "FileExport" to _FileExport_Action.
void AttachFileExport(Window1 &window);
