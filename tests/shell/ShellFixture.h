#pragma once

#include "platform/database/Database.h"
#include "platform/desktop/Paths.h"
#include "shell/App.h"
#include "shell/Module1.h"
#include "shell/PresetDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// A fresh per-user data home and bundle resources folder for one start-up,
// and an App that looks as it does before its opening.
class ShellFixture
{
public:
    ShellFixture()
    {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The databases here, the pre-built one too, have the built-in key,
        // whatever key the shell that runs the tests sets.
        qunsetenv("TAMBRELIX_DB_KEY");
        SetResourcesFolder(resources.path());
        ResetApp();
        if (!TheApp().MainWindow())
            TheApp().SetMainWindow(&MainWindow());
    }

    ~ShellFixture() { delete PreferencesWindow(); }

    // The App as it is before its opening, and no Preferences window.
    static void ResetApp()
    {
        TheApp().Reset();
        Module1::WindowLeft = -1;
        Module1::WindowTop = -1;
        delete PreferencesWindow();
    }

    // What the shell sees of the main window: a window as large as the main
    // window with its menu bar and toolbar, which the settings place and the
    // Preferences window hides and shows.
    static QWidget &MainWindow()
    {
        static QWidget *const window = [] {
            auto *made = new QWidget;
            made->setObjectName("MainWindow");
            made->setFixedSize(760, 656);
            made->show();
            return made;
        }();
        return *window;
    }

    QString DataFolder() const { return home.filePath("Tambrelix"); }
    QString DataItem(const QString &name) const { return QDir(DataFolder()).filePath(name); }
    QString ResourcesItem(const QString &name) const { return resources.filePath(name); }

    // The Preferences window when it has been made, without making it.
    static QWidget *PreferencesWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("WindowP"))
                return window;
        }
        return nullptr;
    }

    // A copy of the bundle's pre-built database in this fixture's resources.
    void ProvidePrebuiltDatabase()
    {
        QDir(resources.path()).mkpath("Database");
        const QString built = QDir(qEnvironmentVariable("TAMBRELIX_RESOURCES"))
                                  .filePath("Database/Tambrelix");
        if (!QFile::copy(built, ResourcesItem("Database/Tambrelix")))
            qFatal("no pre-built database at %s", qPrintable(built));
    }

    // Opens the database file in the data folder with the preset key.
    static std::unique_ptr<Database> OpenWithKey(const QString &path)
    {
        auto db = std::make_unique<Database>();
        db->SetEncryptionKey(PresetDatabaseKey());
        db->SetDatabaseFile(path);
        if (!db->Connect())
            return nullptr;
        return db;
    }

    void WriteFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
    }

private:
    QTemporaryDir home;
    QTemporaryDir resources;
};

// Qt Test's main for the shell: the tests run inside the application object.
#define SHELL_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        App app(argc, argv);                                                                       \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
