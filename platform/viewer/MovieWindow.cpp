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
    setMinimumWidth(240);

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
        KeepOnScreen();
}

double MovieWindow::Scale() const
{
    const QRect canvas = frame_.Canvas();
    const QScreen *shownOn = screen();
    if (!shownOn || canvas.isEmpty())
        return 1;
    // The decorations and the controls below the picture stay on the screen too.
    const QMargins frame = FrameMargins();
    const int controlsHeight = layout()->sizeHint().height() - view_->height();
    const QSize available = shownOn->availableGeometry().size();
    const double across = double(available.width() - frame.left() - frame.right()) / canvas.width();
    const double down = double(available.height() - frame.top() - frame.bottom() - controlsHeight) / canvas.height();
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

void MovieWindow::Refit()
{
    fittedMargins_ = FrameMargins();
    ShowFrame();
    KeepOnScreen();
}

void MovieWindow::KeepOnScreen()
{
    if (!isVisible() || !screen())
        return;
    // The window takes the view's new size now, not once its layout gets to it.
    layout()->activate();
    const QRect available = screen()->availableGeometry();
    const QSize outer = size().grownBy(fittedMargins_);
    const QPoint at = frameGeometry().topLeft();
    const QPoint inside(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())),
                        std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    if (inside != at)
        move(inside);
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
        frame_.picture = pictures_->Picture(position_, nullptr);
        picturePending_ = false;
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
