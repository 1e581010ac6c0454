#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/MovieView.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "tests/presets/PreviewFixture.h"
#include "tests/support/ImageBounds.h"

using MovieFixtures::ReadAll;

// The road of a preview on the real viewer and a real movie: drop, choose a
// preset, Set, Apply, close.
class TestPreviewViewer : public QObject
{
    Q_OBJECT

private slots:
    void dropSetApplyWithFlipAndClose()
    {
        Viewer viewer;
        CompiledScriptRunner scripts;
        PreviewFixture f;
        RegisterScripts(scripts, viewer, [](Rgb16) { return std::optional<Rgb16>(); });
        InstallScriptRunner(&scripts);

        f.UseFonts({"DejaVu Sans", "Helvetica"});
        // Red block text on a blue 100 x 30 box at 10, 20, left-justified,
        // on a plain green 160 x 120 picture.
        f.LoadPreset(QString::fromUtf8("\u2588\u2588"),
                     {{"TXFont", "DejaVu Sans"}, {"TXAlign", "1"}, {"TXPos1", "10"}, {"TXPos2", "20"},
                      {"Col16B1", "65535"}, {"Col16B2", "0"}, {"Col16B3", "0"},
                      {"Col16C1", "0"}, {"Col16C2", "0"}, {"Col16C3", "65535"},
                      {"TXSize", "20"}, {"TRDim1", "100"}, {"TRDim2", "30"}, {"TRMode", "2"}});
        QCOMPARE(f.Text("ValueFieldA12"), QString("DejaVu Sans"));
        const QString original = f.Movie("green.mov");
        const QByteArray before = ReadAll(original);
        f.Drop({original});
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("SetButtonA1"));

        f.Button("SetButtonA1").click();
        QCOMPARE(viewer.WindowCount(), 1);
        QCOMPARE(f.window->NthTrack, 2);
        MovieWindow &shown = *viewer.FrontWindow();
        QCOMPARE(QFileInfo(shown.Movie().Path()).canonicalFilePath(), QFileInfo(f.PreviewFile()).canonicalFilePath());
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("GroupBoxA1"));

        f.Button("ApplyButtonA1").click();
        QImage frame = shown.RenderedFrame();
        const QRect glyph = BoundsOf(frame, Qt::red);
        QVERIFY(!glyph.isEmpty() && glyph.left() < 15 && glyph.right() < 60);
        QCOMPARE(frame.pixelColor(100, 40), QColor(Qt::blue));

        f.Box("CheckBoxAT1").setChecked(true); // "Flip H"
        f.Button("ApplyButtonA1").click();
        frame = shown.RenderedFrame();
        // What the window shows is that frame.
        QCOMPARE(shown.findChild<MovieView *>("MovieView")->Image(), frame);
        const QRect mirrored = BoundsOf(frame, Qt::red);
        QCOMPARE(mirrored.right(), 10 + 100 - 1 - (glyph.left() - 10));
        QCOMPARE(mirrored.top(), glyph.top());
        QCOMPARE(frame.pixelColor(12, 40), QColor(Qt::blue));
        QCOMPARE(frame.pixelColor(5, 5).green() > 200, true);
        QCOMPARE(viewer.TakeFailures(), QStringList());

        // The viewer edits the copy only, and only in memory.
        QCOMPARE(ReadAll(original), before);
        QCOMPARE(ReadAll(f.PreviewFile()), before);

        // Closing the viewer's window is reported once, and the editor closes.
        shown.close();
        f.Handlers().TimerA1_Action();
        f.Handlers().TimerA1_Action();
        QCOMPARE(f.boxes.texts, QStringList{"Preview is closed."});
        QVERIFY(!f.Enabled("GroupBoxA1"));
        QVERIFY(!viewer.IsRunning());
    }
};

SHELL_TEST_MAIN(TestPreviewViewer)
#include "tst_PreviewViewer.moc"
