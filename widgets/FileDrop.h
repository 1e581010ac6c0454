#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

// Makes a control take drops of the files for which `accepts` holds. A drag
// that carries none of them is refused; other dragged items are passed over.
// Owned by the control it serves.
class FileDrop : public QObject
{
    Q_OBJECT

public:
    FileDrop(QWidget &target, std::function<bool(const QString &path)> accepts);

signals:
    // The accepted files of a drop, in the order the drag delivers them;
    // never empty.
    void DropObject(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList AcceptedFiles(const QMimeData *data) const;

    std::function<bool(const QString &)> accepts;
    bool dragCarriesFiles = false; // what the drag over the control was found to carry as it entered
};
