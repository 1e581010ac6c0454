#pragma once

#include <QString>

#include <string>

struct AVFormatContext;

// An input file opened by FFmpeg's demuxers, closed when it goes away.
class FfmpegInput
{
public:
    // Throws MovieError when FFmpeg cannot open or probe the file.
    explicit FfmpegInput(const QString &path);
    ~FfmpegInput();
    FfmpegInput(const FfmpegInput &) = delete;
    FfmpegInput &operator=(const FfmpegInput &) = delete;

    AVFormatContext *Context() const { return context_; }
    std::string FormatName() const;

private:
    AVFormatContext *context_ = nullptr;
};

// FFmpeg's text for an error code.
std::string FfmpegErrorText(int code);
