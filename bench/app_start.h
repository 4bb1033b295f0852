#pragma once

// The real executable (tindrel) started offscreen on a home folder of its
// own that holds a given store file, up to the home screen: the start a shop
// makes every morning, with the window, its fonts and the loaded store. Its
// peak resident memory is read from /proc/<pid>/status while it still runs.
//
// The store holds no users, so the splash goes straight to the home screen,
// which starts the backup at home start. The start is taken as over once the
// backup's Documents copy of the store is whole and the process's resident
// memory has been still for a second.

#include "support/app_launcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <optional>

namespace AppStart {

struct Figures {
    double peakMB = 0;     // VmHWM, in MB of 10^6 bytes
    double residentMB = 0; // VmRSS once the start is over
    double startMs = 0;    // from the process's start to the Documents copy being whole
};

// A figure of /proc/<pid>/status in KiB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline long statusKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// One start of the executable on a copy of `storeFile`; nothing when it did
// not reach the home screen within `timeoutMs`.
inline std::optional<Figures> startToHome(const QString &storeFile, int timeoutMs = 120000)
{
    AppLauncher::Home home;
    if (!home.open() || !QFile::copy(storeFile, home.storeFile()))
        return std::nullopt;
    const qint64 size = QFileInfo(home.storeFile()).size();
    const QString copy = home.documentsCopy() + QStringLiteral("/tindrel_store.json");

    QProcess process;
    QElapsedTimer clock;
    clock.start();
    // TINDREL_APP names another build of the executable (the tree before a
    // change, say) to measure the same way.
    if (qEnvironmentVariableIsSet("TINDREL_APP")) {
        process.setProcessEnvironment(home.environment());
        process.setWorkingDirectory(home.path());
        process.start(qEnvironmentVariable("TINDREL_APP"), {});
    } else {
        home.start(process);
    }
    if (!process.waitForStarted(10000))
        return std::nullopt;
    const qint64 pid = process.processId();
    std::optional<Figures> figures;
    double startMs = -1;
    long lastRss = -1;
    QElapsedTimer still;
    while (clock.elapsed() < timeoutMs && process.state() == QProcess::Running) {
        QThread::msleep(50);
        if (startMs < 0) {
            if (QFileInfo(copy).size() == size)
                startMs = double(clock.elapsed());
            continue;
        }
        const long rss = statusKiB(pid, "VmRSS:");
        if (lastRss < 0 || qAbs(rss - lastRss) > 256) {
            lastRss = rss;
            still.start();
        } else if (still.elapsed() >= 1000) {
            figures = Figures{double(statusKiB(pid, "VmHWM:")) * 1024 / 1e6, double(rss) * 1024 / 1e6, startMs};
            break;
        }
    }
    AppLauncher::stop(process);
    return figures;
}

} // namespace AppStart
