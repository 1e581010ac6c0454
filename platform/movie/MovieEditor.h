#pragma once

#include "platform/movie/MovieDocument.h"
#include "platform/movie/MovieEdit.h"

// Carries out edits on a movie's header. Each edit is checked against the
// document first and then carried out, so an edit that cannot be made
// throws MovieError and leaves the document exactly as it was.
class MovieEditor
{
public:
    // `source` is the file the document was read from: restyling a text track
    // reads its samples.
    MovieEditor(MovieDocument &document, MovieSource &source) : document_(document), source_(source) {}

    void Apply(const MovieEdit &edit);

private:
    void Make(const AddTextTrackEdit &edit);
    void Make(const SetTextPropertiesEdit &edit);
    void Make(const SetLayerEdit &edit);
    void Make(const TurnTrackEdit &edit);
    void Make(const DeleteTrackEdit &edit);

    Box &Trak(int number);
    // Whether a track reference or the object descriptor names the ID.
    bool IsReferenced(uint32_t trackId) const;
    // Takes the ID out of every track reference and the object descriptor.
    static void RemoveReferences(Box &moov, uint32_t trackId);
    // The movie's picture height, by which 3GPP text is placed.
    double PictureHeight() const;

    MovieDocument &document_;
    MovieSource &source_;
};
