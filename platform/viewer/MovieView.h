#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// Shows one composed movie frame at the size its window shows the movie
// (its natural size, or smaller to fit the screen). The frame is composed
// by its source only when it is painted or asked for, so a window that is
// opened, edited and closed before it is ever drawn (as in a batch run)
// decodes nothing of its movie.
class MovieView : public QWidget
{
    Q_OBJECT

public:
    using Source = std::function<QImage()>;

    explicit MovieView(QWidget *parent = nullptr);

    void SetSource(Source source);
    // The frame changed; `size` is what it will measure.
    void Invalidate(QSize size);
    // The frame as shown, composed now if it changed since.
    const QImage &Image() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Source source_;
    mutable QImage image_;
    mutable bool stale_ = true;
};
