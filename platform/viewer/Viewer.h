#pragma once

#include "platform/movie/MovieEdit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <memory>

class EditableMovie;
class MovieWindow;

// The movie player that the scripts drive: it holds the open movies, each in
// a top-level window of its own, the last one opened being the front movie,
// and edits their files through the movie engine. A movie's edits stay in
// memory until CloseSave writes them into its file.
//
// No operation reports success to its caller; every failure is kept, with a
// message for the user naming the movie, until TakeFailures() is asked.
class Viewer : public QObject
{
    Q_OBJECT

public:
    using Turn = TrackTurn;

    explicit Viewer(QObject *parent = nullptr);
    ~Viewer() override;

    // The viewer's version, parts separated by ".".
    static QString Version();

    // Opens the movie at `path` as the front movie, in its own window, with
    // `text` added as a new text track. A movie that is open already keeps
    // its window and is read anew from its file first.
    void OpenWithText(const QString &path, const QString &text);
    // The front movie's track types in track order, separated by ",".
    QString FrontTrackTypes() const;
    // Applies TextTrackSettings to the front movie's text track named by item 0.
    void ApplyTextSettings(const QStringList &settings);
    // Turns the front movie's text track around the centre of its box.
    void TurnTrack(int track, Turn turn);
    void RotateTrack(int track, double degrees);
    // Saves the front movie into its own file in place and closes its window.
    // A movie that cannot be saved, or whose edits failed, stays untouched
    // and open.
    void CloseSave();

    // Closes every open movie without saving.
    void CloseAll();
    // Closes every open movie; the viewer is gone until a movie is opened again.
    void Quit();
    bool IsRunning() const { return running_; }
    int WindowCount() const { return int(windows_.size()); }
    MovieWindow *FrontWindow() const;

    // The movie of the layer items: opened without a window, so it never
    // counts as a window the user opened.
    void OpenForLayers(const QString &path);
    // A track's layer in decimal; "" with no such track.
    QString Layer(int track) const;
    // Sets a track's layer and saves it into the file at once.
    void SetLayer(int track, int layer);
    void CloseLayerMovie();

    // The failures since the last call, oldest first; the list is emptied.
    QStringList TakeFailures();

    // The window whose controls the movie windows stay off where the screen
    // has room beside it.
    void KeepClearOf(QWidget *window);

private:
    void AddWindow(MovieWindow *window);
    void RemoveWindow(MovieWindow *window);
    void Fail(MovieWindow *window, const QString &message);
    // Applies an edit to the front movie's text track `track`; nothing for a
    // track that is no text track.
    void EditTextTrack(int track, const MovieEdit &edit);

    QList<MovieWindow *> windows_; // the front one last
    std::unique_ptr<EditableMovie> layerMovie_;
    QStringList failures_;
    QPointer<QWidget> keepClear_;
    bool running_ = false;
};
