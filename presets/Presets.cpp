#include "presets/Presets.h"

#include "widgets/UpDownArrows.h"
#include "mainwindow/Window1.h"
#include "presets/Apply.h"
#include "presets/ColourPickers.h"
#include "presets/PresetCommands.h"
#include "presets/PresetList.h"
#include "presets/Preview.h"
#include "presets/StyleEditor.h"
#include "presets/Window1a.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs a handler on every mouse press in a control, also on a press that
// leaves the insertion point where it stood.
class PressWatcher : public QObject
{
public:
    PressWatcher(QWidget &control, std::function<void()> handler)
        : QObject(&control), handler(std::move(handler))
    {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            handler();
        return false;
    }

private:
    std::function<void()> handler;
};

template <class Control>
Control *Named(Window1 &window, const char *name)
{
    return window.Find<Control>(QString::fromLatin1(name));
}

} // namespace

void AttachPresets(Window1 &window, Database &database)
{
    auto *list = new PresetList(window, database);
    auto *editor = new StyleEditor(window, *list, database);

    QObject::connect(Named<QPushButton>(window, "UpdateButton1"), &QPushButton::clicked, list,
                     &PresetList::UpdateButton1_Action);
    QObject::connect(Named<QTreeWidget>(window, "ListboxA1"), &QTreeWidget::itemSelectionChanged, list,
                     &PresetList::ListboxA1_Change);

    // The track transparency's selection or insertion point moves, also
    // while the user types; a click sets the insertion point even where it
    // already stands.
    auto *transparency = Named<QLineEdit>(window, "ValueFieldA1");
    QObject::connect(transparency, &QLineEdit::cursorPositionChanged, editor, &StyleEditor::ValueFieldA1_SelChange);
    QObject::connect(transparency, &QLineEdit::selectionChanged, editor, &StyleEditor::ValueFieldA1_SelChange);
    new PressWatcher(*transparency, [editor] { editor->ValueFieldA1_SelChange(); });

    const std::pair<const char *, void (StyleEditor::*)()> boxes[] = {
        {"CheckBoxA3", &StyleEditor::CheckBoxA3_Action},
        {"CheckBoxAT3", &StyleEditor::CheckBoxAT3_Action},
        {"CheckBoxAT4", &StyleEditor::CheckBoxAT4_Action},
        {"CheckBoxAT5", &StyleEditor::CheckBoxAT5_Action},
    };
    for (const auto &[name, handler] : boxes)
        QObject::connect(Named<QCheckBox>(window, name), &QCheckBox::toggled, editor, handler);

    const std::pair<const char *, void (StyleEditor::*)()> popups[] = {
        {"PopupMenuA1", &StyleEditor::PopupMenuA1_Change},
        {"PopupMenuA2", &StyleEditor::PopupMenuA2_Change},
        {"PopupMenuA3", &StyleEditor::PopupMenuA3_Change},
    };
    for (const auto &[name, handler] : popups)
        QObject::connect(Named<QComboBox>(window, name), &QComboBox::currentIndexChanged, editor, handler);

    const std::tuple<const char *, void (StyleEditor::*)(), void (StyleEditor::*)()> steppers[] = {
        {"UpDownArrows1", &StyleEditor::UpDownArrows1_Up, &StyleEditor::UpDownArrows1_Down},
        {"UpDownArrows2", &StyleEditor::UpDownArrows2_Up, &StyleEditor::UpDownArrows2_Down},
        {"UpDownArrows3", &StyleEditor::UpDownArrows3_Up, &StyleEditor::UpDownArrows3_Down},
        {"UpDownArrows4", &StyleEditor::UpDownArrows4_Up, &StyleEditor::UpDownArrows4_Down},
    };
    for (const auto &[name, up, down] : steppers) {
        auto *arrows = Named<UpDownArrows>(window, name);
        QObject::connect(arrows, &UpDownArrows::Up, editor, up);
        QObject::connect(arrows, &UpDownArrows::Down, editor, down);
    }

    QObject::connect(Named<QPushButton>(window, "SaveButtonA1"), &QPushButton::clicked, editor,
                     &StyleEditor::SaveButtonA1_Action);

    editor->PopupMenuA3_Open();
    AttachPresetCommands(window, *list, database);
    AttachColourPickers(window);
    BindTrackRotation(window);
    AttachPreview(window);
    AttachApply(window);
}
