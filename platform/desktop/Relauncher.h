#pragma once

#include <QString>

// Starts the relaunch helper, which waits for this process to end and then
// starts the program again. Tests install a recorder.
class Relauncher
{
public:
    virtual ~Relauncher() = default;
    // Launches the helper at the path; false when it could not be started.
    virtual bool Launch(const QString &helperPath) = 0;
};

Relauncher &InstalledRelauncher();
void InstallRelauncher(Relauncher *relauncher); // nullptr restores the real one
