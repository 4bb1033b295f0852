#include "core/backup/backup_manager.h"

#include "core/backup/replaced_copy.h"
#include "core/backup/store_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const char *what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

bool isInsideOrSame(const QString &path, const QString &folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The names in folder, sorted so that every backup walks the tree alike.
Result<QStringList> listFolder(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return Result<QStringList>::failure(systemError("cannot list", folder, errno));
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        names.append(QFile::decodeName(name));
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        return Result<QStringList>::failure(systemError("cannot list", folder, error));
    names.sort();
    return names;
}

// Makes sure target is a real folder (not a link to one), creating it when
// missing; its parent must exist.
Status prepareTargetFolder(const QString &target)
{
    const QByteArray encoded = QFile::encodeName(target);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return {};
        return Status::failure(target + QStringLiteral(" is not a folder"));
    }
    if (errno != ENOENT)
        return Status::failure(systemError("cannot inspect", target, errno));
    if (::mkdir(encoded.constData(), 0777) != 0)
        return Status::failure(systemError("cannot create the folder", target, errno));
    return {};
}

// The entries of this folder are copied in order until one fails; a failure in
// a subfolder is that subfolder's own and only remembered here.
Status mirrorFolder(const QString &source, const QString &target)
{
    Status firstBelow;
    auto copyEntries = [&]() -> Status {
        if (const Status prepared = prepareTargetFolder(target); !prepared)
            return prepared;
        const Result<QStringList> names = listFolder(source);
        if (!names)
            return Status::failure(names.error());
        for (const QString &name : *names) {
            const QString from = source + QLatin1Char('/') + name;
            const QString to = target + QLatin1Char('/') + name;
            struct stat st {};
            if (::lstat(QFile::encodeName(from).constData(), &st) != 0) {
                if (errno == ENOENT)
                    continue;
                return Status::failure(systemError("cannot inspect", from, errno));
            }
            if (S_ISLNK(st.st_mode))
                continue;
            if (S_ISDIR(st.st_mode)) {
                const Status below = mirrorFolder(from, to);
                if (!below && firstBelow.ok())
                    firstBelow = below;
                continue;
            }
            // Half a file (a write under way, or one a crash cut short) is worth
            // nothing in a backup; a lock copied back by a restore would shut
            // Tindrel out of its own folder.
            if (!S_ISREG(st.st_mode) || isUnfinishedWrite(name)
                || name.startsWith(QLatin1String(RunningCopyLock::fileName)))
                continue;
            // Copied a piece at a time: the store of years is not held again.
            bool gone = false;
            const Status written = writeFileAtomically(to, [&](const ContentWriter &write) {
                const Result<bool> read = RegularFile::readInPieces(from, RegularFile::Links::Refuse, write);
                if (!read)
                    return Status::failure(read.error());
                gone = !*read;
                return gone ? Status::failure(from + QStringLiteral(" is gone")) : Status();
            });
            if (gone)
                continue;
            if (!written)
                return written;
        }
        DebugLog::write(QStringLiteral("Folder backup completed"));
        return {};
    };
    const Status own = copyEntries();
    if (!own) {
        DebugLog::write(QStringLiteral("Folder backup exception: ") + own.error());
        return own;
    }
    return firstBelow;
}

// The folder with its links resolved; a missing folder resolves through its
// parent, which must exist. Empty when that is not possible.
QString resolvedFolder(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty() || info.fileName().isEmpty())
        return {};
    return QDir::cleanPath(parent + QLatin1Char('/') + info.fileName());
}

// The store file is worth a backup only when the store could load it again,
// so it is checked by the store's own rules, without building a second copy.
bool isStoreContent(const QByteArray &bytes)
{
    return !bytes.isEmpty() && StoreDocument::check(bytes).ok();
}

// Copies the store file to `target` when the store could load it: true when
// copied, false when it is not worth a backup (`target` then stays as it was).
// The copy is made from the bytes that were checked, so a store write that
// lands in between cannot slip an unchecked file into the backup. A file as
// the store writes it is checked and copied a piece at a time, beside a store
// that holds the same file loaded; any other file is read whole and checked by
// the careful reader.
Result<bool> copyCheckedStore(const QString &store, const QString &target)
{
    enum class Read {
        AStore,
        NotAStore,
        Unsure
    };
    std::optional<Read> read;
    bool writeFailed = false;
    const Status written = writeFileAtomically(target, [&](const ContentWriter &write) {
        StoreScan scan;
        qsizetype size = 0;
        // Read as the load reads it: a pipe put in its place must not hold the backup.
        const Result<bool> pieces =
            RegularFile::readInPieces(store, RegularFile::Links::Follow, [&](QByteArrayView piece) {
                scan.feed(piece);
                size += piece.size();
                writeFailed = !write(piece);
                return !writeFailed;
            });
        if (!pieces || !*pieces || size == 0)
            read = Read::NotAStore;
        else
            read = scan.finish() == StoreScan::Verdict::Taken ? Read::AStore : Read::Unsure;
        return read == Read::AStore ? Status() : Status::failure(QStringLiteral("not copied"));
    });
    if (written)
        return true;
    if (writeFailed || !read || *read == Read::AStore)
        return Result<bool>::failure(written.error());
    if (*read == Read::NotAStore)
        return false;

    Result<std::optional<QByteArray>> whole = RegularFile::read(store, RegularFile::Links::Follow);
    const QByteArray bytes = whole ? std::move(whole).value().value_or(QByteArray()) : QByteArray();
    if (!isStoreContent(bytes))
        return false;
    if (const Status copied = writeFileAtomically(target, bytes); !copied)
        return Result<bool>::failure(copied.error());
    return true;
}

// Whether anything a user could miss lies under folder: a file other than an
// unfinished write, at any depth.
bool holdsAnyFile(const QString &folder)
{
    for (QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        if (!isUnfinishedWrite(it.fileName()))
            return true;
    }
    return false;
}

// The stronger of two reasons to keep a copy: another history's over an
// earlier backup, either over none.
StoreHistory::Keep strongerKeep(StoreHistory::Keep a, StoreHistory::Keep b)
{
    using Keep = StoreHistory::Keep;
    if (a == Keep::OtherData || b == Keep::OtherData)
        return Keep::OtherData;
    return a == Keep::No ? b : a;
}

// Why a backup of `store` keeps the Documents copy at `folder` whole aside.
// Each store file in it that a mirror writes over (its store and its backup
// copy) is judged by what it holds itself, since either may be the last copy
// of a shop while the other is empty or this history's. A copy with neither
// but other files tells no history a backup could call its own.
StoreHistory::Keep whyKeepDocumentsCopy(const QString &folder, const StoreHistory::Copy &store)
{
    using Kind = StoreHistory::Copy::Kind;
    const StoreHistory::Detail detail = StoreHistory::copyDetail(store);
    const QString backupName = QFileInfo(BackupManager::backupFilePath()).fileName();
    const QString files[] = {
        folder + QLatin1Char('/') + QLatin1String(SharedPreferencesHelper::storeFileName),
        folder + QStringLiteral("/backup/") + backupName,
    };
    StoreHistory::Keep why = StoreHistory::Keep::No;
    bool toldByAFile = false;
    for (const QString &file : files) {
        const StoreHistory::Copy copy = StoreHistory::read(file, detail);
        toldByAFile = toldByAFile || copy.kind == Kind::Store || copy.kind == Kind::Unreadable;
        why = strongerKeep(why, StoreHistory::mustKeep(store, copy));
        if (why == StoreHistory::Keep::OtherData)
            return why;
    }
    if (!toldByAFile && holdsAnyFile(folder)) {
        StoreHistory::Copy unknown;
        unknown.kind = Kind::Unreadable;
        why = StoreHistory::mustKeep(store, unknown);
    }
    return why;
}

} // namespace

Status folderBackupToDocumentDirectory(const QString &source, const QString &target)
{
    const QString from = resolvedFolder(source);
    const QString to = resolvedFolder(target);
    Status refusal;
    if (from.isEmpty() || !QFileInfo(from).isDir())
        refusal = Status::failure(source + QStringLiteral(" is not a folder"));
    else if (to.isEmpty())
        refusal =
            Status::failure(QStringLiteral("cannot create the folder %1: its parent folder is missing").arg(target));
    else if (isInsideOrSame(to, from) || isInsideOrSame(from, to))
        refusal = Status::failure(QStringLiteral("%1 and %2 lie inside one another").arg(source, target));
    if (!refusal) {
        DebugLog::write(QStringLiteral("Folder backup exception: ") + refusal.error());
        return refusal;
    }
    return mirrorFolder(from, to);
}

QString BackupManager::_getPrefsDirectory()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString prefsDir = AppPaths::dataFolder();
    DebugLog::write(QStringLiteral("appDataDir: ") + dataHome);
    DebugLog::write(QStringLiteral("prefsDir: ") + prefsDir);
    return prefsDir;
}

bool BackupManager::_isValidFile(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            DebugLog::write(QStringLiteral("Error checking file validity: ")
                            + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return S_ISREG(st.st_mode) && st.st_size > 0;
}

QString BackupManager::backupFolderPath()
{
    return AppPaths::dataFolder() + QStringLiteral("/backup");
}

QString BackupManager::backupFilePath()
{
    const QFileInfo store(SharedPreferencesHelper::storeFilePath());
    const QString suffix = store.suffix();
    const QString name = suffix.isEmpty() ? QString(store.fileName() + QStringLiteral("_backup"))
                                          : QString(store.completeBaseName() + QStringLiteral("_backup.") + suffix);
    return backupFolderPath() + QLatin1Char('/') + name;
}

QString BackupManager::documentsCopyPath()
{
    const QString documents = AppPaths::documentsFolder();
    if (documents.isEmpty())
        return {};
    return documents + QLatin1Char('/') + QLatin1String(AppPaths::applicationName);
}

QMutex &BackupManager::_lock()
{
    static QMutex lock;
    return lock;
}

Status BackupManager::ensureDocumentsFolder()
{
    const QString documents = AppPaths::documentsFolder();
    if (documents.isEmpty())
        return Status::failure(QStringLiteral("there is no Documents folder"));
    if (QFileInfo(documents).isDir() || QDir().mkpath(documents))
        return {};
    return Status::failure(QStringLiteral("cannot create the Documents folder %1").arg(documents));
}

Status BackupManager::Outcome::keepAside(StoreHistory::Keep why, const QString &path, const QDateTime &now)
{
    if (why == StoreHistory::Keep::No)
        return {};
    const Result<QString> moved = ReplacedCopy::moveAside(path, now);
    if (!moved)
        return Status::of(moved);
    (why == StoreHistory::Keep::EarlierBackup ? keptEarlier : keptAside).append(moved.value());
    return {};
}

Status BackupManager::keepDocumentsCopyOfAnotherHistory(const QString &folder, const StoreHistory::Copy &store,
                                                        const QDateTime &now, Outcome &outcome)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return {};
    return outcome.keepAside(whyKeepDocumentsCopy(folder, store), folder, now);
}

BackupManager::Outcome BackupManager::backup(const QDateTime &now)
{
    QMutexLocker locker(&_lock());
    Outcome outcome;

    const QString prefsDir = _getPrefsDirectory();
    if (prefsDir.isEmpty()) {
        outcome.status = Status::failure(QStringLiteral("the application data folder is unknown"));
        return outcome;
    }
    const QString backupFolder = prefsDir + QStringLiteral("/backup");
    if (!QFileInfo(backupFolder).isDir() && !QDir().mkpath(backupFolder)) {
        outcome.status = Status::failure(QStringLiteral("cannot create the backup folder %1").arg(backupFolder));
        return outcome;
    }

    auto failed = [&outcome](const Status &status) {
        DebugLog::write(QStringLiteral("Failed to create backup: ") + status.error());
        outcome.status = status;
        return outcome;
    };
    auto skipped = [&outcome] {
        DebugLog::write(QStringLiteral("Original file is empty, corrupted, or not readable. Skipping backup."));
        return outcome;
    };
    const QString storePath = SharedPreferencesHelper::storeFilePath();
    if (!_isValidFile(storePath))
        return skipped();
    if (const Status marked = StoreHistory::markBeforeBackup(); !marked)
        return failed(marked);
    const StoreHistory::Copy store = StoreHistory::read(storePath, StoreHistory::Detail::WithData);
    if (!store.isStore())
        return skipped();

    // A copy of another history, or of a shop the store no longer holds, is
    // kept whole before anything is written over it.
    const QString backupFile = backupFilePath();
    const StoreHistory::Keep why =
        StoreHistory::mustKeep(store, StoreHistory::read(backupFile, StoreHistory::copyDetail(store)));
    if (const Status kept = outcome.keepAside(why, backupFile, now); !kept)
        return failed(kept);
    const Result<bool> copied = copyCheckedStore(storePath, backupFile);
    if (!copied)
        return failed(Status::of(copied));
    if (!*copied)
        return skipped();

    const QString documentsCopy = documentsCopyPath();
    if (documentsCopy.isEmpty())
        return failed(Status::failure(QStringLiteral("there is no Documents folder")));
    if (const Status documents = ensureDocumentsFolder(); !documents)
        return failed(documents);
    if (const Status kept = keepDocumentsCopyOfAnotherHistory(documentsCopy, store, now, outcome); !kept)
        return failed(kept);
    if (const Status mirrored = folderBackupToDocumentDirectory(AppPaths::dataFolder(), documentsCopy); !mirrored)
        return failed(mirrored);

    DebugLog::write(QStringLiteral("Backup created successfully."));
    return outcome;
}

Status BackupManager::backupData()
{
    return backup(QDateTime::currentDateTime()).status;
}

QFuture<BackupManager::Outcome> BackupManager::backupDataAsync()
{
    return QtConcurrent::run(QThreadPool::globalInstance(), [] { return backup(QDateTime::currentDateTime()); });
}
