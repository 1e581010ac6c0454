#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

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
    // check, or even name, without holding up the windows. Either way a drag
    // is taken only when it carries an accepted file.
    enum class Checks { BeforeHanding, ByReceiver };

    FileDrop(QWidget &target, std::function<bool(const QString &path)> accepts,
             Checks checks = Checks::BeforeHanding);

    // The local files among a drag's items, in the drag's order.
    static QStringList LocalFiles(const QList<QUrl> &items);

signals:
    // The accepted files of a drop, in the order the drag delivers them;
    // never empty. Only when the drop checks them.
    void DropObject(const QStringList &paths);
    // Every item of a drop, as the drag delivers it, when the receiver
    // checks the files: it picks the local files out of them, in order,
    // away from the event loop if it likes. Never empty.
    void DropItems(const QList<QUrl> &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool CarriesAcceptedFile(const QMimeData *data) const;

    std::function<bool(const QString &)> accepts;
    Checks checks;
    bool dragCarriesFiles = false; // what the drag over the control was found to carry as it entered
};
