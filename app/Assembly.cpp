#include "app/Assembly.h"

#include "mainwindow/Window1.h"
#include "presets/Presets.h"
#include "shell/App.h"

Window1 &CreateMainWindow(App &app)
{
    Window1 &window = Window1::Instance();
    app.SetMainWindow(&window);
    return window;
}

void AttachSubsystems(Window1 &window, Database &database)
{
    AttachPresets(window, database);
    // The batch list and the track editor attach here as well.
}
