/*
 * Makes the main window from its single instance, registers it with the application, then attaches
 * the preset, batch and tracks subsystems to it.
 */
#include "app/Assembly.h"

#include "batch/Batch.h"
#include "mainwindow/Window1.h"
#include "presets/Presets.h"
#include "shell/App.h"
#include "tracks/Tracks.h"

Window1 &CreateMainWindow(App &app)
{
    Window1 &window = Window1::Instance();
    app.SetMainWindow(&window);
    return window;
}

void AttachSubsystems(Window1 &window, Database &database)
{
    AttachPresets(window, database);
    AttachBatch(window, database);
    AttachTracks(window);
}
