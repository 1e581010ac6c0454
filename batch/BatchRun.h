#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Window1;

// The batch run behind SaveBevelB1: stamps the watermark that the style editor
// holds onto every checked movie of the batch list whose file is there, in
// list order, through the player's scripts, each movie saved in place. A movie
// the player cannot stamp is left as it was and the run goes on; once the last
// row is done one message names each such movie and why.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    explicit BatchRun(Window1 &window);

    void SaveBevelB1_Action();

private:
    void Stamp(const QString &path);

    Window1 &window;
};

// The message after a run that could not stamp every movie: each movie's path
// with what went wrong. `failures` pairs a path with its reasons.
QString UnstampedMoviesMessage(const QList<QPair<QString, QStringList>> &failures);
