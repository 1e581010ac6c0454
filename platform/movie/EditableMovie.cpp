/*
 * Keeps one opened movie behind a pointer to private state, holding either a parsed header
 * document or a DV stream summary. Open picks the reader by the file's content, and the accessors
 * read whichever one is set. Each edit first passes Editable, which refuses DV streams and
 * documents that refuse in-place change; MovieEditor then changes the document in memory and the
 * movie is marked modified. Save plans an in-place write, checks under a lock that the file is
 * still the one read, writes, verifies the result and brings the header in memory up to date. Each
 * failure goes through Fail, which sets the error text and returns false.
 */
#include "platform/movie/EditableMovie.h"

#include "platform/movie/DvStream.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/InPlaceSaver.h"
#include "platform/movie/MovieEditor.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/SavePlanner.h"

#include <QFileInfo>

#include <optional>

namespace {

// Holds a save's lock on its file for as long as it lives.
class SaveLock
{
public:
    // Unlock runs in the destructor, so a save step that throws while the lock is held still
    // releases it.
    explicit SaveLock(MovieFileWriter &writer) : writer_(writer) { writer_.Lock(); }
    ~SaveLock() { writer_.Unlock(); }
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

private:
    MovieFileWriter &writer_;
};

}

struct EditableMovie::State
{
    QString path;
    QString error;
    std::optional<MovieDocument> document; // QuickTime and MPEG-4 files
    std::optional<DvStreamInfo> dv;        // raw DV streams
    bool modified = false;                 // edits that no save has written yet
};

EditableMovie::EditableMovie() : state_(std::make_unique<State>()) {}
EditableMovie::~EditableMovie() = default;
EditableMovie::EditableMovie(EditableMovie &&) noexcept = default;
EditableMovie &EditableMovie::operator=(EditableMovie &&) noexcept = default;

bool EditableMovie::Fail(const QString &action, const std::string &reason)
{
    // Only the file name is shown, e.g. "a.mov" cannot be saved: it is not open. Returning false
    // lets callers return Fail's result directly.
    state_->error = QStringLiteral("\"%1\" cannot be %2: %3.")
                        .arg(QFileInfo(state_->path).fileName(), action, QString::fromStdString(reason));
    return false;
}

bool EditableMovie::Open(const QString &path)
{
    // A fresh State drops the previous movie, its error and its modified flag, so a failed Open
    // leaves nothing of the file opened before.
    state_ = std::make_unique<State>();
    state_->path = path;
    try {
        // What the file holds decides how it is read, not its name.
        FileMovieSource source(path);
        if (StartsAsDvStream(source))
            state_->dv = ProbeDvStream(path);
        else
            state_->document = ReadMovieDocument(source);
    } catch (const MovieError &error) {
        state_->document.reset();
        state_->dv.reset();
        return Fail("opened", error.what());
    } catch (const std::bad_alloc &) {
        return Fail("opened", "there is not enough memory to read its header");
    }
    return true;
}

QString EditableMovie::Path() const
{
    return state_->path;
}

QString EditableMovie::ErrorString() const
{
    return state_->error;
}

QSize EditableMovie::PictureSize() const
{
    if (state_->dv)
        return {state_->dv->width, state_->dv->height};
    if (!state_->document)
        return {};
    int width = 0;
    int height = 0;
    state_->document->PictureSize(width, height);
    return {width, height};
}

double EditableMovie::Duration() const
{
    if (state_->dv)
        return state_->dv->durationSeconds;
    return state_->document ? state_->document->DurationSeconds() : 0;
}

int EditableMovie::TrackCount() const
{
    if (state_->dv)
        return int(state_->dv->tracks.size());
    return state_->document ? int(state_->document->Tracks().size()) : 0;
}

MovieTrack EditableMovie::Track(int number) const
{
    // A static empty list gives the reference something to bind to when nothing is open, so every
    // number then fails the range check below.
    static const std::vector<TrackSummary> kNone;
    const std::vector<TrackSummary> &tracks =
        state_->dv ? state_->dv->tracks : state_->document ? state_->document->Tracks() : kNone;
    // Numbers count from 1: with three tracks, 1 to 3 are valid, while 0 or 4 give an empty
    // MovieTrack.
    if (number < 1 || size_t(number) > tracks.size())
        return {};
    const TrackSummary &summary = tracks[size_t(number - 1)];
    MovieTrack track;
    track.id = summary.trackId;
    track.mediaType = QString::fromStdString(ReversedFourCCText(summary.handlerType));
    track.enabled = summary.enabled;
    track.duration = summary.durationSeconds;
    track.layer = summary.layer;
    track.isText = summary.isText;
    track.size = QSizeF(summary.width, summary.height);
    track.matrix = summary.matrix;
    return track;
}

bool EditableMovie::Editable(const QString &action)
{
    if (state_->dv)
        return Fail(action, "a DV stream cannot hold a text track nor be changed in place");
    if (!state_->document)
        return Fail(action, "it is not open");
    // An empty refusal means the document allows an in-place change; any other text becomes the
    // reason given.
    if (const std::string refusal = state_->document->InPlaceRefusal(); !refusal.empty())
        return Fail(action, refusal);
    return true;
}

bool EditableMovie::CanEditInPlace()
{
    return Editable("changed");
}

bool EditableMovie::Apply(const MovieEdit &edit)
{
    const QString action = EditAction(edit);
    if (!Editable(action))
        return false;
    try {
        // The file is opened only if the editor reads from it, so an edit that needs only the
        // header in memory opens no file.
        DeferredFileSource source(state_->path);
        MovieEditor(*state_->document, source).Apply(edit);
        // Set only after the edit returns; an edit that throws leaves the flag as it was.
        state_->modified = true;
    } catch (const MovieError &error) {
        return Fail(action, error.what());
    } catch (const std::bad_alloc &) {
        return Fail(action, "there is not enough memory");
    }
    return true;
}

bool EditableMovie::AddTextTrack(const QString &text, const TextTrackProperties &properties)
{
    return Apply(AddTextTrackEdit{text.toStdString(), properties});
}

bool EditableMovie::SetTextProperties(int number, const TextTrackProperties &properties)
{
    return Apply(SetTextPropertiesEdit{number, properties});
}

bool EditableMovie::SetLayer(int number, int layer)
{
    return Apply(SetLayerEdit{number, layer});
}

bool EditableMovie::DeleteTrack(int number)
{
    return Apply(DeleteTrackEdit{number});
}

std::optional<TextTrackProperties> EditableMovie::TextProperties(int number)
{
    // Properties are read from the document and the file, so a DV stream, which has no document,
    // gets its own reason.
    if (!state_->document) {
        Fail("read", state_->dv ? "a DV stream holds no text track" : "it is not open");
        return std::nullopt;
    }
    try {
        FileMovieSource source(state_->path);
        return state_->document->TextProperties(number, source);
    } catch (const MovieError &error) {
        Fail("read", error.what());
        return std::nullopt;
    }
}

bool EditableMovie::Save()
{
    if (!Editable("saved"))
        return false;
    try {
        DiskMovieFileWriter writer(state_->path);
        return Save(writer);
    } catch (const MovieError &error) {
        return Fail("saved", error.what());
    }
}

bool EditableMovie::Save(MovieFileWriter &writer)
{
    if (!Editable("saved"))
        return false;
    if (!state_->modified)
        return true; // nothing to write: the file already is the movie
    // The file as it is now, read through the writer where it can.
    const auto file = [&]() -> std::unique_ptr<MovieSource> {
        if (std::unique_ptr<MovieSource> reader = writer.Reader())
            return reader;
        return std::make_unique<FileMovieSource>(state_->path);
    };
    try {
        // The plan is made before the lock is taken; the check under the lock then compares the
        // file against this plan.
        SavePlan plan = PlanSave(*state_->document, *file());
        // From the check that the file is still the one read to the last
        // write, no other save of it may write.
        const SaveLock lock(writer);
        CheckFileUnchanged(*state_->document, plan, *file());
        SaveInPlace(plan, writer);
        // Other programs keep out of no lock, and some file systems keep
        // none: one may have written over the save.
        const std::unique_ptr<MovieSource> saved = file();
        if (!FileHoldsSave(plan, *saved))
            throw SaveFailure("another program changed it during the save; the file was left as that program made it, "
                              "which may be without this change",
                              SavedFileState::Unknown);
        // The header in memory is the one just written: it is not read again,
        // unless what the save left cannot be followed in memory.
        try {
            ApplySavedPlan(*state_->document, plan, *saved);
        } catch (const MovieError &error) {
            throw SaveFailure(std::string(error.what()) + "; the file holds the changed movie", SavedFileState::Changed);
        }
        state_->modified = false;
        state_->error.clear();
    } catch (const SaveFailure &failure) {
        // For Changed or Unknown the file may no longer match the header in memory, so the movie
        // is reopened. Fail runs after Open, so the save's message replaces any error Open left.
        if (failure.State() != SavedFileState::Unchanged) {
            // Copied because Open replaces state_, which frees the string that state_->path refers
            // to.
            const QString path = state_->path;
            Open(path); // show what the file may hold now
        }
        return Fail("saved", failure.what());
    } catch (const MovieError &error) {
        return Fail("saved", error.what());
    } catch (const std::bad_alloc &) {
        return Fail("saved", "there is not enough memory");
    }
    return true;
}

TextTrackProperties DefaultTextTrackProperties(QSize pictureSize)
{
    TextTrackProperties properties;
    properties.fontName = QStringLiteral("Helvetica");
    // A 640 x 480 picture gives a box 640 wide and 60 high with top 420. A 0 x 0 picture gives 320
    // x 60 at top 0. A picture 40 high gives height 40 and top 0.
    properties.width = pictureSize.width() > 0 ? pictureSize.width() : 320;
    properties.height = pictureSize.height() > 0 ? std::min(60, pictureSize.height()) : 60;
    const double top = pictureSize.height() > 0 ? pictureSize.height() - properties.height : 0;
    properties.matrix = TrackMatrix::Translation(0, top);
    properties.layer = -1; // in front of the picture
    return properties;
}
