#pragma once

#include <QObject>
#include <QString>

// The movie player that the scripts drive: it holds the open movies, each in
// a window of its own.
class Viewer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The viewer's version, parts separated by ".".
    static QString Version();

    int WindowCount() const;
    // Closes every open movie without saving.
    void CloseAll();
    // Closes every open movie; the viewer stays gone until a movie is opened again.
    void Quit();
};
