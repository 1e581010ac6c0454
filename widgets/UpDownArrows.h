#pragma once

#include <QWidget>

// A pair of small arrow buttons, one above the other, that step a value up or
// down. They never take the keyboard focus.
class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent = nullptr);

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *upArrow;
    QWidget *downArrow;
};
