#pragma once

#include <QFileInfo>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class PreviewCopy;
class Window1;

// Gives the main window its preview, bound to the well, "Set last", "Set",
// "Close", the text-track search behind TrackUpdateA1 and the watcher's
// timer TimerA1. The handler object is a child of
// the window named "Preview".
void AttachPreview(Window1 &window);

// The preview of the "Create/Edit" page: the well that turns a dropped movie
// into the private copy Preview.mov, "Set last", which arms the copy left
// from an earlier drop, "Set", which opens the copy in the viewer with the
// loaded preset's text as a new text track, "Close", and the watcher, which
// every 500 ms enables "Set last" and "Set" when they can work and, once Set
// has run, follows the viewer's window count.
//
// OpenFieldA1 holds whether Preview.mov is ready to be set ("1" ready, "0"
// not, "" never armed in this run); OpenFieldA2 the watcher's state ("1" a
// preview is watched, "0" it was found closed, "2" another movie was found
// open, "" Set has not run).
class Preview : public QObject
{
    Q_OBJECT

public:
    explicit Preview(Window1 &window);

    void CanvasA4_Open();
    // Only the first of the dropped files is used.
    void CanvasA4_DropObject(const QStringList &paths);
    void CheckBoxA2_Action();
    void SetButtonA1_Action();
    // The text-track search: NthTrack becomes the number of the front
    // movie's last text track, and keeps its value when there is none.
    void TrackUpdateA1_Action();
    void CloseButtonA1_Action();
    void TimerA1_Action();

    // Preview.mov in the data folder's "Preview".
    static QString PreviewFile();

private:
    void CopyFinished(bool copied, const QString &error);
    // Empties the size text and marks the preview not ready.
    void Disarm();
    void Arm(QSize pictureSize);
    void ReportUnusable(const QFileInfo &file, const QString &reason);

    Window1 &window;
    // The file last dropped on the well.
    QFileInfo FItemA;
    // The window count that the viewer last gave, as it gave it.
    QString iWin;
    PreviewCopy *copy;
    QSize copiedPictureSize;
};
