#pragma once

#include <QObject>

class Database;
class PresetList;
class Window1;

// The style editor in the group box "Settings": the couplings that keep its
// controls consistent, its four steppers, the codes that its three pop-up
// menus store in hidden fields, the font list, and Save, which writes the
// editor's style into the loaded preset's row. A coupling runs whether the
// user or code changes its control, and the changes it makes run their own
// couplings before it goes on.
class StyleEditor : public QObject
{
    Q_OBJECT

public:
    StyleEditor(Window1 &window, const PresetList &presets, Database &database);

    void ValueFieldA1_SelChange();
    void CheckBoxA3_Action();
    void CheckBoxAT3_Action();
    void CheckBoxAT4_Action();
    void CheckBoxAT5_Action();
    void PopupMenuA1_Change();
    void PopupMenuA2_Change();
    void PopupMenuA3_Change();
    void PopupMenuA3_Open();
    void UpDownArrows1_Up();
    void UpDownArrows1_Down();
    void UpDownArrows2_Up();
    void UpDownArrows2_Down();
    void UpDownArrows3_Up();
    void UpDownArrows3_Down();
    void UpDownArrows4_Up();
    void UpDownArrows4_Down();
    void SaveButtonA1_Action();

private:
    // Sets the track transparency and runs its coupling once.
    void SetTransparency(const QString &text);

    Window1 &window;
    const PresetList &presets;
    Database &database;
};
