#include "widgets/Canvas.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap &picture)
{
    backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void Canvas::leaveEvent(QEvent *)
{
    emit MouseExit();
}

void Canvas::AcceptFileDrop(std::function<bool(const QString &)> accepts)
{
    acceptsFile = std::move(accepts);
    setAcceptDrops(true);
}

QStringList Canvas::AcceptedFiles(const QMimeData *data) const
{
    QStringList paths;
    if (!acceptsFile || data == nullptr)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && acceptsFile(url.toLocalFile()))
            paths.append(url.toLocalFile());
    }
    return paths;
}

void Canvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (!AcceptedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Canvas::dropEvent(QDropEvent *event)
{
    const QStringList paths = AcceptedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit DropObject(paths);
}
