/*
 * Wires the preset page of the main window. AttachPresets creates the preset list and the style
 * editor, then connects the reload button, the list's selection, the transparency field, four
 * check boxes, three pop-up menus, four steppers and Save to their handlers. It then fills the
 * font menu and passes the window on to the command, colour-picker, rotation, preview and Apply
 * attachers. PressWatcher turns every mouse press on a control into a call.
 */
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
    // The watcher is a child of the control, so it is destroyed with it.
    PressWatcher(QWidget &control, std::function<void()> handler)
        : QObject(&control), handler(std::move(handler))
    {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the press before the control handles it; when the press moves the
        // insertion point, cursorPositionChanged calls the coupling again afterwards.
        if (event->type() == QEvent::MouseButtonPress)
            handler();
        // Returning false lets the press reach the control, so a click still places the insertion
        // point as usual.
        return false;
    }

private:
    std::function<void()> handler;
};

} // namespace

void AttachPresets(Window1 &window, Database &database)
{
    auto *list = new PresetList(window, database);
    auto *editor = new StyleEditor(window, *list, database);

    QObject::connect(window.UpdateButton1, &QPushButton::clicked, list,
                     &PresetList::UpdateButton1_Action);
    QObject::connect(window.ListboxA1, &QTreeWidget::itemSelectionChanged, list,
                     &PresetList::ListboxA1_Change);

    // The track transparency's selection or insertion point moves, also
    // while the user types; a click sets the insertion point even where it
    // already stands.
    QLineEdit *transparency = window.ValueFieldA1;
    QObject::connect(transparency, &QLineEdit::cursorPositionChanged, editor, &StyleEditor::ValueFieldA1_SelChange);
    QObject::connect(transparency, &QLineEdit::selectionChanged, editor, &StyleEditor::ValueFieldA1_SelChange);
    // A click that leaves the insertion point where it stood emits neither signal above; the
    // watcher covers that case.
    new PressWatcher(*transparency, [editor] { editor->ValueFieldA1_SelChange(); });

    const std::pair<QCheckBox *, void (StyleEditor::*)()> boxes[] = {
        {window.CheckBoxA3, &StyleEditor::CheckBoxA3_Action},
        {window.CheckBoxAT3, &StyleEditor::CheckBoxAT3_Action},
        {window.CheckBoxAT4, &StyleEditor::CheckBoxAT4_Action},
        {window.CheckBoxAT5, &StyleEditor::CheckBoxAT5_Action},
    };
    // toggled fires for setChecked from code as well as for clicks, so each box's coupling runs
    // either way; the slots take no argument, so its bool is dropped.
    for (const auto &[box, handler] : boxes)
        QObject::connect(box, &QCheckBox::toggled, editor, handler);

    const std::pair<QComboBox *, void (StyleEditor::*)()> popups[] = {
        {window.PopupMenuA1, &StyleEditor::PopupMenuA1_Change},
        {window.PopupMenuA2, &StyleEditor::PopupMenuA2_Change},
        {window.PopupMenuA3, &StyleEditor::PopupMenuA3_Change},
    };
    for (const auto &[popup, handler] : popups)
        QObject::connect(popup, &QComboBox::currentIndexChanged, editor, handler);

    const std::tuple<UpDownArrows *, void (StyleEditor::*)(), void (StyleEditor::*)()> steppers[] = {
        {window.UpDownArrows1, &StyleEditor::UpDownArrows1_Up, &StyleEditor::UpDownArrows1_Down},
        {window.UpDownArrows2, &StyleEditor::UpDownArrows2_Up, &StyleEditor::UpDownArrows2_Down},
        {window.UpDownArrows3, &StyleEditor::UpDownArrows3_Up, &StyleEditor::UpDownArrows3_Down},
        {window.UpDownArrows4, &StyleEditor::UpDownArrows4_Up, &StyleEditor::UpDownArrows4_Down},
    };
    for (const auto &[arrows, up, down] : steppers) {
        QObject::connect(arrows, &UpDownArrows::Up, editor, up);
        QObject::connect(arrows, &UpDownArrows::Down, editor, down);
    }

    QObject::connect(window.SaveButtonA1, &QPushButton::clicked, editor,
                     &StyleEditor::SaveButtonA1_Action);

    // Called after the connections above, so any index change that filling and selecting cause
    // goes through PopupMenuA3_Change like a user's choice.
    editor->PopupMenuA3_Open();
    AttachPresetCommands(window, *list, database);
    AttachColourPickers(window);
    BindTrackRotation(window);
    AttachPreview(window);
    AttachApply(window);
}
