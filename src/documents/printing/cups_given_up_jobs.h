#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <mutex>

// The print jobs that calls to one CUPS server gave up on: created (or perhaps
// created) by a call whose time ran out, and not known to be cancelled. Each
// is known by its number, or, when the answer that would have told it never
// came, by its title and the mark its request carried, which no other job has.
// The next call that the server answers cancels those it still holds or
// waits to print before it sends anything new, and while no call comes the
// service asks on its own. Shared by every call to that server, whatever its
// thread, for the whole run.
class CupsGivenUpJobs {
public:
    // Those of `server` (as CUPS_SERVER names it; empty: the one libcups
    // finds). Never destroyed: a call's thread may outlive everything else.
    static CupsGivenUpJobs &of(const QByteArray &server);

    struct Job {
        QByteArray printer;
        // 0: the service never said it.
        int id = 0;
        QByteArray title;
        QByteArray mark;

        bool operator==(const Job &) const = default;
    };

    // The oldest are dropped past this many: a long stop of the service
    // leaves mostly jobs that never got a document, which never print.
    static constexpr qsizetype kept = 500;

    void remember(const Job &job);
    QList<Job> all() const;
    // Drops `settled` (those that were cancelled, have ended or are not there).
    void forget(const QList<Job> &settled);
    qsizetype count() const;

    // A call asks the server about them now.
    void asked();
    // When a call last did; the clock's start when none has.
    std::chrono::steady_clock::time_point lastAsked() const;

private:
    mutable std::mutex m_mutex;
    QList<Job> m_jobs;
    std::chrono::steady_clock::time_point m_lastAsked;
};
