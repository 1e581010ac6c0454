#pragma once

#include "platform/movie/EditableMovie.h"
#include "platform/render/MovieFrame.h"

#include <QWidget>

#include <memory>

class MovieView;
class PictureDecoder;
class QPushButton;
class QSlider;
class QTimer;

// A top-level window showing one open movie: its picture placed by the video
// track's matrix and display size, with every text track drawn over it, a
// play/pause button and a position slider. A movie larger than the screen is
// shown scaled down, text tracks and all, so that the window fits the
// screen's available area. It holds the movie's unsaved edits until the
// viewer saves them.
class MovieWindow : public QWidget
{
    Q_OBJECT

public:
    // Takes a movie that is already open.
    explicit MovieWindow(EditableMovie movie, QWidget *parent = nullptr);
    ~MovieWindow() override;

    // Shows another opened movie in this window, dropping every unsaved edit
    // of the one it showed.
    void SetMovie(EditableMovie movie);
    EditableMovie &Movie() { return movie_; }
    const EditableMovie &Movie() const { return movie_; }

    // Reads the text tracks anew after an edit and draws them.
    void ReloadTracks();
    // Shows the movie at the given time, in seconds.
    void ShowTime(double seconds);
    double Position() const { return position_; }
    // The frame shown now, composed as the window draws it.
    QImage RenderedFrame() const;
    // The factor the movie's screen is shown at: 1, or less when the window
    // would not fit the screen at full size.
    double Scale() const;
    // The decoder of the movie's pictures, kept open while the window shows
    // that movie.
    const PictureDecoder &Pictures() const { return *pictures_; }

    void Play();
    void Pause();
    bool IsPlaying() const;

    // A script's edit of this movie failed: saving it would not give what
    // was asked for, so the file must stay as it is.
    void MarkFailed() { failed_ = true; }
    bool HasFailed() const { return failed_; }

signals:
    void Closed(MovieWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void Step();
    void ShowFrame();
    // Sizes the window anew for its screen and its decorations, as they are
    // known now, and keeps it on that screen.
    void Refit();
    // Moves the window, decorations and all, inside its screen's available
    // area where it reaches past it.
    void KeepOnScreen();
    // The room the window's decorations take around its content.
    QMargins FrameMargins() const;
    QImage Compose();

    EditableMovie movie_;
    MovieFrame frame_;
    std::unique_ptr<PictureDecoder> pictures_;
    double position_ = 0;
    // The picture at position_ is decoded only once the frame is drawn.
    bool picturePending_ = false;
    bool failed_ = false;
    MovieView *view_ = nullptr;
    QPushButton *playButton_ = nullptr;
    QSlider *slider_ = nullptr;
    QTimer *playback_ = nullptr;
    // The decorations the window was last fitted with.
    QMargins fittedMargins_;
};
