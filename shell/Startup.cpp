#include "shell/Startup.h"

#include "mainwindow/Window1.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"

void Startup(App &app)
{
    MenuBar1 &menus = MenuBar1::Shared();
    // Kept, like the menus themselves, until the process ends.
    app.SetMenuBar(menus.CreateBarFor(nullptr));
    menus.Bind(QStringLiteral("FileNew"), &app, [&app] { app._FileNew_Action(); });
    Window1::Instance();
}

void OpenApplication(App &app)
{
    if (app.Event_Open())
        Window1::Instance().Event_Open();
}
