#pragma once

// A print service that takes every connection and never answers, as a stopped
// one does: a local socket that nobody reads. CUPS reaches it by its path
// (CUPS_SERVER, or CupsPrintingService's server).

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SilentPrintService {
public:
    SilentPrintService()
    {
        if (!m_dir.isValid())
            return;
        m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(m_path.size()) >= sizeof(address.sun_path))
            return;
        std::copy(m_path.begin(), m_path.end(), address.sun_path);
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listening >= 0
            && (::bind(m_listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
                || ::listen(m_listening, 64) != 0)) {
            ::close(m_listening);
            m_listening = -1;
        }
    }
    SilentPrintService(const SilentPrintService &) = delete;
    SilentPrintService &operator=(const SilentPrintService &) = delete;
    ~SilentPrintService()
    {
        for (const int fd : m_taken)
            ::close(fd);
        if (m_listening >= 0)
            ::close(m_listening);
    }

    bool isListening() const { return m_listening >= 0; }
    // As CUPS_SERVER names it.
    QByteArray server() const { return m_path; }

    // Takes the connections come so far and holds them open, unanswered; how
    // many were taken in all.
    qsizetype take()
    {
        for (int fd; m_listening >= 0 && (fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
        return qsizetype(m_taken.size());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    int m_listening = -1;
    std::vector<int> m_taken;
};
