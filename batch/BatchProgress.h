#pragma once

#include "widgets/WorkWindow.h"

class QLabel;

// The window a batch run shows while it lasts: "Watermarking n of N" and the
// name of the movie being stamped. It is modal, so no press reaches the main
// window, and the user cannot close it: the run closes it when it ends.
class BatchProgress : public WorkWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 420;
    static constexpr int ContentHeight = 84;

    // Opens over the main window.
    explicit BatchProgress(QWidget &mainWindow);

    // Shows the movie whose turn it is, then lets the window repaint. Presses
    // made meanwhile on other windows are refused, not kept for later.
    void ShowMovie(int number, int count, const QString &path);
    // Refuses the presses still waiting, then closes the window.
    void Finish();

private:
    QLabel *ProgressText = nullptr;
    QLabel *MovieText = nullptr;
};
