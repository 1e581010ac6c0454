/*
 * Tests the track editor window (Window4) through TracksFixture, which opens the editor, drops
 * movie files on it and reads back its rows and fields. Most tests call the buttons' _Action
 * methods or the timers' actions directly, then compare what the window shows. A
 * RecordingScriptRunner records each script the editor runs, with its parameters, and hands out
 * queued answers to the layer readings. f.question records the delete confirmation and answers it
 * from answerYes, and f.boxes collects the caution texts. After a delete, the tests check the
 * rewritten movie by stream count and per-stream MD5, and they wait up to two seconds for the
 * Timer2 refresh that fills the list again.
 */
#include "shell/MenuBar1.h"
#include "shell/Toolbar1.h"
#include "tests/support/ReadOnlyPath.h"
#include "tests/support/RecordingScriptRunner.h"
#include "tests/tracks/TracksFixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>

#include <optional>

using MovieFixtures::ReadAll;
using MovieFixtures::StreamCount;
using MovieFixtures::StreamMd5;

namespace {

// Shown before every delete attempt, including one made with no row selected.
const QString Question = "Are you sure you want to delete this track?";
// Reported by Delete when the editor holds no listed movie, as between a delete and its refresh.
const QString Invalid = "The path to the imported movie file is invalid.";
// Reported by Delete when the listed path no longer exists on disk.
const QString Missing = "The imported movie file does not exist.";

// Each layer answer differs from the others and from the track numbers.
void AnswerLayers(RecordingScriptRunner &runner, const QStringList &layers)
{
    // One queued answer is used per QTLayer2 reading, in order, so the first answer goes to track
    // 1, the second to track 2, and so on.
    for (const QString &layer : layers)
        runner.Queue(ScriptNumber::QTLayer2, layer);
}

} // namespace

// The track editor: its window, the drop box, the listing with its layers,
// Delete with the refresh, Change, Close and the buttons' enabling.
class TestWindow4 : public QObject
{
    Q_OBJECT

private slots:
    // "Edit tracks" opens the editor over the main window, empty, titled and
    // laid out as a fresh window; a second click shows the same one.
    void toolbarOpensTheEditor()
    {
        // The fixture starts with the main window only; the editor is not open yet.
        TracksFixture f;
        QVERIFY(!Window4::Opened());
        // Emitting the toolbar's Action signal with an item name acts as a click on that toolbar
        // item.
        emit f.main->findChild<Toolbar1 *>("Toolbar1")->Action("ToolItemTracks");
        Window4 *editor = Window4::Opened();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(), QString("Tambrelix: Editing tracks"));
        QCOMPARE(editor->centralWidget()->size(), QSize(566, 290));
        // The editor's content sits 97 pixels right of the main window's content and 56 pixels
        // above it.
        QCOMPARE(ContentPosition(*editor), ContentPosition(*f.main) + QPoint(97, -56));
        // Either window or application modality passes.
        QVERIFY(editor->windowModality() != Qt::NonModal);
        QVERIFY(editor->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(editor->windowFlags() & Qt::WindowMinimizeButtonHint);
        // The editor has close and minimize boxes but no maximize box.
        QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));

        // A second request, here spelled in lower case, must leave the same editor in place rather
        // than open another.
        emit f.main->findChild<Toolbar1 *>("Toolbar1")->Action("toolitemtracks");
        QCOMPARE(Window4::Opened(), editor);
        // Another toolbar item, pressed while the editor is open, does not replace it.
        emit f.main->findChild<Toolbar1 *>("Toolbar1")->Action("ToolItemPreferences");
        QCOMPARE(Window4::Opened(), editor);
    }

    // Checks a fresh editor: its layout, empty fields, disabled input and buttons, hidden reload
    // and layer buttons, the timers' state and the empty list's header.
    void controlsOfAFreshEditor()
    {
        TracksFixture f;
        Window4 &editor = f.Editor();
        QCOMPARE(editor.Listbox1->geometry(), QRect(20, 110, 420, 170));
        QCOMPARE(editor.CanvasA4->geometry(), QRect(20, 5, 100, 100));
        QCOMPARE(editor.TextField1->geometry(), QRect(220, 15, 320, 22));
        QCOMPARE(editor.DeleteButton1->geometry(), QRect(465, 110, 76, 20));
        QCOMPARE(editor.ChangeButton1->geometry(), QRect(465, 140, 76, 20));
        // The Close button sits one pixel left of Delete and Change (464 against 465).
        QCOMPARE(editor.CloseButton1->geometry(), QRect(464, 250, 76, 20));
        QCOMPARE(editor.StaticText3->text(), QString("Resolution:"));
        QCOMPARE(editor.CanvasA4->toolTip(),
                 QString("Drag and drop a movie file (3GP, 3GP2, DV, M4V, MOV, MP4) to edit"));
        QVERIFY(!editor.CanvasA4->Backdrop().isNull());
        QCOMPARE(f.Fields(), QStringList({"", "", ""}));
        QVERIFY(!editor.TextField1->isEnabled());
        QVERIFY(!editor.DeleteButton1->isEnabled());
        QVERIFY(!editor.ChangeButton1->isEnabled());
        QVERIFY(editor.ReloadButton1->isHidden());
        QVERIFY(editor.LayerButton1->isHidden());
        // Timer1 ticks every second from the start. The tests call Timer1_Action to bring the
        // Delete and Change enabling up to date with the selection.
        QVERIFY(editor.Timer1->isActive());
        QCOMPARE(editor.Timer1->interval(), 1000);
        // Timer2 is the 500 ms refresh, and it stays stopped until a delete starts it.
        QVERIFY(!editor.Timer2->isActive());
        QCOMPARE(editor.Timer2->interval(), 500);
        // FItemA holds the listed movie's path. Empty means nothing is listed.
        QCOMPARE(editor.FItemA, QString());

        QTreeWidget *list = editor.Listbox1;
        QCOMPARE(list->topLevelItemCount(), 0);
        // The trailing space is part of the expected header text.
        QCOMPARE(list->headerItem()->text(3), QString("Duration "));
        QCOMPARE(list->header()->sectionSize(0), 60);
        QCOMPARE(list->header()->sectionSize(1), 50);
        QCOMPARE(list->header()->sectionSize(2), 100);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    }

    // The three fields take no input, yet read black on white.
    void fieldsShowBlackTextOnWhite()
    {
        TracksFixture f;
        Window4 &editor = f.Editor();
        // The fields are disabled, yet they must not paint in the greyed style.
        for (QLineEdit *field : {editor.TextField1, editor.TextField2, editor.TextField3}) {
            field->setText("MMMM");
            // The field is rendered offscreen, so the check does not depend on the window being
            // exposed.
            const QImage picture = field->grab().toImage();
            // Inside the border, past the text.
            QCOMPARE(picture.pixelColor(field->width() - 6, field->height() / 2), QColor(Qt::white));
            // Finds the darkest grey in the left half, where "MMMM" is drawn. Below 40 counts as
            // black, which greyed text would not reach.
            int darkest = 255;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width() / 2; ++x)
                    darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
        }
    }

    // While the editor is in front, the file items and every help item but preferences are
    // disabled.
    void menusWhileTheEditorIsInFront()
    {
        TracksFixture f;
        // The menu check needs the editor to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&f.Editor()));
        MenuBar1 &bar = MenuBar1::Shared();
        for (const char *item : {"HelpAbout", "HelpCheckUpdate", "HelpDownload", "HelpGuide", "HelpSupport",
                                 "FileNew", "FileClose", "FileSave", "FileSaveAs", "FileExport", "FileQuit"})
            QVERIFY2(!bar.Item(item)->isEnabled(), item);
        QVERIFY(bar.Item("HelpPrefs")->isEnabled());
    }

    // One row per track in track order, each with its own duration, its layer
    // as the player reports it, and the even rows tinted.
    void listsEveryTrack()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        // Tracks 1, 2 and 3 read layers -7, 4 and 12.
        AnswerLayers(runner, {"-7", "4", "12"});
        const QString movie = f.Movie("three_tracks.mov");
        f.Drop({movie});

        // The fields hold the path, the duration as hh:mm:ss and the resolution as "W x H pixels".
        QCOMPARE(f.Fields(), QStringList({movie, "00:00:03", "64 x 48 pixels"}));
        QCOMPARE(f.Editor().TextField1->toolTip(), movie);
        // Each row reads enabled state | layer | type | duration.
        QCOMPARE(f.Rows(), QStringList({"Enabled|-7|Video|00:00:03", "Disabled|4|Audio|00:00:03",
                                        "Enabled|12|Text|00:00:01"}));
        QCOMPARE(f.Editor().FItemA, movie);
        // One QTLayer run opens the movie with its path, then one QTLayer2 reading follows per
        // track.
        QCOMPARE(runner.Scripts(), QList<int>({ScriptNumber::QTLayer, ScriptNumber::QTLayer2,
                                               ScriptNumber::QTLayer2, ScriptNumber::QTLayer2}));
        QCOMPARE(runner.ParametersOf(ScriptNumber::QTLayer), QVariantList{movie});
        // QTLayer2 is given the track number as text; the reading at index 2 is for track "3".
        QCOMPARE(runner.ParametersOf(ScriptNumber::QTLayer2, 2), QVariantList{"3"});

        QTreeWidget *list = f.Editor().Listbox1;
        // The first and third rows carry this tint, and the second stays white.
        const QColor tint(0xF1, 0xF5, 0xFA);
        QCOMPARE(list->topLevelItem(0)->background(3).color(), tint);
        QCOMPARE(list->topLevelItem(1)->background(0).color(), QColor(Qt::white));
        QCOMPARE(list->topLevelItem(2)->background(2).color(), tint);
        // The layer column is centred, while the type column is not centred horizontally.
        QCOMPARE(list->topLevelItem(1)->textAlignment(1), int(Qt::AlignCenter));
        QCOMPARE(list->topLevelItem(1)->textAlignment(2) & Qt::AlignHCenter, 0);
    }

    // A timecode track is listed as a disabled Unknown track. No layer answers are queued, so its
    // layer cell is empty.
    void trackTypeOfATimeCode()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        f.Drop({f.Movie("timecode.mov")});
        QCOMPARE(f.Rows().size(), 2);
        // The join puts every row into the failure message.
        QVERIFY2(f.Rows().contains("Disabled||Unknown|00:00:02"), qPrintable(f.Rows().join('\n')));
    }

    // Timed text, in either layout FFmpeg writes it, is text.
    void trackTypeOfTimedText()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        // Each drop replaces the previous listing; row 1 is the subtitle track in both files.
        for (const char *name : {"subtitled.mp4", "subtitled.mov"}) {
            f.Drop({f.Movie(name)});
            QCOMPARE(f.Rows().value(1).section('|', 2, 2), QString("Text"));
        }
    }

    // Files that are no movie are passed over without a word, and each
    // accepted one replaces the listing before it; a movie of sound alone
    // has tracks to list too.
    void drops_data()
    {
        // layerReadings counts QTLayer runs, one per movie that gets listed.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("layerReadings");
        // Two drops: the first lists three_tracks.mov and the second replaces it with the
        // sound-only song.mov, so QTLayer runs twice.
        QTest::newRow("sound only over a listed movie") << QStringList{"three_tracks.mov", "-", "song.mov"}
                                                       << "song.mov" << 2;
        // One drop of three files. The non-movie is skipped and both movies are listed in turn;
        // the last stays, again with two QTLayer runs.
        QTest::newRow("no movie in the middle") << QStringList{"h264_aac.mov", "notes.mov", "clip.3gp"}
                                                << "clip.3gp" << 2;
        // A file with a movie extension but text content lists nothing and reads no layers.
        QTest::newRow("no movie at all") << QStringList{"notes.mov"} << "" << 0;
        // A real movie under an extension the drop box does not take is never listed.
        QTest::newRow("not a listed extension") << QStringList{"clip.qt"} << "" << 0;
    }

    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QString, listed);
        QFETCH(int, layerReadings);
        TracksFixture f;
        RecordingScriptRunner runner;
        // notes.mov carries a movie extension but holds plain text.
        MovieFixtures::WriteAll(f.Path("notes.mov"), "not a movie at all");
        // clip.qt holds real movie content under an extension outside the accepted list.
        QFile::copy(f.Movie("h264_aac.mov"), f.Path("clip.qt"));
        // A "-" ends one drop and starts the next.
        QStringList paths;
        for (const QString &name : dropped) {
            if (name == "-") {
                f.Drop(paths);
                paths.clear();
            } else {
                // Uses a file already made in the fixture's folder if one exists; otherwise it
                // uses the sample movie of that name.
                paths << (QFileInfo::exists(f.Path(name)) ? f.Path(name) : f.Movie(name));
            }
        }
        // The last group has no trailing "-", so it is dropped here.
        f.Drop(paths);
        // The expected path is built with f.Path, so the listed movie must be the one in the
        // fixture's folder.
        QCOMPARE(f.Editor().FItemA, listed.isEmpty() ? QString() : f.Path(listed));
        QCOMPARE(f.Fields()[0], f.Editor().FItemA);
        QCOMPARE(runner.Scripts().count(ScriptNumber::QTLayer), layerReadings);
        // Rejected files raise no caution box.
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // Track 2 of 3 leaves the file; the other two keep every packet. The list
    // is empty at once and refilled half a second later, nothing selected.
    void deleteRemovesTheTrackFromTheFile()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.Movie("three_tracks.mov");
        // The checksums are taken before the delete and indexed by stream position.
        const QString video = StreamMd5(movie, 0);
        const QString text = StreamMd5(movie, 2);
        f.Drop({movie});
        // Row 1 is the audio track, the second of three.
        f.Select(1);
        // Enabling follows the selection only on a Timer1 tick, so one is run here.
        f.Editor().Timer1_Action();
        QVERIFY(f.Editor().DeleteButton1->isEnabled());
        QVERIFY(f.Editor().ChangeButton1->isEnabled());

        f.question.answerYes = true;
        // Clearing here means the script counts below cover only the delete and its refresh.
        runner.Clear();
        f.Editor().DeleteButton1->click();
        QCOMPARE(f.question.messages, QStringList{Question});
        QCOMPARE(f.question.explanations, QStringList{"Once deleted, it cannot be recovered."});
        QVERIFY(f.boxes.texts.isEmpty());
        // The list and FItemA empty at once, but the fields keep their texts until the refresh.
        QCOMPARE(f.Rows(), QStringList());
        QCOMPARE(f.Editor().FItemA, QString());
        QCOMPARE(f.Fields(), QStringList({movie, "00:00:03", "64 x 48 pixels"}));
        QVERIFY(f.Editor().Timer2->isActive());

        // After the delete, the text stream moves from index 2 to index 1 with the same checksum.
        QCOMPARE(StreamCount(movie), 2);
        QCOMPARE(StreamMd5(movie, 0), video);
        QCOMPARE(StreamMd5(movie, 1), text);

        QTRY_COMPARE_WITH_TIMEOUT(f.Rows().size(), 2, 2000);
        // No layer answers are queued, so the text row's layer cell is empty.
        QCOMPARE(f.Rows()[1], QString("Enabled||Text|00:00:01"));
        // ListIndex returns -1 when no row is selected.
        QCOMPARE(f.Editor().ListIndex(), -1);
        QCOMPARE(f.Editor().FItemA, movie);
        QVERIFY(!f.Editor().Timer2->isActive());
        // The layers are read at the end of the listing and once more.
        QCOMPARE(runner.Scripts().count(ScriptNumber::QTLayer), 2);
        // With nothing selected after the refresh, a tick disables both buttons.
        f.Editor().Timer1_Action();
        QVERIFY(!f.Editor().DeleteButton1->isEnabled());
        QVERIFY(!f.Editor().ChangeButton1->isEnabled());
    }

    // "No", and Escape in the real question, change nothing.
    void deleteAnsweredNo_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("No") << false;
        QTest::newRow("Escape") << true;
    }

    void deleteAnsweredNo()
    {
        QFETCH(bool, escape);
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.Movie("three_tracks.mov");
        const QByteArray before = ReadAll(movie);
        f.Drop({movie});
        f.Select(2);
        const QStringList rows = f.Rows();
        if (escape) {
            // With no presenter installed, the question is a real modal QMessageBox, which is
            // found and dismissed below.
            InstallCautionDialogPresenter(nullptr);
            // A zero timer fires inside the message box's own event loop, while
            // DeleteButton1_Action is still waiting for an answer.
            QTimer::singleShot(0, [] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(qobject_cast<QMessageBox *>(box));
                QTest::keyClick(box, Qt::Key_Escape);
            });
        }
        // The action is called directly because the button is enabled only after a Timer1 tick.
        f.Editor().DeleteButton1_Action();
        QCOMPARE(ReadAll(movie), before);
        QCOMPARE(f.Rows(), rows);
        // The selection stays on row 2.
        QCOMPARE(f.Editor().ListIndex(), 2);
        QCOMPARE(f.Editor().FItemA, movie);
        QVERIFY(!f.Editor().Timer2->isActive());
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // A second "Delete" before the refresh finds no movie; the refresh then
    // lists the movie as usual.
    void secondDeleteBeforeTheRefresh()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        // ListAndSelect lists the sample, selects row 2 and returns the movie's path.
        const QString movie = f.ListAndSelect("three_tracks.mov", 2);
        f.question.answerYes = true;
        f.Editor().DeleteButton1_Action();
        const QByteArray afterFirst = ReadAll(movie);
        // The first delete cleared FItemA, so the second finds no movie, reports Invalid and
        // writes nothing.
        f.Editor().DeleteButton1_Action();
        QCOMPARE(f.boxes.texts, QStringList{Invalid});
        QCOMPARE(ReadAll(movie), afterFirst);
        QTRY_COMPARE_WITH_TIMEOUT(f.Rows().size(), 2, 2000);
        // The audio track is now second, after the text track's removal.
        QCOMPARE(f.Rows()[1], QString("Disabled||Audio|00:00:03"));
    }

    void deleteOfAMovieGoneFromDisk()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.ListAndSelect("three_tracks.mov", 0);
        // The file is removed after listing, so FItemA still holds its path and the report is
        // Missing rather than Invalid.
        QVERIFY(QFile::remove(movie));
        f.question.answerYes = true;
        f.Editor().DeleteButton1_Action();
        QCOMPARE(f.boxes.texts, QStringList{Missing});
        // The rows stay and no refresh starts.
        QCOMPARE(f.Rows().size(), 3);
        QVERIFY(!f.Editor().Timer2->isActive());
    }

    // "Delete" pressed while no row is selected deletes nothing.
    void deleteWithoutASelection()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.Movie("three_tracks.mov");
        const QByteArray before = ReadAll(movie);
        f.Drop({movie});
        f.question.answerYes = true;
        // The question is still asked once; with no row selected, a "Yes" changes neither the file
        // nor the list.
        f.Editor().DeleteButton1_Action();
        QCOMPARE(f.question.messages.size(), 1);
        QCOMPARE(ReadAll(movie), before);
        QCOMPARE(f.Rows().size(), 3);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // A movie that cannot be changed in place says which file and why, and
    // stays byte for byte as it was; the list keeps its rows.
    void deleteRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // Each row's reason word must appear in the caution text along with the file name.
        QTest::newRow("DV") << "clip.dv" << "DV";
        QTest::newRow("fragmented") << "fragmented.mp4" << "fragmented";
        QTest::newRow("read-only") << "h264_aac.mov" << "read-only";
    }

    void deleteRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.Movie(name);
        // Only the read-only row protects the file. Holds is false when the protection does not
        // stop this user from writing, and then the case is skipped.
        std::optional<ReadOnlyPath> readOnly;
        if (reason == "read-only") {
            readOnly.emplace(movie);
            if (!readOnly->Holds())
                QSKIP("this user can write into read-only files and cannot make them immutable");
        }
        const QByteArray before = ReadAll(movie);
        f.Drop({movie});
        const QStringList rows = f.Rows();
        QVERIFY(!rows.isEmpty());
        // Row 0 is the first track.
        f.Select(0);
        f.question.answerYes = true;
        f.Editor().DeleteButton1_Action();
        QCOMPARE(f.boxes.texts.size(), 1);
        QVERIFY2(f.boxes.texts[0].contains(name) && f.boxes.texts[0].contains(reason),
                 qPrintable(f.boxes.texts[0]));
        // The file must stay byte for byte as it was.
        QCOMPARE(ReadAll(movie), before);
        QCOMPARE(f.Rows(), rows);
        QCOMPARE(f.Editor().FItemA, movie);
        QVERIFY(!f.Editor().Timer2->isActive());
    }

    // A delete that leaves no picture: the refresh lists the sound that is
    // left, and the size field says there is no picture.
    void deleteOfTheOnlyPicture()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        // The first two answers serve the listing. The refresh reads the one remaining layer
        // twice, getting 5 and then 6, and the row shows 6.
        AnswerLayers(runner, {"0", "0", "5", "6"});
        const QString movie = f.Movie("h264_aac.mov");
        f.Drop({movie});
        QCOMPARE(f.Fields(), QStringList({movie, "00:00:02", "64 x 48 pixels"}));
        f.Select(0);
        f.question.answerYes = true;
        runner.Clear();
        f.Editor().DeleteButton1_Action();
        // Only the audio stream is left.
        QCOMPARE(StreamCount(movie), 1);
        // Timer2 stopping marks the end of the refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!f.Editor().Timer2->isActive(), 2000);
        QCOMPARE(f.Rows(), QStringList{"Enabled|6|Audio|00:00:02"});
        // With no video track, the size field reads "No picture".
        QCOMPARE(f.Fields(), QStringList({movie, "00:00:02", "No picture"}));
        QCOMPARE(runner.Scripts(), QList<int>({ScriptNumber::QTLayer, ScriptNumber::QTLayer2, ScriptNumber::QTLayer,
                                               ScriptNumber::QTLayer2}));
        QCOMPARE(f.Editor().FItemA, movie);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // A refresh that finds no movie to list in the file says why, and the
    // window forgets the movie instead of showing its old texts.
    void refreshOfAMovieThatCannotBeListed()
    {
        TracksFixture f;
        RecordingScriptRunner runner;
        const QString movie = f.ListAndSelect("three_tracks.mov", 2);
        f.question.answerYes = true;
        // The delete succeeds and starts the refresh.
        f.Editor().DeleteButton1_Action();
        QVERIFY(f.boxes.texts.isEmpty());
        // Overwriting the file makes the refresh fail to list it.
        MovieFixtures::WriteAll(movie, "no longer a movie");
        runner.Clear();
        // Runs the refresh now instead of waiting half a second.
        f.Editor().Timer2_Action();
        QCOMPARE(f.boxes.texts.size(), 1);
        // The text starts with the quoted file name and ends with a fixed sentence; the part
        // between them is not fixed.
        QVERIFY2(f.boxes.texts[0].startsWith("\"three_tracks.mov\" cannot be opened")
                     && f.boxes.texts[0].endsWith(" Its tracks cannot be listed."),
                 qPrintable(f.boxes.texts[0]));
        QCOMPARE(f.Rows(), QStringList());
        QCOMPARE(f.Fields(), QStringList({"", "", ""}));
        QCOMPARE(f.Editor().FItemA, QString());
        // When the file cannot be read, no script runs.
        QVERIFY(runner.Scripts().isEmpty());
        QCOMPARE(ReadAll(movie), QByteArray("no longer a movie"));
        // The failed refresh stops Timer2 rather than trying again.
        QVERIFY(!f.Editor().Timer2->isActive());
    }

    // "Change" opens the layer dialog on the selected track with its layer
    // cell as listed, empty included; without a selection it does nothing.
    void changeOpensTheLayerDialog_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::newRow("a layer") << "-3";
        QTest::newRow("an empty cell") << "";
    }

    void changeOpensTheLayerDialog()
    {
        QFETCH(QString, layer);
        TracksFixture f;
        RecordingScriptRunner runner;
        // The third answer is track 3's layer, the row that is selected below.
        AnswerLayers(runner, {"5", "6", layer});
        f.Drop({f.Movie("three_tracks.mov")});
        // With no row selected, Change opens nothing.
        f.Editor().ChangeButton1_Action();
        QVERIFY(!Window4b::Opened());

        f.Select(2);
        f.Editor().ChangeButton1_Action();
        Window4b *dialog = Window4b::Opened();
        QVERIFY(dialog);
        // The track field holds the 1-based track number.
        QCOMPARE(dialog->TrackField1->text(), QString("3"));
        QCOMPARE(dialog->LayerField1->text(), layer);
    }

    // "Close" closes the player's movie, also when none was listed; the close
    // box leaves it.
    void closing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("listed");
        // "Close" with nothing listed still runs QTCloseAll2.
        QTest::newRow("Close, nothing listed") << false << false;
        QTest::newRow("Close, a movie listed") << false << true;
        QTest::newRow("close box") << true << true;
    }

    void closing()
    {
        QFETCH(bool, closeBox);
        QFETCH(bool, listed);
        TracksFixture f;
        RecordingScriptRunner runner;
        if (listed)
            f.Drop({f.Movie("three_tracks.mov")});
        runner.Clear();
        // Calling close() on the window acts as the close box.
        if (closeBox)
            f.Editor().close();
        else
            f.Editor().CloseButton1->click();
        // QTRY is used because the window may close only after events are processed.
        QTRY_VERIFY(!Window4::Opened());
        // Only the Close button runs QTCloseAll2; the close box runs no script.
        QCOMPARE(runner.Scripts(), closeBox ? QList<int>() : QList<int>{ScriptNumber::QTCloseAll2});
        // Opening again starts empty.
        QCOMPARE(f.Rows(), QStringList());
        // The listed path does not carry over to a reopened editor.
        QCOMPARE(f.Editor().FItemA, QString());
    }
};

SHELL_TEST_MAIN(TestWindow4)
#include "tst_Window4.moc"
