#pragma once

class App;
class Database;
class Window1;

// The program's assembly: the one place that creates the main window and
// attaches each subsystem to it. The subsystems know the main window; the
// main window and the shell below them know none of the subsystems.

// Creates the main window (shown from its creation) and hands it to the
// application, which places it when it reads the settings.
Window1 &CreateMainWindow(App &app);

// Binds each subsystem's handlers to the main window's controls. Runs once
// the application has opened the preset database, before the main window's
// opening loads the preset list.
void AttachSubsystems(Window1 &window, Database &database);
