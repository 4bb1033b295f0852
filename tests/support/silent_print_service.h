#pragma once

// A print service that takes every connection and never answers, as a stopped
// one does: a local socket that nobody reads. CUPS reaches it by its path
// (CUPS_SERVER, or CupsPrintingService's server).

#include "support/local_sockets.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <sys/socket.h>
#include <unistd.h>

class SilentPrintService {
public:
    SilentPrintService()
    {
        if (!m_dir.isValid())
            return;
        m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock")));
        m_listening = LocalSockets::listenAt(m_path, SOCK_NONBLOCK);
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
