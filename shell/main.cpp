#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/Viewer.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambrelix"));
    QApplication::setApplicationVersion(QStringLiteral(TAMBRELIX_VERSION));

    Viewer viewer;
    CompiledScriptRunner runner;
    RegisterScripts(runner, viewer, ChooseColorWithDialog);
    InstallScriptRunner(&runner);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tambrelix"));
    window.resize(760, 580);
    window.show();
    return QApplication::exec();
}
