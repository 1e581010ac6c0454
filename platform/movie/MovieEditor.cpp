/*
 * Carries out each MovieEdit on the document's in-memory moov box. Apply lets the file record keep
 * the header bytes a save wrote, sends the edit to the Make overload for its type, and then reads
 * the track list anew so that Tracks() and track numbers match the changed header. Edits that add
 * or restyle text also queue samples in the document's pending map, keyed by track number, for the
 * next save to write. Track numbers are places among the trak boxes, while tref and iods name
 * track IDs, so a deletion renumbers the pending samples and handles references by ID.
 */
#include "platform/movie/MovieEditor.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/TextTrackBoxes.h"

#include <algorithm>
#include <cmath>

const char *EditAction(const MovieEdit &edit)
{
    return std::holds_alternative<AddTextTrackEdit>(edit) ? "given a text track" : "changed";
}

void MovieEditor::Apply(const MovieEdit &edit)
{
    // BeforeEdit comes first so the header bytes are kept before any box changes. RefreshTracks
    // comes last because a Make may insert or erase trak boxes.
    document_.BeforeEdit();
    std::visit([this](const auto &each) { Make(each); }, edit);
    document_.RefreshTracks();
}

bool MovieEditor::IsReferenced(uint32_t trackId) const
{
    const Box &moov = document_.moov_;
    for (const Box &trak : moov.children) {
        const Box *tref = trak.type == FourCC("trak") ? trak.Child(FourCC("tref")) : nullptr;
        // Only trak children are searched; a trak with no tref loops over an empty vector.
        for (const Box &reference : tref ? tref->children : std::vector<Box>{}) {
            const std::vector<uint32_t> ids = ReadTrackIds(reference);
            if (std::find(ids.begin(), ids.end(), trackId) != ids.end())
                return true;
        }
    }
    const Box *iods = moov.Child(FourCC("iods"));
    // The object descriptor names the ID exactly when taking the ID out changes its payload.
    return iods && WithoutTrackInObjectDescriptor(*iods, trackId).payload != iods->payload;
}

Box &MovieEditor::Trak(int number)
{
    // The document hands out its tracks read-only; the editor is the one
    // that changes them.
    return const_cast<Box &>(document_.Trak(number));
}

double MovieEditor::PictureHeight() const
{
    int width = 0;
    int height = 0;
    document_.PictureSize(width, height);
    return height;
}

void MovieEditor::Make(const AddTextTrackEdit &edit)
{
    Box &mvhd = *document_.moov_.Child(FourCC("mvhd"));
    MovieHeader movie = ReadMovieHeader(mvhd);
    movie.duration = document_.Duration(); // the text lasts the whole movie
    // Starts at the header's next track ID and rises past every existing ID: a nextTrackId of 3
    // with tracks 1 and 5 gives 6.
    uint32_t trackId = std::max<uint32_t>(movie.nextTrackId, 1);
    for (const TrackSummary &track : document_.Tracks())
        trackId = std::max(trackId, track.trackId + 1);
    // A reference to a track that is gone must not come to name the new one:
    // a chapter reference would make the watermark the movie's chapters.
    while (trackId < UINT32_MAX && IsReferenced(trackId))
        ++trackId;
    // The loop stops at UINT32_MAX, which is refused so that trackId + 1, written as the next ID
    // below, cannot wrap.
    if (trackId == UINT32_MAX)
        throw MovieError("the movie has no free track ID left");
    const TextLayout layout = document_.IsQuickTimeFile() ? TextLayout::QuickTime : TextLayout::ThreeGpp;
    Bytes sample = NewTextSample(edit.utf8Text, edit.properties, layout);
    Box trak = NewTextTrak(edit.properties, trackId, movie, layout, PictureHeight());

    // The new track goes after the last track, before udta and the like.
    std::vector<Box> &children = document_.moov_.children;
    // Starts at end, so a moov with no trak appends the track; otherwise it goes just past the
    // last trak: for mvhd, trak, trak, udta it lands before udta.
    auto position = children.end();
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->type == FourCC("trak"))
            position = it + 1;
    // Written before the insert, because inserting into children can reallocate the vector and
    // leave the mvhd reference dangling.
    WriteNextTrackId(mvhd, trackId + 1);
    // Tracks() still lists the tracks as they were before this edit, since Apply refreshes it only
    // after Make returns.
    children.insert(position, std::move(trak)); // mvhd may move now
    // It follows every other track, so its number is one more than theirs.
    document_.pendingSamples_[int(document_.Tracks().size()) + 1] = {{std::move(sample), 1}};
}

void MovieEditor::Make(const SetTextPropertiesEdit &edit)
{
    const Box &current = document_.TextTrak(edit.track);
    const TextLayout layout = *TextTrakLayout(current);
    std::vector<PendingSample> samples = document_.CurrentSamples(edit.track, source_);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = {RestyledTextSample(samples[i].bytes, edit.properties, i == 0, layout), 1};
    // The copy is restyled aside and swapped in only afterwards, so a throw from
    // WriteTextTrackProperties leaves the document's trak as it was.
    Box trak = current;
    WriteTextTrackProperties(trak, edit.properties, PictureHeight());

    Trak(edit.track) = std::move(trak);
    document_.pendingSamples_[edit.track] = std::move(samples);
}

void MovieEditor::Make(const SetLayerEdit &edit)
{
    // Called for its check alone: a number that names no track throws before the layer is checked.
    document_.Trak(edit.track);
    if (edit.layer < INT16_MIN || edit.layer > INT16_MAX)
        throw MovieError("a layer must lie between -32768 and 32767");
    Box &tkhd = *Trak(edit.track).Child(FourCC("tkhd"));
    TrackHeader header = ReadTrackHeader(tkhd);
    header.layer = int16_t(edit.layer);
    WriteTrackHeader(tkhd, header);
}

void MovieEditor::Make(const TurnTrackEdit &edit)
{
    // Called for its check alone: only text tracks can be turned.
    document_.TextTrak(edit.track);
    // NaN and infinity are refused before any box changes.
    if (!std::isfinite(edit.degrees))
        throw MovieError("a turn must be a finite angle");
    Box &tkhd = *Trak(edit.track).Child(FourCC("tkhd"));
    TrackHeader header = ReadTrackHeader(tkhd);
    TrackMatrix &matrix = header.matrix;
    switch (edit.turn) {
    case TrackTurn::FlipHorizontally:
        matrix.FlipHorizontally(header.width, header.height);
        break;
    case TrackTurn::FlipVertically:
        matrix.FlipVertically(header.width, header.height);
        break;
    case TrackTurn::RotateLeft:
        matrix.RotateLeft(header.width, header.height);
        break;
    case TrackTurn::RotateRight:
        matrix.RotateRight(header.width, header.height);
        break;
    case TrackTurn::Rotate:
        // fmod keeps the sign and drops whole turns: 450 gives 90 and -450 gives -90.
        matrix.Rotate(std::fmod(edit.degrees, 360), header.width, header.height);
        break;
    }
    WriteTrackHeader(tkhd, header);
}

void MovieEditor::Make(const DeleteTrackEdit &edit)
{
    // doomed points into the document's children, so its index there, found by pointer difference,
    // names the same trak in the copy. The copy is changed and moved in only at the end.
    const Box &doomed = document_.Trak(edit.track);
    const uint32_t trackId = ReadTrackHeader(*doomed.Child(FourCC("tkhd"))).trackId;
    Box moov = document_.moov_;
    moov.children.erase(moov.children.begin() + (&doomed - document_.moov_.children.data()));
    // Where another track has the same ID, what names the ID may name that
    // track, which stays: the references are kept.
    const auto &tracks = document_.Tracks();
    // The count includes the doomed track itself, hence more than one.
    const bool idStays = std::count_if(tracks.begin(), tracks.end(), [&](const TrackSummary &track) {
                             return track.trackId == trackId;
                         }) > 1;
    if (!idStays)
        RemoveReferences(moov, trackId);
    document_.moov_ = std::move(moov);
    // The tracks after it move up one place.
    std::map<int, std::vector<PendingSample>> pending;
    // Deleting track 2 with samples pending for 1, 2 and 3 keeps 1, drops 2 and moves 3 to 2.
    for (auto &[number, samples] : document_.pendingSamples_)
        if (number != edit.track)
            pending[number > edit.track ? number - 1 : number] = std::move(samples);
    document_.pendingSamples_ = std::move(pending);
}

void MovieEditor::RemoveReferences(Box &moov, uint32_t trackId)
{
    for (Box &trak : moov.children) {
        Box *tref = trak.type == FourCC("trak") ? trak.Child(FourCC("tref")) : nullptr;
        if (!tref)
            continue;
        std::vector<Box> kept;
        for (const Box &reference : tref->children) {
            std::vector<uint32_t> ids = ReadTrackIds(reference);
            // Removes every occurrence of the ID; a reference box left with no IDs is dropped.
            std::erase(ids, trackId);
            if (!ids.empty())
                kept.push_back(NewTrackIds(reference.type, ids));
        }
        tref->children = std::move(kept);
        // A tref left empty is erased from its trak, found by its index among the trak's children.
        if (tref->children.empty())
            trak.children.erase(trak.children.begin() + (tref - trak.children.data()));
    }
    if (Box *iods = moov.Child(FourCC("iods")))
        *iods = WithoutTrackInObjectDescriptor(*iods, trackId);
}
