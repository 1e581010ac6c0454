#include "presets/PreviewCopy.h"

#include "platform/movie/MovieCopier.h"

#include <QThread>

#include <memory>

PreviewCopy::PreviewCopy(QObject *parent) : QObject(parent) {}

PreviewCopy::~PreviewCopy()
{
    if (thread == nullptr)
        return;
    thread->wait();
    delete thread;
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
    thread = QThread::create([source, target, outcome] {
        outcome->copied = CopyMovie(source, target, &outcome->error);
    });
    // Delivered on this object's thread, the event loop's.
    connect(thread, &QThread::finished, this, [this, outcome] {
        thread->deleteLater();
        thread = nullptr;
        emit Finished(outcome->copied, outcome->error);
    });
    thread->start();
    return true;
}
