#pragma once

#include <QObject>

// Keeps what the user presses while a batch run lasts from acting later.
// While an object of this lives, every key, mouse button, wheel, shortcut
// and context-menu event of the application is discarded, wherever it is
// aimed: the run's window is modal, yet a menu opened over it, or a key
// held on the main window, would let such input through or keep it for
// after the run. When the run ends, the input that is still waiting is
// delivered to the gate first and discarded too.
class RunInputGate : public QObject
{
    Q_OBJECT

public:
    RunInputGate();
    ~RunInputGate() override;
    RunInputGate(const RunInputGate &) = delete;
    RunInputGate &operator=(const RunInputGate &) = delete;

    // Whether an event is one that the user gives.
    static bool IsUserInput(const QEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
