#pragma once

#include <QByteArray>
#include <QString>

// How the whole process takes memory from the system and gives it back, set
// in one place. glibc on its own keeps what a long day frees: blocks of
// megabytes (a receipt's PDF writer, the store's texts) move its large-block
// threshold up, from then on they are carved from heaps that small blocks
// pin, and resident memory grows sale after sale while the live data does not.
//
// settle() runs first thing in main(), and in the benches and tests that stand
// for the application. giveBack() runs on the store's thread once the store's
// jobs queued have handed back their results (StoreJob): after a sale, a
// return, a restore, a list let go of. It gives back what every thread
// freed, the receipt's buffers of the sale before included, so neither the
// sale nor the window's thread waits for it.
namespace ProcessMemory {

// Applies the allocator's settings for the whole process. Only the first call
// does anything: true when this call applied them, false when they were
// already applied (or the allocator is not glibc's).
bool settle();
// Whether settle() has applied the settings.
bool settled();
// Hands what the allocator holds free back to the system: pages of freed
// blocks anywhere in its heaps, not only at their ends. Does nothing before
// settle(), so that a process that did not ask keeps glibc's own behaviour.
void giveBack();

// Lets go of a text and, when this was its last holder and its block is one
// of hundreds of megabytes (a store file read whole, its texts), gives the
// block's pages back a few megabytes at a time before it is freed. Unmapping
// such a block in one call holds the process's other threads, the window's
// among them, for as long as it takes: tens of milliseconds.
void release(QByteArray &bytes);
void release(QString &text);

} // namespace ProcessMemory
