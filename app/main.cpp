#include "app/Startup.h"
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
    // A second start on the same data folder hands over to the first before
    // it shows a window or touches the folder. A claim that fails otherwise
    // is reported by the application's opening.
    if (app.ClaimDataFolder() == App::DataFolderClaim::HeldByAnother) {
        if (const std::optional<int> code = app.HandOver())
            return *code;
    }

    Viewer viewer;
    CompiledScriptRunner runner;
    RegisterScripts(runner, viewer, ChooseColorWithDialog);
    InstallScriptRunner(&runner);

    Startup(app);
    // The preview and the other movies open beside the main window, where the
    // screen has room, so that its controls stay in reach.
    viewer.KeepClearOf(app.MainWindow());
    QTimer::singleShot(0, &app, [&app] { OpenApplication(app); });
    return App::exec();
}
