#pragma once

// A print service that takes every connection and never answers, as a stopped
// one does: a local socket that nobody reads. CUPS reaches it by its path
// (CUPS_SERVER, or CupsPrintingService's server).

#include "support/local_sockets.h"

#include <QByteArray>

#include <vector>

#include <sys/socket.h>
#include <unistd.h>

class SilentPrintService {
public:
    SilentPrintService() = default;
    SilentPrintService(const SilentPrintService &) = delete;
    SilentPrintService &operator=(const SilentPrintService &) = delete;
    ~SilentPrintService()
    {
        for (const int fd : m_taken)
            ::close(fd);
    }

    bool isListening() const { return m_socket.fd() >= 0; }
    // As CUPS_SERVER names it.
    QByteArray server() const { return m_socket.path(); }

    // Takes the connections come so far and holds them open, unanswered; how
    // many were taken in all.
    qsizetype take()
    {
        for (int fd; m_socket.fd() >= 0 && (fd = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
        return qsizetype(m_taken.size());
    }

private:
    LocalSockets::Listening m_socket{QStringLiteral("cups.sock"), SOCK_NONBLOCK};
    std::vector<int> m_taken;
};
