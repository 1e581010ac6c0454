#pragma once

#include <QWidget>

class QTabBar;

// A tab panel whose pages are plain containers covering the whole panel, so
// that a control on a page keeps the place it was given relative to the
// panel, whatever height the style gives the tabs. Only the shown page's
// controls are visible; the tabs stay on top of the pages.
class TabPanel : public QWidget
{
    Q_OBJECT

public:
    TabPanel(const QStringList &pageCaptions, QWidget *parent = nullptr);

    // The page shown, counted from 0.
    int Value() const;
    void SetValue(int value);

    // The container of a page, counted from 1 as layouts number them.
    QWidget *Page(int pageNumber) const;

    // Lays the tabs out again after the panel's font changed.
    void PlaceTabs();

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowPage(int value);

    QTabBar *tabs;
    QList<QWidget *> pages;
};
