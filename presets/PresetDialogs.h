#pragma once

#include "presets/ValidatedDialog.h"
#include "widgets/WindowBuilder.h"

#include <QPointer>
#include <QString>

#include <span>

class Database;
class QLineEdit;
class Window1;

// Rebuilds the preset list and selects again the row whose index the main
// window's IndexField1 holds, which loads that preset into the editor; "-1"
// or a row that is not there leaves none selected and the editor reset.
void ReloadPresetsAndSelectSavedRow(Window1 &window);

// The frame of the new-preset and edit-preset dialogs: 400 x 185, a name and
// a text field, OK enabled while both hold at least one character (blanks
// count). OK ends by rebuilding the main window's preset list and selecting
// the row it had when the dialog was opened.
class PresetDialog : public ValidatedDialog
{
    Q_OBJECT

public:
    QLineEdit &NameFieldA1() const { return *name; }
    QLineEdit &TextFieldA1() const { return *text; }

protected:
    // `ownMembers`: the controls that only this dialog has, built after the
    // shared ones.
    PresetDialog(Window1 &window, Database &database, const char *okCaption, const char *titleSuffix,
                 std::span<const ControlRecord> ownMembers = {});

    bool InputValid() const override;

    QWidget *content = nullptr;
    Window1 &window;
    Database &database;

private:
    QLineEdit *name = nullptr;
    QLineEdit *text = nullptr;
};

// The new-preset dialog: "Create" inserts a preset with the typed name and
// text, trimmed, and the new-preset style, made at one moment.
class Window2 : public PresetDialog
{
    Q_OBJECT

public:
    // The open dialog, or a new one, shown at once.
    static Window2 &Shared(Window1 &window, Database &database);
    static Window2 *Instance() { return instance; }

private:
    Window2(Window1 &window, Database &database);
    bool Accept() override;

    static QPointer<Window2> instance;
};

// The edit-preset dialog: "Update" gives the preset of the dialog's key and
// ID its new name and text, trimmed, and nothing else.
class Window3 : public PresetDialog
{
    Q_OBJECT

public:
    static Window3 &Shared(Window1 &window, Database &database);
    static Window3 *Instance() { return instance; }

    // The key of the preset being edited (hidden below the window's edge).
    QLineEdit &DateField1() const { return *keyDate; }
    QLineEdit &TimeField1() const { return *keyTime; }
    // The ID of the preset being edited: presets made in the same second
    // share their key, and only this one may change.
    QString presetId;

private:
    Window3(Window1 &window, Database &database);
    bool Accept() override;

    QLineEdit *keyDate = nullptr;
    QLineEdit *keyTime = nullptr;

    static QPointer<Window3> instance;
};
