#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/Viewer.h"
#include "tests/tracks/TracksFixture.h"
#include "widgets/UpDownArrows.h"

#include <QRegularExpression>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

using MovieFixtures::ReadAll;
using MovieFixtures::Run;

namespace {

// The layers of a file's track headers, as mediainfo reads them, in track
// order; a negative layer reads as its 16-bit complement.
QList<int> LayersByMediaInfo(const QString &path)
{
    const MovieFixtures::ToolRun run = Run("mediainfo", {"--Details=1", path});
    QList<int> layers;
    static const QRegularExpression layer(R"(^\s*\S+\s+Layer:\s+(\d+))", QRegularExpression::MultilineOption);
    for (auto match = layer.globalMatch(run.out); match.hasNext();)
        layers << qint16(match.next().captured(1).toInt());
    return layers;
}

// The editor over the program's own player and scripts, with a movie listed
// and its row `row` selected.
struct PlayerFixture : TracksFixture
{
    PlayerFixture(const QString &name, int row)
    {
        RegisterScripts(runner, viewer, [](Rgb16 start) { return std::optional<Rgb16>(start); });
        InstallScriptRunner(&runner);
        movie = ListAndSelect(name, row);
    }

    ~PlayerFixture() { InstallScriptRunner(nullptr); }

    Viewer viewer;
    CompiledScriptRunner runner;
    QString movie;
};

// What another program does to the listed movie `movie`, by ffmpeg's
// stream copy or by putting another movie in its place.
void ChangeBehindTheList(const QString &change, const QString &movie, const QString &otherMovie)
{
    const QString copy = movie + ".new.mov";
    QStringList maps;
    if (change == "track removed")
        maps = {"-map", "0:1", "-map", "0:2"};
    else if (change == "track added")
        maps = {"-map", "0:2", "-map", "0"};
    else if (change == "tracks reordered")
        maps = {"-map", "0:2", "-map", "0:0", "-map", "0:1"};
    else if (change == "tracks reordered in place, size and time kept")
        maps = {"-map", "0:2", "-map", "0:0", "-map", "0:1"};
    if (change.endsWith("in place, size and time kept")) {
        // As a copy that keeps the source's times writes it, or as a file
        // system that keeps whole seconds shows it: the file itself tells
        // nothing, only the tracks do.
        struct stat listed{};
        QVERIFY(::stat(QFile::encodeName(movie), &listed) == 0);
        const MovieFixtures::ToolRun run =
            Run("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y", "-i", movie} + maps
                              + QStringList{"-c", "copy", "-f", "mov", copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(QFileInfo(copy).size(), QFileInfo(movie).size());
        MovieFixtures::WriteAll(movie, ReadAll(copy));
        const timespec times[2] = {listed.st_atim, listed.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(movie), times, 0) == 0);
    } else if (!maps.isEmpty()) {
        const MovieFixtures::ToolRun run =
            Run("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y", "-i", movie} + maps
                              + QStringList{"-c", "copy", "-f", "mov", copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(std::rename(QFile::encodeName(copy), QFile::encodeName(movie)) == 0);
    } else if (change == "replaced by another movie") {
        QVERIFY(QFile::copy(otherMovie, copy));
        QVERIFY(std::rename(QFile::encodeName(copy), QFile::encodeName(movie)) == 0);
    } else {
        // The same file, written over.
        MovieFixtures::WriteAll(movie, ReadAll(otherMovie));
    }
}

// The track kinds as listed, in row order.
QStringList ListedKinds(TracksFixture &f)
{
    QStringList kinds;
    for (const QString &row : f.Rows())
        kinds << row.section('|', 2, 2);
    return kinds;
}

} // namespace

// The track editor's edits through the program's player, checked in the file
// by outside readers.
class TestTrackEdits : public QObject
{
    Q_OBJECT

private slots:
    // The layer dialog's change is in the file, where mediainfo reads it, and
    // the refreshed list shows it.
    void layerChangeReachesTheFile()
    {
        PlayerFixture f("three_tracks.mov", 2);
        QCOMPARE(f.Rows()[2], QString("Enabled|0|Text|00:00:01"));
        f.Editor().ChangeButton1_Action();
        Window4b &dialog = *Window4b::Opened();
        for (int click = 0; click < 3; ++click)
            emit dialog.UpDownArrows1->Down();
        dialog.OkayButton1->click();
        QVERIFY(f.boxes.texts.isEmpty());

        QCOMPARE(LayersByMediaInfo(f.movie), QList<int>({0, 0, -3}));
        QTRY_COMPARE_WITH_TIMEOUT(f.Rows().size(), 3, 2000);
        QCOMPARE(f.Rows()[2], QString("Enabled|-3|Text|00:00:01"));
    }

    // Another program changes the movie between the listing and the button:
    // neither Delete nor Change acts on a track by a row number that no
    // longer names the track its row showed. The file stays as the other
    // program made it, the user is told, and the list shows the movie anew.
    void editOfAMovieChangedSinceItWasListed_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("relisted");
        const QStringList alike{"Video", "Audio", "Text"};
        for (const QString button : {"Delete", "Change"}) {
            const auto row = [&](const QString &change, const QStringList &relisted,
                                 const QString &listed = "three_tracks.mov") {
                QTest::addRow("%s, %s", qPrintable(button), qPrintable(change))
                    << listed << button << change << relisted;
            };
            row("track removed", {"Audio", "Text"});
            row("track added", {"Text", "Video", "Audio", "Text"});
            row("tracks reordered", {"Text", "Video", "Audio"});
            row("tracks reordered in place, size and time kept", {"Text", "Video", "Audio"},
                "three_tracks_copied.mov");
            // Another movie whose tracks list alike.
            row("replaced by another movie", alike);
            row("written over by another movie", alike);
        }
    }

    void editOfAMovieChangedSinceItWasListed()
    {
        QFETCH(QString, listed);
        QFETCH(QString, button);
        QFETCH(QString, change);
        QFETCH(QStringList, relisted);
        // The sound track, row 2.
        PlayerFixture f(listed, 1);
        QCOMPARE(ListedKinds(f), QStringList({"Video", "Audio", "Text"}));
        if (button == "Change") {
            f.Editor().ChangeButton1_Action();
            emit Window4b::Opened()->UpDownArrows1->Up();
        }
        ChangeBehindTheList(change, f.movie, f.Movie("three_tracks_other.mov"));
        const QByteArray changed = ReadAll(f.movie);

        f.question.answerYes = true;
        if (button == "Delete") {
            f.Editor().Timer1_Action();
            f.Editor().DeleteButton1->click();
        } else {
            Window4b::Opened()->OkayButton1->click();
        }

        QCOMPARE(ReadAll(f.movie), changed);
        QCOMPARE(f.boxes.texts.size(), 1);
        const QString said = f.boxes.texts[0];
        for (const QString &part : {'"' + listed + "\" has changed since its tracks were listed",
                                    QString(button == "Delete" ? "no track was deleted" : "no layer was changed"),
                                    QString("the file was left as it is")})
            QVERIFY2(said.contains(part), qPrintable(said));
        QTRY_VERIFY(!Window4b::Opened());
        QCOMPARE(ListedKinds(f), relisted);
        QCOMPARE(f.Editor().FItemA, f.movie);
        QCOMPARE(f.Editor().ListIndex(), -1);
        QVERIFY(!f.Editor().Timer2->isActive());

        // The new listing is what the next edit acts on.
        f.Select(relisted.size() - 1);
        f.Editor().Timer1_Action();
        f.Editor().DeleteButton1->click();
        QCOMPARE(f.boxes.texts.size(), 1);
        QCOMPARE(MovieFixtures::StreamCount(f.movie), relisted.size() - 1);
    }

    // A movie that cannot be changed in place: one message naming the file
    // and why, the file byte for byte as it was, the list kept.
    void layerChangeRefused()
    {
        PlayerFixture f("clip.dv", 0);
        const QByteArray before = ReadAll(f.movie);
        const QStringList rows = f.Rows();
        QVERIFY(!rows.isEmpty());
        f.Editor().ChangeButton1_Action();
        emit Window4b::Opened()->UpDownArrows1->Up();
        Window4b::Opened()->OkayButton1->click();
        QCOMPARE(f.boxes.texts.size(), 1);
        QVERIFY2(f.boxes.texts[0].contains("clip.dv") && f.boxes.texts[0].contains("DV"),
                 qPrintable(f.boxes.texts[0]));
        QCOMPARE(ReadAll(f.movie), before);
        QTRY_VERIFY(!Window4b::Opened());
        QCOMPARE(f.Rows(), rows);
        QCOMPARE(f.Editor().FItemA, f.movie);
        QVERIFY(!f.Editor().Timer2->isActive());
    }

    // The listed movie cut short by another program before Delete or Change:
    // one message, the file as the other program left it, and the editor
    // forgets the movie at once, so no button offers to act on its old rows.
    void editOfAMovieThatCanNoLongerBeOpened_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Delete") << "Delete";
        QTest::newRow("Change") << "Change";
    }
    void editOfAMovieThatCanNoLongerBeOpened()
    {
        QFETCH(QString, button);
        PlayerFixture f("three_tracks.mov", 1);
        f.Editor().Timer1_Action();
        QVERIFY(f.Editor().DeleteButton1->isEnabled());
        if (button == "Change")
            f.Editor().ChangeButton1_Action();
        const QByteArray whole = ReadAll(f.movie);
        MovieFixtures::WriteAll(f.movie, whole.left(whole.size() / 2));
        const QByteArray cut = ReadAll(f.movie);

        f.question.answerYes = true;
        if (button == "Delete")
            f.Editor().DeleteButton1->click();
        else
            Window4b::Opened()->OkayButton1->click();

        QCOMPARE(ReadAll(f.movie), cut);
        QCOMPARE(f.boxes.texts.size(), 1);
        const QString said = f.boxes.texts[0];
        for (const QString &part : {QString("three_tracks.mov"), QString("Its tracks cannot be listed"),
                                    QString(button == "Delete" ? "no track was deleted" : "no layer was changed")})
            QVERIFY2(said.contains(part), qPrintable(said));
        QTRY_VERIFY(!Window4b::Opened());
        QCOMPARE(f.Rows(), QStringList());
        QCOMPARE(f.Fields(), QStringList({"", "", ""}));
        QCOMPARE(f.Editor().FItemA, QString());
        QVERIFY(!f.Editor().DeleteButton1->isEnabled());
        QVERIFY(!f.Editor().ChangeButton1->isEnabled());
        QVERIFY(!f.Editor().Timer2->isActive());
    }

    // Deleting a track that another refers to removes the reference too: the
    // video no longer names the chapters' text track, and other readers read
    // the movie without a warning.
    void deleteRemovesEveryReference()
    {
        PlayerFixture f("chapters.mov", 1);
        QCOMPARE(f.Rows()[1].section('|', 2, 2), QString("Text"));
        QVERIFY(Run("mediainfo", {"--Details=1", f.movie}).out.contains("Track Reference"));
        f.question.answerYes = true;
        f.Editor().DeleteButton1_Action();
        QVERIFY(f.boxes.texts.isEmpty());
        QVERIFY(!Run("mediainfo", {"--Details=1", f.movie}).out.contains("Track Reference"));
        QCOMPARE(MovieFixtures::StreamCount(f.movie), 1);
        QCOMPARE(MovieFixtures::ReadWarnings(f.movie), QString());
        QTRY_COMPARE_WITH_TIMEOUT(f.Rows().size(), 1, 2000);
    }
};

SHELL_TEST_MAIN(TestTrackEdits)
#include "tst_TrackEdits.moc"
