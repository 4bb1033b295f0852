#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QThreadPool;

// A write to the store that must not hold the window: a sale, a return, a
// restore. The work (read the lists, edit, write the file) runs on a thread of
// the store's own, one job at a time in the order they were started, so two
// jobs never read or write the store between each other's steps. The result
// comes back on the UI thread, where the job's follow-up applies it to AppData
// and the screens.
//
// The work touches the store and its own copies only, never AppData nor a
// widget: whatever it needs of them is copied before it starts. The screen
// that starts a job keeps its actions off until the follow-up has run, so the
// UI thread does not write the same lists meanwhile; a read the UI thread does
// meanwhile waits for the store's lock and sees the file before or after the
// write, never half of it.
namespace StoreJob {

// The one thread the jobs run on.
QThreadPool &pool();

// Jobs started and not yet handed back.
int pending();
// Blocks until every job has run, then hands back their results here; only
// on the UI thread (the end of the program, tests).
void waitForAll();

// Runs `work` on the store's thread; `then` gets its result on the UI thread.
// The follow-up runs even when the screen that started the job is gone: it
// guards its own widgets (a QPointer), and AppData always follows the store.
// Once the last job queued has handed back its result, what the process
// freed goes back to the system on the jobs' thread (ProcessMemory::giveBack),
// so that neither the sale nor the window waits for it.
void start(std::function<void()> work, std::function<void()> then);

template <typename Work, typename Then>
void run(Work work, Then then)
{
    using T = std::invoke_result_t<Work &>;
    auto result = std::make_shared<std::optional<T>>();
    start([work = std::move(work), result]() mutable { result->emplace(work()); },
          [then = std::move(then), result]() mutable { then(std::move(**result)); });
}

// Frees a large value (a replaced history of 100,000 lines) on the jobs'
// thread: freeing it on the UI thread would hold the window for longer than
// the whole of the rest of a return.
template <typename T>
void dropOffThread(T value)
{
    auto held = std::make_shared<T>(std::move(value));
    start([held = std::move(held)]() mutable { held.reset(); }, [] {});
}

} // namespace StoreJob
