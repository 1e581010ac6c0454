/*
 * Runs the text track's flips and turns as routines numbered 1 to 5. CheckedTransforms lists the
 * routines whose check boxes are ticked. RunTransform maps a routine number to its script and
 * sends it the track number. AttachTrackTransforms wires each hidden TrackButton to RunTransform
 * on the window's NthTrack.
 */
#include "presets/TrackTransforms.h"

#include "common/LeadingNumber.h"
#include "mainwindow/Window1.h"
#include "player/ScriptItems.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The highest routine number and the only routine that also sends the angle; both loops run from 1
// up to it.
constexpr int RotateByAngle = 5;

// Each routine's check box, by routine number from 1.
QCheckBox *Window1::*const Boxes[] = {&Window1::CheckBoxAT1, &Window1::CheckBoxAT2, &Window1::CheckBoxAT3,
                                      &Window1::CheckBoxAT4, &Window1::CheckBoxAT5};

QString Angle(const Window1 &window)
{
    return window.ValueFieldA13->text();
}

} // namespace

QList<int> CheckedTransforms(const Window1 &window, AngleRule rule)
{
    QList<int> routines;
    for (int routine = 1; routine <= RotateByAngle; ++routine) {
        if (!(window.*Boxes[routine - 1])->isChecked())
            continue;
        // Any number goes, 400 too.
        if (routine == RotateByAngle && rule == AngleRule::Number && !IsNumber(Angle(window)))
            continue;
        routines.append(routine);
    }
    return routines;
}

void RunTransform(int routine, qint32 track, const Window1 &window)
{
    // The scripts of the routines that take the track alone, from routine 1.
    void (*const turns[])(const QVariantList &) = {QTTextF1, QTTextF2, QTTextR1, QTTextR2};
    const QString number = QString::number(track);
    // Routines 1 to 4 index `turns` from 0; a number outside 1 to 5 runs nothing.
    if (routine >= 1 && routine < RotateByAngle)
        turns[routine - 1]({number});
    else if (routine == RotateByAngle)
        QTTextR3({number, Angle(window).trimmed()});
}

void AttachTrackTransforms(Window1 &window)
{
    for (int routine = 1; routine <= RotateByAngle; ++routine) {
        QObject::connect(window.TrackButton[routine - 1], &QPushButton::clicked, &window,
                         [&window, routine] { RunTransform(routine, window.NthTrack, window); });
    }
}
