#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// The items of a drag as the text of its address list, one address a line,
// as the window system hands a drag over. Reading them one at a time names
// each file only when it is reached, so that a drag of thousands of files can
// be read away from the event loop. A value, readable on any thread.
class DraggedItems
{
public:
    DraggedItems() = default;
    explicit DraggedItems(QByteArray uriList) : uriList(std::move(uriList)) {}
    // The drag's address list as it is, read but not taken apart.
    static DraggedItems Of(const QMimeData *data);

    // The path of the next item that is a local file; nothing once no item
    // is left. Other items are passed over.
    std::optional<QString> NextFile();
    // Every local file left, in order.
    QStringList Files();
    // How many of the items left name a local file, from their addresses'
    // schemes alone: no file is named.
    int CountFiles() const;

private:
    QByteArray uriList;
    qsizetype at = 0; // where the next line begins
};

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

signals:
    // The accepted files of a drop, in the order the drag delivers them;
    // never empty. Only when the drop checks them.
    void DropObject(const QStringList &paths);
    // Every item of a drop, unread, when the receiver checks the files: it
    // reads the local files among them, in order, away from the event loop
    // if it likes. They hold an accepted file.
    void DropItems(const DraggedItems &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool CarriesAcceptedFile(const QMimeData *data) const;

    std::function<bool(const QString &)> accepts;
    Checks checks;
    bool dragCarriesFiles = false; // what the drag over the control was found to carry as it entered
};
