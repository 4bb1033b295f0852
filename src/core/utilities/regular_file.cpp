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

} // namespace

Result<std::optional<QByteArray>> RegularFile::read(const QString &path, Links links)
{
    const QByteArray encoded = QFile::encodeName(path);
    const bool follow = links == Links::Follow;
    struct stat st {};
    if ((follow ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st)) != 0) {
        const int error = errno;
        // A link whose file is missing (on a disk not mounted, say) is not
        // the same as no file: what it leads to may come back.
        if (error == ENOENT && (!follow || ::lstat(encoded.constData(), &st) != 0))
            return std::optional<QByteArray>();
        return systemFailure(path, error);
    }
    if (!S_ISREG(st.st_mode))
        return notAFile(path);

    const int fd = openWithoutWaiting(encoded, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // Gone since it was looked at: a write renamed another file over it.
        if (errno == ENOENT)
            return std::optional<QByteArray>();
        if (errno == ELOOP)
            return notAFile(path);
        return systemFailure(path, errno);
    }
    auto fail = [fd](const Bytes &failure) {
        ::close(fd);
        return failure;
    };
    if (::fstat(fd, &st) != 0)
        return fail(systemFailure(path, errno));
    if (!S_ISREG(st.st_mode))
        return fail(notAFile(path));
    // A regular file reads the same with or without O_NONBLOCK; it only kept
    // the open from waiting on whatever the entry had become.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // Read in place: a store runs to hundreds of megabytes. The file may
    // have grown or shrunk since fstat, so the end is where read says.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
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
