#include "core/utilities/regular_file.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = Result<std::optional<QByteArray>>;

Bytes systemFailure(const QString &path, int error)
{
    return Bytes::failure(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

Bytes notAFile(const QString &path)
{
    return Bytes::failure(path + QStringLiteral(" is not a file"));
}

// A file under a lease (a file server sharing the folder) refuses a
// non-blocking open until its holder lets go, which the kernel enforces
// within its lease-break time (45 s by default). Giving up at once would
// call a sound store unreadable and offer the restore.
int openWithoutWaiting(const QByteArray &path, int flags)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(2);
    for (;;) {
        const int fd = ::open(path.constData(), flags);
        const int error = errno;
        if (fd >= 0 || (error != EWOULDBLOCK && error != EINTR) || Clock::now() > giveUp) {
            errno = error;
            return fd;
        }
        if (error == EWOULDBLOCK)
            QThread::msleep(10);
    }
}

// The file at path opened for reading, once it is known to be a regular file
// (-1 when nothing is there), and its size when opened.
Result<int> openRegular(const QString &path, RegularFile::Links links, qsizetype *size)
{
    using R = Result<int>;
    const auto failed = [](const Bytes &failure) { return R::failure(failure.error()); };
    const QByteArray encoded = QFile::encodeName(path);
    const bool follow = links == RegularFile::Links::Follow;
    struct stat st {};
    if ((follow ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st)) != 0) {
        const int error = errno;
        // A link whose file is missing (on a disk not mounted, say) is not
        // the same as no file: what it leads to may come back.
        if (error == ENOENT && (!follow || ::lstat(encoded.constData(), &st) != 0))
            return -1;
        return failed(systemFailure(path, error));
    }
    if (!S_ISREG(st.st_mode))
        return failed(notAFile(path));

    const int fd = openWithoutWaiting(encoded, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // Gone since it was looked at: a write renamed another file over it.
        if (errno == ENOENT)
            return -1;
        if (errno == ELOOP)
            return failed(notAFile(path));
        return failed(systemFailure(path, errno));
    }
    const auto fail = [fd](const Bytes &failure) {
        ::close(fd);
        return R::failure(failure.error());
    };
    if (::fstat(fd, &st) != 0)
        return fail(systemFailure(path, errno));
    if (!S_ISREG(st.st_mode))
        return fail(notAFile(path));
    // A regular file reads the same with or without O_NONBLOCK; it only kept
    // the open from waiting on whatever the entry had become.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = qsizetype(st.st_size);
    return fd;
}

} // namespace

Result<std::optional<QByteArray>> RegularFile::read(const QString &path, Links links)
{
    qsizetype size = 0;
    const Result<int> opened = openRegular(path, links, &size);
    if (!opened)
        return Bytes::failure(opened.error());
    if (*opened < 0)
        return std::optional<QByteArray>();
    const int fd = *opened;
    auto fail = [fd](const Bytes &failure) {
        ::close(fd);
        return failure;
    };

    // Read in place: a store runs to hundreds of megabytes. The file may
    // have grown or shrunk since fstat, so the end is where read says.
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype filled = 0;
    char more[16 * 1024];
    for (;;) {
        const bool full = filled == bytes.size();
        const ssize_t n =
            full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemFailure(path, errno));
        }
        if (full) {
            bytes.append(more, qsizetype(n));
            filled = bytes.size();
        } else {
            filled += n;
        }
    }
    bytes.truncate(filled);
    ::close(fd);
    return std::optional<QByteArray>(std::move(bytes));
}

Result<bool> RegularFile::readInPieces(const QString &path, Links links,
                                       const std::function<bool(QByteArrayView)> &piece)
{
    qsizetype size = 0;
    const Result<int> opened = openRegular(path, links, &size);
    if (!opened)
        return Result<bool>::failure(opened.error());
    if (*opened < 0)
        return false;
    const int fd = *opened;
    // Small enough to add little to the start's peak (the backup at home
    // start copies the store while the whole store is loaded), large enough
    // that a 200 MB file is a few hundred reads.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Result<bool>::failure(systemFailure(path, error).error());
        }
        if (!piece(QByteArrayView(buffer.constData(), qsizetype(n))))
            break;
    }
    ::close(fd);
    return true;
}
