/*
 * Makes the list, preset chooser and batch run that handle the Save/Export page, wires each page
 * control to one of them, then opens the list for drops and binds file export.
 */
#include "batch/Batch.h"

#include "batch/BatchList.h"
#include "batch/BatchRun.h"
#include "batch/FileExport.h"
#include "batch/PresetChooser.h"
#include "mainwindow/Window1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

void AttachBatch(Window1 &window, Database &database)
{
    auto *list = new BatchList(window);
    auto *chooser = new PresetChooser(window, database);
    auto *run = new BatchRun(window);

    // Each of the three buttons is connected by its clicked signal to the BatchList slot of the
    // same name.
    const std::pair<QPushButton *, void (BatchList::*)()> buttons[] = {
        {window.ShowButtonB1, &BatchList::ShowButtonB1_Action},
        {window.RemoveButtonB1, &BatchList::RemoveButtonB1_Action},
        {window.ClearButtonB1, &BatchList::ClearButtonB1_Action},
    };
    for (const auto &[button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, list, handler);
    QObject::connect(window.CheckBoxB1, &QCheckBox::toggled, list, &BatchList::CheckBoxB1_Action);
    // Each timer tick looks for every row's file and then enables the page's controls.
    QObject::connect(window.TimerB1, &QTimer::timeout, list, &BatchList::TimerB1_Action);
    QObject::connect(window.PopupMenuB1, &QComboBox::currentIndexChanged, chooser, &PresetChooser::PopupMenuB1_Change);
    QObject::connect(window.SaveBevelB1, &QPushButton::clicked, run, &BatchRun::SaveBevelB1_Action);
    list->ListboxB1_Open();
    AttachFileExport(window);
}
