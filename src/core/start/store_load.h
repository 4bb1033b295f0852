#pragma once

#include "core/utilities/result.h"

#include <QFuture>

#include <functional>

class RunningCopyLock;

// The store's load at start, on the global thread pool, so that the window and
// its splash show at once however large the file is. The screens that read the
// store at start wait for the result on their own thread (a QFutureWatcher on
// current()) and touch the store only once it has ended: the store is never
// used from two threads at once, and the UI thread never waits for the disk.
namespace StoreLoad {

using Loader = std::function<Status()>;

// Starts `load` on the thread pool (when empty: SharedPreferencesHelper::
// initialize, then StoreHistory::markLoadedStore, FreshStart::lookAhead and HomeLoaders::decodeAhead once
// the store has loaded), unless a load is still running, which is kept. Tests pass a loader they
// hold back.
QFuture<Status> start(Loader load = {});

// The load started last; an invalid future when none was started.
QFuture<Status> current();

// True while the load started last has not ended.
bool isRunning();

// Waits until the load started last has ended.
void waitForEnd();

// At exit, once the window is closed. While the load started last is still
// under way, lets `lock` go and ends the process at once with `code`: the user
// asked to leave, a new start must not find the folder taken by a copy with
// no window, and a load only reads, so nothing is left to write (standard
// output is flushed). Otherwise it returns and the process ends as usual.
void endIfStillLoading(RunningCopyLock &lock, int code);

} // namespace StoreLoad
