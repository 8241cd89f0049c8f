#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// A program run as a child of the bench, measured with the kernel's own accounting.
namespace bench {

struct Figures
{
    double seconds = 0;
    double peakMB = 0;
    QString printed;       // what the child wrote to stdout
    double cpuSeconds = 0; // user and system time: what a busy machine leaves out of the wall time
};

// Runs a program with stdout into a pipe; a failing program ends the bench.
inline Figures run(const std::vector<QByteArray> &arguments)
{
    int out[2];
    if (pipe(out) != 0)
        qFatal("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    close(out[1]);
    QByteArray printed;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        if (printed.size() < 4096)
            printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed", argv[0]);
    const auto secondsOf = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {timer.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024.0, QString::fromUtf8(printed).trimmed(),
            secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime)};
}

} // namespace bench
