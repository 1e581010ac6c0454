#include "tracks/Window4b.h"

#include "common/LeadingNumber.h"
#include "common/NumberText.h"
#include "platform/desktop/MessageBox.h"
#include "player/ScriptItems.h"
#include "shell/Dialogs.h"
#include "tracks/Window4.h"
#include "widgets/UpDownArrows.h"
#include "widgets/WindowBuilder.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

QPointer<Window4b> Window4b::instance;

namespace {

const ControlRecord Members[] = {
    {ControlKind::TextField, "LayerField1", OnContent, 147, 20, 30, 22, "", "", 12, Disabled},
    {ControlKind::Label, "StaticText1", OnContent, 65, 20, 80, 22, "Layer order: ", "", 12},
    {ControlKind::PushButton, "OkayButton1", OnContent, 139, 65, 76, 20, "Change", "", 12},
    {ControlKind::PushButton, "CancelButton1", OnContent, 45, 65, 76, 20, "Cancel", "", 12},
    {ControlKind::UpDownArrows, "UpDownArrows1", OnContent, 183, 20, 13, 23},
    {ControlKind::TextField, "TrackField1", OnContent, 30, 20, 20, 22, "", "", 12, true, Invisible},
};

constexpr int HighestLayer = 10;
constexpr int LowestLayer = -10;

} // namespace

Window4b &Window4b::Instance(Window4 &editor)
{
    if (!instance) {
        instance = new Window4b(editor);
        instance->show();
    }
    return *instance;
}

Window4b *Window4b::Opened()
{
    return instance;
}

Window4b::Window4b(Window4 &editor) : editor(&editor)
{
    Layout();
    CreateControls();
    AddHandlers();
}

// Titled with the program's name alone, at the track editor's top and
// centred on it.
void Window4b::Layout()
{
    setObjectName(QStringLiteral("Window4b"));
    const QPoint offset(int((Window4::ContentWidth - ContentWidth) / 2.0), 0);
    SetUpDialog(*this, {ContentWidth, ContentHeight}, QString(), editor, offset);
}

void Window4b::CreateControls()
{
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    SetTabStops(content, {"LayerField1"});
    BIND_CONTROL(content, LayerField1);
    BIND_CONTROL(content, StaticText1);
    BIND_CONTROL(content, OkayButton1);
    BIND_CONTROL(content, CancelButton1);
    BIND_CONTROL(content, UpDownArrows1);
    BIND_CONTROL(content, TrackField1);
    LayerField1->setAlignment(Qt::AlignCenter);
    // Only the arrows change the layer, yet it reads black on white.
    ShowBlackOnWhiteWhenDisabled(*LayerField1);
    TrackField1->setAlignment(Qt::AlignCenter);
}

void Window4b::AddHandlers()
{
    connect(OkayButton1, &QPushButton::clicked, this, &Window4b::OkayButton1_Action);
    connect(CancelButton1, &QPushButton::clicked, this, &Window4b::CancelButton1_Action);
    connect(UpDownArrows1, &UpDownArrows::Down, this, &Window4b::UpDownArrows1_Down);
    connect(UpDownArrows1, &UpDownArrows::Up, this, &Window4b::UpDownArrows1_Up);
}

// Each click moves the layer by one; only the end of the range that the step
// crosses holds it, so a layer read from outside the range comes back into
// it one step at a time.
void Window4b::UpDownArrows1_Up()
{
    LayerField1->setText(NumberText(LeadingNumber(LayerField1->text()) + 1));
    if (LeadingNumber(LayerField1->text()) > HighestLayer)
        LayerField1->setText(QString::number(HighestLayer));
}

void Window4b::UpDownArrows1_Down()
{
    LayerField1->setText(NumberText(LeadingNumber(LayerField1->text()) - 1));
    if (LeadingNumber(LayerField1->text()) < LowestLayer)
        LayerField1->setText(QString::number(LowestLayer));
}

// The player sets the layer in the movie file; the track editor then reads
// the movie again from its path, half a second later. A movie that cannot be
// changed in place stays as it was: the user is told which file and why, and
// the editor keeps its list. A movie changed since it was listed is left
// alone and listed anew.
void Window4b::OkayButton1_Action()
{
    if (!editor)
        return;
    const QString path = editor->TextField1->text();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    editor->FItemA = path;
    // Only what this change could not do is reported.
    ScriptFailures();
    QTLayer({path});
    // Checked once the player has read the movie: one that still reads as
    // listed is the one the player read, and the track number names the
    // track its row showed.
    if (!editor->OpenAsListed(path, QStringLiteral("no layer was changed"))) {
        ScriptFailures(); // the user was told already
        close();
        return;
    }
    QTLayer1({TrackField1->text(), LayerField1->text()});
    if (const QStringList failures = ScriptFailures(); !failures.isEmpty()) {
        MsgBox(failures.join(QStringLiteral("\n\n")));
        close();
        return;
    }
    editor->FItemA.clear();
    editor->Listbox1->clear();
    editor->Timer2->start();
    close();
}

void Window4b::CancelButton1_Action()
{
    close();
}
