#pragma once

#include "widgets/WorkWindow.h"

class QLabel;
class QProgressBar;

// The window a long drop on the batch list shows while its files are
// checked: "Checking n of N files" and a bar. It keeps above the main window
// without taking the keyboard from it, and leaves every window free to use:
// the rows appear in the list as their files pass. It closes when the last
// file is checked; the user cannot close it.
class ListingProgress : public WorkWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 340;
    static constexpr int ContentHeight = 76;

    explicit ListingProgress(QWidget &mainWindow);

    void ShowCount(int checked, int count);
    void Finish();

    QLabel *ProgressText = nullptr;
    QProgressBar *ProgressBar = nullptr;
};
