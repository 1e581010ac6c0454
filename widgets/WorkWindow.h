#pragma once

#include <QCloseEvent>
#include <QMainWindow>

// A window that shows work under way: the user cannot close it, the work
// closes it when it ends.
class WorkWindow : public QMainWindow
{
public:
    using QMainWindow::QMainWindow;

protected:
    void CloseAtTheEnd()
    {
        ended_ = true;
        close();
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (ended_)
            event->accept();
        else
            event->ignore();
    }

private:
    bool ended_ = false;
};
