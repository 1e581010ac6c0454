#pragma once

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// A movie the batch run could not stamp: its path and what went wrong.
using UnstampedMovie = QPair<QString, QStringList>;

// The one message after a batch run that could not stamp every movie: a
// summary line, the movies with their reasons in a list that scrolls, and OK.
// It is modal and fits the screen however many movies it names. Copy gives
// the selected rows, or all of them, with their whole paths and reasons.
class BatchReport : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 640;
    static constexpr int ContentHeight = 340;

    // Opens over the main window; `count` is the number of movies the run
    // tried to stamp.
    static BatchReport &Show(QWidget &mainWindow, const QList<UnstampedMovie> &movies, int count);
    // The open report, or nullptr.
    static BatchReport *Opened();

    QLabel *SummaryText = nullptr;
    QTreeWidget *MovieList = nullptr;
    QPushButton *OKButton = nullptr;

    void _EditCopy_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    BatchReport(QWidget &mainWindow, const QList<UnstampedMovie> &movies, int count);
};

// The summary line of the report.
QString UnstampedMoviesSummary(int unstamped, int count);
