#pragma once

#include <QSize>
#include <QString>

// A movie file opened only to learn its picture size; reads the header only.
class Movie
{
public:
    bool Open(const QString &path);
    QSize PictureSize() const { return size_; }
    QString ErrorString() const { return error_; }

private:
    QSize size_;
    QString error_;
};
