// libFuzzer target for the box reader: any bytes, read as a movie file,
// must give a movie or a MovieError, never a crash, a hang or a wild read.

#include "MemoryFileWriter.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/MemoryMovieSource.h"
#include "platform/movie/MovieEditor.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Bytes file(data, data + size);
    MemoryMovieSource source(file);
    try {
        MovieDocument document = ReadMovieDocument(source);
        MovieEditor editor(document, source);
        int width = 0;
        int height = 0;
        document.PictureSize(width, height);
        document.DurationSeconds();
        const auto tracks = document.Tracks();
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (!tracks[i].isText)
                continue;
            try {
                TextTrackProperties properties = document.TextProperties(int(i + 1), source);
                properties.fontName = "Fuzz";
                editor.Apply(SetTextPropertiesEdit{int(i + 1), properties});
                editor.Apply(TurnTrackEdit{int(i + 1), TrackTurn::RotateRight});
            } catch (const MovieError &) {
            }
        }
        if (document.InPlaceRefusal().empty()) {
            editor.Apply(AddTextTrackEdit{"fuzz", DefaultTextTrackProperties(QSize(width, height))});
            if (!tracks.empty())
                editor.Apply(DeleteTrackEdit{1});
            // What a save leaves must read back as a movie.
            MemoryMovieSource saved(SavedInMemory(file, PlanSave(document, source)));
            ReadMovieDocument(saved).Tracks();
        }
    } catch (const MovieError &) {
    }
    return 0;
}
