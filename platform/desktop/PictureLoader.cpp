/*
 * Loads each picture once per file name and keeps the result, null pixmaps included, so later
 * requests skip the disk. Load applies an optional greyscale mask to the picture's alpha channel.
 */
#include "platform/desktop/PictureLoader.h"

#include "platform/desktop/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

PictureLoader::PictureLoader(QString folder)
    : folder(std::move(folder))
{
}

QPixmap PictureLoader::Picture(const QString &fileName)
{
    const auto found = loaded.constFind(fileName);
    if (found != loaded.constEnd())
        return *found;
    const QPixmap picture = Load(fileName);
    // A missing picture is kept too, so it is not looked for again.
    loaded.insert(fileName, picture);
    return picture;
}

QPixmap PictureLoader::Load(const QString &fileName) const
{
    const QDir dir(folder);
    QImage image(dir.filePath(fileName));
    if (image.isNull())
        return {};

    // "play.png" looks for "play_mask.jpg"; completeBaseName keeps inner dots, so "a.b.png" gives
    // "a.b_mask.jpg".
    const QString maskName = QFileInfo(fileName).completeBaseName() + QStringLiteral("_mask.jpg");
    QImage mask(dir.filePath(maskName));
    if (mask.isNull())
        return QPixmap::fromImage(image);

    // Scaling the mask to the picture's size lets one row and column index serve both images.
    mask = mask.convertToFormat(QImage::Format_Grayscale8).scaled(image.size());
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *grey = mask.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            pixels[x] = qRgba(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]),
                              qAlpha(pixels[x]) * (255 - grey[x]) / 255);
    }
    return QPixmap::fromImage(image);
}

PictureLoader &PictureLoader::Resources()
{
    static PictureLoader loader(ResourcesFolder());
    return loader;
}
