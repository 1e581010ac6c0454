#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class UpDownArrows;
class Window4;

// The layer dialog: steps the layer of one track of the movie listed in the
// track editor between -10 and 10, and has the player set it in the file.
// It sits at the track editor's top, centred on it, and handles no key.
// One at most is open; it is discarded when closed.
class Window4b : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 260;
    static constexpr int ContentHeight = 110;

    // Shows the open layer dialog, or opens a new one over the track editor.
    static Window4b &Instance(Window4 &editor);
    // The open layer dialog, or nullptr.
    static Window4b *Opened();

    QLineEdit *LayerField1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *OkayButton1 = nullptr;
    QPushButton *CancelButton1 = nullptr;
    UpDownArrows *UpDownArrows1 = nullptr;
    QLineEdit *TrackField1 = nullptr; // the track's number, counted from 1

    void OkayButton1_Action();
    void CancelButton1_Action();
    void UpDownArrows1_Down();
    void UpDownArrows1_Up();

private:
    explicit Window4b(Window4 &editor);

    void Layout();
    void CreateControls();
    void AddHandlers();

    QPointer<Window4> editor;

    static QPointer<Window4b> instance;
};
