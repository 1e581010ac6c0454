#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

// Loads control pictures by file name from one folder, the first time each is
// asked for, and keeps them for the rest of the run. A picture "name.ext" may
// have a mask "name_mask.jpg" beside it: black is opaque, white transparent,
// greys in between. A missing or unreadable picture is a null pixmap.
class PictureLoader
{
public:
    explicit PictureLoader(QString folder);

    QPixmap Picture(const QString &fileName);

    // The loader over the program's Resources folder.
    static PictureLoader &Resources();

private:
    QPixmap Load(const QString &fileName) const;

    QString folder;
    QHash<QString, QPixmap> loaded;
};
