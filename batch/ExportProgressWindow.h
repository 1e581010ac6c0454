#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

class ExportTask;
class QLabel;
class QProgressBar;
class QPushButton;

// Shows a running export: how far it is, the time left, and a Cancel button.
// It closes itself when the export ends; Cancel, Escape and the close box ask
// the export to stop, and the window stays until it has. It is modal, placed
// above the main window and discarded when closed.
class ExportProgressWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 380;
    static constexpr int ContentHeight = 110;

    ExportProgressWindow(ExportTask &task, const QString &fileName);

    QLabel *TitleText = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *TimeLeftText = nullptr;
    QPushButton *CancelButton = nullptr;

    // The time left as the window shows it, from the part done and the time
    // it took; empty while too little is done to tell.
    static QString TimeLeft(double fraction, qint64 elapsedMilliseconds);

    void CancelButton_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    void Progressed(double fraction);

    ExportTask &task_;
    QElapsedTimer clock_;
};
