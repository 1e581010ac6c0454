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
    // Who checks each file of a drop: the drop, before it hands the files
    // over, or the receiver, for drops of more files than the event loop can
    // check without holding up the windows. Either way a drag is taken only
    // when it carries an accepted file.
    enum class Checks { BeforeHanding, ByReceiver };

    FileDrop(QWidget &target, std::function<bool(const QString &path)> accepts,
             Checks checks = Checks::BeforeHanding);

signals:
    // The files of a drop, in the order the drag delivers them; never empty:
    // the accepted ones, or every file of the drag when the receiver checks.
    void DropObject(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList DraggedFiles(const QMimeData *data) const;
    bool CarriesAcceptedFile(const QMimeData *data) const;

    std::function<bool(const QString &)> accepts;
    Checks checks;
    bool dragCarriesFiles = false; // what the drag over the control was found to carry as it entered
};
