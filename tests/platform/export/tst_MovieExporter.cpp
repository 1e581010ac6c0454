/*
 * Exports fixture movies through ExportMovie and ExportTask, then reads the results back with the
 * ffprobe and ffmpeg command-line tools. Most sources are copies stamped through EditableMovie
 * with a blue text-track box, so a decoded frame shows whether the watermark was drawn into the
 * picture. Raw decoded planes compare a stamped export with a plain one, sample by sample. Other
 * tests cover pixel and picture shape, media that end early, a turned picture matched against the
 * viewer's composition, cancelling, unwritable folders, a full disk, damaged input, and the
 * background task with its signals. Each temporary folder is afterwards checked to hold only the
 * expected files.
 */
#include "platform/export/ExportTask.h"
#include "platform/export/MovieExporter.h"
#include "platform/movie/EditableMovie.h"
#include "platform/render/MovieFrame.h"
#include "platform/render/PictureDecoder.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/support/ReadOnlyPath.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace MovieFixtures;

// Lets ExportFormat be a QTest data column. initTestCase also registers it at run time.
Q_DECLARE_METATYPE(ExportFormat)

namespace {

// The fixture folders come from string macros defined by the build.
const QString kExportFixtures = QStringLiteral(EXPORT_FIXTURES);
const QString kViewerFixtures = QStringLiteral(VIEWER_FIXTURES);

const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// The watermark's box: 200 x 60 at 40, 160 on the 320 x 240 green movie,
// opaque blue behind white text at its top left.
const QRect kBox(40, 160, 200, 60);
// The box spans x 40 to 239 and y 160 to 219. Point 225,210 lies near its bottom right, away from
// the text at its top left, so it samples the plain blue background.
const QPoint kInsideBox(225, 210); // below and right of the text
// Point 160,60 lies well above the box's top edge at y 160, so it samples the green picture.
const QPoint kOutsideBox(160, 60);

// The colours use 16-bit channels, so 65535 is full: white text on full blue. Width and height set
// the box's size, and the translation matrix moves it to the box's corner.
TextTrackProperties BlueBox(QRect box = kBox)
{
    TextTrackProperties track = DefaultTextTrackProperties(QSize(320, 240));
    track.text = QStringLiteral("Tambrelix");
    track.fontName = QStringLiteral("DejaVu Sans");
    track.textSize = 12;
    track.foreground = {65535, 65535, 65535};
    track.background = {0, 0, 65535};
    track.width = box.width();
    track.height = box.height();
    track.matrix = TrackMatrix::Translation(box.x(), box.y());
    track.graphicsMode = GraphicsMode::SrcCopy;
    track.layer = -1;
    return track;
}

// A copy of a movie with the blue box added as a text track.
QString Stamped(const QTemporaryDir &dir, const QString &folder, const QString &name, QRect box = kBox)
{
    // CopyFrom puts the fixture into the temporary folder, and the stamp edits that copy, so the
    // fixture itself is never changed.
    const QString path = CopyFrom(folder, dir, name);
    EditableMovie movie;
    // A failed stamp only logs a warning, so the later colour and stream checks are what fail.
    if (!movie.Open(path) || !movie.AddTextTrack(BlueBox(box).text, BlueBox(box)) || !movie.Save())
        qWarning() << "cannot stamp" << path << movie.ErrorString();
    return path;
}

// Holds one ffprobe stream entry. Fields that ffprobe leaves out keep their zero or empty
// defaults.
struct Stream
{
    QString type;
    QString codec;
    QString tag;
    QSize size;
    qint64 frames = 0;
    double duration = 0;
};

struct Probe
{
    QString container;
    QList<Stream> streams;

    // Returns a pointer into streams, which stays valid only while this Probe lives. It returns
    // null when no stream has the type.
    const Stream *First(const QString &type) const
    {
        for (const Stream &stream : streams) {
            if (stream.type == type)
                return &stream;
        }
        return nullptr;
    }
    int Count(const QString &type) const
    {
        return int(std::count_if(streams.begin(), streams.end(), [&](const Stream &s) { return s.type == type; }));
    }
};

// What ffprobe reads of a movie, every frame counted.
Probe ProbeMovie(const QString &path)
{
    // -count_frames makes ffprobe decode every frame, so nb_read_frames is a counted number rather
    // than what the header claims.
    const ToolRun run = Run("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                                        "format=format_name:stream=codec_type,codec_name,codec_tag_string,width,"
                                        "height,nb_read_frames,duration",
                                        "-of", "json", path});
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    Probe probe;
    probe.container = root["format"].toObject()["format_name"].toString();
    for (const QJsonValue &value : root["streams"].toArray()) {
        const QJsonObject object = value.toObject();
        // ffprobe writes nb_read_frames and duration as JSON strings, so they are parsed from
        // text. A missing or unparsable value becomes 0.
        probe.streams.append({object["codec_type"].toString(), object["codec_name"].toString(),
                              object["codec_tag_string"].toString(),
                              QSize(object["width"].toInt(), object["height"].toInt()),
                              object["nb_read_frames"].toString().toLongLong(),
                              object["duration"].toString().toDouble()});
    }
    return probe;
}

// The picture at `seconds` as ffmpeg decodes it.
QImage FrameAt(const QString &path, double seconds)
{
    const QString png = path + QStringLiteral(".png");
    // -ss placed before -i seeks in the input, -y overwrites any leftover PNG, and -frames:v 1
    // decodes a single picture.
    Run("ffmpeg", {"-v", "error", "-y", "-ss", QString::number(seconds), "-i", path, "-frames:v", "1", png});
    QImage image(png);
    QFile::remove(png);
    // A failed decode gives a null image. Converting to one fixed format lets pixelColor read
    // every export the same way.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Allows each channel to differ by up to 40 of 255, to absorb codec loss.
bool Near(QColor found, QColor expected, int tolerance = 40)
{
    return std::abs(found.red() - expected.red()) <= tolerance && std::abs(found.green() - expected.green()) <= tolerance
           && std::abs(found.blue() - expected.blue()) <= tolerance;
}

QString Text(QColor colour)
{
    return colour.name();
}

// The planes of a movie's first picture as ffmpeg decodes them.
struct Planes
{
    QByteArray bytes;
    QSize size;
    int chromaShiftX = 1;
    int chromaShiftY = 1;
    int bytesPerSample = 1;

    int Sample(int plane, int x, int y) const
    {
        // The planes are stored one after another: all luma samples, then U, then V, each chroma
        // plane chromaSamples long. For 320 x 240 yuv420p, luma has 76800 samples and chroma is
        // 160 x 120 = 19200, so the V sample at 0,0 sits at index 96000.
        const int lumaSamples = size.width() * size.height();
        const int chromaWidth = size.width() >> chromaShiftX;
        const int chromaSamples = chromaWidth * (size.height() >> chromaShiftY);
        const int index = plane == 0 ? y * size.width() + x
                                     : lumaSamples + (plane - 1) * chromaSamples + y * chromaWidth + x;
        const auto *at = reinterpret_cast<const uchar *>(bytes.constData()) + qsizetype(index) * bytesPerSample;
        // A 10-bit sample is stored as two little-endian bytes.
        return bytesPerSample == 1 ? at[0] : at[0] | at[1] << 8;
    }
};

Planes FirstPicture(const QString &path, const QString &pixelFormat, QSize size)
{
    const QString raw = path + QStringLiteral(".yuv");
    Run("ffmpeg", {"-v", "error", "-y", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", pixelFormat, raw});
    // Aggregate initialisation sets only the bytes and the size. The defaults are 4:2:0
    // subsampling with one byte per sample.
    Planes planes{ReadAll(raw), size};
    QFile::remove(raw);
    // 4:2:2 halves only the width, so chroma keeps the full height.
    if (pixelFormat.startsWith("yuv422"))
        planes.chromaShiftY = 0;
    if (pixelFormat.endsWith("10le"))
        planes.bytesPerSample = 2;
    return planes;
}

// Where `changed` differs from `plain` by more than `tolerance` outside the
// box: every luma sample and every chroma sample none of whose pixels lies
// in the box. The first few, as "plane x,y: before -> after".
QStringList ChangedOutside(const Planes &plain, const Planes &changed, QRect box, int tolerance)
{
    QStringList found;
    // The expected size is the luma plane plus two chroma planes. For 320 x 240 yuv420p that is
    // 76800 × 1.5 = 115200 bytes. For yuv422p10le it is 76800 × 2 × 2 = 307200 bytes.
    const int expected = plain.size.width() * plain.size.height() * plain.bytesPerSample
                         * (1 + 2 * (1.0 / (1 << plain.chromaShiftX)) / (1 << plain.chromaShiftY));
    // A wrong size, including an empty file from a failed decode, is returned as one entry, so the
    // caller's isEmpty check fails.
    if (plain.bytes.size() != expected || changed.bytes.size() != expected)
        return {QStringLiteral("the pictures were not decoded")};
    for (int plane = 0; plane < 3 && found.size() < 5; ++plane) {
        const int shiftX = plane == 0 ? 0 : plain.chromaShiftX;
        const int shiftY = plane == 0 ? 0 : plain.chromaShiftY;
        for (int y = 0; y < plain.size.height() >> shiftY; ++y) {
            for (int x = 0; x < plain.size.width() >> shiftX; ++x) {
                // This is the area of picture one sample covers. For a 4:2:0 chroma sample at 10,5
                // it is the 2 x 2 square at 20,10. A chroma sample counts as outside only if none
                // of its pixels touches the box.
                const QRect pixels(x << shiftX, y << shiftY, 1 << shiftX, 1 << shiftY);
                const int before = plain.Sample(plane, x, y);
                const int after = changed.Sample(plane, x, y);
                // Stops recording after five differences, and the plane loop stops once five are
                // found.
                if (!pixels.intersects(box) && std::abs(before - after) > tolerance && found.size() < 5)
                    found.append(QStringLiteral("%1 %2,%3: %4 -> %5").arg("YUV"[plane]).arg(x).arg(y).arg(before).arg(after));
            }
        }
    }
    return found;
}

ExportResult Export(const QString &source, const QString &target, const ExportSettings &settings)
{
    // A default control: no progress callback and no cancel request.
    ExportControl control;
    return ExportMovie(source, target, settings, control);
}

// Every file in the folder, hidden ones too.
QStringList Files(const QString &folder)
{
    // Hidden files are listed too, so a leftover temporary or partial file would show up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}

class TestMovieExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ExportFormat>();
    }

    void formatsWriteTheirCodecsWithTheWatermarkDrawnIn_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("audio");
        QTest::newRow("MPEG-4") << ExportFormat::Mpeg4H264Aac << "out.mp4" << "mp4" << "h264" << "aac";
        QTest::newRow("QuickTime H.264") << ExportFormat::QuickTimeH264Aac << "out.mov" << "mov" << "h264" << "aac";
        QTest::newRow("QuickTime ProRes") << ExportFormat::QuickTimeProRes << "out.mov" << "mov" << "prores"
                                          << "pcm_s16le";
    }

    // Read by ffprobe as the format's codecs, with as many frames and as
    // long as the movie; the text track's box shows its background colour
    // and the picture shows elsewhere.
    void formatsWriteTheirCodecsWithTheWatermarkDrawnIn()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString target = dir.filePath(name);
        // The settings are format, width, quality and sound. A width of 0 keeps the source's size,
        // as the size checks below show.
        const ExportResult result = Export(source, target, {format, 0, 20, true});
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
        QCOMPARE(result.message, QString()); // its media last as long as it says

        const Probe in = ProbeMovie(source);
        const Probe out = ProbeMovie(target);
        // Data tags that start with M are the MPEG-4 rows. ffprobe lists several names in
        // format_name, so the check uses contains.
        QVERIFY2(out.container.contains(QTest::currentDataTag()[0] == 'M' ? "mp4" : "mov"), qPrintable(out.container));
        QCOMPARE(out.Count("video"), 1);
        QCOMPARE(out.Count("audio"), 1);
        QCOMPARE(out.Count("subtitle"), 0); // the watermark is in the picture
        QFETCH(QString, video);
        QFETCH(QString, audio);
        QCOMPARE(out.First("video")->codec, video);
        QCOMPARE(out.First("audio")->codec, audio);
        QCOMPARE(out.First("video")->size, QSize(320, 240));
        QCOMPARE(out.First("video")->frames, in.First("video")->frames);
        QVERIFY2(std::abs(out.First("video")->duration - in.First("video")->duration) < 0.041,
                 qPrintable(QString::number(out.First("video")->duration)));
        QVERIFY(std::abs(out.First("audio")->duration - in.First("audio")->duration) < 0.05);

        // The box is checked both in the first frame and at 1.5 s.
        for (const double seconds : {0.0, 1.5}) {
            const QImage frame = FrameAt(target, seconds);
            QVERIFY2(Near(frame.pixelColor(kInsideBox), kBlue), qPrintable(Text(frame.pixelColor(kInsideBox))));
            QVERIFY2(Near(frame.pixelColor(kOutsideBox), kGreen), qPrintable(Text(frame.pixelColor(kOutsideBox))));
            // Three pixels up and left of the box's corner the picture is still green, so the box
            // does not spill past its edge.
            QVERIFY(Near(frame.pixelColor(kBox.topLeft() - QPoint(3, 3)), kGreen));
        }
        // Only the source and the export remain, listed in name order.
        QCOMPARE(Files(dir.path()), QStringList({QFileInfo(source).fileName(), name}));
    }

    void nothingOutsideTheBoxChanges_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("tolerance");
        // H.264 at its best quality is lossless; ProRes blocks that the box
        // cuts through may ring a little beside it.
        QTest::newRow("MPEG-4") << ExportFormat::Mpeg4H264Aac << "yuv420p" << 0 << 0;
        QTest::newRow("QuickTime H.264") << ExportFormat::QuickTimeH264Aac << "yuv420p" << 0 << 0;
        // ProRes is checked on its 10-bit planes, with quality 1 and a tolerance of 8.
        QTest::newRow("QuickTime ProRes") << ExportFormat::QuickTimeProRes << "yuv422p10le" << 1 << 8;
    }

    // Every sample outside the watermark's box is the one the same movie
    // exports without a text track, whatever the box's width and position.
    void nothingOutsideTheBoxChanges()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, pixelFormat);
        QFETCH(int, quality);
        QFETCH(int, tolerance);
        QTemporaryDir dir;
        // Both QuickTime formats write .mov files.
        const QString extension = format == ExportFormat::Mpeg4H264Aac ? ".mp4" : ".mov";
        const QString plain = dir.filePath("plain" + extension);
        QVERIFY(Export(kExportFixtures + "/green.mov", plain, {format, 0, quality, false}).outcome
                == ExportResult::Outcome::Exported);
        const Planes before = FirstPicture(plain, pixelFormat, QSize(320, 240));
        // These boxes have odd positions and sizes, so their edges cut through chroma samples and
        // coding blocks.
        for (const QRect box : {QRect(61, 101, 100, 60), QRect(33, 17, 150, 47), QRect(107, 151, 200, 61)}) {
            const QString stamped = Stamped(dir, kExportFixtures, "green.mov", box);
            const QString target = dir.filePath("boxed" + extension);
            QVERIFY(Export(stamped, target, {format, 0, quality, false}).outcome == ExportResult::Outcome::Exported);
            const Planes after = FirstPicture(target, pixelFormat, QSize(320, 240));
            const QStringList changed = ChangedOutside(before, after, box, tolerance);
            QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("box %1 x %2 at %3, %4: ")
                                                       .arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y())
                                                   + changed.join(", ")));
            // Removed so that the next box is stamped onto a fresh copy of the fixture.
            QVERIFY(QFile::remove(stamped));
            // The box itself is drawn.
            QVERIFY(ChangedOutside(before, after, QRect(), tolerance).size() > 0);
        }
    }

    // A width of 160 halves the picture and its box; without sound there is
    // no sound track.
    void sizeAndSoundSettingsApply()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString target = dir.filePath("half.mp4");
        // Settings: width 160, quality 18, no sound.
        const ExportResult result = Export(source, target, {ExportFormat::Mpeg4H264Aac, 160, 18, false});
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
        const Probe out = ProbeMovie(target);
        QCOMPARE(out.First("video")->size, QSize(160, 120));
        QCOMPARE(out.Count("audio"), 0);
        const QImage frame = FrameAt(target, 1);
        // Dividing a QPoint by 2 halves both coordinates: 112,105 lies inside the halved box 20,80
        // of 100 x 30.
        QVERIFY(Near(frame.pixelColor(kInsideBox / 2), kBlue));
        QVERIFY(Near(frame.pixelColor(kOutsideBox / 2), kGreen));
    }

    // The copy keeps every track as it is, the text track as a text track.
    void copyKeepsEveryTrack()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString target = dir.filePath("copy.mov");
        QList<double> progress;
        ExportControl control;
        // Records every progress fraction, so the test can check that the last one reported is
        // exactly 1.0.
        control.progress = [&progress](double fraction) { progress.append(fraction); };
        // The width and quality passed to the copy format have no effect, as the size check below
        // shows.
        const ExportResult result = ExportMovie(source, target, {ExportFormat::QuickTimeCopy, 160, 40, false}, control);
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
        QCOMPARE(result.message, QString());
        const Probe in = ProbeMovie(source);
        const Probe out = ProbeMovie(target);
        QCOMPARE(out.streams.size(), in.streams.size());
        QCOMPARE(out.Count("subtitle"), 1);
        QCOMPARE(out.First("subtitle")->tag, QStringLiteral("text"));
        QCOMPARE(out.First("video")->size, QSize(320, 240)); // settings play no part
        QCOMPARE(out.Count("audio"), 1);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 1.0);
        // The fixture itself has no text track, so the subtitle in the copy comes from the stamp.
        const Probe plain = ProbeMovie(kExportFixtures + "/green.mov");
        QCOMPARE(plain.Count("subtitle"), 0);
    }

    // A raw DV stream, read by FFmpeg alone, exports with all its frames.
    void dvSourceExports()
    {
        QTemporaryDir dir;
        const QString source = CopyFrom(QStringLiteral(MOVIE_FIXTURES), dir, "clip.dv");
        const QString target = dir.filePath("dv.mp4");
        const ExportResult result = Export(source, target, {ExportFormat::Mpeg4H264Aac, 0, 23, true});
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
        const Probe in = ProbeMovie(source);
        const Probe out = ProbeMovie(target);
        QCOMPARE(out.First("video")->codec, QStringLiteral("h264"));
        QCOMPARE(out.First("audio")->codec, QStringLiteral("aac"));
        QCOMPARE(out.First("video")->frames, in.First("video")->frames);
    }

    void pictureShapeIsKept_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("pixelShape");
        QTest::addColumn<QString>("pictureShape");
        const QString dv = QStringLiteral(MOVIE_FIXTURES "/clip.dv");
        const QString anamorphic = kExportFixtures + "/anamorphic.mp4";
        // NTSC DV is 720 x 480 with 8:9 pixels, giving a 4:3 picture. At width 640 a 4:3 picture
        // needs height 480 with square pixels. The anamorphic source is 1440 x 1080 with 4:3
        // pixels, giving 16:9, so at width 960 the height is 540.
        QTest::newRow("NTSC DV") << dv << 0 << QSize(720, 480) << "8:9" << "4:3";
        QTest::newRow("NTSC DV at a width") << dv << 640 << QSize(640, 480) << "1:1" << "4:3";
        QTest::newRow("anamorphic") << anamorphic << 0 << QSize(1440, 1080) << "4:3" << "16:9";
        QTest::newRow("anamorphic at a width") << anamorphic << 960 << QSize(960, 540) << "1:1" << "16:9";
    }

    // Players show the export in the source's shape: its pixels keep their
    // shape, or a width set by the user gives square pixels at the shape's
    // height.
    void pictureShapeIsKept()
    {
        QFETCH(QString, source);
        QFETCH(int, width);
        QTemporaryDir dir;
        const QString target = dir.filePath("shaped.mp4");
        const ExportResult result = Export(source, target, {ExportFormat::Mpeg4H264Aac, width, 30, false});
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
        // Reads four fields of the first stream and splits them on commas.
        const QStringList fields = StreamFields(target, 0, "width,height,sample_aspect_ratio,display_aspect_ratio")
                                       .split(QLatin1Char(','));
        QCOMPARE(fields.size(), 4);
        QFETCH(QSize, size);
        QFETCH(QString, pixelShape);
        QFETCH(QString, pictureShape);
        QCOMPARE(QSize(fields[0].toInt(), fields[1].toInt()), size);
        QCOMPARE(fields[2], pixelShape);
        QCOMPARE(fields[3], pictureShape);
    }

    // A movie whose media end halfway through is exported as far as they
    // reach, in every format, and the result says where they ended.
    void mediaEndingEarlyIsExportedAndTold()
    {
        QTemporaryDir dir;
        const QString source = CopyFrom(kExportFixtures, dir, "cut.mov");
        for (const ExportFormat format :
             {ExportFormat::Mpeg4H264Aac, ExportFormat::QuickTimeProRes, ExportFormat::QuickTimeCopy}) {
            // The format's number goes into each file name, so every format writes a file of its
            // own.
            const QString target = dir.filePath(QStringLiteral("cut %1.%2").arg(int(format)).arg(FormatInfo(format).extension));
            const ExportResult result = Export(source, target, {format, 0, 23, true});
            QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));
            // What the file holds, as ffprobe reads it, cut down to a tenth.
            const Probe out = ProbeMovie(target);
            QCOMPARE(out.Count("audio"), 1);
            const double video = out.First("video")->duration;
            const double sound = out.First("audio")->duration;
            // The video ends at about 1.52 s, within 0.05 s.
            QVERIFY2(std::abs(video - 1.52) < 0.05, qPrintable(QString::number(video)));
            // Floors to tenths, so 1.52 becomes "1.5" and 1.49 becomes "1.4".
            const auto tenths = [](double seconds) { return QString::number(std::floor(seconds * 10) / 10); };
            // The message keeps two spaces between its sentences.
            QCOMPARE(result.message, QStringLiteral("The media of \"cut.mov\" ended at 1.5 s of 3 s.  The exported "
                                                    "movie holds %1 s of video and %2 s of sound.")
                                         .arg(tenths(video), tenths(sound)));
        }
    }

    // A turned picture is placed as the viewer places it: the exported
    // picture is the viewer's composition of the same frame.
    void turnedPictureLooksAsTheViewerShowsIt()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kViewerFixtures, "rotated.mov");
        const QString target = dir.filePath("turned.mp4");
        const ExportResult result = Export(source, target, {ExportFormat::Mpeg4H264Aac, 0, 10, true});
        QVERIFY2(result.outcome == ExportResult::Outcome::Exported, qPrintable(result.message));

        EditableMovie movie;
        QVERIFY(movie.Open(source));
        // The expected picture is the viewer's layout for the movie, given the source's picture
        // decoded at 0.5 s and then composed.
        MovieFrame viewer = FrameLayout(movie);
        viewer.picture = DecodePicture(source, 0.5, nullptr);
        const QImage expected = viewer.Compose().convertToFormat(QImage::Format_RGB32);
        const QImage exported = FrameAt(target, 0.5);
        // The export's size is the composition's size rounded down to even numbers in each
        // direction, so 241 becomes 240.
        QCOMPARE(exported.size(), QSize(expected.width() & ~1, expected.height() & ~1));
        int different = 0;
        // Samples every fourth pixel in each direction.
        for (int y = 0; y < exported.height(); y += 4) {
            for (int x = 0; x < exported.width(); x += 4)
                different += Near(exported.pixelColor(x, y), expected.pixelColor(x, y), 60) ? 0 : 1;
        }
        // Fewer than 1% of the sampled pixels may miss the tolerance of 60.
        QVERIFY2(different * 100 < (exported.width() / 4) * (exported.height() / 4), qPrintable(QString::number(different)));
    }

    // Cancelling part way leaves nothing new, and a file already at the
    // target keeps its bytes.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("transcode") << ExportFormat::QuickTimeH264Aac;
        QTest::newRow("copy") << ExportFormat::QuickTimeCopy;
    }

    void cancelLeavesNothing()
    {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString target = dir.filePath("My Movie.mov");
        WriteAll(target, "the user's earlier export");
        ExportControl control;
        // Asks to cancel at the first progress report, so the export stops after it has begun.
        control.progress = [&control](double) { control.cancel = true; };
        const ExportResult result = ExportMovie(source, target, {format, 0, 23, true}, control);
        QVERIFY(result.outcome == ExportResult::Outcome::Cancelled);
        // The file already at the target keeps its earlier bytes.
        QCOMPARE(ReadAll(target), QByteArray("the user's earlier export"));
        QCOMPARE(Files(dir.path()), QStringList({"My Movie.mov", QFileInfo(source).fileName()}));
    }

    // A folder that cannot be written into gives a message and no file.
    void unwritableFolderFails()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString folder = dir.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        // Held in an optional so it can be ended before the folder is listed.
        std::optional<ReadOnlyPath> readOnly(std::in_place, folder);
        // When Holds is false, the folder is still writable by this user.
        if (!readOnly->Holds())
            QSKIP("this user can write into read-only folders and cannot make them immutable");
        for (const ExportFormat format : {ExportFormat::Mpeg4H264Aac, ExportFormat::QuickTimeCopy}) {
            const ExportResult result = Export(source, folder + "/My Movie.mp4", {format, 0, 23, true});
            QVERIFY(result.outcome == ExportResult::Outcome::Failed);
            // The message starts with a quoted name and ends with a full stop.
            QVERIFY2(result.message.startsWith("\"") && result.message.endsWith("."), qPrintable(result.message));
            QVERIFY2(result.message.contains("My Movie") || result.message.contains(QFileInfo(source).fileName()),
                     qPrintable(result.message));
        }
        readOnly.reset();
        QVERIFY(Files(folder).isEmpty());
    }

    // A disk that fills up part way gives a message that says so, and the
    // part written is removed.
    void fullDiskFails()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        const QString disk = dir.filePath("small disk");
        QVERIFY(QDir().mkdir(disk));
        // A 16 KiB tmpfs fills quickly. Mounting one needs permission, so the test is skipped
        // where mount fails.
        if (Run("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", disk}).exitCode != 0)
            QSKIP("this user cannot mount a small disk");
        // The guard unmounts on every exit from the test, including a failed check.
        const auto unmount = qScopeGuard([&] { Run("umount", {disk}); });
        // Quality 0 is lossless H.264, which makes large output that overruns the small disk.
        const ExportResult transcoded = Export(source, disk + "/My Movie.mp4", {ExportFormat::Mpeg4H264Aac, 0, 0, true});
        const ExportResult copied = Export(source, disk + "/My Movie.mov", {ExportFormat::QuickTimeCopy, 0, 0, true});
        const QStringList left = Files(disk);
        QVERIFY(transcoded.outcome == ExportResult::Outcome::Failed);
        QCOMPARE(transcoded.message, QStringLiteral("\"My Movie.mp4\" cannot be exported: the disk is full."));
        QVERIFY(copied.outcome == ExportResult::Outcome::Failed);
        // The copy's message names the source, while the transcode's message names the target.
        QCOMPARE(copied.message, QStringLiteral("\"green.mov\" cannot be copied: the disk is full."));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    }

    // A damaged movie fails with a message and leaves nothing.
    void unreadableMovieFails()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("broken.mov");
        WriteAll(source, QByteArray(4096, 'x'));
        // Runs with default settings.
        const ExportResult result = Export(source, dir.filePath("out.mp4"), {});
        QVERIFY(result.outcome == ExportResult::Outcome::Failed);
        QVERIFY2(result.message.startsWith("\"out.mp4\" cannot be exported: "), qPrintable(result.message));
        // Only the damaged source is left in the folder.
        QCOMPARE(Files(dir.path()), QStringList({"broken.mov"}));
    }

    // On its own thread the export reports its progress, and a cancel stops it.
    void taskRunsOffTheCallingThread()
    {
        QTemporaryDir dir;
        const QString source = Stamped(dir, kExportFixtures, "green.mov");
        ExportTask done(source, dir.filePath("done.mp4"), {});
        QSignalSpy progressed(&done, &ExportTask::Progressed);
        QSignalSpy finished(&done, &ExportTask::Finished);
        // Start returns while the export keeps running.
        done.Start();
        QVERIFY(done.IsRunning());
        // The spy's wait runs the event loop for up to 60 s, so signals sent from the export's
        // thread are delivered.
        QVERIFY(finished.wait(60000));
        QVERIFY(!done.IsRunning());
        QVERIFY(done.Result().outcome == ExportResult::Outcome::Exported);
        QVERIFY(progressed.size() > 10);
        QCOMPARE(progressed.last().first().toDouble(), 1.0);

        ExportTask cancelled(source, dir.filePath("cancelled.mp4"), {});
        QSignalSpy cancelledFinished(&cancelled, &ExportTask::Finished);
        cancelled.Start();
        // Cancels right after starting. The result must then be Cancelled, with no output file
        // left.
        cancelled.Cancel();
        QVERIFY(cancelledFinished.wait(60000));
        QVERIFY(cancelled.Result().outcome == ExportResult::Outcome::Cancelled);
        QVERIFY(!QFile::exists(dir.filePath("cancelled.mp4")));
    }
};

QTEST_MAIN(TestMovieExporter)
#include "tst_MovieExporter.moc"
