#include "core/start/running_copy_lock.h"

#include "core/backup/backup_manager.h"
#include "core/backup/manual_backup.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A lock file that is still empty was cut off between its creation and its
// first write: its copy was killed at that instant, and Qt would wait for its
// stale time before taking it over. It is abandoned when it stays empty for a
// moment (a copy starting now fills it within microseconds) and nobody holds
// the flock that Qt keeps on a held lock.
bool emptyAndAbandoned(const QString &path)
{
    constexpr int settleMs = 100;
    for (int waited = 0;; waited += 10) {
        const QFileInfo info(path);
        if (!info.exists() || info.size() != 0)
            return false;
        if (info.lastModified().msecsTo(QDateTime::currentDateTime()) >= settleMs)
            break;
        if (waited > 2 * settleMs)
            return false;
        QThread::msleep(10);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

RunningCopyLock::RunningCopyLock() = default;

RunningCopyLock::~RunningCopyLock() = default;

QString RunningCopyLock::lockFilePath()
{
    return AppPaths::dataFolder() + QLatin1Char('/') + QLatin1String(fileName);
}

RunningCopyLock::Outcome RunningCopyLock::take()
{
    if (m_lock && m_lock->isLocked())
        return Outcome::Taken;
    const QString folder = AppPaths::dataFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return Outcome::Unavailable;

    // The default stale time stays: a lock older than it is only taken over
    // when its process cannot hold it any more (Qt keeps an flock on it), so
    // a copy that runs for days keeps its lock, and a lock whose process id
    // was reused is still found stale in the end.
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    bool taken = m_lock->tryLock(0);
    if (!taken && m_lock->error() == QLockFile::LockFailedError && emptyAndAbandoned(lockFilePath())) {
        DebugLog::write(QStringLiteral("RunningCopyLock: an empty lock left by a killed copy is taken over"));
        QFile::remove(lockFilePath());
        taken = m_lock->tryLock(0);
    }
    if (taken) {
        const int removed = removeUnfinishedWrites(folder);
        // The Documents copy is written only by the backups and restores of
        // this folder, and what a restore builds beside the two folders only
        // by a restore that was stopped.
        const QString documentsCopy = BackupManager::documentsCopyPath();
        const int mirrored =
            documentsCopy.isEmpty() || !QFileInfo(documentsCopy).isDir() ? 0 : removeUnfinishedWrites(documentsCopy);
        const int restored = ManualBackup::removeLeftoversOfARestore(folder, documentsCopy);
        if (removed + mirrored + restored > 0)
            DebugLog::write(QStringLiteral("RunningCopyLock: removed %1 leftovers of interrupted writes")
                                .arg(removed + mirrored + restored));
        return Outcome::Taken;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error == QLockFile::LockFailedError)
        return Outcome::HeldByAnotherCopy;
    DebugLog::write(QStringLiteral("RunningCopyLock error: no lock file in %1 (%2)").arg(folder).arg(int(error)));
    return Outcome::Unavailable;
}

void RunningCopyLock::release()
{
    m_lock.reset();
}
