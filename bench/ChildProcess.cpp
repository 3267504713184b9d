/*
 * Starts a program with posix_spawn, collects its standard output through a pipe and takes its
 * exit status and memory use from wait4. The steps in runChild depend on their order: the parent
 * gives up its write end, reads to the end of the output, and only then waits.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& unset) {
    ChildRun run;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool kept = true;
        // The "=" is part of the match, so unsetting "A" leaves "AB=1" in place.
        for (const std::string& name : unset)
            if (entry.rfind(name + "=", 0) == 0) kept = false;
        if (kept) env.push_back(*e);
    }
    env.push_back(nullptr);
    std::vector<char*> args;
    // These pointers borrow the strings in argv. posix_spawn does not search PATH, so argv[0] has
    // to be a usable path.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop would never see end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    // Draining the pipe before waiting keeps a child with much output from blocking on a full
    // pipe.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, not a maximum over all the children run so far.
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.peakKb = usage.ru_maxrss;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

std::string selfPath() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

}  // namespace bench
