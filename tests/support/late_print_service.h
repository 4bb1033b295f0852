#pragma once

// A print service that answers late, as a scheduler stopped for a while and
// then let go on: it listens on a local socket of its own, where connections
// wait unaccepted (the system keeps what the caller sends meanwhile), and from
// the moment it is let go it takes them and hands everything on to a real
// scheduler (`target`, a socket path) and the answers back. What a caller sent
// before closing still reaches the scheduler, as it would a stopped one. It
// may also answer at once and stop in the middle of a call (stopAt).

#include "support/local_sockets.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LatePrintService {
public:
    explicit LatePrintService(QByteArray target) : m_target(std::move(target)) {}
    LatePrintService(const LatePrintService &) = delete;
    LatePrintService &operator=(const LatePrintService &) = delete;
    ~LatePrintService()
    {
        m_ending = true;
        if (m_relay.joinable())
            m_relay.join();
        for (const Pair &pair : m_pairs) {
            ::close(pair.caller);
            if (pair.scheduler >= 0)
                ::close(pair.scheduler);
        }
    }

    bool isListening() const { return m_socket.fd() >= 0; }
    // As CUPS_SERVER names it.
    QByteArray server() const { return m_socket.path(); }

    // From `afterMs` from now on, every connection, those waiting too, is
    // handed on to the scheduler. Once only (this or stopAt).
    void answerAfter(int afterMs)
    {
        if (m_relay.joinable() || m_socket.fd() < 0)
            return;
        const auto from = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
        m_relay = std::thread([this, from] { relay(from); });
    }

    // Where the first call that gets there finds the service stopped.
    enum class Stop {
        // The scheduler has taken the call's first request (a print's job);
        // its answer waits.
        BeforeFirstAnswer,
        // The first answer has come back; the caller's next request (a
        // print's document) waits.
        AfterFirstAnswer,
        // The scheduler has taken the call's first two requests (a print's
        // job and its whole document); the second's answer waits.
        BeforeSecondAnswer
    };
    // What becomes of the calls that waited once the stop is over.
    enum class Resume {
        // Handed on, with all they had sent meanwhile.
        HandOn,
        // Closed unheard, as a scheduler started again drops them.
        Drop
    };

    // From now on every call is handed on at once, until one gets to `where`.
    // Then nothing more passes either way and new connections wait, as with a
    // stopped scheduler, until `forMs` later, when they go on as `resume` says.
    // Once only (this or answerAfter).
    void stopAt(Stop where, int forMs, Resume resume = Resume::HandOn)
    {
        if (m_relay.joinable() || m_socket.fd() < 0)
            return;
        m_stop = {where, std::chrono::milliseconds(forMs), resume};
        m_relay = std::thread([this] { relay(std::chrono::steady_clock::now()); });
    }

    // Whether a call got to the stop, and whether the stop is over.
    bool hasStopped() const { return m_stopped; }
    bool hasResumed() const { return m_resumed; }

private:
    struct Pair {
        int caller = -1;
        int scheduler = -1;
        bool callerDone = false;    // the caller has sent all it will
        bool schedulerDone = false; // the scheduler has answered all it will
        int answers = 0;            // the scheduler's answers handed back
    };

    struct StopPlan {
        Stop where = Stop::BeforeFirstAnswer;
        std::chrono::milliseconds lasts{0};
        Resume resume = Resume::HandOn;
    };

    enum class Passed {
        Some,
        // `from` has ended.
        Ended,
        // `to` has gone: what was read is lost.
        Undelivered
    };

    // How many answers of the scheduler's own `data` begins: HTTP status lines
    // other than "100 Continue", which only asks for the rest of a request.
    static int answersIn(const char *data, ssize_t size)
    {
        const std::string_view text(data, size_t(std::max<ssize_t>(size, 0)));
        int answers = 0;
        for (size_t at = text.find("HTTP/1.1 "); at != std::string_view::npos; at = text.find("HTTP/1.1 ", at + 1)) {
            if (at + 9 < text.size() && text[at + 9] != '1')
                ++answers;
        }
        return answers;
    }

    // Whether an answer of the scheduler's own waits on `fd`, unread.
    static bool answerWaits(int fd)
    {
        char buffer[16384];
        return answersIn(buffer, ::recv(fd, buffer, sizeof(buffer), MSG_PEEK | MSG_DONTWAIT)) > 0;
    }

    // Moves what is there from `from` to `to`; `answers` counts the
    // scheduler's answers in it.
    static Passed pass(int from, int to, int *answers = nullptr)
    {
        char buffer[16384];
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got <= 0)
            return Passed::Ended;
        if (answers)
            *answers += answersIn(buffer, got);
        return LocalSockets::sendAll(to, buffer, size_t(got)) ? Passed::Some : Passed::Undelivered;
    }

    // Whether `pair` has got to the planned stop: something waits to pass
    // (`fromCaller` or from the scheduler) that the stop holds back.
    bool stopsHere(const Pair &pair, bool fromCaller) const
    {
        if (!m_stop || m_stopped)
            return false;
        switch (m_stop->where) {
        case Stop::BeforeFirstAnswer:
            return !fromCaller && pair.answers == 0 && answerWaits(pair.scheduler);
        case Stop::AfterFirstAnswer:
            return fromCaller && pair.answers >= 1;
        case Stop::BeforeSecondAnswer:
            return !fromCaller && pair.answers == 1 && answerWaits(pair.scheduler);
        }
        return false;
    }

    static void closePair(const Pair &pair)
    {
        ::close(pair.caller);
        ::close(pair.scheduler);
    }

    // The connections that waited, those not yet taken too, closed unheard.
    void dropAll()
    {
        for (const Pair &pair : m_pairs)
            closePair(pair);
        m_pairs.clear();
        for (pollfd waiting{m_socket.fd(), POLLIN, 0}; ::poll(&waiting, 1, 0) > 0; waiting.revents = 0) {
            const int caller = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0)
                break;
            ::close(caller);
        }
    }

    // Whether the relay is to pass nothing now: before the stop's end, and
    // at its end what waited goes on as planned.
    bool stoppedNow(std::chrono::steady_clock::time_point until)
    {
        if (!m_stopped || m_resumed)
            return false;
        if (std::chrono::steady_clock::now() < until)
            return true;
        if (m_stop->resume == Resume::Drop)
            dropAll();
        m_resumed = true;
        return false;
    }

    void relay(std::chrono::steady_clock::time_point from)
    {
        while (!m_ending && std::chrono::steady_clock::now() < from)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::chrono::steady_clock::time_point stoppedUntil;
        while (!m_ending) {
            if (stoppedNow(stoppedUntil)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            std::vector<pollfd> fds{{m_socket.fd(), POLLIN, 0}};
            for (const Pair &pair : m_pairs) {
                fds.push_back({pair.schedulerDone ? -1 : pair.scheduler, POLLIN, 0});
                fds.push_back({pair.callerDone ? -1 : pair.caller, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            bool stopping = false;
            for (size_t i = 0; i < m_pairs.size() && !stopping; ++i) {
                Pair &pair = m_pairs[i];
                // The scheduler's answer first, as it answers one request
                // before it reads the next. An answer the caller is no longer
                // there for ends the connection, as the scheduler ends it when
                // it cannot write: what the caller sent after is never read.
                if (fds[1 + 2 * i].revents) {
                    if ((stopping = stopsHere(pair, false)))
                        break;
                    const Passed passed = pass(pair.scheduler, pair.caller, &pair.answers);
                    if (passed == Passed::Undelivered) {
                        pair.callerDone = pair.schedulerDone = true;
                        continue;
                    }
                    if (passed == Passed::Ended) {
                        pair.schedulerDone = true;
                        ::shutdown(pair.caller, SHUT_WR);
                    }
                }
                if (fds[2 + 2 * i].revents) {
                    if ((stopping = stopsHere(pair, true)))
                        break;
                    if (pass(pair.caller, pair.scheduler) != Passed::Some) {
                        pair.callerDone = true;
                        ::shutdown(pair.scheduler, SHUT_WR);
                    }
                }
            }
            if (stopping) {
                m_stopped = true;
                stoppedUntil = std::chrono::steady_clock::now() + m_stop->lasts;
                continue;
            }
            // A connection both sides have ended is closed.
            for (auto pair = m_pairs.begin(); pair != m_pairs.end();) {
                if (pair->callerDone && pair->schedulerDone) {
                    closePair(*pair);
                    pair = m_pairs.erase(pair);
                } else {
                    ++pair;
                }
            }
            if (fds[0].revents) {
                if (const auto ends = LocalSockets::handOn(m_socket.fd(), m_target))
                    m_pairs.push_back({ends->first, ends->second});
            }
        }
    }

    QByteArray m_target;
    LocalSockets::Listening m_socket{QStringLiteral("late.sock")};
    std::vector<Pair> m_pairs;
    std::optional<StopPlan> m_stop;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_resumed{false};
    std::atomic<bool> m_ending{false};
    std::thread m_relay;
};
