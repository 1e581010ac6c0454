/*
 * Splits the widget into an up and a down arrow button that repeat while held and never take
 * focus, each click emitting Up or Down.
 */
#include "widgets/UpDownArrows.h"

#include <QToolButton>

namespace {
QToolButton *MakeArrow(QWidget *parent, Qt::ArrowType direction)
{
    auto *arrow = new QToolButton(parent);
    arrow->setArrowType(direction);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    return arrow;
}
} // namespace

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *up = MakeArrow(this, Qt::UpArrow);
    auto *down = MakeArrow(this, Qt::DownArrow);
    connect(up, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(down, &QToolButton::clicked, this, &UpDownArrows::Down);
    upArrow = up;
    downArrow = down;
}

void UpDownArrows::resizeEvent(QResizeEvent *)
{
    // The upper arrow gets the rounded-down half and the lower one the rest, e.g. a height of 23
    // gives 11 and 12.
    const int upperHeight = height() / 2;
    upArrow->setGeometry(0, 0, width(), upperHeight);
    downArrow->setGeometry(0, upperHeight, width(), height() - upperHeight);
}
