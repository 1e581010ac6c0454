#include "batch/BatchReport.h"

#include "shell/Dialogs.h"
#include "shell/MenuBar1.h"
#include "shell/SecondaryWindowMenus.h"
#include "widgets/WindowBuilder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

enum Column { MovieColumn, ReasonColumn };

const ControlRecord Members[] = {
    {ControlKind::Label, "SummaryText", OnContent, 20, 14, 600, 22, "", "", 12},
    {ControlKind::ListBox, "MovieList", OnContent, 20, 44, 600, 246, "Movie\tReason", "", 12},
    {ControlKind::PushButton, "OKButton", OnContent, 544, 304, 76, 20, "OK", "", 12},
};

QPointer<BatchReport> opened;

// A path stays on one line, cut in its middle, so that each row shows the
// file's name; the whole path is in its tool tip. A reason wraps within its
// column, between words, or anywhere in a word longer than the column (a
// file's name), so that it reads whole; its row is as high as it needs.
class ReportDelegate : public QStyledItemDelegate
{
public:
    explicit ReportDelegate(QTreeView &list) : QStyledItemDelegate(&list), list(list)
    {
        connect(list.header(), &QHeaderView::sectionResized, &list, [&list] { list.doItemsLayout(); });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == ReasonColumn) {
            // The style measured one line; the lines below it come on top.
            QStyleOptionViewItem cell = option;
            initStyleOption(&cell, index);
            cell.rect = QRect(0, 0, list.header()->sectionSize(ReasonColumn), size.height());
            QTextLayout layout(cell.text, cell.font);
            const qreal height = LayOut(layout, TextArea(cell).width());
            if (layout.lineCount() > 1)
                size.setHeight(size.height() + int(std::ceil(height - layout.lineAt(0).height())));
        }
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != ReasonColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the cell without its text: background, selection
        // and focus; the text is laid out here.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QRect area = TextArea(cell);
        QTextLayout layout(cell.text, cell.font);
        LayOut(layout, area.width());
        cell.text.clear();
        StyleOf(cell).drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        painter->save();
        const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (cell.state & QStyle::State_Active)  ? QPalette::Normal
                                                                                  : QPalette::Inactive;
        painter->setPen(cell.palette.color(
            group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(cell.rect);
        layout.draw(painter, area.topLeft());
        painter->restore();
    }

private:
    static const QStyle &StyleOf(const QStyleOptionViewItem &cell)
    {
        return cell.widget ? *cell.widget->style() : *QApplication::style();
    }

    // Where the style puts a cell's text, less its space at each side.
    static QRect TextArea(const QStyleOptionViewItem &cell)
    {
        const QStyle &style = StyleOf(cell);
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        return style.subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget).adjusted(margin, 0, -margin, 0);
    }

    // Lays the text out in lines of the width; returns their height.
    static qreal LayOut(QTextLayout &layout, int width)
    {
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }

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
    MovieList->setItemDelegate(new ReportDelegate(*MovieList));
    MovieList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MovieList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MovieList->header()->setStretchLastSection(true);
    MovieList->setColumnWidth(MovieColumn, 260);
    for (const auto &[path, reasons] : movies) {
        auto *row = new QTreeWidgetItem(MovieList, {path, reasons.join(QLatin1Char(' '))});
        row->setToolTip(MovieColumn, path);
        row->setToolTip(ReasonColumn, reasons.join(QLatin1Char('\n')));
        // The path stays in the row's first line, beside the reason's.
        row->setTextAlignment(MovieColumn, Qt::AlignLeft | Qt::AlignTop);
        row->setTextAlignment(ReasonColumn, Qt::AlignLeft | Qt::AlignTop);
    }
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);

    MenuBar1 &bar = MenuBar1::Shared();
    bar.SetEnableMenuItems(this, [](MenuBar1 &items) {
        SecondaryWindowEnableMenuItems(items);
        items.Item(QStringLiteral("EditCopy"))->setEnabled(true);
    });
    bar.Bind(QStringLiteral("EditCopy"), this, [this] {
        if (isActiveWindow())
            _EditCopy_Action();
    });
}

// The selected rows, or every row when none is selected, go to the
// clipboard one a line: the whole path, a tab, the whole reason.
void BatchReport::_EditCopy_Action()
{
    QList<QTreeWidgetItem *> rows = MovieList->selectedItems();
    if (rows.isEmpty()) {
        for (int index = 0; index < MovieList->topLevelItemCount(); ++index)
            rows.append(MovieList->topLevelItem(index));
    }
    std::sort(rows.begin(), rows.end(), [this](QTreeWidgetItem *one, QTreeWidgetItem *other) {
        return MovieList->indexOfTopLevelItem(one) < MovieList->indexOfTopLevelItem(other);
    });
    QString text;
    for (const QTreeWidgetItem *row : std::as_const(rows))
        text += row->text(MovieColumn) + QLatin1Char('\t') + row->text(ReasonColumn) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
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
