#pragma once

#include <QString>

#include <span>

// The kinds of file the exporter writes.
enum class ExportFormat {
    Mpeg4H264Aac,      // MPEG-4: H.264 picture, AAC sound
    QuickTimeH264Aac,  // QuickTime: H.264 picture, AAC sound
    QuickTimeProRes,   // QuickTime: ProRes 422 picture, 16-bit PCM sound
    QuickTimeCopy,     // QuickTime: every track copied as it is
};

// What a format writes and which of the settings it takes.
struct ExportFormatInfo
{
    ExportFormat format;
    const char *name;      // as the export dialog lists it
    const char *extension; // without the point
    const char *muxer;     // FFmpeg's name of the container writer
    const char *videoEncoder;
    const char *audioEncoder;
    // The constant-quality level: lower is better.
    int qualityMin;
    int qualityMax;
    int qualityDefault;
    bool reencodes; // false: the movie is copied, settings play no part
};

// Every format, in the order the dialog lists them.
std::span<const ExportFormatInfo> ExportFormats();
const ExportFormatInfo &FormatInfo(ExportFormat format);

struct ExportSettings
{
    ExportFormat format = ExportFormat::Mpeg4H264Aac;
    // The picture's width in pixels, the height kept in proportion; 0 keeps
    // the movie's own size.
    int width = 0;
    int quality = 23;
    bool sound = true;
};
