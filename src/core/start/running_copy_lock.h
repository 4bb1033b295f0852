#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One running copy of Tindrel per data folder. Each copy keeps the whole store
// in memory and writes all of it on every change, so two copies side by side
// would overwrite each other's sales and stamp the same invoice numbers; a
// second copy must leave before it reads the store.
//
// The lock is a file in the data folder (QLockFile), held for the life of the
// process. The lock of a process that is gone (killed, crashed, or from before
// a restart of the machine) is taken over.
class RunningCopyLock {
public:
    static constexpr const char *fileName = "tindrel.lock";

    enum class Outcome {
        // This copy owns the data folder.
        Taken,
        // Another running copy owns it: quit without touching the store.
        HeldByAnotherCopy,
        // The folder takes no lock file (read-only, or missing and impossible
        // to create). Nothing can be written there either, so running cannot
        // lose data; the store finds out what it can read.
        Unavailable,
    };

    RunningCopyLock();
    ~RunningCopyLock();

    RunningCopyLock(const RunningCopyLock &) = delete;
    RunningCopyLock &operator=(const RunningCopyLock &) = delete;

    // Takes the lock of AppPaths::dataFolder(), creating the folder when it is
    // missing. Once it is taken no other copy can be writing there, so what
    // interrupted writes left is removed: temporary files in the data folder
    // and in its Documents copy, and the leftovers of a restore that was
    // stopped (ManualBackup::removeLeftoversOfARestore).
    Outcome take();
    // Gives the lock back; the destructor does too.
    void release();

    // <data folder>/tindrel.lock
    static QString lockFilePath();

private:
    std::unique_ptr<QLockFile> m_lock;
};
