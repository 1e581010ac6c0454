#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sys/prctl.h>

// Starts the program as the build lays it out, beside the bundle's
// resources, with its data folder under `dataHome` and its windows on the
// Qt platform `platform`. True once it has started. The program ends with
// the test.
inline bool StartBuiltProgram(QProcess &program, const QString &dataHome, const QString &platform = "offscreen")
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.insert("QT_QPA_PLATFORM", platform);
    program.setProcessEnvironment(environment);
    // A test that is killed or times out takes its programs with it.
    program.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    program.start(QDir(qEnvironmentVariable("TAMBRELIX_RESOURCES")).filePath("../bin/tambrelix"));
    return program.waitForStarted();
}
