#pragma once

// A print service that answers badly, in front of a real scheduler (`target`,
// a socket path): it listens on a local socket of its own and hands every
// request on and every answer back, except those of the operation a test
// names (fault), which it answers a byte at a time, drops with the connection
// closed or reset once the scheduler has read the whole request, or answers
// "successful-ok" itself without handing the request on. It keeps its own
// record of every request it received and when, so that a test waits for
// what happened rather than for a time.

#include "support/local_sockets.h"

#include <QByteArray>
#include <QList>

#include <cups/ipp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class BadlyAnsweringPrintService {
public:
    using Clock = std::chrono::steady_clock;

    enum class Fault {
        // The scheduler's answer goes back one byte every tricklingMs.
        Trickle,
        // The scheduler reads the whole request; its answer is dropped and the
        // caller's connection closed.
        Close,
        // The same, the connection reset.
        Reset,
        // Answered "successful-ok" by the stand-in itself; the scheduler never
        // hears of it.
        AnswerOkUnheard
    };

    static constexpr int tricklingMs = 200;

    struct Received {
        ipp_op_t op = IPP_OP_CUPS_INVALID;
        Clock::time_point at;
        // The fault met this request.
        bool faulted = false;
    };

    explicit BadlyAnsweringPrintService(QByteArray target) : m_target(std::move(target))
    {
        if (m_socket.fd() >= 0)
            m_relay = std::thread([this] { relay(); });
    }
    BadlyAnsweringPrintService(const BadlyAnsweringPrintService &) = delete;
    BadlyAnsweringPrintService &operator=(const BadlyAnsweringPrintService &) = delete;
    ~BadlyAnsweringPrintService()
    {
        m_ending = true;
        if (m_relay.joinable())
            m_relay.join();
        for (const Pair &pair : m_pairs)
            closePair(pair);
    }

    bool isListening() const { return m_socket.fd() >= 0; }
    // As CUPS_SERVER names it.
    QByteArray server() const { return m_socket.path(); }

    // From now on the next `times` requests of `op` meet `how` (a negative
    // number: every one), in place of what `op` met before; the others are
    // handed on.
    void fault(ipp_op_t op, Fault how, int times = 1)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_faults, [op](const Planned &p) { return p.op == op; });
        m_faults.push_back({op, how, times});
    }
    // Every request is handed on from now on.
    void answerWell()
    {
        const std::lock_guard lock(m_mutex);
        m_faults.clear();
    }

    QList<Received> received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }
    // The requests of `op` received so far.
    QList<Received> received(ipp_op_t op) const
    {
        QList<Received> out;
        for (const Received &r : received())
            if (r.op == op)
                out.append(r);
        return out;
    }

private:
    // Where a request stands in the caller's bytes.
    enum class Reading {
        Head,
        // Its operation is known; the rest of its body passes.
        Body,
        // Waits whole, to be answered here.
        Whole
    };
    // A chunked body's own framing.
    enum class Chunk {
        Size,
        Data,
        DataEnd,
        Trailer
    };

    struct Pair {
        int caller = -1;
        int scheduler = -1;
        // The caller's bytes not yet handed on, from the start of a request
        // whose operation is not known yet.
        std::string pending;
        Reading reading = Reading::Head;
        bool chunked = false;
        long long left = 0; // of a Content-Length body, or of the chunk's data
        Chunk chunk = Chunk::Size;
        std::string line;
        // The fault the request being answered met, if any.
        std::optional<Fault> answering;
        std::string trickle;
        Clock::time_point nextByte;
        bool done = false;
    };

    static void closePair(const Pair &pair)
    {
        if (pair.caller >= 0)
            ::close(pair.caller);
        if (pair.scheduler >= 0)
            ::close(pair.scheduler);
    }

    // The value of header `name` in `head`, lower case.
    static std::string header(std::string_view head, std::string_view name)
    {
        std::string lower(head);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        const std::string key = "\r\n" + std::string(name) + ":";
        const size_t at = lower.find(key);
        if (at == std::string::npos)
            return {};
        size_t from = at + key.size();
        while (from < lower.size() && lower[from] == ' ')
            ++from;
        return lower.substr(from, lower.find("\r\n", from) - from);
    }

    // The first `want` bytes of the body that begins `body`, its chunk framing
    // taken off; nothing while they have not all come.
    static std::optional<std::string> bodyStart(std::string_view body, bool chunked, size_t want)
    {
        if (!chunked)
            return body.size() >= want ? std::optional(std::string(body.substr(0, want))) : std::nullopt;
        std::string out;
        size_t at = 0;
        while (out.size() < want) {
            const size_t end = body.find("\r\n", at);
            if (end == std::string_view::npos)
                return std::nullopt;
            const size_t size = std::stoul(std::string(body.substr(at, end - at)), nullptr, 16);
            if (size == 0)
                return std::nullopt;
            const size_t take = std::min(size, want - out.size());
            if (body.size() < end + 2 + take)
                return std::nullopt;
            out.append(body.substr(end + 2, take));
            at = end + 2 + size + 2;
        }
        return out;
    }

    // Passes `size` bytes of a request's body through the framing; how many
    // belong to it (the rest begins the next request).
    static size_t bodyBytes(Pair &pair, const char *data, size_t size)
    {
        if (!pair.chunked) {
            const size_t take = size_t(std::min<long long>(pair.left, (long long)size));
            pair.left -= (long long)take;
            if (pair.left == 0)
                pair.reading = Reading::Head;
            return take;
        }
        size_t at = 0;
        while (at < size && pair.reading != Reading::Head) {
            switch (pair.chunk) {
            case Chunk::Size:
            case Chunk::Trailer:
                pair.line.push_back(data[at++]);
                if (pair.line.size() >= 2 && pair.line.compare(pair.line.size() - 2, 2, "\r\n") == 0) {
                    const std::string line = pair.line.substr(0, pair.line.size() - 2);
                    pair.line.clear();
                    if (pair.chunk == Chunk::Trailer) {
                        if (line.empty())
                            pair.reading = Reading::Head;
                    } else {
                        pair.left = (long long)std::stoull(line, nullptr, 16);
                        pair.chunk = pair.left == 0 ? Chunk::Trailer : Chunk::Data;
                    }
                }
                break;
            case Chunk::Data: {
                const size_t take = size_t(std::min<long long>(pair.left, (long long)(size - at)));
                at += take;
                pair.left -= (long long)take;
                if (pair.left == 0) {
                    pair.chunk = Chunk::DataEnd;
                    pair.left = 2;
                }
                break;
            }
            case Chunk::DataEnd:
                ++at;
                if (--pair.left == 0)
                    pair.chunk = Chunk::Size;
                break;
            }
        }
        return at;
    }

    // "successful-ok" to the request whose body begins `start`.
    static std::string okAnswer(const std::string &start)
    {
        std::string ipp = start.substr(0, 2) + std::string("\0\0", 2) + start.substr(4, 4);
        const auto attribute = [&ipp](char tag, std::string_view name, std::string_view value) {
            ipp.push_back(tag);
            ipp.push_back(char(name.size() >> 8));
            ipp.push_back(char(name.size() & 0xff));
            ipp.append(name);
            ipp.push_back(char(value.size() >> 8));
            ipp.push_back(char(value.size() & 0xff));
            ipp.append(value);
        };
        ipp.push_back(char(IPP_TAG_OPERATION));
        attribute(char(IPP_TAG_CHARSET), "attributes-charset", "utf-8");
        attribute(char(IPP_TAG_LANGUAGE), "attributes-natural-language", "en-us");
        ipp.push_back(char(IPP_TAG_END));
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(ipp.size())
               + "\r\n\r\n" + ipp;
    }

    // Reads what the caller sent and hands on what may go. False when the
    // connection is to end.
    bool fromCaller(Pair &pair)
    {
        char buffer[16384];
        const ssize_t got = ::read(pair.caller, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        size_t at = 0;
        while (at < size_t(got)) {
            if (pair.reading == Reading::Body) {
                const size_t take = bodyBytes(pair, buffer + at, size_t(got) - at);
                if (!LocalSockets::sendAll(pair.scheduler, buffer + at, take))
                    return false;
                at += take;
                continue;
            }
            pair.pending.append(buffer + at, size_t(got) - at);
            at = size_t(got);
            if (!takeRequests(pair))
                return false;
        }
        return true;
    }

    // Handles the requests that begin the pending bytes, as far as they go.
    bool takeRequests(Pair &pair)
    {
        while (!pair.pending.empty() && pair.reading != Reading::Body) {
            const size_t headEnd = pair.pending.find("\r\n\r\n");
            if (headEnd == std::string::npos)
                return true;
            const std::string_view head(pair.pending.data(), headEnd + 2);
            const bool chunked = header(head, "transfer-encoding").find("chunked") != std::string::npos;
            const std::string length = header(head, "content-length");
            const std::string_view body = std::string_view(pair.pending).substr(headEnd + 4);
            const std::optional<std::string> start = bodyStart(body, chunked, 8);
            if (!start)
                return true;
            const auto op = ipp_op_t((uint8_t((*start)[2]) << 8) | uint8_t((*start)[3]));
            std::optional<Fault> met;
            {
                const std::lock_guard lock(m_mutex);
                for (Planned &planned : m_faults) {
                    if (planned.op == op && planned.left != 0) {
                        met = planned.how;
                        if (planned.left > 0)
                            --planned.left;
                    }
                }
                m_received.append({op, Clock::now(), met.has_value()});
            }
            pair.answering = met;
            if (met == Fault::AnswerOkUnheard) {
                // Only a request of known length is answered here.
                const size_t whole = headEnd + 4 + size_t(std::stoull(length.empty() ? "0" : length));
                if (chunked || pair.pending.size() < whole)
                    return !chunked;
                if (!LocalSockets::sendAll(pair.caller, okAnswer(*start).data(), okAnswer(*start).size()))
                    return false;
                pair.answering.reset();
                pair.pending.erase(0, whole);
                continue;
            }
            pair.reading = Reading::Body;
            pair.chunked = chunked;
            pair.left = chunked ? 0 : (long long)std::stoull(length.empty() ? "0" : length);
            pair.chunk = Chunk::Size;
            pair.line.clear();
            const std::string bytes = std::move(pair.pending);
            pair.pending.clear();
            if (!LocalSockets::sendAll(pair.scheduler, bytes.data(), headEnd + 4))
                return false;
            if (pair.left == 0 && !chunked)
                pair.reading = Reading::Head;
            const size_t take = bodyBytes(pair, bytes.data() + headEnd + 4, bytes.size() - headEnd - 4);
            if (!LocalSockets::sendAll(pair.scheduler, bytes.data() + headEnd + 4, take))
                return false;
            pair.pending = bytes.substr(headEnd + 4 + take);
        }
        return true;
    }

    // Where a final answer (not "100 Continue") begins in `text`.
    static size_t finalAnswer(std::string_view text)
    {
        for (size_t at = text.find("HTTP/1.1 "); at != std::string_view::npos; at = text.find("HTTP/1.1 ", at + 1)) {
            if (at + 9 < text.size() && text[at + 9] != '1')
                return at;
        }
        return std::string_view::npos;
    }

    // Hands back what the scheduler answered, as the fault says. False when
    // the connection is to end.
    bool fromScheduler(Pair &pair)
    {
        char buffer[16384];
        const ssize_t got = ::read(pair.scheduler, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        const std::string_view data(buffer, size_t(got));
        if (pair.answering == Fault::Trickle) {
            if (pair.trickle.empty())
                pair.nextByte = Clock::now();
            pair.trickle.append(data);
            return true;
        }
        if (pair.answering == Fault::Close || pair.answering == Fault::Reset) {
            const size_t at = finalAnswer(data);
            if (at == std::string_view::npos)
                return LocalSockets::sendAll(pair.caller, data.data(), data.size());
            LocalSockets::sendAll(pair.caller, data.data(), at);
            if (pair.answering == Fault::Reset) {
                const linger reset{1, 0};
                ::setsockopt(pair.caller, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            }
            return false;
        }
        return LocalSockets::sendAll(pair.caller, data.data(), data.size());
    }

    void relay()
    {
        while (!m_ending) {
            std::vector<pollfd> fds{{m_socket.fd(), POLLIN, 0}};
            for (const Pair &pair : m_pairs) {
                fds.push_back({pair.scheduler, POLLIN, 0});
                fds.push_back({pair.caller, POLLIN, 0});
            }
            ::poll(fds.data(), nfds_t(fds.size()), 10);
            const Clock::time_point now = Clock::now();
            for (size_t i = 0; i < m_pairs.size(); ++i) {
                Pair &pair = m_pairs[i];
                if (fds[1 + 2 * i].revents && !fromScheduler(pair))
                    pair.done = true;
                if (!pair.done && fds[2 + 2 * i].revents && !fromCaller(pair))
                    pair.done = true;
                if (!pair.done && !pair.trickle.empty() && now >= pair.nextByte) {
                    if (!LocalSockets::sendAll(pair.caller, pair.trickle.data(), 1))
                        pair.done = true;
                    pair.trickle.erase(0, 1);
                    pair.nextByte = now + std::chrono::milliseconds(tricklingMs);
                }
            }
            for (auto pair = m_pairs.begin(); pair != m_pairs.end();) {
                if (pair->done) {
                    closePair(*pair);
                    pair = m_pairs.erase(pair);
                } else {
                    ++pair;
                }
            }
            if (fds[0].revents) {
                if (const auto ends = LocalSockets::handOn(m_socket.fd(), m_target)) {
                    Pair pair;
                    pair.caller = ends->first;
                    pair.scheduler = ends->second;
                    m_pairs.push_back(std::move(pair));
                }
            }
        }
    }

    QByteArray m_target;
    LocalSockets::Listening m_socket{QStringLiteral("bad.sock")};
    std::vector<Pair> m_pairs;
    struct Planned {
        ipp_op_t op;
        Fault how;
        int left;
    };

    mutable std::mutex m_mutex;
    std::vector<Planned> m_faults;
    QList<Received> m_received;
    std::atomic<bool> m_ending{false};
    std::thread m_relay;
};
