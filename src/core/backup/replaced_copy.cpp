/*
 * Gives a file or folder a dated name beside another path without replacing any entry already
 * there. firstFreeName probes candidate names with lstat, freePath builds
 * <namedAfter>.replaced-<stamp> from it, and name() renames with RENAME_NOREPLACE, choosing again
 * when the name is taken between the probe and the rename. After a rename, the folder holding the
 * new name is synced.
 */
#include "core/backup/replaced_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Called only after a successful rename; a folder that cannot be opened is skipped, and a failed
// fsync is ignored.
void syncFolderOfCopy(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Not QFileInfo::exists: it follows a link, and a dangling one would seem free.
bool isNameTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString ReplacedCopy::dateStamp(const QDateTime &now)
{
    // The C locale keeps the stamp in ASCII digits whatever the user's locale.
    return QLocale::c().toString(now, QStringLiteral("yyyyMMdd-HHmmss"));
}

QString ReplacedCopy::firstFreeName(const QString &base, const QString &extension)
{
    QString path = base + extension;
    // With base "x" and extension ".json": x.json taken and x-2.json free gives x-2.json; no name
    // ends in -1.
    for (int n = 2; isNameTaken(path); ++n)
        path = base + QLatin1Char('-') + QString::number(n) + extension;
    return path;
}

QString ReplacedCopy::freePath(const QString &namedAfter, const QDateTime &now)
{
    return firstFreeName(namedAfter + QStringLiteral(".replaced-") + dateStamp(now));
}

Result<QString> ReplacedCopy::name(const QString &from, const QString &namedAfter, const QDateTime &now)
{
    // Each attempt probes afresh with freePath, since another process may take the name just
    // probed.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = freePath(namedAfter, now);
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(name);
        int renamed = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        // A file system without the flag: the name was free a moment ago, and
        // rename refuses a folder that holds anything.
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
            renamed = ::rename(source.constData(), target.constData());
        // EEXIST or ENOTEMPTY means the name was taken meanwhile, so the loop tries the next free
        // one; any other error fails at once.
        if (renamed == 0) {
            syncFolderOfCopy(QFileInfo(name).absolutePath());
            return name;
        }
        // Taken meanwhile: the next free name.
        if (errno != EEXIST && errno != ENOTEMPTY)
            return Result<QString>::failure(
                QStringLiteral("cannot name %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Reached after 100 attempts whose names were each taken.
    return Result<QString>::failure(QStringLiteral("no free name beside %1").arg(namedAfter));
}

Result<QString> ReplacedCopy::moveAside(const QString &path, const QDateTime &now)
{
    return name(path, path, now);
}
