#pragma once

#include "core/backup/backup_manager.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

// The backup and restore that an admin starts from the settings dashboard:
// the whole data folder copied to <Documents>/Tindrel, and brought back from
// there. Both hold BackupManager::_lock(), so they never overlap an automatic
// backup.
namespace ManualBackup {

// Mirrors source into target as the automatic backup does (files only in
// target stay; links, unfinished writes and the lock are never copied). The
// folder that holds target is created when missing. Refuses a store file in
// source that the store could not load, so a damaged store never replaces
// the one in a good backup. A target made from another store history than
// source's store is first moved aside whole, dated by `now`, as the automatic
// backup does (BackupManager::keepDocumentsCopyOfAnotherHistory); a source
// that is the data folder has its loaded store marked first, as there.
BackupManager::Outcome backupInto(const QString &source, const QString &target, const QDateTime &now);
// backupInto() now, for its result only.
Status backup(const QString &source, const QString &target);

// backupInto() from the data folder to BackupManager::documentsCopyPath().
BackupManager::Outcome backupIntoDocuments(const QDateTime &now);
Status backupToDocuments();
// backupIntoDocuments now, on the global thread pool: pictures take a while to copy.
QFuture<BackupManager::Outcome> backupToDocumentsAsync();

// Where a restore assembles the backup before it swaps it in: beside the data
// folder, so that the swap is one rename on one file system. After a swap it
// holds the replaced data until the store has loaded the restored file.
QString swapFolderPath(const QString &dataFolder);

// Where a restore copies the data it replaces, beside the backup folder; the
// copy takes its replaced- name only once it is whole.
QString keptCopyBuildPath(const QString &backupFolder);

// Removes what a restore from backupFolder into dataFolder leaves when it is
// stopped part way: the swap folder, the copy of the replaced data that was
// not yet named, and unfinished writes beside the backup folder (see
// isUnfinishedWrite). A named replaced- copy is whole and stays. Only for
// the holder of the running copy's lock; gives how many entries went. An
// empty backupFolder is none.
int removeLeftoversOfARestore(const QString &dataFolder, const QString &backupFolder);

// Replaces the content of dataFolder by the files of backupFolder, so that
// dataFolder holds the old data or the restored data whole, whenever the
// process stops.
//
// Refuses, changing nothing, when backupFolder holds no store file that the
// store can load, when one folder lies inside the other, or when any file
// cannot be copied. First the current data is copied beside the backup
// (keptCopyBuildPath()): the automatic backup of the next start refreshes the
// backup folder, and must not leave the restore as the only trace of what
// was replaced. The backup is then copied into swapFolderPath(), which takes
// a second name of the running copy's lock; the copy of the current data is
// named ReplacedCopy::freePath of backupFolder, and the swap folder
// is exchanged with dataFolder in one step. The store is loaded again from
// the restored file; when it cannot be, the old folder is exchanged back and
// the named copy goes. Stopped at any instant, a restore leaves dataFolder
// whole and a replaced- copy whole or absent; removeLeftoversOfARestore()
// clears the rest.
//
// Links in backupFolder are not followed. The users held in memory are
// dropped, so that the splash started next reads only the restored ones.
Status restore(const QString &backupFolder, const QString &dataFolder, const QDateTime &now);

// restore() from BackupManager::documentsCopyPath() into the data folder.
Status restoreFromDocuments(const QDateTime &now);

// The two in their two halves, for a restore off the UI thread (StoreJob): the
// folders and the store, which touch nothing in memory, then, on the UI
// thread after a success, the users in memory dropped (forgetUsers). The
// first half ends as a start's load does, with the home screen's lists
// decoded ahead and the lists a sale writes checked ahead.
Status restoreStore(const QString &backupFolder, const QString &dataFolder, const QDateTime &now);
Status restoreStoreFromDocuments(const QDateTime &now);
void forgetUsers();

// Before "Products" resets the restored store, it is kept whole beside the
// backup folder, at the first free name (ReplacedCopy::firstFreeName) of
// <backup folder>.before-products-<yyyyMMdd-HHmmss>.json:
// the automatic backup of the next start copies the reset store over the
// backup's, which may be the only one holding those records.
Status keepStoreBeforeReset(const QString &backupFolder, const QDateTime &now);

// "Products" after a restore: the catalogue stays, the business profile,
// numbering, records, users and receipt printer start afresh. One write, so
// a failure leaves the restored store as it was; then the state in memory
// follows.
Status _clearPreviousData();
// Its two halves: the one write, and the state in memory that follows it.
Status clearStoredPreviousData();
void forgetPreviousData();

} // namespace ManualBackup
