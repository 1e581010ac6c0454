/*
 * Keeps the movie windows in windows_ with the front one last, and applies every edit to the front
 * window's movie. Failures are gathered through Fail, which also marks the window, so CloseSave
 * will not save it. A separate layer movie, with no window, serves the layer reads and writes and
 * saves each write at once. Windows the user closes leave through their Closed signal, while
 * windows the viewer closes itself are deleted at once by RemoveWindow.
 */
#include "platform/viewer/Viewer.h"

#include "platform/movie/EditableMovie.h"
#include "platform/scripts/TextTrackItems.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/TextTrackSettings.h"
#include "platform/viewer/TrackTypes.h"

#include <QFileInfo>

#include <cmath>
#include <utility>

namespace {

// A movie path in either form the callers pass: a plain path, or a shell path
// that still holds escapes other than "\ ", which the caller turned back.
QString MoviePath(const QString &path)
{
    // An existing path, or one with no backslash, is taken as it is.
    if (QFileInfo::exists(path) || !path.contains(QLatin1Char('\\')))
        return path;
    QString unescaped;
    // Each backslash that has a character after it is dropped and that character kept, so "a\(b\)"
    // becomes "a(b)". A trailing backslash stays.
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('\\') && i + 1 < path.size())
            ++i;
        unescaped += path[i];
    }
    return QFileInfo::exists(unescaped) ? unescaped : path;
}

QString Canonical(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is compared
    // instead.
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

}

Viewer::Viewer(QObject *parent) : QObject(parent) {}

Viewer::~Viewer()
{
    // Disconnected first, so nothing the window emits while it is deleted reaches the viewer.
    for (MovieWindow *window : windows_) {
        window->disconnect(this);
        delete window;
    }
}

QString Viewer::Version()
{
    return QStringLiteral(TAMBRELIX_VERSION);
}

MovieWindow *Viewer::FrontWindow() const
{
    return windows_.isEmpty() ? nullptr : windows_.last();
}

void Viewer::OpenWithText(const QString &path, const QString &text)
{
    // Set even when the open below fails.
    running_ = true;
    EditableMovie movie;
    if (!movie.Open(MoviePath(path))) {
        Fail(nullptr, movie.ErrorString());
        return;
    }
    MovieWindow *window = nullptr;
    const QString canonical = Canonical(movie.Path());
    // Paths are compared in canonical form, so two different spellings of the same file find the
    // same window.
    for (MovieWindow *open : windows_) {
        if (Canonical(open->Movie().Path()) == canonical)
            window = open;
    }
    const TextTrackProperties properties = DefaultTextTrackProperties(movie.PictureSize());
    const bool added = movie.AddTextTrack(text, properties);
    // Read before the move below hands the movie to the window.
    const QString error = movie.ErrorString();
    // A reused window moves to the end of windows_ and so becomes the front one.
    if (window) {
        window->SetMovie(std::move(movie));
        windows_.removeOne(window);
        windows_.append(window);
    } else {
        window = new MovieWindow(std::move(movie));
        AddWindow(window);
    }
    // The window is shown even when the text track could not be added; it is marked failed so that
    // CloseSave refuses it.
    if (!added)
        Fail(window, error);
    window->show();
    window->raise();
}

QString Viewer::FrontTrackTypes() const
{
    const MovieWindow *front = FrontWindow();
    return front ? TrackTypeList(front->Movie()) : QString();
}

void Viewer::EditTextTrack(int track, const MovieEdit &edit)
{
    MovieWindow *front = FrontWindow();
    if (!front || !front->Movie().Track(track).isText)
        return;
    // The tracks are reloaded even after a failed edit, so the window shows whatever the movie
    // holds now.
    if (!front->Movie().Apply(edit))
        Fail(front, front->Movie().ErrorString());
    front->ReloadTracks();
}

void Viewer::ApplyTextSettings(const QStringList &settings)
{
    // The result is 0 when item 0 names no track.
    const int track = TrackNumberFromText(settings.value(int(TextTrackItem::Track)));
    MovieWindow *front = FrontWindow();
    if (!front || !front->Movie().Track(track).isText)
        return;
    // The current properties are read first, so the settings are applied on top of what the track
    // already has.
    std::optional<TextTrackProperties> properties = front->Movie().TextProperties(track);
    if (!properties) {
        Fail(front, front->Movie().ErrorString());
        return;
    }
    ApplyTextTrackSettings(settings, *properties);
    EditTextTrack(track, SetTextPropertiesEdit{track, *properties});
}

void Viewer::TurnTrack(int track, Turn turn)
{
    EditTextTrack(track, TurnTrackEdit{track, turn});
}

void Viewer::RotateTrack(int track, double degrees)
{
    // A non-finite angle is dropped without recording a failure.
    if (std::isfinite(degrees))
        EditTextTrack(track, TurnTrackEdit{track, TrackTurn::Rotate, degrees});
}

void Viewer::CloseSave()
{
    MovieWindow *front = FrontWindow();
    // A failed movie stays open and unsaved, and no new failure is added for it.
    if (!front || front->HasFailed())
        return;
    if (!front->Movie().Save()) {
        Fail(front, front->Movie().ErrorString());
        return;
    }
    RemoveWindow(front);
}

void Viewer::CloseAll()
{
    // Windows are removed from the front backwards; the layer movie goes after them.
    while (!windows_.isEmpty())
        RemoveWindow(windows_.last());
    CloseLayerMovie();
}

void Viewer::Quit()
{
    CloseAll();
    running_ = false;
}

void Viewer::OpenForLayers(const QString &path)
{
    running_ = true;
    layerMovie_ = std::make_unique<EditableMovie>();
    if (!layerMovie_->Open(MoviePath(path))) {
        Fail(nullptr, layerMovie_->ErrorString());
        layerMovie_.reset();
    }
}

QString Viewer::Layer(int track) const
{
    if (!layerMovie_ || track < 1 || track > layerMovie_->TrackCount())
        return QString();
    return QString::number(layerMovie_->Track(track).layer);
}

void Viewer::SetLayer(int track, int layer)
{
    if (!layerMovie_ || track < 1 || track > layerMovie_->TrackCount())
        return;
    // The layer is saved to the file straight after it is set; if either step fails, the message
    // is recorded.
    if (layerMovie_->SetLayer(track, layer) && layerMovie_->Save())
        return;
    Fail(nullptr, layerMovie_->ErrorString());
    // Reads go on showing what the file holds.
    const QString path = layerMovie_->Path();
    OpenForLayers(path);
}

void Viewer::CloseLayerMovie()
{
    layerMovie_.reset();
}

QStringList Viewer::TakeFailures()
{
    return std::exchange(failures_, {});
}

void Viewer::KeepClearOf(QWidget *window)
{
    keepClear_ = window;
    // Windows that are open now change here; AddWindow passes the same window on to later ones.
    for (MovieWindow *open : windows_)
        open->KeepClearOf(window);
}

void Viewer::AddWindow(MovieWindow *window)
{
    window->KeepClearOf(keepClear_);
    windows_.append(window);
    // A window the user closes is gone at once, so the count follows.
    connect(window, &MovieWindow::Closed, this, [this](MovieWindow *closed) {
        // removeOne is false for a window the viewer no longer holds. deleteLater is used because
        // the window that sent the signal may still be running its own code.
        if (windows_.removeOne(closed))
            closed->deleteLater();
    });
}

// The window and the movie it holds go at once: a batch run closes one movie
// after another without returning to the event loop, and a later deletion
// would keep every movie's header until the run ends.
void Viewer::RemoveWindow(MovieWindow *window)
{
    windows_.removeOne(window);
    // Disconnected before close(), so Closed cannot reach the handler from AddWindow and schedule
    // a deletion of a window deleted just below.
    window->disconnect(this);
    window->close();
    delete window;
}

void Viewer::Fail(MovieWindow *window, const QString &message)
{
    // A null window is passed for failures that have no window, such as a failed open or a layer
    // edit.
    if (window)
        window->MarkFailed();
    failures_.append(message);
}
