#pragma once

#include <QImage>
#include <QWidget>

// Shows one composed movie frame at its natural size.
class MovieView : public QWidget
{
    Q_OBJECT

public:
    explicit MovieView(QWidget *parent = nullptr);

    void SetImage(const QImage &image);
    const QImage &Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};
