/*
 * Opens the movie as an EditableMovie only to keep its picture size and error text.
 */
#include "platform/movie/Movie.h"

#include "platform/movie/EditableMovie.h"

bool Movie::Open(const QString &path)
{
    EditableMovie movie;
    const bool opened = movie.Open(path);
    size_ = opened ? movie.PictureSize() : QSize();
    error_ = movie.ErrorString();
    return opened;
}
