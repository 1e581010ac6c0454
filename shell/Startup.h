#pragma once

class App;

// What start-up does before the event loop runs: the application gets the
// shared menu bar, File > New is bound to it, and the main window is made.
// The file types are constants of FileTypes and need no step of their own.
void Startup(App &app);

// What runs once the loop does: the application's opening, then the main
// window's, unless the application quit meanwhile.
void OpenApplication(App &app);
