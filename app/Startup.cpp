/*
 * Prepares the menu bar and main window before the event loop, and once the loop runs attaches the
 * subsystems and opens the main window.
 */
#include "app/Startup.h"

#include "app/Assembly.h"
#include "mainwindow/Window1.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"

void Startup(App &app)
{
    MenuBar1 &menus = MenuBar1::Shared();
    // Kept, like the menus themselves, until the process ends.
    app.SetMenuBar(menus.CreateBarFor(nullptr));
    menus.Bind(QStringLiteral("FileNew"), &app, [&app] { app._FileNew_Action(); });
    CreateMainWindow(app);
}

void OpenApplication(App &app)
{
    // When the opening returns false, myDB2 is never dereferenced and the main window does not
    // open.
    if (!app.Event_Open())
        return;
    Window1 &main = Window1::Instance();
    AttachSubsystems(main, *app.myDB2);
    main.Event_Open();
}
