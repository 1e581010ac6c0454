#pragma once

#include <QPixmap>
#include <QWidget>

// A canvas: a control that draws its backdrop picture at its top left corner.
// Where the picture has no pixels, whatever lies behind the canvas shows.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget *parent = nullptr);

    void SetBackdrop(const QPixmap &picture);
    const QPixmap &Backdrop() const { return backdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap backdrop;
};
