/*
 * Keeps a tab bar above one full-size page per caption and shows only the page at the bar's
 * current index. Switching tabs shows that page and emits Change. Resizing stretches every page
 * over the panel and centres the bar at the top, and painting draws the style's frame from the
 * bar's middle down.
 */
#include "widgets/TabPanel.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

TabPanel::TabPanel(const QStringList &pageCaptions, QWidget *parent)
    : QWidget(parent), tabs(new QTabBar(this))
{
    tabs->setFocusPolicy(Qt::NoFocus);
    // The frame drawn in paintEvent takes the place of the bar's own base line.
    tabs->setDrawBase(false);
    for (const QString &caption : pageCaptions) {
        tabs->addTab(caption);
        auto *page = new QWidget(this);
        page->hide();
        pages.append(page);
    }
    // Pages are made after the bar and would otherwise lie above it, hiding the tabs.
    tabs->raise();
    // The first addTab changes the index before the connection below exists, so the first page is
    // shown here; with no captions the index is -1 and no page shows.
    ShowPage(tabs->currentIndex());
    connect(tabs, &QTabBar::currentChanged, this, [this](int value) {
        ShowPage(value);
        emit Change();
    });
}

int TabPanel::Value() const
{
    return tabs->currentIndex();
}

void TabPanel::SetValue(int value)
{
    tabs->setCurrentIndex(value);
}

QWidget *TabPanel::Page(int pageNumber) const
{
    // Out-of-range numbers, such as 0 or one past the last page, give nullptr.
    return pages.value(pageNumber - 1);
}

void TabPanel::ShowPage(int value)
{
    for (int index = 0; index < pages.size(); ++index)
        pages[index]->setVisible(index == value);
}

void TabPanel::PlaceTabs()
{
    tabs->setFont(font());
    const QSize size = tabs->sizeHint();
    tabs->setGeometry((width() - size.width()) / 2, 0, size.width(), size.height());
}

void TabPanel::resizeEvent(QResizeEvent *)
{
    for (QWidget *page : std::as_const(pages))
        page->setGeometry(rect());
    PlaceTabs();
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts halfway down the bar, e.g. a 24-pixel bar starts it at y 12, so the tabs
    // sit across its top line.
    const int tabsMiddle = tabs->height() / 2;
    frame.rect = rect().adjusted(0, tabsMiddle, 0, 0);
    frame.tabBarSize = tabs->size();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
