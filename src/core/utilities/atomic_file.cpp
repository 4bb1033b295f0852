/*
 * Replaces files so that the target is never left half written. writeFileAtomically writes to a
 * new, randomly named sibling file, syncs it, renames it over the target and then syncs the
 * folder; the byte and piece overloads both pass through its callback form. moveFileAtomically
 * renames, or across file systems copies through that same path. The temporary files that a crash
 * leaves behind are recognised and cleared by the last two functions.
 */
#include "core/utilities/atomic_file.h"

#include "core/utilities/debug_log.h"
#include "core/utilities/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno when it is called, so it must run before any call that could change errno.
QString errnoText(const char *what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Loops because write may store fewer bytes than asked. EINTR is retried; any other error gives
// false with only part of the data written.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Opens the folder itself, read-only, so that its entries can be fsynced.
bool syncFolder(const QByteArray &folder)
{
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return false;
    const bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

} // namespace

Status writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeFileAtomically(path, QList<QByteArray>{bytes});
}

Status writeFileAtomically(const QString &path, const QList<QByteArray> &pieces)
{
    // Stops at the first failed piece. The writer's own flag then fails the outer call, so giving
    // success here is enough.
    return writeFileAtomically(path, [&pieces](const ContentWriter &write) {
        for (const QByteArray &piece : pieces) {
            if (!write(piece))
                break;
        }
        return Status();
    });
}

Status writeFileAtomically(const QString &path, const std::function<Status(const ContentWriter &)> &content)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    int fd = -1;
    QByteArray temp;
    // Tries up to 16 names. Only a name collision (EEXIST) tries again; O_EXCL means an existing
    // file is never reused.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // Owner only: the store holds password hashes and the shop's figures.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Status::failure(errnoText("cannot create a file in", info.absolutePath()));

    // Builds the message first so that errno is read before close and unlink can change it.
    auto fail = [&](const char *what) {
        const Status s = Status::failure(errnoText(what, path));
        ::close(fd);
        ::unlink(temp.constData());
        return s;
    };

    // After one failed write, every later write is skipped and gives false, so the file cannot get
    // a gap in the middle.
    bool writing = true;
    const Status made = content([&](QByteArrayView bytes) {
        writing = writing && writeAll(fd, bytes.data(), bytes.size());
        return writing;
    });
    // A write failure wins over content's own status, since content may ignore false, as the
    // pieces overload does.
    if (!writing)
        return fail("cannot write");
    if (!made) {
        ::close(fd);
        ::unlink(temp.constData());
        return made;
    }
    if (::fsync(fd) != 0)
        return fail("cannot sync");
    // A failed close can mean the data did not reach the disk, so the temporary file is dropped
    // instead of renamed.
    if (::close(fd) != 0) {
        const Status s = Status::failure(errnoText("cannot close", path));
        ::unlink(temp.constData());
        return s;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const Status s = Status::failure(errnoText("cannot replace", path));
        ::unlink(temp.constData());
        return s;
    }
    // The rename is durable only once the folder entry is on disk. The new file
    // is in place by now, so a failed folder sync is no reason to report the
    // write as lost.
    if (!syncFolder(folder))
        DebugLog::write(errnoText("writeFileAtomically error: cannot sync the folder of", path));
    return {};
}

Status moveFileAtomically(const QString &from, const QString &path)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    if (::rename(QFile::encodeName(from).constData(), target.constData()) == 0) {
        if (!syncFolder(QFile::encodeName(info.absolutePath())))
            DebugLog::write(errnoText("moveFileAtomically error: cannot sync the folder of", path));
        return {};
    }
    // Only a rename across devices (EXDEV) falls back to copying.
    if (errno != EXDEV)
        return Status::failure(errnoText("cannot replace", path));
    const Status copied = writeFileAtomically(path, [&from](const ContentWriter &write) {
        const Result<bool> read = RegularFile::readInPieces(from, RegularFile::Links::Refuse, write);
        if (!read)
            return Status::failure(read.error());
        return *read ? Status() : Status::failure(from + QStringLiteral(" is gone"));
    });
    // `from` is removed only once the copy is in place; failing to remove it is only logged.
    if (copied && !QFile::remove(from))
        DebugLog::write(QStringLiteral("moveFileAtomically error: cannot remove ") + from);
    return copied;
}

bool isUnfinishedWrite(const QString &fileName)
{
    // The suffix is the one writeFileAtomically adds: a 32-bit random number in hex.
    static const QRegularExpression pattern(QStringLiteral("\\.tmp-[0-9a-f]{1,8}$"));
    // For example, "store.json.tmp-3fa9c2" matches, while "store.json.tmp-xyz" does not.
    return pattern.match(fileName).hasMatch();
}

int removeUnfinishedWrites(const QString &folder)
{
    int removed = 0;
    // The iterator walks the tree without recursing and, without FollowSymlinks,
    // does not enter linked folders.
    QDirIterator it(folder, {QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The glob is loose, so each name is checked again against the exact pattern, and links
        // are skipped.
        if (info.isSymLink() || !info.isFile() || !isUnfinishedWrite(info.fileName()))
            continue;
        if (QFile::remove(path))
            ++removed;
        else
            DebugLog::write(QStringLiteral("removeUnfinishedWrites error: cannot remove ") + path);
    }
    return removed;
}
