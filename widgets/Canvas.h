#pragma once

#include <QPixmap>
#include <QWidget>

// A canvas: a control that draws its backdrop picture at its top left corner.
// Where the picture has no pixels, whatever lies behind the canvas shows.
// A press is always followed by its release on the same canvas, wherever the
// pointer is let go.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget *parent = nullptr);

    void SetBackdrop(const QPixmap &picture);
    const QPixmap &Backdrop() const { return backdrop; }

signals:
    // Pointer positions are within the canvas.
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap backdrop;
};
