#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>

class FileDrop;

// A canvas: a control that draws its backdrop picture at its top left corner.
// Where the picture has no pixels, whatever lies behind the canvas shows.
// A press is always followed by its release on the same canvas, wherever the
// pointer is let go. A canvas told which files it accepts takes drops of
// them.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget *parent = nullptr);

    void SetBackdrop(const QPixmap &picture);
    const QPixmap &Backdrop() const { return backdrop; }

    // Takes drops of files for which `accepts` holds; other dragged items are
    // passed over.
    void AcceptFileDrop(std::function<bool(const QString &path)> accepts);

signals:
    // Pointer positions are within the canvas.
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseExit();
    // The accepted files of a drop, in the order the drag delivers them;
    // never empty.
    void DropObject(const QStringList &paths);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap backdrop;
    FileDrop *fileDrop = nullptr;
};
