#pragma once

class App;

// What start-up does before the event loop runs: the application gets the
// shared menu bar, File > New is bound to it, and the main window is made and
// handed to the application. The file types are constants of FileTypes and
// need no step of their own.
void Startup(App &app);

// What runs once the loop does: the application's opening; unless the
// application quit meanwhile, the subsystems are attached to the main window
// and the main window's opening runs.
void OpenApplication(App &app);
