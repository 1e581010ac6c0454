/*
 * Builds the progress window from a control table, binds the label and bar by name, and shows
 * counts in them until Finish hands the window to CloseAtTheEnd.
 */
#include "batch/ListingProgress.h"

#include "shell/App.h"
#include "widgets/WindowBuilder.h"

#include <QLabel>
#include <QProgressBar>

namespace {

const ControlRecord Members[] = {
    {ControlKind::Label, "ProgressText", OnContent, 20, 12, 300, 22, "", "", 12},
    {ControlKind::ProgressBar, "ProgressBar", OnContent, 20, 40, 300, 22, "", "", 12},
};

} // namespace

ListingProgress::ListingProgress(QWidget &mainWindow) : WorkWindow(&mainWindow)
{
    setObjectName(QStringLiteral("ListingProgress"));
    // Deleted on close, so any pointer kept to this window dangles once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Over the main window, which stays the one the user works in.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(TheApp().AppTitle + QStringLiteral(": Adding movies"));
    QWidget &content = SetUpContent(*this, {ContentWidth, ContentHeight});
    PlaceAboveOwner(*this, mainWindow);
    BuildControls(content, Members);
    SetTabStops(content, {});
    BIND_CONTROL(content, ProgressText);
    BIND_CONTROL(content, ProgressBar);
}

void ListingProgress::ShowCount(int checked, int count)
{
    ProgressText->setText(QStringLiteral("Checking %1 of %2 files").arg(checked).arg(count));
    // The range is set again on every call, so a count that grows during the listing moves the
    // bar's end: 50 of 200 shows the bar a quarter full.
    ProgressBar->setRange(0, count);
    ProgressBar->setValue(checked);
}

void ListingProgress::Finish()
{
    CloseAtTheEnd();
}
