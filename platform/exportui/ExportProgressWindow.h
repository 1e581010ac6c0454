#pragma once

#include <QDialog>
#include <QElapsedTimer>

class ExportTask;
class QLabel;
class QProgressBar;
class QPushButton;

// Shows a running export: how far it is, the time left, and a Cancel button.
// It closes itself when the export ends; Cancel, Escape and closing the
// window ask the export to stop and wait for it.
class ExportProgressWindow : public QDialog
{
    Q_OBJECT

public:
    ExportProgressWindow(ExportTask &task, const QString &fileName, QWidget *parent = nullptr);

    // The time left as the window shows it, from the part done and the time
    // it took; empty while too little is done to tell.
    static QString TimeLeft(double fraction, qint64 elapsedMilliseconds);

    void reject() override;

private:
    void Progressed(double fraction);

    ExportTask &task_;
    QElapsedTimer clock_;
    QLabel *timeLeft_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
