#pragma once

#include <QLabel>

// A label that behaves as a web link: underlined and blue with the pointing
// hand while the mouse is over it, plain black with the arrow once it leaves.
// A press is reported through MouseDown and claimed.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    void SetLook(bool underline, const QColor &textColor);

signals:
    void MouseDown();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
