#include "platform/viewer/MovieWindow.h"

#include "platform/render/PictureDecoder.h"
#include "platform/viewer/MovieView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Playback steps the picture at this pace; it is a preview, not a player of
// every frame.
constexpr int kStepMilliseconds = 100;

// The decorations the window manager last put around a movie window. A new
// window is sized with them before it is shown, while its own are unknown.
QMargins knownFrameMargins;

// The play button and the position slider need this much across.
constexpr int kLeastWidth = 240;

// Beside the window to keep clear, a picture smaller than this on its longer
// side (unless it is that small in full) shows the watermark too small to
// judge: the window then goes where it would go without that window.
constexpr int kLeastPictureSide = 240;

QPoint ClampedInto(QPoint at, QSize size, const QRect &area)
{
    return {std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

qint64 SquaredDistance(QPoint from, const QRect &to)
{
    const qint64 dx = from.x() < to.left() ? to.left() - from.x() : std::max(0, from.x() - to.right());
    const qint64 dy = from.y() < to.top() ? to.top() - from.y() : std::max(0, from.y() - to.bottom());
    return dx * dx + dy * dy;
}

}

MovieWindow::MovieWindow(EditableMovie movie, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MovieWindow"));

    view_ = new MovieView(this);
    playButton_ = new QPushButton(tr("Play"), this);
    playButton_->setObjectName(QStringLiteral("PlayButton"));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("PositionSlider"));
    playback_ = new QTimer(this);
    playback_->setObjectName(QStringLiteral("PlaybackTimer"));
    playback_->setInterval(kStepMilliseconds);

    auto *controls = new QHBoxLayout;
    controls->addWidget(playButton_);
    controls->addWidget(slider_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(view_, 0, Qt::AlignHCenter);
    layout->addLayout(controls);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(kLeastWidth);

    connect(playButton_, &QPushButton::clicked, this, [this] { IsPlaying() ? Pause() : Play(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int milliseconds) { ShowTime(milliseconds / 1000.0); });
    connect(playback_, &QTimer::timeout, this, &MovieWindow::Step);
    view_->SetSource([this] { return Compose(); });

    SetMovie(std::move(movie));
}

MovieWindow::~MovieWindow() = default;

void MovieWindow::SetMovie(EditableMovie movie)
{
    Pause();
    movie_ = std::move(movie);
    // Opens the file only when a picture is first asked for.
    pictures_ = std::make_unique<PictureDecoder>(movie_.Path());
    failed_ = false;
    setWindowTitle(QFileInfo(movie_.Path()).fileName());
    slider_->setRange(0, int(std::lround(std::max(0.0, movie_.Duration()) * 1000)));
    frame_ = FrameLayout(movie_);
    position_ = 0;
    const QSignalBlocker blocker(slider_);
    slider_->setValue(0);
    picturePending_ = true;
    ShowFrame();
}

void MovieWindow::ReloadTracks()
{
    frame_.textTracks = FrameLayout(movie_).textTracks;
    ShowFrame();
}

void MovieWindow::ShowTime(double seconds)
{
    position_ = std::clamp(seconds, 0.0, std::max(0.0, movie_.Duration()));
    // A movie without picture (sound only) shows its text tracks alone.
    frame_.picture = pictures_->Picture(position_, nullptr);
    picturePending_ = false;
    const QSignalBlocker blocker(slider_);
    slider_->setValue(int(std::lround(position_ * 1000)));
    ShowFrame();
}

void MovieWindow::ShowFrame()
{
    const QSize shown = ScaledSize(frame_.Canvas().size(), Scale());
    const bool resized = shown != view_->size();
    view_->Invalidate(shown);
    if (resized)
        Place();
}

double MovieWindow::Scale() const
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return 1;
    return ScaleIn(fitArea_.isEmpty() ? shownOn->availableGeometry().size() : fitArea_.size());
}

double MovieWindow::ScaleIn(QSize area) const
{
    const QRect canvas = frame_.Canvas();
    if (canvas.isEmpty())
        return 1;
    // The decorations and the controls below the picture stay in the area too.
    const QMargins frame = FrameMargins();
    const int controlsHeight = layout()->sizeHint().height() - view_->height();
    const double across = double(area.width() - frame.left() - frame.right()) / canvas.width();
    const double down = double(area.height() - frame.top() - frame.bottom() - controlsHeight) / canvas.height();
    // Never below a pixel for the whole screen of the movie.
    const double least = 1.0 / std::max(canvas.width(), canvas.height());
    return std::clamp(std::min(across, down), least, 1.0);
}

QMargins MovieWindow::FrameMargins() const
{
    const QWindow *handle = windowHandle();
    if (handle && !handle->frameMargins().isNull())
        knownFrameMargins = handle->frameMargins();
    return knownFrameMargins;
}

void MovieWindow::KeepClearOf(QWidget *window)
{
    keepClear_ = window;
}

void MovieWindow::Refit()
{
    fittedMargins_ = FrameMargins();
    ShowFrame();
    Place();
}

void MovieWindow::Resize()
{
    view_->Invalidate(ScaledSize(frame_.Canvas().size(), Scale()));
    // The window takes the view's new size now, not once its layout gets to it.
    layout()->activate();
}

// The window to keep clear is only looked at here, when this window is shown
// or changes size: a window the user moves over it afterwards stays there.
void MovieWindow::Place()
{
    if (!isVisible() || !screen())
        return;
    const QRect available = screen()->availableGeometry();
    fitArea_ = available;
    Resize();
    const QPoint at = frameGeometry().topLeft();
    const QRect clear = keepClear_ && keepClear_->isVisible() && !keepClear_->isMinimized()
                            ? keepClear_->frameGeometry().intersected(available)
                            : QRect();
    const QSize outer = size().grownBy(fittedMargins_);
    if (!clear.isEmpty() && QRect(ClampedInto(at, outer, available), outer).intersects(clear)) {
        if (const std::optional<QRect> room = RoomBeside(available, clear)) {
            fitArea_ = *room;
            Resize();
        }
    }
    const QPoint inside = ClampedInto(at, size().grownBy(fittedMargins_), fitArea_);
    if (inside != at)
        move(inside);
}

std::optional<QRect> MovieWindow::RoomBeside(const QRect &available, const QRect &clear) const
{
    const QRect beside[] = {
        QRect(QPoint(clear.right() + 1, available.top()), available.bottomRight()),
        QRect(QPoint(available.left(), clear.bottom() + 1), available.bottomRight()),
        QRect(available.topLeft(), QPoint(clear.left() - 1, available.bottom())),
        QRect(available.topLeft(), QPoint(available.right(), clear.top() - 1)),
    };
    const QSize canvas = frame_.Canvas().size();
    const int leastSide = std::min(kLeastPictureSide, std::max(canvas.width(), canvas.height()));
    const QMargins frame = FrameMargins();
    const QPoint centre = frameGeometry().center();
    std::optional<QRect> best;
    double bestScale = 0;
    for (const QRect &room : beside) {
        if (room.width() - frame.left() - frame.right() < kLeastWidth || room.height() <= 0)
            continue;
        const double scale = ScaleIn(room.size());
        const QSize picture = ScaledSize(canvas, scale);
        if (std::max(picture.width(), picture.height()) < leastSide)
            continue;
        // The largest picture; of two alike, the room nearer the window.
        if (!best || scale > bestScale
            || (scale == bestScale && SquaredDistance(centre, room) < SquaredDistance(centre, *best))) {
            best = room;
            bestScale = scale;
        }
    }
    return best;
}

void MovieWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    connect(windowHandle(), &QWindow::screenChanged, this, &MovieWindow::Refit, Qt::UniqueConnection);
    Refit();
}

// The window manager tells the decorations once it has framed the window.
void MovieWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible() && FrameMargins() != fittedMargins_)
        Refit();
}

QImage MovieWindow::Compose()
{
    if (picturePending_) {
        const QRect before = frame_.Canvas();
        frame_.picture = pictures_->Picture(position_, nullptr);
        picturePending_ = false;
        // The picture's own size is known only now: the window is placed
        // again for it once this drawing is done.
        if (frame_.Canvas() != before)
            QMetaObject::invokeMethod(this, &MovieWindow::Place, Qt::QueuedConnection);
    }
    return frame_.Compose(frame_.Canvas(), Scale());
}

QImage MovieWindow::RenderedFrame() const
{
    return view_->Image();
}

void MovieWindow::Play()
{
    // Playing decodes on from the picture shown, so that one comes first.
    if (position_ >= movie_.Duration() || picturePending_)
        ShowTime(position_ >= movie_.Duration() ? 0 : position_);
    playback_->start();
    playButton_->setText(tr("Pause"));
}

void MovieWindow::Pause()
{
    playback_->stop();
    playButton_->setText(tr("Play"));
}

bool MovieWindow::IsPlaying() const
{
    return playback_->isActive();
}

void MovieWindow::Step()
{
    ShowTime(position_ + kStepMilliseconds / 1000.0);
    if (position_ >= movie_.Duration())
        Pause();
}

void MovieWindow::closeEvent(QCloseEvent *event)
{
    playback_->stop();
    event->accept();
    emit Closed(this);
}
