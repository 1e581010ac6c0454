// Draws the control pictures into the folder given as the only argument. Each
// picture is saved opaque with a greyscale mask beside it ("name_mask.jpg":
// black opaque, white transparent), as the picture loader expects.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;

// A gear: the Preferences tool item.
void DrawPrefs(QPainter &p)
{
    // Moves the origin to the centre of the 32 by 32 picture, so the gear is drawn around 0,0.
    p.translate(16, 16);
    QPainterPath gear;
    gear.addEllipse(QPointF(0, 0), 10.5, 10.5);
    // There are eight teeth, 45 degrees apart. Each is a 6 by 8 bar that starts inside the radius
    // 10.5 ring and reaches out to radius 15. It is rotated into place and merged into one
    // outline.
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath t;
        t.addRect(-3, -15, 6, 8);
        gear = gear.united(QTransform().rotate(tooth * 45).map(t));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 4, 4);
    gear = gear.subtracted(hole);
    p.setPen(QPen(QColor(60, 60, 70), 1.2));
    p.setBrush(QColor(140, 145, 160));
    p.drawPath(gear);
}

// A strip of film with a red minus: the track editor tool item.
void DrawToolbarEdit(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 55));
    p.drawRoundedRect(QRectF(3, 4, 20, 24), 2, 2);
    p.setBrush(QColor(235, 235, 240));
    // Five sprocket holes on each side, 4.5 apart, from y 6 to y 24 (6 + 4 * 4.5).
    for (int hole = 0; hole < 5; ++hole) {
        p.drawRect(QRectF(5, 6 + hole * 4.5, 2.5, 2.5));
        p.drawRect(QRectF(18.5, 6 + hole * 4.5, 2.5, 2.5));
    }
    p.setBrush(QColor(110, 170, 230));
    p.drawRect(QRectF(9, 7, 8, 8));
    p.drawRect(QRectF(9, 17, 8, 8));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(24, 23), 7, 7);
    p.setBrush(Qt::white);
    // The minus bar is 8 by 2.5 and centred on the disc: 20 + 4 = 24 across and 22 + 1.25 = 23.25
    // down.
    p.drawRect(QRectF(20, 22, 8, 2.5));
}

// The application's icon: a movie frame crossed by a watermark band.
void DrawIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40));
    p.drawRoundedRect(QRectF(8, 14, 112, 100), 10, 10);
    p.setBrush(QColor(240, 240, 245));
    // Six holes on each side, 15 apart, from y 22 to y 97 (22 + 5 * 15); each ends 8 lower, inside
    // the frame's 14 to 114.
    for (int hole = 0; hole < 6; ++hole) {
        p.drawRoundedRect(QRectF(14, 22 + hole * 15, 8, 8), 2, 2);
        p.drawRoundedRect(QRectF(106, 22 + hole * 15, 8, 8), 2, 2);
    }
    QLinearGradient sky(0, 22, 0, 106);
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(30, 70, 140));
    p.setBrush(sky);
    p.drawRect(QRectF(28, 22, 72, 84));
    p.setBrush(QColor(255, 255, 255, 150));
    QPolygonF band;
    // The band slopes up from left to right across the 72 pixel picture area, from x 28 to x 100.
    band << QPointF(28, 86) << QPointF(100, 42) << QPointF(100, 58) << QPointF(28, 102);
    p.drawPolygon(band);
}

bool Save(const QDir &folder, const QString &fileName, QSize size, const Drawing &draw)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent, so pixels the drawing never touches keep alpha 0 and come out white in
    // the mask.
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    QImage mask(size, QImage::Format_Grayscale8);
    // The mask value is 255 minus alpha: an opaque pixel (alpha 255) writes 0, black, and an
    // untouched one writes 255, white.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            mask.setPixel(x, y, qRgb(255 - qAlpha(picture.pixel(x, y)), 255 - qAlpha(picture.pixel(x, y)),
                                     255 - qAlpha(picture.pixel(x, y))));

    // The picture itself is opaque, on white; its mask alone makes it clear.
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    // The temporary painter draws the picture over white and ends with this statement, so edges
    // that are partly transparent blend toward white.
    QPainter(&opaque).drawImage(0, 0, picture);

    // Only the text before the first dot is kept: "prefs.png" gives "prefs_mask.jpg".
    const QString maskName = fileName.section(QLatin1Char('.'), 0, 0) + QStringLiteral("_mask.jpg");
    // The mask is written only when the picture was saved; either failure returns false.
    return opaque.save(folder.filePath(fileName))
        && mask.save(folder.filePath(maskName), "JPG", 95);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: tambrelix_draw_pictures <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") makes the folder and any missing parents, and also succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot create " << folder.path() << "\n";
        return 1;
    }
    // && stops at the first picture that fails, so later pictures are never drawn.
    const bool saved = Save(folder, QStringLiteral("prefs.png"), {32, 32}, DrawPrefs)
        && Save(folder, QStringLiteral("ToolbarEdit.png"), {32, 32}, DrawToolbarEdit)
        && Save(folder, QStringLiteral("Icon_128.tif"), {128, 128}, DrawIcon);
    if (!saved) {
        err << "cannot write the pictures into " << folder.path() << "\n";
        return 1;
    }
    return 0;
}
