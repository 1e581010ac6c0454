#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>

// Shows every event of the application to a function, while it lives.
class EventHook : public QObject
{
public:
    explicit EventHook(std::function<void(QObject *, QEvent *)> seen) : seen(std::move(seen))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        seen(object, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> seen;
};
