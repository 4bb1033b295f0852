#pragma once

// A print service that answers late, as a scheduler stopped for a while and
// then let go on: it listens on a local socket of its own, where connections
// wait unaccepted (the system keeps what the caller sends meanwhile), and from
// the moment it is let go it takes them and hands everything on to a real
// scheduler (`target`, a socket path) and the answers back. What a caller sent
// before closing still reaches the scheduler, as it would a stopped one.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class LatePrintService {
public:
    explicit LatePrintService(QByteArray target) : m_target(std::move(target))
    {
        if (!m_dir.isValid())
            return;
        m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("late.sock")));
        sockaddr_un address{};
        if (!toAddress(m_path, address))
            return;
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listening >= 0
            && (::bind(m_listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
                || ::listen(m_listening, 64) != 0)) {
            ::close(m_listening);
            m_listening = -1;
        }
    }
    LatePrintService(const LatePrintService &) = delete;
    LatePrintService &operator=(const LatePrintService &) = delete;
    ~LatePrintService()
    {
        m_stop = true;
        if (m_relay.joinable())
            m_relay.join();
        for (const Pair &pair : m_pairs) {
            ::close(pair.caller);
            if (pair.scheduler >= 0)
                ::close(pair.scheduler);
        }
        if (m_listening >= 0)
            ::close(m_listening);
    }

    bool isListening() const { return m_listening >= 0; }
    // As CUPS_SERVER names it.
    QByteArray server() const { return m_path; }

    // From `afterMs` from now on, every connection, those waiting too, is
    // handed on to the scheduler. Once only.
    void answerAfter(int afterMs)
    {
        if (m_relay.joinable() || m_listening < 0)
            return;
        const auto from = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
        m_relay = std::thread([this, from] { relay(from); });
    }

private:
    struct Pair {
        int caller = -1;
        int scheduler = -1;
        bool callerDone = false;    // the caller has sent all it will
        bool schedulerDone = false; // the scheduler has answered all it will
    };

    static bool toAddress(const QByteArray &path, sockaddr_un &address)
    {
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof(address.sun_path))
            return false;
        std::copy(path.begin(), path.end(), address.sun_path);
        return true;
    }

    int connectScheduler() const
    {
        sockaddr_un address{};
        if (!toAddress(m_target, address))
            return -1;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Moves what is there from `from` to `to`; false at the end of `from`.
    static bool pass(int from, int to)
    {
        char buffer[16384];
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t put = ::send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
            if (put <= 0)
                return true; // the other side is gone: drop the rest
            sent += put;
        }
        return true;
    }

    void relay(std::chrono::steady_clock::time_point from)
    {
        while (!m_stop && std::chrono::steady_clock::now() < from)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listening, POLLIN, 0}};
            for (const Pair &pair : m_pairs) {
                fds.push_back({pair.callerDone ? -1 : pair.caller, POLLIN, 0});
                fds.push_back({pair.schedulerDone ? -1 : pair.scheduler, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            for (size_t i = 0; i < m_pairs.size(); ++i) {
                Pair &pair = m_pairs[i];
                if (fds[1 + 2 * i].revents && !pass(pair.caller, pair.scheduler)) {
                    pair.callerDone = true;
                    ::shutdown(pair.scheduler, SHUT_WR);
                }
                if (fds[2 + 2 * i].revents && !pass(pair.scheduler, pair.caller)) {
                    pair.schedulerDone = true;
                    ::shutdown(pair.caller, SHUT_WR);
                }
            }
            // A connection both sides have ended is closed.
            for (auto pair = m_pairs.begin(); pair != m_pairs.end();) {
                if (pair->callerDone && pair->schedulerDone) {
                    ::close(pair->caller);
                    ::close(pair->scheduler);
                    pair = m_pairs.erase(pair);
                } else {
                    ++pair;
                }
            }
            if (fds[0].revents) {
                const int caller = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (caller >= 0) {
                    const int scheduler = connectScheduler();
                    if (scheduler < 0)
                        ::close(caller);
                    else
                        m_pairs.push_back({caller, scheduler});
                }
            }
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_target;
    QByteArray m_path;
    int m_listening = -1;
    std::vector<Pair> m_pairs;
    std::atomic<bool> m_stop{false};
    std::thread m_relay;
};
