#pragma once

#include "platform/movie/EditableMovie.h"
#include "platform/render/MovieFrame.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class MovieView;
class PictureDecoder;
class QPushButton;
class QSlider;
class QTimer;

// A top-level window showing one open movie: its picture placed by the video
// track's matrix and display size, with every text track drawn over it, a
// play/pause button and a position slider. A movie larger than the screen is
// shown scaled down, text tracks and all, so that the window fits the
// screen's available area. Where the screen has room beside a window to keep
// clear (the program's main window), the movie window goes there, shrunk to
// that room if need be, rather than over it. It holds the movie's unsaved
// edits until the viewer saves them.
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
    // would not fit at full size the screen, or the room beside the window
    // it keeps clear of.
    double Scale() const;
    // The window whose controls this one stays off where the screen has room
    // for it beside them; none by default.
    void KeepClearOf(QWidget *window);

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
    // known now, and places it on that screen.
    void Refit();
    // Sizes the window for the area it fits into and moves it, decorations and
    // all, inside that area where it reaches past it. The area is the
    // screen's available area, or the room beside the window to keep clear
    // when the window would cover that one and the room is large enough.
    void Place();
    // The part of the available area beside `clear` where the picture is
    // shown largest, when it is shown at a useful size there.
    std::optional<QRect> RoomBeside(const QRect &available, const QRect &clear) const;
    // The factor that fits the window into an area of this size.
    double ScaleIn(QSize area) const;
    // Sizes the picture for the area the window fits into now.
    void Resize();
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
    // The area the window was last fitted into; empty before it is shown.
    QRect fitArea_;
    QPointer<QWidget> keepClear_;
};
