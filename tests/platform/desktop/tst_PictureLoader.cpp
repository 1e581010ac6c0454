/*
 * Tests PictureLoader on pictures written into a temporary folder and on the built resources. A
 * picture with a sibling file ending in _mask.jpg should load with the white part of the mask
 * transparent, while a picture without a mask stays opaque. A missing name yields a null pixmap,
 * and a loaded picture is still returned after its file is gone. ResourcesFolder is checked both
 * with no folder set and after UseBuiltResources.
 */
#include "platform/desktop/PictureLoader.h"
#include "platform/desktop/Paths.h"
#include "tests/support/BuiltResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 16 x 8 picture, red on the left half and green on the right.
QImage TwoHalves()
{
    QImage image(16, 8, QImage::Format_RGB32);
    // Columns 0 to 7 are red and columns 8 to 15 are green.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            image.setPixel(x, y, x < 8 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    return image;
}

// A mask of another size: black on the left half, white on the right.
QImage HalfMask()
{
    // The mask is twice the picture's size, so the loader has to scale it. Its black half lines up
    // with the red half.
    QImage mask(32, 16, QImage::Format_Grayscale8);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 16; ++y)
            mask.setPixel(x, y, x < 16 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        UseBuiltResources();
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        QVERIFY(TwoHalves().save(dir.filePath("masked.png")));
        // JPEG at quality 100 keeps the black and white halves close to exact. The _mask suffix
        // pairs this file with masked.png.
        QVERIFY(HalfMask().save(dir.filePath("masked_mask.jpg"), "JPG", 100));
        QVERIFY(TwoHalves().save(dir.filePath("plain.png")));
    }

    void maskMakesWhiteTransparent()
    {
        PictureLoader loader(folder.path());
        const QImage picture = loader.Picture("masked.png").toImage();
        QCOMPARE(picture.size(), QSize(16, 8));
        // Pixel 2,4 lies in the red half under black mask, so it stays opaque and red. Pixel 13,4
        // lies under white mask and must come out transparent.
        QVERIFY(qAlpha(picture.pixel(2, 4)) > 250);
        QVERIFY(qRed(picture.pixel(2, 4)) > 250);
        QVERIFY(qAlpha(picture.pixel(13, 4)) < 5);

        const QImage plain = loader.Picture("plain.png").toImage();
        // Without a mask, the picture either has no alpha channel or is fully opaque.
        QVERIFY(!plain.hasAlphaChannel() || qAlpha(plain.pixel(13, 4)) == 255);
        QCOMPARE(QColor(plain.pixel(13, 4)), QColor(0, 255, 0));
    }

    void missingPictureIsNull()
    {
        PictureLoader loader(folder.path());
        QVERIFY(loader.Picture("nothing.png").isNull());
    }

    void pictureIsKeptAfterTheFirstLoad()
    {
        const QString path = QDir(folder.path()).filePath("kept.png");
        QVERIFY(TwoHalves().save(path));
        PictureLoader loader(folder.path());
        QVERIFY(!loader.Picture("kept.png").isNull());
        QVERIFY(QFile::remove(path));
        // The file was removed after the first load, so this 16 x 8 picture can only come from
        // what the loader kept.
        QCOMPARE(loader.Picture("kept.png").size(), QSize(16, 8));
    }

    void resourcesFolder()
    {
        // With no folder set, the Resources folder beside the executable's folder is used.
        // cleanPath resolves the ".." so the two paths compare equal.
        SetResourcesFolder({});
        QCOMPARE(QDir::cleanPath(ResourcesFolder()), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources"));
        UseBuiltResources();
        QCOMPARE(ResourcesFolder(), BuiltResources());
    }

    // The drawn pictures of the toolbar and the About box are installed, load,
    // and come with masks that clear their corners.
    void installedPictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("opaque");
        QTest::newRow("prefs.png") << QSize(32, 32) << QPoint(16, 8);
        QTest::newRow("ToolbarEdit.png") << QSize(32, 32) << QPoint(16, 16);
        QTest::newRow("Icon_128.tif") << QSize(128, 128) << QPoint(64, 64);
    }

    void installedPictures()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, opaque);
        // The data tag doubles as the file name to load.
        const QImage picture = PictureLoader::Resources().Picture(QTest::currentDataTag()).toImage();
        QCOMPARE(picture.size(), size);
        // The corner at 0,0 is cleared by the mask. The opaque point is chosen per picture, inside
        // its drawing.
        QVERIFY(qAlpha(picture.pixel(0, 0)) < 5);
        QVERIFY(qAlpha(picture.pixel(opaque)) > 250);
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_PictureLoader.moc"
