#include "MovieFixtures.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieFileWriter.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>

using namespace MovieFixtures;

namespace {

enum class Failure {
    Before,   // the step is not done
    After,    // the step is done, then reports failure
    Halfway,  // a write gets half its bytes to the disk
};

// Passes the steps of a save to the disk and fails the chosen one. When it
// `dies`, every later step fails too, as if the program had stopped there.
class FailingWriter : public MovieFileWriter
{
public:
    FailingWriter(const QString &path, int failAt, Failure failure, bool dies)
        : disk_(path), failAt_(failAt), failure_(failure), dies_(dies)
    {
    }

    void WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override
    {
        Step([&] { disk_.WriteAt(offset, bytes); }, [&] { disk_.WriteAt(offset, bytes.first(bytes.size() / 2)); });
    }
    void Flush() override
    {
        Step([&] { disk_.Flush(); }, [] {});
    }
    void Truncate(uint64_t size) override
    {
        Step([&] { disk_.Truncate(size); }, [] {});
    }
    void Lock() override
    {
        lockStep = steps;
        Step([&] { disk_.Lock(); }, [] {});
    }
    void Unlock() noexcept override { disk_.Unlock(); }

    int steps = 0;
    int lockStep = -1;

private:
    template <typename Do, typename Half>
    void Step(Do perform, Half half)
    {
        const int step = steps++;
        if (dead_)
            throw MovieError("stopped");
        if (step != failAt_) {
            perform();
            return;
        }
        if (failure_ == Failure::After)
            perform();
        else if (failure_ == Failure::Halfway)
            half();
        dead_ = dies_;
        throw MovieError("failed on purpose");
    }

    DiskMovieFileWriter disk_;
    int failAt_;
    Failure failure_;
    bool dies_;
    bool dead_ = false;
};

// The movies a save takes different paths through.
enum class Layout {
    HeaderAtTheEnd,   // the new header is appended
    OpenEnded,        // the last box, stored with size 0, is given its size first
    RoomAfterHeader,  // the new header goes into the free space after the old one
    TrailingZeros,    // zero bytes after the last box become a 'free' box first
    MergedFreeSpace,  // the new header goes into small free boxes made one first
    BeforeATrailer,   // the same with another program's bytes at the end: the
                      // samples go into the free space too
    StampedOnce,      // the header at the end once more: the samples go into
                      // the header it retired, before the first text samples
};

// Bytes another program put after the last box, which every save keeps.
const QByteArray kTrailer = QByteArray("device trailer ").repeated(70);

// The room after a front header as 'free' and 'skip' boxes of 400 bytes,
// none of which holds a header.
QByteArray SplitFreeSpace(QByteArray bytes)
{
    const qint64 room = bytes.indexOf("free") - 4;
    const qint64 end = room + qFromBigEndian<quint32>(bytes.constData() + room);
    for (qint64 offset = room; offset < end; offset += 400) {
        const quint32 size = end - offset < 800 ? quint32(end - offset) : 400;
        qToBigEndian(size, bytes.data() + offset);
        bytes.replace(offset + 4, 4, (offset - room) / 400 % 2 ? "skip" : "free");
        if (size != 400)
            break;
    }
    return bytes;
}

QString CopyWithLayout(const QTemporaryDir &dir, Layout layout)
{
    switch (layout) {
    case Layout::HeaderAtTheEnd:
        return Copy(dir, "h264_aac.mov");
    case Layout::RoomAfterHeader:
        return Copy(dir, "padded_faststart.mov");
    case Layout::TrailingZeros: {
        const QString path = Copy(dir, "h264_aac.mov");
        WriteAll(path, ReadAll(path) + QByteArray(100, '\0'));
        return path;
    }
    case Layout::MergedFreeSpace:
    case Layout::BeforeATrailer: {
        const QString path = Copy(dir, "padded_faststart.mov");
        WriteAll(path, SplitFreeSpace(ReadAll(path)) + (layout == Layout::BeforeATrailer ? kTrailer : QByteArray()));
        return path;
    }
    case Layout::StampedOnce: {
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        if (!movie.Open(path) || !movie.AddTextTrack("first", DefaultTextTrackProperties(movie.PictureSize()))
            || !movie.Save())
            qFatal("%s", qPrintable(movie.ErrorString()));
        return path;
    }
    case Layout::OpenEnded:
        break;
    }
    const QString path = Copy(dir, "mpeg4_faststart.mp4");
    QByteArray bytes = ReadAll(path);
    bytes.replace(bytes.lastIndexOf("mdat") - 4, 4, QByteArray(4, '\0'));
    WriteAll(path, bytes);
    return path;
}

bool AddText(EditableMovie &movie, const QString &path, MovieFileWriter &writer)
{
    return movie.Open(path) && movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize()))
        && movie.Save(writer);
}

}

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Layout)

class TestSaveCrashSafety : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QHash<QByteArray, QStringList> streamsOfFile;

    // What ffmpeg reads of the movie at `path` (the MD5 of each stream's
    // packets). The saves below leave few distinct files, each read once.
    QStringList Streams(const QString &path)
    {
        const QByteArray key = QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
        const auto found = streamsOfFile.constFind(key);
        if (found != streamsOfFile.constEnd())
            return *found;
        return streamsOfFile[key] = StreamMd5s(path);
    }

    // The number of steps of a whole save of `fixture`, the one that locks
    // the file, and the file it saves.
    int StepsOfASave(const QString &path, int &lockStep, QByteArray &saved)
    {
        const QByteArray original = ReadAll(path);
        FailingWriter counter(path, -1, Failure::Before, false);
        EditableMovie movie;
        if (!AddText(movie, path, counter))
            qFatal("%s", qPrintable(movie.ErrorString()));
        saved = ReadAll(path);
        WriteAll(path, original);
        lockStep = counter.lockStep;
        return counter.steps;
    }

    static constexpr std::pair<Layout, const char *> kLayouts[] = {
        {Layout::HeaderAtTheEnd, "header at the end"},
        {Layout::OpenEnded, "last box without size"},
        {Layout::RoomAfterHeader, "room after the header"},
        {Layout::TrailingZeros, "zeros after the last box"},
        {Layout::MergedFreeSpace, "free boxes made one"},
        {Layout::BeforeATrailer, "free boxes made one, before a trailer"},
        {Layout::StampedOnce, "samples beside the media"},
    };

private slots:
    // A movie kept open saves again at once: what the first save left of
    // the file is known without reading it anew, and is what the second
    // finds there.
    void eachLayoutSavesTwiceInARow_data()
    {
        QTest::addColumn<Layout>("layout");
        for (const auto &[layout, file] : kLayouts)
            QTest::addRow("%s", file) << layout;
    }

    void eachLayoutSavesTwiceInARow()
    {
        QFETCH(Layout, layout);
        const QString path = CopyWithLayout(dir, layout);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        const int before = movie.TrackCount();
        for (const char *text : {"one", "two"})
            QVERIFY2(movie.AddTextTrack(text, DefaultTextTrackProperties(movie.PictureSize())) && movie.Save(),
                     qPrintable(movie.ErrorString()));
        EditableMovie reread;
        QVERIFY(reread.Open(path));
        QCOMPARE(reread.TrackCount(), before + 2);
        QCOMPARE(reread.TextProperties(before + 1)->text, QStringLiteral("one"));
        QCOMPARE(reread.TextProperties(before + 2)->text, QStringLiteral("two"));
        if (layout == Layout::BeforeATrailer)
            QVERIFY(ReadAll(path).endsWith(kTrailer));
    }

    void everyStepLeavesTheOldOrTheNewMovie_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<Failure>("failure");
        for (const auto &[layout, file] : kLayouts) {
            QTest::addRow("%s, before a step", file) << layout << Failure::Before;
            QTest::addRow("%s, after a step", file) << layout << Failure::After;
            QTest::addRow("%s, half a write", file) << layout << Failure::Halfway;
        }
    }

    void everyStepLeavesTheOldOrTheNewMovie()
    {
        QFETCH(Layout, layout);
        QFETCH(Failure, failure);
        const QString path = CopyWithLayout(dir, layout);
        const QByteArray original = ReadAll(path);
        EditableMovie first;
        QVERIFY(first.Open(path));
        const int before = first.TrackCount();
        const QStringList packets = Streams(path);
        QCOMPARE(packets.size(), before);
        QByteArray saved;
        int lockStep = -1;
        const int steps = StepsOfASave(path, lockStep, saved);
        QVERIFY(steps >= 4);
        // The lock comes before every write.
        QCOMPARE(lockStep, 0);
        // The save takes the path the layout is for.
        if (layout == Layout::MergedFreeSpace || layout == Layout::BeforeATrailer) {
            qint64 offset = 0;
            while (saved.mid(offset + 4, 4) != "moov" && saved.mid(offset + 4, 4) != "mdat")
                offset += qFromBigEndian<quint32>(saved.constData() + offset);
            QCOMPARE(saved.mid(offset + 4, 4), QByteArray("moov"));
        }
        if (layout == Layout::StampedOnce)
            QVERIFY(saved.indexOf("stamp") < original.size());

        bool sawOld = false;
        bool sawNew = false;
        for (int failAt = 0; failAt < steps; ++failAt) {
            // The program stops at the step: nothing is undone, and the
            // message says so, never as a plain failure when the file may
            // hold the new movie.
            WriteAll(path, original);
            QString error;
            {
                FailingWriter writer(path, failAt, failure, true);
                EditableMovie movie;
                QVERIFY(!AddText(movie, path, writer));
                error = movie.ErrorString();
            }
            EditableMovie after;
            QVERIFY2(after.Open(path), qPrintable(QStringLiteral("step %1: %2").arg(failAt).arg(after.ErrorString())));
            const int tracks = after.TrackCount();
            QVERIFY2(tracks == before || tracks == before + 1, qPrintable(QString::number(failAt)));
            QCOMPARE(Streams(path).size(), tracks);
            if (failAt == lockStep) {
                // Stopped before its first write: nothing to restore.
                QCOMPARE(ReadAll(path), original);
                QVERIFY2(!error.contains("restored"), qPrintable(error));
            } else {
                QVERIFY2(error.contains("could not be restored"), qPrintable(error));
            }
            if (tracks > before)
                QVERIFY2(!error.contains("unchanged") && error.contains("changed"), qPrintable(error));
            else
                QVERIFY2(!error.contains("already holds the changed movie"), qPrintable(error));
            if (layout == Layout::BeforeATrailer)
                QVERIFY(ReadAll(path).endsWith(kTrailer));
            sawOld = sawOld || tracks == before;
            sawNew = sawNew || tracks > before;

            // The next save, after the crash, succeeds: whatever the cut
            // save left is recovered, and no packet of the movie changes.
            QVERIFY2(after.AddTextTrack("again", DefaultTextTrackProperties(after.PictureSize())) && after.Save(),
                     qPrintable(QStringLiteral("step %1: %2").arg(failAt).arg(after.ErrorString())));
            const QStringList resaved = Streams(path);
            QCOMPARE(resaved.size(), tracks + 1);
            QCOMPARE(resaved.mid(0, before), packets);

            // The save fails at the step and the program goes on: the file
            // is restored byte for byte.
            WriteAll(path, original);
            {
                FailingWriter writer(path, failAt, failure, false);
                EditableMovie movie;
                QVERIFY(!AddText(movie, path, writer));
                QVERIFY(movie.ErrorString().contains("failed on purpose"));
            }
            if (failure != Failure::After || failAt < steps - 1)
                QCOMPARE(ReadAll(path), original);
        }
        QVERIFY(sawOld);
        QVERIFY(sawNew || failure == Failure::Before);
    }

    void fullDiskGivesAClearErrorAndChangesNothing()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack(QString(3000, 'x'), DefaultTextTrackProperties(movie.PictureSize())));

        // The process may write no file past a few bytes more than the movie.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = rlim_t(original.size() + 100);
        setrlimit(RLIMIT_FSIZE, &limited);
        const bool saved = movie.Save();
        setrlimit(RLIMIT_FSIZE, &old);

        QVERIFY(!saved);
        QVERIFY2(movie.ErrorString().contains("the disk is full"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), original);
    }
};

QTEST_GUILESS_MAIN(TestSaveCrashSafety)
#include "tst_SaveCrashSafety.moc"
