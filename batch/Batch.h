#pragma once

class Database;
class Window1;

// Gives the main window's "Save/Export" page its batch list, its preset
// chooser with the summary, and the batch run, bound to their controls by
// name, and binds File > Export. The handler objects are children of the
// window, named "BatchList", "PresetChooser" and "BatchRun".
void AttachBatch(Window1 &window, Database &database);
