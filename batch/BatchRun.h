#pragma once

#include <QObject>
#include <QString>

class Window1;

// The batch run behind SaveBevelB1: stamps the watermark that the style editor
// holds onto every checked movie of the batch list whose file is there, in
// list order, through the player's scripts, each movie saved in place. A
// modal window shows which movie's turn it is while the run lasts. A movie
// the player cannot stamp is left as it was and the run goes on; once the
// last row is done one report names each such movie and why.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    explicit BatchRun(Window1 &window);

    void SaveBevelB1_Action();

private:
    void Stamp(const QString &path);

    Window1 &window;
    bool running = false;
};
