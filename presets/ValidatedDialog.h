#pragma once

#include <QMainWindow>
#include <QPointer>

class QPushButton;

// A dialog class has one instance at most: the open one, or a new one made
// by `make` and shown at once.
template <class Dialog, class Make>
Dialog &OpenOnce(QPointer<Dialog> &instance, Make make)
{
    if (instance == nullptr) {
        instance = make();
        instance->show();
    }
    return *instance;
}

// The frame that the small dialogs over the main window share: the buttons
// OkayButton1 and CancelButton1 and the timer Timer1 from the dialog's own
// control table; every 500 ms the timer enables OK only while the input is
// valid; Escape presses Cancel and Return presses OK through the key handler
// (a disabled button does nothing); Cancel and the close box close the
// dialog, which is then discarded.
class ValidatedDialog : public QMainWindow
{
    Q_OBJECT

public:
    // Escape (code 27) and Return (code 13) press their buttons; every key,
    // these two included, is reported as not handled.
    bool Event_KeyDown(const QString &key);

    void OkayButton1_Action();
    void CancelButton1_Action();
    void Timer1_Action();

protected:
    ValidatedDialog() = default;

    // Binds the buttons and the timer once the controls are built.
    void BindFrame(QWidget &content);
    QPushButton &OkayButton1() const { return *okay; }

    virtual bool InputValid() const = 0;
    // What OK does; the dialog closes when it returns true.
    virtual bool Accept() = 0;

    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *okay = nullptr;
    QPushButton *cancel = nullptr;
};
