/*
 * Finds a copy of a shop's data to offer when the loaded store holds none, and puts it in place.
 * find() tries the Documents copy's store file, then the data folder's backup file, then the
 * Documents copy's backup file. lookAhead() runs find() on the loading thread and leaves the
 * result in a mutex-guarded slot that takeFound() empties once. After a successful restore(),
 * forgetWhatWasReplaced() drops the first-run answer and users held in memory.
 */
#include "core/start/fresh_start.h"

#include "core/backup/backup_manager.h"
#include "core/backup/manual_backup.h"
#include "core/backup/store_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/first_run.h"
#include "core/start/startup_restore.h"
#include "core/utilities/app_paths.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace {

// Guards the slot shared between lookAhead() on the loading thread and takeFound().
QMutex &foundGuard()
{
    static QMutex lock;
    return lock;
}

std::optional<FreshStart::Found> &foundAhead()
{
    static std::optional<FreshStart::Found> found;
    return found;
}

// Whatever flags or mark it bears: a store emptied down to its first-run flag
// is no less fresh than a missing one.
bool isFreshStore()
{
    return !StoreHistory::loadedStoreHoldsData();
}

bool holdsAShop(const QString &storeFile)
{
    const StoreHistory::Copy copy = StoreHistory::read(storeFile, StoreHistory::Detail::WithData);
    // A copy counts only when it reads as a store and also holds data.
    return copy.isStore() && copy.holdsData;
}

} // namespace

std::optional<FreshStart::Found> FreshStart::find()
{
    // A store that cannot be initialized gets no offer, just like one that already holds a shop.
    if (!SharedPreferencesHelper::initialize() || !isFreshStore())
        return std::nullopt;
    const QString documents = BackupManager::documentsCopyPath();
    // An empty path means there is no Documents copy, so only the data folder's backup file is
    // tried.
    if (!documents.isEmpty()
        && holdsAShop(documents + QLatin1Char('/') + QLatin1String(SharedPreferencesHelper::storeFileName)))
        return Found{Found::Source::DocumentsCopy, documents};
    const QString backupFile = BackupManager::backupFilePath();
    if (holdsAShop(backupFile))
        return Found{Found::Source::BackupFile, backupFile};
    // A Documents copy whose mirror stopped before its store file, or whose
    // store was emptied and mirrored: its backup copy may hold the shop alone.
    if (!documents.isEmpty()) {
        // This file sits in the Documents copy's backup folder and has the same name as the data
        // folder's backup file.
        const QString documentsBackup = documents + QStringLiteral("/backup/") + QFileInfo(backupFile).fileName();
        if (holdsAShop(documentsBackup))
            return Found{Found::Source::BackupFile, documentsBackup};
    }
    return std::nullopt;
}

void FreshStart::lookAhead()
{
    // The copies are read before the guard is taken, so the lock is held only for the assignment.
    std::optional<Found> found = find();
    QMutexLocker locker(&foundGuard());
    foundAhead() = std::move(found);
}

std::optional<FreshStart::Found> FreshStart::takeFound()
{
    QMutexLocker locker(&foundGuard());
    // Emptying the slot makes a second call return nothing.
    return std::exchange(foundAhead(), std::nullopt);
}

Status FreshStart::restore(const Found &found, const QDateTime &now)
{
    Status restored = Status::failure(QStringLiteral("no copy to restore"));
    switch (found.source) {
    case Found::Source::DocumentsCopy:
        restored = ManualBackup::restoreStore(found.path, AppPaths::dataFolder(), now);
        break;
    case Found::Source::BackupFile:
        restored = StartupRestore::_copyJsonFile(found.path, SharedPreferencesHelper::storeFilePath(), now);
        break;
    }
    // The store is marked only when the copy was put in place.
    if (restored)
        StoreHistory::markRestoredStore();
    return restored;
}

void FreshStart::forgetWhatWasReplaced()
{
    FirstRun::forgetAnswer();
    ManualBackup::forgetUsers();
}
