// libFuzzer target for the box reader: any bytes, read as a movie file,
// must give a movie or a MovieError, never a crash, a hang or a wild read.

#include "platform/movie/EditableMovie.h"
#include "platform/movie/MemoryMovieSource.h"
#include "platform/movie/MovieDocument.h"
#include "platform/movie/MovieError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryMovieSource source(Bytes(data, data + size));
    try {
        MovieDocument document = MovieDocument::Read(source);
        int width = 0;
        int height = 0;
        document.PictureSize(width, height);
        document.DurationSeconds();
        const auto tracks = document.Tracks();
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (!tracks[i].isQuickTimeText)
                continue;
            try {
                TextTrackProperties properties = document.TextProperties(int(i + 1), source);
                properties.matrix.RotateRight(properties.width, properties.height);
                document.SetTextProperties(int(i + 1), properties, source);
            } catch (const MovieError &) {
            }
        }
        if (document.InPlaceRefusal().empty()) {
            document.AddTextTrack("fuzz", DefaultTextTrackProperties(QSize(width, height)));
            if (!tracks.empty())
                document.DeleteTrack(1);
            const SavePlan plan = document.PlanSave();
            // What a save appends must read back as a header.
            Bytes appended = plan.appended;
            MemoryMovieSource saved(std::move(appended));
            MovieDocument::Read(saved).Tracks();
        }
    } catch (const MovieError &) {
    }
    return 0;
}
