// Runs one test program so that every program it starts ends with it: when
// the test ends, when the test is timed out, and when whoever started it
// (CTest) dies, even by kill -9, which no program can catch.
//
// Two processes do it. The first is started by CTest and dies with it. The
// second, the guard, is told of the first one's death by the kernel (a
// parent-death signal, which comes however the parent died), starts the
// test, and adopts every program the test leaves behind (a child
// subreaper), so that it can end all of them. A test that was ended by a
// signal is reported by the same signal, so that CTest tells a crash as it
// always does.
//
// Usage: tambrelix-test-launcher PROGRAM [ARGUMENT...]

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const Name = "tambrelix-test-launcher";

// Every running process's parent, read from /proc.
std::multimap<pid_t, pid_t> ChildrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    DIR *proc = opendir("/proc");
    if (proc == nullptr)
        return children;
    while (const dirent *entry = readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // The program's name, in parentheses, may hold blanks and parentheses.
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + nameEnd + 1, " %c %ld", &state, &parent) == 2)
            children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(pid));
    }
    closedir(proc);
    return children;
}

std::set<pid_t> Descendants(pid_t ancestor)
{
    const std::multimap<pid_t, pid_t> children = ChildrenByParent();
    std::set<pid_t> found;
    std::vector<pid_t> pending{ancestor};
    while (!pending.empty()) {
        const pid_t parent = pending.back();
        pending.pop_back();
        const auto range = children.equal_range(parent);
        for (auto child = range.first; child != range.second; ++child) {
            if (found.insert(child->second).second)
                pending.push_back(child->second);
        }
    }
    return found;
}

std::string ProgramName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "?" : name;
}

// Kills every descendant of this process and waits for all of them. The
// killed programs' own children come to this process, the subreaper, and
// are found by the next look, until none is left. Returns how many
// programs were still running at the first look, naming them on `names`.
int EndDescendants(std::string *names)
{
    int firstLook = -1;
    for (;;) {
        const std::set<pid_t> descendants = Descendants(getpid());
        if (firstLook < 0) {
            firstLook = static_cast<int>(descendants.size());
            for (pid_t pid : descendants)
                *names += " " + ProgramName(pid) + "(" + std::to_string(pid) + ")";
        }
        for (pid_t pid : descendants)
            kill(pid, SIGKILL);
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(-1, &status, WNOHANG)) > 0) {
        }
        if (reaped < 0 && errno == ECHILD)
            return firstLook;
        usleep(10000);
    }
}

// Ends this process as the given status says its child ended: by the same
// signal, without a core file of its own, or with the same exit code.
[[noreturn]] void EndAs(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        prctl(PR_SET_DUMPABLE, 0);
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
        _exit(128 + signal);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The guard: starts the test, waits for it or for a signal to stop, then
// ends whatever is left.
[[noreturn]] void Guard(pid_t launcher, char **command)
{
    sigset_t awaited;
    sigemptyset(&awaited);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&awaited, signal);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &awaited, &before);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    const pid_t test = fork();
    if (test < 0) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", Name, command[0], std::strerror(errno));
        _exit(1);
    }
    if (test == 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        // Should the guard itself be killed, the test goes with it.
        const pid_t guard = getppid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != guard)
            _exit(1);
        execvp(command[0], command);
        std::fprintf(stderr, "%s: cannot run %s: %s\n", Name, command[0], std::strerror(errno));
        _exit(127);
    }

    // A launcher already gone before the guard asked to be told is missed
    // by the kernel: it is looked for here.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int testStatus = 0;
    int stoppedBy = getppid() != launcher ? SIGTERM : 0;
    while (stoppedBy == 0) {
        const int signal = sigwaitinfo(&awaited, nullptr);
        if (signal < 0)
            continue;
        if (signal != SIGCHLD) {
            stoppedBy = signal;
            break;
        }
        bool testEnded = false;
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(-1, &status, WNOHANG)) > 0) {
            if (reaped == test) {
                testStatus = status;
                testEnded = true;
            }
        }
        if (testEnded)
            break;
    }

    std::string names;
    const int left = EndDescendants(&names);
    if (stoppedBy != 0) {
        std::fprintf(stderr, "%s: stopped by signal %d (%s); ended the test and the programs it started:%s\n",
                     Name, stoppedBy, strsignal(stoppedBy), names.c_str());
        _exit(128 + stoppedBy);
    }
    if (left > 0)
        std::fprintf(stderr, "%s: the test left %d program(s) running, now ended:%s\n", Name, left, names.c_str());
    EndAs(testStatus);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s PROGRAM [ARGUMENT...]\n", Name);
        return 2;
    }
    // Dies with whoever started it, which the guard then hears of.
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != starter)
        return 1;

    const pid_t launcher = getpid();
    const pid_t guard = fork();
    if (guard < 0) {
        std::fprintf(stderr, "%s: cannot start the guard: %s\n", Name, std::strerror(errno));
        return 1;
    }
    if (guard == 0)
        Guard(launcher, argv + 1);

    int status = 0;
    while (waitpid(guard, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    EndAs(status);
}
