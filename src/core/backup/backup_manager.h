#pragma once

#include "core/backup/store_history.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QFuture>
#include <QMutex>
#include <QString>
#include <QStringList>

// Keeps two copies of the application's data without asking the user:
//   - the store file, copied to <data folder>/backup/<store name>_backup<ext>
//     (one generation, read back by the restore at start-up);
//   - the whole data folder, mirrored into <Documents>/Tindrel (read back by
//     the manual restore). Files deleted from the data folder stay there.
// Neither copy is ever written over when it was made from another store
// history, nor one that holds a shop by a store that holds none
// (StoreHistory::mustKeep): it is first moved aside whole, under its dated
// replaced- name beside it.
// Every operation is static and may run on any thread.
class BackupManager {
public:
    // What a backup did: its result, and where it kept the copies that it
    // moved aside rather than write over them.
    struct [[nodiscard]] Outcome {
        Status status;
        // Copies of another history, or of a shop the store no longer holds.
        QStringList keptAside;
        // Copies without a mark, beside a marked store: this store's own from
        // before it was marked, or another unmarked shop's.
        QStringList keptEarlier;

        // Moves `path` aside (ReplacedCopy::moveAside) unless `why` is
        // Keep::No, and notes where it went.
        Status keepAside(StoreHistory::Keep why, const QString &path, const QDateTime &now);
    };

    // One whole backup. Backups run one at a time: a call made while another
    // runs waits for it and then makes a full backup of its own.
    //
    // A store file that is missing, empty, unreadable or not a JSON object is
    // never copied: the call then copies nothing at all and succeeds, so the
    // previous copies stay. A store loaded without a mark (a restore's copy
    // whose mark could not be written) is marked first
    // (StoreHistory::markBeforeBackup). Fails when
    // the backup folder cannot be created, that mark cannot be written, a
    // copy of another history cannot be moved aside, the backup copy cannot be
    // written or the Documents copy is incomplete; a copy made before the
    // failure stays. `now` dates the copies moved aside.
    static Outcome backup(const QDateTime &now);
    // backup() now, for its result only.
    static Status backupData();

    // backup() on the global thread pool, so that the UI thread never waits
    // for the disk. Use this from the screens: a backup blocks while another
    // runs.
    static QFuture<Outcome> backupDataAsync();

    // Moves the Documents copy at `folder` aside (ReplacedCopy::moveAside)
    // when a backup of `store` (read WithData) may not write over it (see
    // StoreHistory::mustKeep): its store file or its backup copy, each judged
    // by what it holds itself, is of another history, holds a shop the store
    // does not hold or bears no mark beside a marked store; or it holds
    // neither but other files, which tell no history. Notes where it went in
    // `outcome`. Called under _lock().
    static Status keepDocumentsCopyOfAnotherHistory(const QString &folder, const StoreHistory::Copy &store,
                                                    const QDateTime &now, Outcome &outcome);

    // Held by every backup and restore of the data folder, so that a mirror
    // never reads a folder that a restore is swapping, nor a restore a
    // Documents copy half refreshed.
    static QMutex &_lock();

    // The application data folder (the folder of the store file).
    static QString _getPrefsDirectory();

    // True when path is an existing regular file of more than 0 bytes.
    static bool _isValidFile(const QString &path);

    // <data folder>/backup
    static QString backupFolderPath();
    // <data folder>/backup/tindrel_store_backup.json
    static QString backupFilePath();
    // <Documents>/Tindrel; empty when the platform knows no Documents folder.
    static QString documentsCopyPath();
    // Creates the Documents folder that documentsCopyPath() lies in when it is
    // missing (a fresh account may have none); fails when it cannot.
    static Status ensureDocumentsFolder();
};

// Mirrors the content of source into target, recursively: each file replaces
// the file of its name in target as a whole; files only in target stay.
// target is created when missing, but not its parents.
//
// Temporary files of unfinished writes and the lock of the running copy are
// never copied. Symbolic links inside source are skipped, and a link where
// target needs a folder is refused, so nothing outside the two trees is read
// or written.
// Refuses, copying nothing, when one folder lies inside the other (the two
// roots are compared with their links resolved).
//
// A failure in a folder ends the copy of that folder only: the folder that
// holds it goes on with its next entry. The result is the first failure met
// anywhere, or success when everything was copied.
Status folderBackupToDocumentDirectory(const QString &source, const QString &target);
