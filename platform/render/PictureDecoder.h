#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <string>

// A movie's video kept open for showing many pictures in turn. The file and
// codec open at the first picture asked for and stay open; a later time is
// reached by decoding on from where the last picture was, and the decoder
// seeks only when the time goes backwards or jumps past a keyframe far
// ahead, so playing costs about one frame's decoding per frame shown.
class PictureDecoder
{
public:
    explicit PictureDecoder(const QString &path);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder &) = delete;
    PictureDecoder &operator=(const PictureDecoder &) = delete;

    // The last picture that starts at or before `seconds` (the first one for
    // an earlier time), at the video track's stored size. A null image and a
    // message in `error` when the movie has no picture or cannot be decoded.
    QImage Picture(double seconds, QString *error);

    // How often the file was opened and how often it was sought in, so that
    // a caller can tell sequential decoding from decoding anew.
    int Opens() const { return opens_; }
    int Seeks() const { return seeks_; }

private:
    struct Stream;
    QImage Decode(double seconds);

    QString path_;
    std::unique_ptr<Stream> stream_;
    std::string openFailure_; // why the file cannot give pictures, once known
    int opens_ = 0;
    int seeks_ = 0;
};

// The movie's picture at `seconds`, decoded once; as PictureDecoder::Picture.
QImage DecodePicture(const QString &path, double seconds, QString *error);
