#include "batch/DropQueue.h"

#include "platform/moviefiles/FileTypes.h"
#include "platform/moviefiles/MovieFiles.h"

#include <QFileInfo>

#include <algorithm>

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

void DropQueue::Add(const QList<QUrl> &items, const Check &check)
{
    const auto files = std::count_if(items.cbegin(), items.cend(), [](const QUrl &item) { return item.isLocalFile(); });
    if (files == 0)
        return;
    const std::lock_guard lock(mutex);
    count.files += int(files);
    drops.push_back({items, check});
    if (!std::exchange(checking, true))
        thread.Run([this, run = runs] { CheckNext(run); });
}

// One file at a time, each in a job of its own, so that holding the thread
// waits for one file's check and no more.
void DropQueue::CheckNext(quint64 run)
{
    QString path;
    Check check;
    {
        const std::lock_guard lock(mutex);
        if (run != runs)
            return;
        while (!drops.empty() && path.isEmpty()) {
            Drop &drop = drops.front();
            while (drop.next < drop.items.size() && path.isEmpty()) {
                const QUrl &item = drop.items[drop.next++];
                if (item.isLocalFile())
                    path = item.toLocalFile();
            }
            check = drop.check;
            if (drop.next == drop.items.size())
                drops.pop_front();
        }
        if (path.isEmpty()) {
            checking = false;
            return;
        }
    }
    Checked(check(path));
    const std::lock_guard lock(mutex);
    if (run != runs)
        return;
    if (drops.empty())
        checking = false;
    else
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
