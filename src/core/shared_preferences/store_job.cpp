#include "core/shared_preferences/store_job.h"

#include "core/utilities/process_memory.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

std::atomic<int> &pendingJobs()
{
    static std::atomic<int> count = 0;
    return count;
}

} // namespace

namespace StoreJob {

QThreadPool &pool()
{
    // One thread: the jobs' reads and writes never interleave. It is kept
    // alive, so that a sale does not wait for a thread to start.
    static QThreadPool *jobs = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        made->setObjectName(QStringLiteral("StoreJob"));
        // A job under way when the window closes still reaches the disk.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, [made] { made->waitForDone(); });
        return made;
    }();
    return *jobs;
}

int pending()
{
    return pendingJobs();
}

void waitForAll()
{
    while (pendingJobs() > 0) {
        pool().waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void start(std::function<void()> work, std::function<void()> then)
{
    ++pendingJobs();
    auto *watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then();
        if (--pendingJobs() == 0) {
            // Queued behind the jobs, once the last one's follow-up has run:
            // what the jobs and their follow-ups freed (the store's texts, a
            // history's lines, the receipt's buffers) goes back off the
            // sale's path. The pages a sale then takes again cost it 10 to
            // 24 page faults (the day of sales bench).
            pool().start([] { ProcessMemory::giveBack(); });
        }
    });
    watcher->setFuture(QtConcurrent::run(&pool(), std::move(work)));
}

} // namespace StoreJob
