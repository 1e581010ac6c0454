#include "batch/BatchReport.h"

#include "shell/Dialogs.h"
#include "widgets/WindowBuilder.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

enum Column { MovieColumn, ReasonColumn };

const ControlRecord Members[] = {
    {ControlKind::Label, "SummaryText", OnContent, 20, 14, 600, 22, "", "", 12},
    {ControlKind::ListBox, "MovieList", OnContent, 20, 44, 600, 246, "Movie\tReason", "", 12},
    {ControlKind::PushButton, "OKButton", OnContent, 544, 304, 76, 20, "OK", "", 12},
};

QPointer<BatchReport> opened;

// Rows as high as their text needs once it wraps within its column; the
// list alone would give every row one line.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView &list) : QStyledItemDelegate(&list), list(list)
    {
        connect(list.header(), &QHeaderView::sectionResized, &list, [&list] { list.doItemsLayout(); });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem within = option;
        // The style wraps only within a valid rectangle; its height plays no part.
        within.rect = QRect(0, 0, list.header()->sectionSize(index.column()), 1);
        within.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(within, index);
    }

private:
    QTreeView &list;
};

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
    // Paths are cut in their middle; a reason wraps within the list's
    // width, so that it reads whole without scrolling sideways.
    MovieList->setTextElideMode(Qt::ElideMiddle);
    MovieList->setWordWrap(true);
    MovieList->setItemDelegate(new WrappingDelegate(*MovieList));
    MovieList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MovieList->header()->setStretchLastSection(true);
    MovieList->setColumnWidth(MovieColumn, 260);
    for (const auto &[path, reasons] : movies) {
        auto *row = new QTreeWidgetItem(MovieList, {path, reasons.join(QLatin1Char(' '))});
        row->setToolTip(MovieColumn, path);
        row->setToolTip(ReasonColumn, reasons.join(QLatin1Char('\n')));
        // The path stays on one line, in the row's first line.
        row->setTextAlignment(MovieColumn, Qt::AlignLeft | Qt::AlignTop);
        row->setTextAlignment(ReasonColumn, Qt::AlignLeft | Qt::AlignTop);
    }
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
