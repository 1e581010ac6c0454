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

void DropQueue::Add(const QStringList &paths, const Check &check)
{
    {
        const std::lock_guard lock(mutex);
        count.files += int(paths.size());
    }
    for (const QString &path : paths)
        thread.Run([this, path, check] { Checked(check(path)); });
}

void DropQueue::Checked(std::optional<ListedMovie> movie)
{
    const std::lock_guard lock(mutex);
    ++count.checked;
    if (movie)
        passed.append(std::move(*movie));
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

DropQueue::Part DropQueue::Take()
{
    const std::lock_guard lock(mutex);
    Part part{std::exchange(passed, {}), count};
    if (count.Done())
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
    return count.Done() && passed.isEmpty();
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
    thread.Stop();
    const std::lock_guard lock(mutex);
    passed.clear();
    count = {};
}
