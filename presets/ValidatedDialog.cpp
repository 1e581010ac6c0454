/*
 * Gives the small dialogs their shared OK and Cancel behaviour. BindFrame finds the two buttons
 * and the timer by name and connects them. Each timer tick checks InputValid again to enable or
 * disable OK. Key presses become the character codes that Event_KeyDown turns into button clicks.
 */
#include "presets/ValidatedDialog.h"

#include "widgets/WindowBuilder.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

bool ValidatedDialog::Event_KeyDown(const QString &key)
{
    if (key == QChar(27))
        cancel->click();
    else if (key == QChar(13))
        okay->click();
    return false;
}

void ValidatedDialog::OkayButton1_Action()
{
    // The dialog stays open when Accept returns false.
    if (Accept())
        close();
}

void ValidatedDialog::CancelButton1_Action()
{
    close();
}

void ValidatedDialog::Timer1_Action()
{
    okay->setEnabled(InputValid());
}

void ValidatedDialog::BindFrame(QWidget &content)
{
    BindControl(content, okay, "OkayButton1");
    BindControl(content, cancel, "CancelButton1");
    QTimer *timer = nullptr;
    BindControl(content, timer, "Timer1");
    connect(okay, &QPushButton::clicked, this, &ValidatedDialog::OkayButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &ValidatedDialog::CancelButton1_Action);
    connect(timer, &QTimer::timeout, this, &ValidatedDialog::Timer1_Action);
}

void ValidatedDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Event_KeyDown(QString(QChar(27)));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Event_KeyDown(QString(QChar(13)));
        break;
    default:
        break;
    }
    // This runs for every key, Escape and Return included, so the base window still receives them.
    QMainWindow::keyPressEvent(event);
}
