#pragma once

// The local sockets that the tests' stand-in print services listen on and
// reach the tests' own scheduler by, as CUPS does: by their paths.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace LocalSockets {

// False when `path` is too long for a socket's address.
inline bool toAddress(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    return true;
}

// A socket listening at `path` (`flags` added to its type), or -1.
inline int listenAt(const QByteArray &path, int flags = 0)
{
    sockaddr_un address{};
    if (!toAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd >= 0
        && (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A socket listening as `name` in a folder of its own (`flags` added to its
// type), closed and removed with it.
class Listening {
public:
    explicit Listening(const QString &name, int flags = 0)
    {
        if (m_dir.isValid()) {
            m_path = QFile::encodeName(m_dir.filePath(name));
            m_fd = listenAt(m_path, flags);
        }
    }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;
    ~Listening()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // -1 when it could not listen.
    int fd() const { return m_fd; }
    // As CUPS_SERVER names it.
    const QByteArray &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    int m_fd = -1;
};

// A connection to the socket at `path`, or -1.
inline int connectTo(const QByteArray &path)
{
    sockaddr_un address{};
    if (!toAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Takes a caller waiting at `listening` and connects it on to `target`:
// both ends, or neither (the caller turned away).
inline std::optional<std::pair<int, int>> handOn(int listening, const QByteArray &target)
{
    const int caller = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (caller < 0)
        return std::nullopt;
    const int onward = connectTo(target);
    if (onward < 0) {
        ::close(caller);
        return std::nullopt;
    }
    return std::pair{caller, onward};
}

// Sends all of `data`; false when the other side has gone.
inline bool sendAll(int fd, const char *data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        const ssize_t put = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += size_t(put);
    }
    return true;
}

} // namespace LocalSockets
