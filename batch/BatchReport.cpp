#include "batch/BatchReport.h"

#include "shell/Dialogs.h"
#include "widgets/WindowBuilder.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

enum Column { MovieColumn, ReasonColumn };

const ControlRecord Members[] = {
    {ControlKind::Label, "SummaryText", OnContent, 20, 14, 600, 22, "", "", 12},
    {ControlKind::ListBox, "MovieList", OnContent, 20, 44, 600, 246, "Movie\tReason", "", 12},
    {ControlKind::PushButton, "OKButton", OnContent, 544, 304, 76, 20, "OK", "", 12},
};

QPointer<BatchReport> opened;

} // namespace

QString UnstampedMoviesSummary(int unstamped, int count)
{
    return QStringLiteral("%1 of %2 movies could not be watermarked. %3")
        .arg(unstamped)
        .arg(count)
        .arg(unstamped == 1 ? QStringLiteral("It was left as it was.") : QStringLiteral("Each was left as it was."));
}

BatchReport &BatchReport::Show(QWidget &mainWindow, const QList<UnstampedMovie> &movies, int count)
{
    delete opened;
    opened = new BatchReport(mainWindow, movies, count);
    opened->show();
    return *opened;
}

BatchReport *BatchReport::Opened()
{
    return opened;
}

BatchReport::BatchReport(QWidget &mainWindow, const QList<UnstampedMovie> &movies, int count)
{
    setObjectName(QStringLiteral("BatchReport"));
    QWidget &content = SetUpDialog(*this, {ContentWidth, ContentHeight}, QStringLiteral(": Watermarking"), &mainWindow);
    BuildControls(content, Members);
    SetTabStops(content, {});
    BindControl(content, SummaryText, "SummaryText");
    BindControl(content, MovieList, "MovieList");
    BindControl(content, OKButton, "OKButton");

    SummaryText->setText(UnstampedMoviesSummary(int(movies.size()), count));
    // Paths are cut in their middle; a reason is shown whole, the list
    // scrolling sideways to it when it is long.
    MovieList->setTextElideMode(Qt::ElideMiddle);
    MovieList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MovieList->header()->setStretchLastSection(false);
    MovieList->setColumnWidth(MovieColumn, 260);
    for (const auto &[path, reasons] : movies) {
        auto *row = new QTreeWidgetItem(MovieList, {path, reasons.join(QLatin1Char(' '))});
        row->setToolTip(MovieColumn, path);
        row->setToolTip(ReasonColumn, reasons.join(QLatin1Char('\n')));
    }
    MovieList->resizeColumnToContents(ReasonColumn);
    MovieList->setColumnWidth(ReasonColumn, std::max(MovieList->columnWidth(ReasonColumn),
                                                     MovieList->viewport()->width() - MovieList->columnWidth(MovieColumn)));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
}

// Return and Escape close it too.
void BatchReport::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        close();
        break;
    default:
        QMainWindow::keyPressEvent(event);
    }
}
