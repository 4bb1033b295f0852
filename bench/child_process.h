#pragma once

// Measuring a whole job in a process of its own: this program started again
// with other arguments, and the peak memory the child reports.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {

// The peak resident memory of this process in KiB. Not getrusage's ru_maxrss:
// Linux carries the parent's peak over fork and exec into the child, so a
// child of a benchmark that holds its fixture would report the parent's.
inline long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// This program run again with `args` (the first one its name); its standard
// output, or nothing when it could not run or did not exit with 0.
inline std::optional<QByteArray> runThisProgram(const QList<QByteArray> &args)
{
    QList<char *> argv;
    for (const QByteArray &arg : args)
        argv.append(const_cast<char *>(arg.constData()));
    argv.append(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    QByteArray output;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        output.append(buffer, qsizetype(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

} // namespace ChildProcess
