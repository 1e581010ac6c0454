#pragma once

#include <QMainWindow>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TabPanel;

// The Preferences window: the main window's position, the default export
// folder, the update and relaunch flags and the data folder's path. One
// instance, made hidden on its first reference and only ever hidden again.
class WindowP : public QMainWindow
{
    Q_OBJECT

public:
    static WindowP &Instance();

    TabPanel *TabPanel1 = nullptr;
    QPushButton *OpenButton = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QLineEdit *ExFieldA1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QCheckBox *CheckBoxA1 = nullptr;
    QLineEdit *ExFieldA2 = nullptr;
    QLineEdit *AddressField = nullptr;
    QLabel *SystemText1 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QLineEdit *DefaultFieldA1 = nullptr;
    QLabel *StaticText7 = nullptr;
    QPushButton *OpenButton1 = nullptr;
    QPushButton *SetButton1 = nullptr;
    QCheckBox *CheckBoxA2 = nullptr;
    QPushButton *CloseButton1 = nullptr;
    QLineEdit *EditFieldA1 = nullptr;
    QLineEdit *EditFieldA2 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QLineEdit *OkayField0 = nullptr;

    void OpenButton_Action();
    void PushButton1_Action();
    void CheckBoxA1_Action();
    void OpenButton1_Action();
    void SetButton1_Action();
    void CheckBoxA2_Action();
    void CheckBoxA2_Open();
    void CloseButton1_Action();
    void Timer1_Action();
    void Timer2_Action();
    void Event_Open();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WindowP();
    void Layout();
    void CreateControls();
    void RecordSettings();

    QString MyFolder; // the folder that "Set" chose last; empty after a cancel
};
