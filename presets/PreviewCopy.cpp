#include "presets/PreviewCopy.h"

#include "platform/movie/MovieCopier.h"

#include <QCoreApplication>
#include <QThread>

PreviewCopy::PreviewCopy(QObject *parent) : QObject(parent)
{
    // A quit in the middle of a copy leaves no temporary file behind.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &PreviewCopy::Stop);
}

PreviewCopy::~PreviewCopy()
{
    Stop();
}

bool PreviewCopy::Start(const QString &source, const QString &target)
{
    if (thread != nullptr)
        return false;
    struct Outcome
    {
        bool copied = false;
        QString error;
    };
    auto outcome = std::make_shared<Outcome>();
    stopping = std::make_shared<std::atomic_bool>(false);
    thread = QThread::create([source, target, outcome, stop = stopping] {
        outcome->copied = CopyMovie(source, target, &outcome->error, [stop](double) { return !*stop; });
    });
    // Delivered on this object's thread, the event loop's, unless Stop has
    // already ended this copy.
    connect(thread, &QThread::finished, this, [this, number = ++copies, outcome] {
        if (number != copies)
            return;
        thread->deleteLater();
        thread = nullptr;
        emit Finished(outcome->copied, outcome->error);
    });
    thread->start();
    return true;
}

void PreviewCopy::Stop()
{
    if (thread == nullptr)
        return;
    *stopping = true;
    ++copies;
    thread->wait();
    delete thread;
    thread = nullptr;
}
