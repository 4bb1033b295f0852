#include "core/start/store_load.h"

#include "core/backup/store_history.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/fresh_start.h"
#include "core/start/home_loaders.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/debug_log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <cstdlib>

namespace {

QMutex &guard()
{
    static QMutex lock;
    return lock;
}

QFuture<Status> &last()
{
    static QFuture<Status> future;
    return future;
}

} // namespace

QFuture<Status> StoreLoad::start(Loader load)
{
    QMutexLocker locker(&guard());
    QFuture<Status> &running = last();
    if (running.isValid() && !running.isFinished())
        return running;
    if (!load) {
        load = [] {
            const Status loaded = SharedPreferencesHelper::initialize();
            // Nobody else uses the store before this ends, so the lists of the
            // home screen are decoded here, and the lists a sale appends to
            // checked, while the splash waits anyway.
            if (loaded) {
                // Before any backup: a copy is only known as this store's own by its mark.
                if (const Status marked = StoreHistory::markLoadedStore(); !marked)
                    DebugLog::write(QStringLiteral("The store could not be marked: ") + marked.error());
                // A first run may find a shop's copy to offer: read here, off the window's thread.
                FreshStart::lookAhead();
                HomeLoaders::decodeAhead();
                CompleteSale::checkStoredListsAhead();
            }
            return loaded;
        };
    }
    running = QtConcurrent::run(QThreadPool::globalInstance(), [load = std::move(load)] {
        // A store that cannot be read does not stop the start: the splash
        // finds out from this result and offers the restore.
        const Status loaded = load();
        if (!loaded)
            DebugLog::write(QStringLiteral("SharedPreferencesHelper failed to initialize: ") + loaded.error());
        return loaded;
    });
    return running;
}

QFuture<Status> StoreLoad::current()
{
    QMutexLocker locker(&guard());
    return last();
}

bool StoreLoad::isRunning()
{
    const QFuture<Status> load = current();
    return load.isValid() && !load.isFinished();
}

void StoreLoad::waitForEnd()
{
    QFuture<Status> load = current();
    if (load.isValid())
        load.waitForFinished();
}

void StoreLoad::endIfStillLoading(RunningCopyLock &lock, int code)
{
    if (!isRunning())
        return;
    // The load's thread goes with the process; destructors and the thread
    // pool's wait for it are skipped on purpose.
    lock.release();
    std::fflush(nullptr);
    std::_Exit(code);
}
