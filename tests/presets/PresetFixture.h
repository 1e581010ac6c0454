#pragma once

#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/scripts/ScriptNumbers.h"
#include "presets/PresetTable.h"
#include "presets/Presets.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/support/RecordingScriptRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

// An opened application with a fresh encrypted preset database in a
// temporary data folder, and a main window over it whose font menu lists
// a known set of fonts. Message boxes are recorded, not shown.
class PresetFixture
{
public:
    PresetFixture()
    {
        runner.Answer(ScriptNumber::OSVersion, "6.1.0");
        if (!TheApp().Event_Open())
            qFatal("the application did not open");
        window = std::make_unique<Window1>();
        AttachPresets(*window, Db());
        UseFonts({"Arial", "Helvetica", "Zapfino"});
    }

    ~PresetFixture()
    {
        window.reset();
        ShellFixture::ResetApp();
    }

    Database &Db() { return *TheApp().myDB2; }

    // Replaces the installed fonts that the font menu lists.
    void UseFonts(const QStringList &fonts)
    {
        QComboBox &menu = Popup("PopupMenuA3");
        RemoveAllRows(menu);
        AddRows(menu, QStringList{"- Choose one -"} + fonts);
        SelectRow(menu, 0);
    }

    // Adds a preset with the new-row style but for the given columns; returns its ID.
    QString Add(const QString &nickname, const QString &date, const QString &time,
                const QMap<QString, QString> &style = {}, const QString &text = "Some text")
    {
        QStringList columns{"Name", "Nickname", "Txt", "theDate", "theTime"};
        QVariantList values{"name-" + nickname, nickname, text, date, time};
        for (int index = 0; index < PresetTable::StyleColumns().size(); ++index) {
            const QString &column = PresetTable::StyleColumns()[index];
            columns.append(column);
            values.append(style.value(column, PresetTable::NewStyleValues()[index]));
        }
        const QString marks = QStringList(columns.size(), "?").join(',');
        if (!Db().SQLExecute("INSERT INTO Wmark (" + columns.join(',') + ") VALUES (" + marks + ")", values))
            qFatal("insert failed: %s", qPrintable(Db().ErrorMessage()));
        return Db().SQLSelect("SELECT last_insert_rowid()")->rows.first().first();
    }

    // Every column of a row, by name.
    QMap<QString, QString> Row(const QString &id)
    {
        const auto found = Db().SQLSelect("SELECT * FROM Wmark WHERE ID=?", {id.toLongLong()});
        QMap<QString, QString> row;
        for (int column = 0; column < found->columns.size(); ++column)
            row[found->columns[column]] = found->rows.first()[column];
        return row;
    }

    // The editor's style as Save would read it; used to show what a load gave.
    QLineEdit &Field(const QString &name) { return *window->Find<QLineEdit>(name); }
    QString Text(const QString &name) { return Field(name).text(); }
    QCheckBox &Box(const QString &name) { return *window->Find<QCheckBox>(name); }
    QComboBox &Popup(const QString &name) { return *window->Find<QComboBox>(name); }
    QPushButton &Button(const QString &name) { return *window->Find<QPushButton>(name); }
    QTreeWidget &List() { return *window->Find<QTreeWidget>("ListboxA1"); }
    QWidget &Control(const QString &name) { return *window->Find<QWidget>(name); }

    // A control's own enabled flag; inside the disabled "Settings" group
    // every control reads as disabled.
    bool Enabled(const QString &name) { return !Control(name).testAttribute(Qt::WA_ForceDisabled); }

    // The group is enabled while a preview is live; Save needs it.
    void EnableEditor() { window->Find<QWidget>("GroupBoxA1")->setEnabled(true); }

    // The scripts run so far, less the window counts that the preview
    // watcher asks for on every tick.
    QList<int> ScriptsRun() const
    {
        QList<int> scripts = runner.Scripts();
        scripts.removeAll(ScriptNumber::QTWinCount);
        return scripts;
    }

    ShellFixture shell;
    RecordingScriptRunner runner;
    RecordingMessageBox boxes;
    std::unique_ptr<Window1> window;
};
