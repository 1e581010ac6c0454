#pragma once

#include "batch/JobThread.h"
#include "widgets/FileDrop.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <climits>
#include <functional>
#include <mutex>
#include <optional>

// What a batch list row shows of a dropped movie that passed the checks.
struct ListedMovie
{
    QString name;     // the file's name without its extension
    QString path;     // absolute
    QString duration; // as FormatDuration gives it
    QSize picture;
};

// The checks a file dropped on the batch list must pass, in order: it is a
// file of one of the movie file types the list takes, whose content is no
// other kind of file; then the movie file check. Reads the file's header
// only. Nothing for a file to pass over.
std::optional<ListedMovie> CheckDroppedFile(const QString &path);

// Checks the files of drops away from the event loop, one drop after
// another, each in the order of its drag, and hands the movies that pass
// back in that order, in parts as they come. The event loop only hands a
// drop's items over and counts them: naming each file is left to the
// queue's thread, so that a drop of thousands of files returns at once.
class DropQueue : public QObject
{
    Q_OBJECT

public:
    using Check = std::function<std::optional<ListedMovie>(const QString &path)>;

    explicit DropQueue(QObject *parent = nullptr);
    // Stops the checks, so that no thread outlives the queue.
    ~DropQueue() override;

    // Queues the local files among a drop's items behind those of earlier
    // drops; other items are passed over.
    void Add(const DraggedItems &items, const Check &check);

    // How far the drops queued since the queue was last idle are.
    struct Count
    {
        int checked = 0;
        int files = 0;
        bool Done() const { return checked == files; }
    };
    struct Part
    {
        QList<ListedMovie> movies; // passed since the last part, in order
        Count count;
        bool more = false; // movies passed that are left for the next part
        bool Done() const { return count.Done() && !more; }
    };
    // Takes the movies that passed since the last call, the first `most` of
    // them; Progressed comes again for the rest. Once a part's count is done,
    // counting starts again from the next drop.
    Part Take(int most = INT_MAX);
    Count Counted() const;
    // No file left to check and no movie left to take.
    bool IsIdle() const;

    // While held no file is read: Hold waits for the one being checked.
    void Hold();
    void Release();
    // Forgets the files not yet checked and waits for the one being checked.
    void Stop();

signals:
    // On the event loop: a file has been checked since the last Take. Never
    // more than one waits to be delivered.
    void Progressed();

private:
    // A drop's items and how far its files are checked.
    struct Drop
    {
        DraggedItems items;
        Check check;
        int counted = 0; // the files it was counted for
        int found = 0;   // the files named so far
    };

    void CheckNext(quint64 run);
    void Checked(std::optional<ListedMovie> movie);
    void Tell();

    JobThread thread;
    mutable std::mutex mutex;
    std::deque<Drop> drops;  // with files left to check
    bool checking = false;   // a job of the thread checks the drops' next file
    quint64 runs = 0;        // a stopped run's last job checks nothing
    QList<ListedMovie> passed;
    Count count;
    bool told = false; // a Progressed is on its way
};
