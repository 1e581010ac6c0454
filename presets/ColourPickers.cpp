/*
 * Handles three colour families, each with a swatch button and six stores. Stores a to c keep the
 * components as the chooser returned them, and d to f keep their ScreenComponent values. Clicking
 * a swatch runs Color16 starting from the stored components, then stores the chosen ones and
 * repaints the swatch. Each TimerA2 tick repaints all three swatches from their a to c stores.
 */
#include "presets/ColourPickers.h"

#include "common/ScreenComponent.h"
#include "mainwindow/Window1.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace {

using W = Window1;

// Each family's swatch button and its stores, a to f.
struct Family
{
    // Members are held as pointers to members, so one static table serves the window passed in.
    QPushButton *Window1::*button;
    QLineEdit *Window1::*stores[6];
};

const Family Families[] = {
    {&W::ColorButtonA1,
     {&W::ColorFieldA1a, &W::ColorFieldA1b, &W::ColorFieldA1c, &W::ColorFieldA1d, &W::ColorFieldA1e, &W::ColorFieldA1f}},
    {&W::ColorButtonA2,
     {&W::ColorFieldA2a, &W::ColorFieldA2b, &W::ColorFieldA2c, &W::ColorFieldA2d, &W::ColorFieldA2e, &W::ColorFieldA2f}},
    {&W::ColorButtonA3,
     {&W::ColorFieldA3a, &W::ColorFieldA3b, &W::ColorFieldA3c, &W::ColorFieldA3d, &W::ColorFieldA3e, &W::ColorFieldA3f}},
};

const Family &FamilyOf(char family)
{
    // The family is given as '1' to '3', which maps to indices 0 to 2.
    return Families[family - '1'];
}

} // namespace

void AttachColourPickers(Window1 &window)
{
    auto *pickers = new ColourPickers(window);
    const std::pair<QPushButton *, void (ColourPickers::*)()> buttons[] = {
        {window.ColorButtonA1, &ColourPickers::ColorButtonA1_Action},
        {window.ColorButtonA2, &ColourPickers::ColorButtonA2_Action},
        {window.ColorButtonA3, &ColourPickers::ColorButtonA3_Action},
    };
    for (const auto &[button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, pickers, handler);
    QObject::connect(window.TimerA2, &QTimer::timeout, pickers, &ColourPickers::TimerA2_Action);
}

ColourPickers::ColourPickers(Window1 &window) : QObject(&window), window(window)
{
    setObjectName(QStringLiteral("ColourPickers"));
}

void ColourPickers::ColorButtonA1_Action()
{
    Pick('1');
}

void ColourPickers::ColorButtonA2_Action()
{
    Pick('2');
}

void ColourPickers::ColorButtonA3_Action()
{
    Pick('3');
}

void ColourPickers::TimerA2_Action()
{
    for (char family : {'1', '2', '3'}) {
        // The swatch is painted from a to c through ScreenComponent, not from the stored d to f
        // values.
        PaintSwatch(family, QColor(ScreenComponent(Store(family, 'a')), ScreenComponent(Store(family, 'b')),
                                   ScreenComponent(Store(family, 'c'))));
    }
}

void ColourPickers::Pick(char family)
{
    // The chooser opens on the stored colour; an empty store opens on the
    // same fixed component for every family.
    const char *const startTexts[] = {"65535", "0", "32896"};
    QVariantList start;
    const char components[] = {'a', 'b', 'c'};
    for (int index = 0; index < 3; ++index) {
        const QString stored = Store(family, components[index]);
        // Each empty component is replaced on its own, so a family may start from a mix of stored
        // and fixed texts.
        start.append(stored.isEmpty() ? QString::fromLatin1(startTexts[index]) : stored);
    }
    // An empty reply means the chooser was cancelled.
    const QString reply = Color16(start);
    // Cancelled: the colour stays as it was.
    if (reply.isEmpty())
        return;

    // A missing field comes back empty and is stored as empty.
    const std::array<QString, 3> chosen = ColorComponents(reply);
    int screen[3];
    for (int index = 0; index < 3; ++index) {
        // The chooser's text goes into a, b or c; 'd' + index puts its screen value into d, e or
        // f.
        SetStore(family, components[index], chosen[index]);
        screen[index] = ScreenComponent(chosen[index]);
        SetStore(family, char('d' + index), QString::number(screen[index]));
    }
    PaintSwatch(family, QColor(screen[0], screen[1], screen[2]));
}

void ColourPickers::PaintSwatch(char family, const QColor &colour)
{
    QPushButton *button = window.*FamilyOf(family).button;
    // The pixmap is made the button's size, and the icon size is set to match.
    QPixmap swatch(button->size());
    swatch.fill(colour);
    button->setIcon(swatch);
    button->setIconSize(swatch.size());
}

QString ColourPickers::Store(char family, char component) const
{
    // component - 'a' maps 'a' to 'f' onto stores 0 to 5.
    return (window.*FamilyOf(family).stores[component - 'a'])->text();
}

void ColourPickers::SetStore(char family, char component, const QString &text)
{
    (window.*FamilyOf(family).stores[component - 'a'])->setText(text);
}
