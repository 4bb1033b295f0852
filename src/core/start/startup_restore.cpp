#include "core/start/startup_restore.h"

#include "core/backup/backup_manager.h"
#include "core/backup/replaced_copy.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Never waits in the open: the entry may have turned into a pipe since it
// was looked at.
Result<QByteArray> readWhole(const QString &path)
{
    Result<std::optional<QByteArray>> read = RegularFile::read(path, RegularFile::Links::Follow);
    if (!read)
        return Result<QByteArray>::failure(read.error());
    if (!read->has_value())
        return Result<QByteArray>::failure(QStringLiteral("cannot read %1: it is gone").arg(path));
    return std::move(read).value().value();
}

// A copy that the store cannot read would only trade one broken store for
// another, so the store's own reader decides.
Status checkStoreFile(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !StoreDocument::check(bytes))
        return Status::failure(QStringLiteral("the backup copy is not a store file"));
    return {};
}

Status failed(const Status &status)
{
    std::fprintf(stdout, "Error copying JSON file: %s\n", qUtf8Printable(status.error()));
    std::fflush(stdout);
    return status;
}

} // namespace

Status StartupRestore::_copyJsonFile(const QString &source, const QString &destination, const QDateTime &now)
{
    if (!QFileInfo(source).isFile()) {
        DebugLog::write(QString::fromLatin1(sourceMissing));
        return Status::failure(QString::fromLatin1(sourceMissing));
    }

    const Result<QByteArray> restored = readWhole(source);
    if (!restored)
        return failed(Status::of(restored));
    if (const Status st = checkStoreFile(restored.value()); !st)
        return failed(st);

    // The replaced file is kept whatever it holds: it may be all there is of
    // the data since the backup was made. Anything else in its place (a
    // folder) is moved aside whole, as nothing could be written over it.
    const QFileInfo oldInfo(destination);
    const bool hadOld = oldInfo.exists();
    QByteArray old;
    QString movedAside;
    if (hadOld && !oldInfo.isFile()) {
        const Result<QString> moved = ReplacedCopy::moveAside(destination, now);
        if (!moved)
            return failed(Status::failure(QStringLiteral("cannot move %1 aside: %2").arg(destination, moved.error())));
        movedAside = moved.value();
    } else if (hadOld) {
        Result<QByteArray> read = readWhole(destination);
        if (!read)
            return failed(Status::of(read));
        old = std::move(read).value();
        if (const Status kept = writeFileAtomically(ReplacedCopy::freePath(destination, now), old); !kept)
            return failed(kept);
    }

    auto putBack = [&] {
        if (!movedAside.isEmpty()) {
            QFile::remove(destination);
            QDir().rename(movedAside, destination);
        } else if (hadOld) {
            (void)writeFileAtomically(destination, old);
        } else {
            QFile::remove(destination);
        }
    };

    if (const Status written = writeFileAtomically(destination, restored.value()); !written) {
        // A failed write left the file in place as it was.
        if (!movedAside.isEmpty())
            QDir().rename(movedAside, destination);
        return failed(written);
    }

    SharedPreferencesHelper::discardLoaded();
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded) {
        // The store is what it was before the restore.
        putBack();
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        return failed(loaded);
    }

    DebugLog::write(QStringLiteral("Directory copied successfully!"));
    return {};
}

Status StartupRestore::restoreFromAutomaticBackup(const QDateTime &now)
{
    return _copyJsonFile(BackupManager::backupFilePath(), SharedPreferencesHelper::storeFilePath(), now);
}
