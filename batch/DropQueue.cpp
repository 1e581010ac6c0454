#include "batch/DropQueue.h"

#include "platform/moviefiles/FileTypes.h"
#include "platform/moviefiles/MovieFiles.h"

#include <QFileInfo>

std::optional<ListedMovie> CheckDroppedFile(const QString &path)
{
    if (!FileTypes::IsAccepted(path))
        return std::nullopt;
    const std::optional<EditableMovie> movie = OpenListableMovie(path);
    if (!movie)
        return std::nullopt;
    const QFileInfo file(path);
    const QString name = file.fileName();
    return ListedMovie{name.left(name.size() - GetExtension(name).size() - 1), file.absoluteFilePath(),
                       FormatDuration(movie->Duration()), movie->PictureSize()};
}

DropQueue::DropQueue(QObject *parent) : QObject(parent) {}

DropQueue::~DropQueue()
{
    Stop();
}

void DropQueue::Add(const DraggedItems &items, const Check &check)
{
    const int files = items.CountFiles();
    const std::lock_guard lock(mutex);
    count.files += files;
    drops.push_back({items, check, files});
    if (!std::exchange(checking, true))
        thread.Run([this, run = runs] { CheckNext(run); });
}

// One file at a time, each in a job of its own, so that holding the thread
// waits for one file's check and no more.
void DropQueue::CheckNext(quint64 run)
{
    std::optional<QString> path;
    Check check;
    {
        const std::lock_guard lock(mutex);
        if (run != runs)
            return;
        while (!drops.empty() && !path) {
            Drop &drop = drops.front();
            path = drop.items.NextFile();
            if (path) {
                check = drop.check;
                // The count is made from the addresses alone: an address it
                // missed is counted as it is found, and one it counted but
                // that named no file is taken back once the drop is read.
                if (++drop.found > drop.counted) {
                    ++drop.counted;
                    ++count.files;
                }
            } else {
                count.files -= drop.counted - drop.found;
                drops.pop_front();
            }
        }
        if (!path) {
            checking = false;
            if (count.Done())
                Tell();
            return;
        }
    }
    Checked(check(*path));
    const std::lock_guard lock(mutex);
    if (run == runs)
        thread.Run([this, run] { CheckNext(run); });
}

void DropQueue::Checked(std::optional<ListedMovie> movie)
{
    const std::lock_guard lock(mutex);
    ++count.checked;
    if (movie)
        passed.append(std::move(*movie));
    Tell();
}

// Called with the mutex held.
void DropQueue::Tell()
{
    if (std::exchange(told, true))
        return;
    // The queue outlives every job of its thread, so the call finds it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                const std::lock_guard lock(mutex);
                told = false;
            }
            emit Progressed();
        },
        Qt::QueuedConnection);
}

DropQueue::Part DropQueue::Take(int most)
{
    const std::lock_guard lock(mutex);
    Part part;
    if (passed.size() <= most) {
        part.movies = std::exchange(passed, {});
    } else {
        part.movies = passed.first(most);
        passed.remove(0, most);
        Tell();
    }
    part.count = count;
    part.more = !passed.isEmpty();
    if (part.Done())
        count = {};
    return part;
}

DropQueue::Count DropQueue::Counted() const
{
    const std::lock_guard lock(mutex);
    return count;
}

bool DropQueue::IsIdle() const
{
    const std::lock_guard lock(mutex);
    return count.Done() && passed.isEmpty() && drops.empty();
}

void DropQueue::Hold()
{
    thread.Hold();
}

void DropQueue::Release()
{
    thread.Release();
}

void DropQueue::Stop()
{
    {
        const std::lock_guard lock(mutex);
        ++runs;
        drops.clear();
        checking = false;
    }
    thread.Stop();
    const std::lock_guard lock(mutex);
    passed.clear();
    count = {};
}
