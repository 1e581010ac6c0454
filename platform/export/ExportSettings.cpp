/*
 * Holds the fixed table of export formats in the order the dialog lists them, and FormatInfo looks
 * one up. The quality bounds follow each encoder's scale, and the copy format, which reencodes
 * nothing, leaves them at zero.
 */
#include "platform/export/ExportSettings.h"

#include <array>

namespace {

// H.264's constant rate factor runs 0 to 51; ProRes's fixed quantiser 1 to 31.
constexpr std::array<ExportFormatInfo, 4> kFormats{{
    {ExportFormat::Mpeg4H264Aac, "MPEG-4 (H.264, AAC)", "mp4", "mp4", "libx264", "aac", 0, 51, 23, true},
    {ExportFormat::QuickTimeH264Aac, "QuickTime (H.264, AAC)", "mov", "mov", "libx264", "aac", 0, 51, 23, true},
    {ExportFormat::QuickTimeProRes, "QuickTime (ProRes 422, PCM)", "mov", "mov", "prores_ks", "pcm_s16le", 1, 31, 4,
     true},
    {ExportFormat::QuickTimeCopy, "QuickTime (copy of every track)", "mov", "mov", "", "", 0, 0, 0, false},
}};

}

std::span<const ExportFormatInfo> ExportFormats()
{
    return kFormats;
}

const ExportFormatInfo &FormatInfo(ExportFormat format)
{
    for (const ExportFormatInfo &info : kFormats) {
        if (info.format == format)
            return info;
    }
    // A value that is not in the table falls back to the first entry, MPEG-4.
    return kFormats.front();
}
