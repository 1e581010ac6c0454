/*
 * Connects the main window's toolbar so that the item ToolItemTracks, in any letter case, opens or
 * returns the single track editor.
 */
#include "tracks/Tracks.h"

#include "mainwindow/Window1.h"
#include "shell/Toolbar1.h"
#include "tracks/Window4.h"

void AttachTracks(Window1 &window)
{
    QObject::connect(window.Toolbar, &Toolbar1::Action, &window,
                     [](const QString &itemName) {
                         if (itemName.compare(QLatin1String("ToolItemTracks"), Qt::CaseInsensitive) == 0)
                             Window4::Instance();
                     });
}
