#include "mainwindow/Window1.h"
#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/Viewer.h"
#include "shell/App.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("Tambrelix"));
    App::setApplicationVersion(QStringLiteral(TAMBRELIX_VERSION));

    Viewer viewer;
    CompiledScriptRunner runner;
    RegisterScripts(runner, viewer, ChooseColorWithDialog);
    InstallScriptRunner(&runner);

    Window1::Instance();
    // The application opens first, once the loop runs; the main window's
    // opening follows only when the application did not quit meanwhile.
    QTimer::singleShot(0, &app, [&app] {
        if (app.Event_Open())
            Window1::Instance().Event_Open();
    });
    return App::exec();
}
