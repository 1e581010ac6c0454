#include "presets/Preview.h"

#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "platform/movie/Movie.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "presets/PreviewCopy.h"
#include "shell/App.h"
#include "platform/moviefiles/FileTypes.h"
#include "widgets/Canvas.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString SizeText(QSize size)
{
    return QStringLiteral("Width: ") + QString::number(size.width()) + QStringLiteral(" pixels\n")
           + QStringLiteral("Height: ") + QString::number(size.height()) + QStringLiteral(" pixels");
}

bool HasPicture(QSize size)
{
    return size.width() > 0 && size.height() > 0;
}

bool SameFile(const QFileInfo &one, const QFileInfo &other)
{
    return one.exists() && other.exists() && one.canonicalFilePath() == other.canonicalFilePath();
}

} // namespace

void AttachPreview(Window1 &window)
{
    auto *preview = new Preview(window);
    QObject::connect(window.CanvasA4, &Canvas::DropObject, preview, &Preview::CanvasA4_DropObject);
    QObject::connect(window.CheckBoxA2, &QCheckBox::toggled, preview, &Preview::CheckBoxA2_Action);
    QObject::connect(window.SetButtonA1, &QPushButton::clicked, preview, &Preview::SetButtonA1_Action);
    QObject::connect(window.TrackUpdateA1, &QPushButton::clicked, preview, &Preview::TrackUpdateA1_Action);
    QObject::connect(window.CloseButtonA1, &QPushButton::clicked, preview, &Preview::CloseButtonA1_Action);
    QObject::connect(window.TimerA1, &QTimer::timeout, preview, &Preview::TimerA1_Action);
    preview->CanvasA4_Open();
}

Preview::Preview(Window1 &window) : QObject(&window), window(window), copy(new PreviewCopy(this))
{
    setObjectName(QStringLiteral("Preview"));
    copy->setObjectName(QStringLiteral("PreviewCopy"));
    connect(copy, &PreviewCopy::Finished, this, &Preview::CopyFinished);
}

QString Preview::PreviewFile()
{
    const QString folder = TheApp().dFdr11;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Preview.mov"));
}

void Preview::Disarm()
{
    window.StaticTextA3->clear();
    window.OpenFieldA1->setText(QStringLiteral("0"));
}

void Preview::Arm(QSize pictureSize)
{
    window.StaticTextA3->setText(SizeText(pictureSize));
    window.OpenFieldA1->setText(QStringLiteral("1"));
}

void Preview::ReportUnusable(const QFileInfo &file, const QString &reason)
{
    MsgBox(QStringLiteral("\"%1\" could not be used as the preview: %2").arg(file.fileName(), reason));
}

// While a copy runs the well refuses drags, so that the dragging program
// is told that nothing was taken.
void Preview::CanvasA4_Open()
{
    window.CanvasA4->AcceptFileDrop([this](const QString &path) {
        return !copy->IsRunning() && FileTypes::IsAccepted(path);
    });
}

// The movie is read by its header only; the copy that follows moves its
// bytes away from the event loop.
void Preview::CanvasA4_DropObject(const QStringList &paths)
{
    if (paths.isEmpty() || copy->IsRunning())
        return;
    FItemA = QFileInfo(paths.first());
    const QString target = PreviewFile();
    // The old preview goes whatever this drop gives, unless it is the file
    // that was dropped.
    if (!SameFile(FItemA, QFileInfo(target)))
        QFile::remove(target);
    Disarm();

    Movie movie;
    if (!movie.Open(FItemA.absoluteFilePath())) {
        // Told once the drop has ended, so that the dragging program is not
        // kept waiting for it while the box is open.
        QTimer::singleShot(0, this, [this, file = FItemA, error = movie.ErrorString()] {
            ReportUnusable(file, error);
        });
        return;
    }
    if (!HasPicture(movie.PictureSize()))
        return;
    QDir().mkpath(TheApp().dFdr11);
    copiedPictureSize = movie.PictureSize();
    copy->Start(FItemA.absoluteFilePath(), target);
}

void Preview::CopyFinished(bool copied, const QString &error)
{
    if (copied)
        Arm(copiedPictureSize);
    else
        ReportUnusable(FItemA, error);
}

void Preview::CheckBoxA2_Action()
{
    QCheckBox &box = *window.CheckBoxA2;
    // The box works as a button: unchecking it below runs nothing more.
    if (!box.isChecked())
        return;
    const QFileInfo file(PreviewFile());
    QString failure;
    if (file.exists() && !copy->IsRunning()) {
        Movie movie;
        if (!movie.Open(file.absoluteFilePath()))
            failure = movie.ErrorString();
        if (HasPicture(movie.PictureSize()))
            Arm(movie.PictureSize());
        else
            Disarm();
    } else {
        Disarm();
    }
    box.setChecked(false);
    if (!failure.isEmpty())
        ReportUnusable(file, failure);
}

void Preview::SetButtonA1_Action()
{
    // The copy may have been damaged or replaced since it was armed: the
    // viewer would show nothing.
    const QFileInfo file(PreviewFile());
    Movie movie;
    if (!movie.Open(file.absoluteFilePath()) || !HasPicture(movie.PictureSize())) {
        Disarm();
        ReportUnusable(file, movie.ErrorString().isEmpty() ? QStringLiteral("it has no picture") : movie.ErrorString());
        return;
    }
    QGuiApplication::clipboard()->setText(window.TextFieldA1->text());
    // The viewer takes the shell path with its escaped blanks turned back.
    QTTextCopy({ShellPath(PreviewFile()).replace(QStringLiteral("\\ "), QStringLiteral(" "))});
    window.GroupBoxA1->setEnabled(true);
    window.TrackUpdateA1->click();
    window.OpenFieldA2->setText(QStringLiteral("1"));
    window.CloseButtonA1->setEnabled(true);
}

void Preview::TrackUpdateA1_Action()
{
    const int lastTextTrack = LastTextTrack(QTTrackType({}));
    if (lastTextTrack > 0)
        window.NthTrack = lastTextTrack;
}

void Preview::CloseButtonA1_Action()
{
    QTCloseAll({});
    window.CloseButtonA1->setEnabled(false);
}

// Ticks go on while a message box is open, so the state changes before the
// box shows: a closing or a foreign movie is reported once.
void Preview::TimerA1_Action()
{
    const bool previewExists = QFileInfo::exists(PreviewFile());
    // A preview deleted underneath leaves no size to show.
    if (!previewExists && window.OpenFieldA1->text() == QLatin1String("1"))
        Disarm();
    window.CheckBoxA2->setEnabled(previewExists);
    window.SetButtonA1->setEnabled(previewExists && !window.TimeField1->text().isEmpty()
                                   && !window.AddressField1->text().isEmpty()
                                   && window.OpenFieldA1->text() == QLatin1String("1"));

    iWin = QTWinCount({});
    if (window.OpenFieldA2->text() != QLatin1String("1"))
        return;
    const double count = WindowCountFromReply(iWin);
    if (count == 0) {
        window.OpenFieldA2->setText(QStringLiteral("0"));
        MsgBox(QStringLiteral("Preview is closed."));
        window.GroupBoxA1->setEnabled(false);
        QTQuit({});
    } else if (count == 1) {
        window.GroupBoxA1->setEnabled(true);
    } else if (count >= 2) {
        window.OpenFieldA2->setText(QStringLiteral("2"));
        MsgBox(QStringLiteral("Please do not open any other movie file but Preview."));
        window.GroupBoxA1->setEnabled(false);
        QTQuit({});
    }
}
