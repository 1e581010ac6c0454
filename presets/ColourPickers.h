#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class Window1;

// The three colours of the text track (highlight, foreground, background),
// each held by the main window in three 16-bit stores (ColorFieldA1a to
// ColorFieldA3c: red, green, blue), three 8-bit stores of the colour last
// chosen (…d to …f) and a button whose icon is its swatch (ColorButtonA1 to
// ColorButtonA3). A picker lets the user choose a colour through Color16 and
// paints its swatch at once; the swatch timer repaints all three swatches
// from the 16-bit stores every second, so a loaded preset shows its colours.
// Binds the pickers to their buttons and the swatch timer to TimerA2.
void AttachColourPickers(Window1 &window);

class ColourPickers : public QObject
{
    Q_OBJECT

public:
    explicit ColourPickers(Window1 &window);

    void ColorButtonA1_Action();
    void ColorButtonA2_Action();
    void ColorButtonA3_Action();
    void TimerA2_Action();

private:
    // The picker of family '1', '2' or '3'.
    void Pick(char family);
    void PaintSwatch(char family, const QColor &colour);
    QString Store(char family, char component) const;
    void SetStore(char family, char component, const QString &text);

    Window1 &window;
};
