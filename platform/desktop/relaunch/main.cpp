// The relaunch helper: given a process id and a program (with its
// arguments), it waits until that process has ended, then starts the program.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

bool IsRunning(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    bool ok = false;
    const qint64 pid = arguments.isEmpty() ? 0 : arguments.takeFirst().toLongLong(&ok);
    if (!ok || pid <= 0 || arguments.isEmpty())
        return 2;
    while (IsRunning(pid))
        QThread::msleep(100);
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments) ? 0 : 1;
}
