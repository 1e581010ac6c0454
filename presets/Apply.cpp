/*
 * Wires the Apply button and the four menu commands to one Apply object owned by the window. The
 * Apply button builds the settings for window.NthTrack from the editor and sends them through
 * QTText. It then clicks the routine button of each checked transform, in the order
 * CheckedTransforms gives.
 */
#include "presets/Apply.h"

#include "mainwindow/Window1.h"
#include "player/ScriptItems.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "presets/TrackTransforms.h"
#include "shell/MenuBar1.h"

#include <QPushButton>

void AttachApply(Window1 &window)
{
    AttachTrackTransforms(window);
    auto *apply = new Apply(window);
    QObject::connect(window.ApplyButtonA1, &QPushButton::clicked, apply, &Apply::ApplyButtonA1_Action);
    const std::pair<const char *, bool (Apply::*)()> commands[] = {
        {"TrackFlipH", &Apply::_TrackFlipH_Action},
        {"TrackFlipV", &Apply::_TrackFlipV_Action},
        {"TrackRL", &Apply::_TrackRL_Action},
        {"TrackRR", &Apply::_TrackRR_Action},
    };
    for (const auto &[name, handler] : commands)
        MenuBar1::Shared().Bind(QString::fromLatin1(name), apply, [apply, handler = handler] { (apply->*handler)(); });
}

Apply::Apply(Window1 &window) : QObject(&window), window(window)
{
    setObjectName(QStringLiteral("Apply"));
}

void Apply::ApplyButtonA1_Action()
{
    QVariantList settings;
    // Every item goes in as a QString, so each is sent as a text parameter.
    for (const QString &item : BuildTextTrackSettings(window.NthTrack, window))
        settings.append(item);
    QTText(settings);
    // Each routine reads NthTrack itself when it runs.
    for (int routine : CheckedTransforms(window))
        window.TrackButton[routine - 1]->click();
}

// A menu command pushes its routine and, like every menu handler, returns
// false.
bool Apply::PushRoutine(int routine)
{
    // The four menu commands pass routines 1 to 4.
    window.TrackButton[routine - 1]->click();
    return false;
}

bool Apply::_TrackFlipH_Action() { return PushRoutine(1); }
bool Apply::_TrackFlipV_Action() { return PushRoutine(2); }
bool Apply::_TrackRL_Action() { return PushRoutine(3); }
bool Apply::_TrackRR_Action() { return PushRoutine(4); }
