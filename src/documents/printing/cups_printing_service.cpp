#include "documents/printing/cups_printing_service.h"

#include "core/utilities/safe_file_name.h"
#include "documents/printing/cups_given_up_jobs.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using CupsClock = std::chrono::steady_clock;

// libcups asks whether to go on waiting after this long without a byte.
constexpr double cupsWaitSliceSeconds = 0.25;

QString cupsOption(cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// Ends every wait on one connection at its deadline, from a thread of its own.
// libcups gives a wait up only after a silence, so a service that answers a
// byte at a time, or sends without end, would hold the call far past its
// limit: at the deadline the socket is shut down, which ends the wait at
// once. The guard keeps a duplicate of the socket's descriptor,
// so it never shuts a descriptor the call has closed and the system has given
// to something else.
class CupsDeadlineGuard {
public:
    explicit CupsDeadlineGuard(CupsClock::time_point deadline) : m_deadline(deadline)
    {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            // Without a thread the silences still end the waits.
        }
    }
    CupsDeadlineGuard(const CupsDeadlineGuard &) = delete;
    CupsDeadlineGuard &operator=(const CupsDeadlineGuard &) = delete;
    ~CupsDeadlineGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Watches the socket `fd` is, from now on; libcups may have connected again.
    void watch(int fd)
    {
        struct stat now {};
        if (fd < 0 || ::fstat(fd, &now) != 0)
            return;
        const std::lock_guard lock(m_mutex);
        if (m_fd >= 0 && now.st_dev == m_socket.st_dev && now.st_ino == m_socket.st_ino)
            return;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        m_socket = now;
        if (m_fired && m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
    }

    bool fired() const { return m_fired; }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_until(lock, m_deadline, [this] { return m_ending; }))
            return;
        m_fired = true;
        // A request that went out whole is left as it went: only the wait for
        // its answer is ended. A write that has to wait (the service takes
        // nothing, or a byte at a time) is ended as soon as it waits.
        for (int shut = -1; !m_ending && shut != SHUT_RDWR;
             m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_ending; })) {
            if (m_fd < 0)
                continue;
            pollfd room{m_fd, POLLOUT, 0};
            const int how = ::poll(&room, 1, 0) == 1 && (room.revents & POLLOUT) ? SHUT_RD : SHUT_RDWR;
            if (how != shut)
                ::shutdown(m_fd, how);
            shut = how;
        }
    }

    CupsClock::time_point m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_fd = -1;
    struct stat m_socket {};
    bool m_ending = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

struct CupsAnswerDeleter {
    void operator()(ipp_t *answer) const { ippDelete(answer); }
};
// An answer that came, to the request it answers.
using CupsAnswer = std::unique_ptr<ipp_t, CupsAnswerDeleter>;

// One call's connection to the server, given up at its deadline.
class CupsConnection {
public:
    CupsConnection(const QByteArray &server, CupsClock::time_point deadline) : m_deadline(deadline), m_guard(deadline)
    {
        // Sets the server of this thread's calls only: libcups' default
        // connection of this thread would go there too, but no call uses it.
        if (!server.isEmpty())
            cupsSetServer(server.constData());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CupsClock::now());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<qint64>(1, left.count())), nullptr);
        if (m_http) {
            httpSetTimeout(m_http, cupsWaitSliceSeconds, &CupsConnection::keepWaiting, this);
            m_guard.watch(httpGetFd(m_http));
        }
    }
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;
    ~CupsConnection()
    {
        if (m_http)
            httpClose(m_http);
    }

    http_t *http() const { return m_http; }
    // The call's time is up: nothing more may be sent over this connection.
    bool timeIsUp()
    {
        if (CupsClock::now() >= m_deadline || m_guard.fired())
            m_timedOut = true;
        return m_timedOut;
    }

    // Sends `request` (taken) and waits for its answer: none when the time
    // was up before it went, or when no answer to it came (the connection
    // closed, or the deadline passed while it waited). Only an answer that
    // came counts, whatever libcups keeps as its last status.
    CupsAnswer ask(ipp_t *request, const char *resource)
    {
        m_sent = false;
        if (!m_http || timeIsUp()) {
            ippDelete(request);
            m_answered = false;
            return {};
        }
        m_guard.watch(httpGetFd(m_http));
        const int id = ippGetRequestId(request);
        m_sent = true;
        return take(cupsDoRequest(m_http, request, resource), id);
    }

    // Starts `request` (kept) with a document of unknown length to follow.
    bool startWithDocument(ipp_t *request, const char *resource)
    {
        m_sent = false;
        if (!m_http || timeIsUp())
            return false;
        m_guard.watch(httpGetFd(m_http));
        m_pendingId = ippGetRequestId(request);
        m_sent = true;
        return cupsSendRequest(m_http, request, resource, CUPS_LENGTH_VARIABLE) == HTTP_STATUS_CONTINUE;
    }
    // Ends the document started and waits for its answer, as ask() does.
    CupsAnswer finishDocument(const char *resource) { return take(cupsGetResponse(m_http, resource), m_pendingId); }

    // Whether the last request went out (an answer may not have come).
    bool sent() const { return m_sent; }
    // Whether an answer came to the last request (it may be a refusal, with
    // or without an IPP answer in it).
    bool answered() const { return m_answered; }

    // Why the last request failed: the server's own word, or that it did not answer.
    QString failure() const
    {
        if (!m_answered)
            return PrintingService::unansweredError();
        return QString::fromUtf8(cupsLastErrorString());
    }

private:
    CupsAnswer take(ipp_t *answer, int id)
    {
        CupsAnswer owned(answer);
        // An answer that came whole just past the deadline still tells what
        // the server did (the number of a job to cancel); the caller asks
        // timeIsUp() where lateness matters.
        if (answer) {
            m_answered = ippGetRequestId(answer) == id;
        } else {
            // Refused at the HTTP level is an answer too, with no IPP in it.
            m_answered = httpGetStatus(m_http) >= HTTP_STATUS_BAD_REQUEST;
        }
        if (!m_answered)
            owned.reset();
        return owned;
    }

    static int keepWaiting(http_t *, void *self)
    {
        auto *connection = static_cast<CupsConnection *>(self);
        return connection->timeIsUp() ? 0 : 1;
    }

    CupsClock::time_point m_deadline;
    CupsDeadlineGuard m_guard;
    http_t *m_http = nullptr;
    bool m_timedOut = false;
    bool m_sent = false;
    bool m_answered = true;
    int m_pendingId = 0;
};

// Whether an answer says the request was done.
bool cupsSucceeded(const CupsAnswer &answer)
{
    return answer && ippGetStatusCode(answer.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Who has the last word on one call: the call's thread, which takes it
// once its last answer came (a print, once its job is closed), or the
// window's side, which takes it when the call's time is up. Whichever comes
// second gives way: a late answer is dropped, and a print that finds the
// window told cancels its job instead. The window is told what is known:
// before a document is whole nothing of it can print; from then on the
// server may hold the job and print it yet.
class CupsCallDecision {
public:
    // The call is about to end its document: false when the window was told
    // meanwhile, and the document must not go whole.
    bool documentGoesWhole()
    {
        Stage expected = Stage::Open;
        return m_stage.compare_exchange_strong(expected, Stage::Whole) || expected == Stage::Whole;
    }
    bool takeForCall()
    {
        Stage expected = m_stage.load();
        while (expected == Stage::Open || expected == Stage::Whole) {
            if (m_stage.compare_exchange_weak(expected, Stage::Answered))
                return true;
        }
        return expected == Stage::Answered;
    }
    // What the window hears when the time is up first; nothing when the call
    // has the last word.
    std::optional<QString> takeForTimeout()
    {
        Stage expected = m_stage.load();
        while (expected == Stage::Open || expected == Stage::Whole) {
            const Stage was = expected;
            if (m_stage.compare_exchange_weak(expected, Stage::Told))
                return was == Stage::Open ? PrintingService::unansweredError()
                                          : PrintingService::unansweredMayPrintError();
        }
        return std::nullopt;
    }

private:
    enum class Stage {
        Open,
        // The document's end goes out: the server may hold it to print.
        Whole,
        Answered,
        Told
    };
    std::atomic<Stage> m_stage{Stage::Open};
};

// The calls under way on threads of their own, whatever their server. The
// close gives those that settle jobs one limit to end: a print may leave a job
// to cancel, an ask after the jobs given up on may be cancelling one, a
// listing does neither.
class CupsCallsUnderWay {
public:
    static CupsCallsUnderWay &all()
    {
        // Never destroyed: a call's thread may outlive everything else.
        static auto *calls = new CupsCallsUnderWay;
        return *calls;
    }
    void started(bool settles)
    {
        const std::lock_guard lock(m_mutex);
        ++m_calls;
        m_settling += settles ? 1 : 0;
    }
    void ended(bool settles)
    {
        {
            const std::lock_guard lock(m_mutex);
            --m_calls;
            m_settling -= settles ? 1 : 0;
        }
        m_changed.notify_all();
    }
    // Waits until none that settles is under way, or `deadline`; whether no
    // call at all is.
    bool noneBy(CupsClock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, deadline, [this] { return m_settling == 0; });
        return m_calls == 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_calls = 0;
    int m_settling = 0;
};

// Never deleted: a call's thread may hand back its outcome at any time, even
// while the application is taken down.
QObject *cupsReplies()
{
    static auto *replies = new QObject;
    return replies;
}

// Runs `call` on a thread of its own and gives its outcome to `done` on this
// thread, while `context` lives; a call whose time is up (`deadline`) before
// it has taken the last word is told that it went unanswered instead, and its
// late outcome is dropped. The call itself keeps the same deadline in each of
// its steps over its own connection (it sends nothing once the time is up,
// its waits end then, and it cancels a job it could not finish), so its
// thread ends soon after, unwaited for.
template <typename Outcome>
void cupsCallAway(QObject *context, CupsClock::time_point deadline, bool print,
                  std::function<Outcome(CupsCallDecision &)> call, std::function<void(const Outcome &)> done)
{
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(const Outcome &)> done;
        CupsCallDecision decision;

        // Only on the thread that asked.
        void answer(const Outcome &outcome)
        {
            if (!done)
                return;
            const auto take = std::move(done);
            done = nullptr;
            if (context)
                take(outcome);
        }
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->context = context;
    waiting->done = std::move(done);
    QObject *replies = cupsReplies();
    const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CupsClock::now());
    // Never early: the call's thread may still take the last word until its deadline.
    QTimer::singleShot(std::max<std::chrono::milliseconds>(patience, std::chrono::milliseconds(0)), Qt::PreciseTimer,
                       replies, [waiting] {
                           if (const std::optional<QString> told = waiting->decision.takeForTimeout())
                               waiting->answer(Outcome::failure(*told));
                       });
    CupsCallsUnderWay::all().started(print);
    try {
        std::thread([waiting, replies, print, call = std::move(call)]() mutable {
            Outcome outcome = call(waiting->decision);
            if (waiting->decision.takeForCall()) {
                QMetaObject::invokeMethod(
                    replies, [waiting = std::move(waiting), outcome = std::move(outcome)] { waiting->answer(outcome); },
                    Qt::QueuedConnection);
            }
            CupsCallsUnderWay::all().ended(print);
        }).detach();
    } catch (const std::system_error &e) {
        CupsCallsUnderWay::all().ended(print);
        const Outcome failed = Outcome::failure(QString::fromLocal8Bit(e.what()));
        QMetaObject::invokeMethod(
            replies,
            [waiting, failed] {
                if (waiting->decision.takeForCall())
                    waiting->answer(failed);
            },
            Qt::QueuedConnection);
    }
}

CupsClock::time_point cupsDeadline(int timeoutMs)
{
    return CupsClock::now() + std::chrono::milliseconds(timeoutMs);
}

// A job that the server holds or waits to print: not yet printing, not ended.
bool cupsJobWaits(ipp_jstate_t state)
{
    return state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD || state == IPP_JSTATE_STOPPED;
}

// A cancellation that the server answered: the job is cancelled, or has ended
// or gone already. Whether it has ended is asked again after it.
bool cupsCancelAnswered(const CupsAnswer &answer)
{
    if (!answer)
        return false;
    const ipp_status_t status = ippGetStatusCode(answer.get());
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_POSSIBLE
           || status == IPP_STATUS_ERROR_NOT_FOUND;
}

ipp_t *cupsJobRequest(ipp_op_t operation, int jobId)
{
    char jobUri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, jobUri, sizeof(jobUri), "ipp", nullptr, "localhost", ippPort(), "/jobs/%d",
                     jobId);
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

struct CupsListedJob {
    int id = 0;
    QByteArray mark;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// This user's jobs that have not ended, on every queue, with their marks;
// nothing when no answer came or the server refused.
std::optional<QList<CupsListedJob>> cupsUnendedJobs(CupsConnection &connection)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    const char *const wanted[] = {"job-id", "job-state", CupsPrintingService::markAttribute};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const CupsAnswer answer = connection.ask(request, "/");
    if (!cupsSucceeded(answer))
        return std::nullopt;
    QList<CupsListedJob> jobs;
    CupsListedJob job;
    // The jobs come one after the other, each a group of its attributes.
    for (ipp_attribute_t *attr = ippFirstAttribute(answer.get());; attr = ippNextAttribute(answer.get())) {
        if (!attr || ippGetGroupTag(attr) != IPP_TAG_JOB || !ippGetName(attr)) {
            if (job.id > 0)
                jobs.append(job);
            job = {};
            if (!attr)
                break;
            continue;
        }
        const QByteArray name = ippGetName(attr);
        if (name == "job-id")
            job.id = ippGetInteger(attr, 0);
        else if (name == "job-state")
            job.state = ipp_jstate_t(ippGetInteger(attr, 0));
        else if (name == CupsPrintingService::markAttribute)
            job.mark = ippGetString(attr, 0, nullptr);
    }
    return jobs;
}

// The job among `listed` that `job` is: by its number, or by its request's mark.
const CupsListedJob *cupsFind(const QList<CupsListedJob> &listed, const CupsGivenUpJobs::Job &job)
{
    const auto found = std::find_if(listed.begin(), listed.end(), [&job](const CupsListedJob &l) {
        return job.id > 0 ? l.id == job.id : !job.mark.isEmpty() && l.mark == job.mark;
    });
    return found == listed.end() ? nullptr : &*found;
}

// Before a call sends anything new, over its own connection: every job given
// up on earlier that the server still holds or waits to print is cancelled,
// and the jobs are listed again; those the server no longer lists as unended
// are forgotten, the others stay remembered. Only jobs of this service's own
// calls are touched: by their number, or by their request's mark. False when
// the server did not answer within the call's time.
bool cupsCancelGivenUp(CupsConnection &connection, CupsGivenUpJobs &givenUp)
{
    const QList<CupsGivenUpJobs::Job> remembered = givenUp.all();
    if (remembered.isEmpty())
        return true;
    givenUp.asked();
    std::optional<QList<CupsListedJob>> unended = cupsUnendedJobs(connection);
    // A server that refuses is asked again by the next call.
    if (!unended)
        return connection.answered();

    bool cancelled = false;
    for (const CupsGivenUpJobs::Job &job : remembered) {
        const CupsListedJob *listed = cupsFind(*unended, job);
        if (!listed || !cupsJobWaits(listed->state))
            continue;
        const CupsAnswer answer = connection.ask(cupsJobRequest(IPP_OP_CANCEL_JOB, listed->id), "/jobs/");
        if (!connection.answered())
            break;
        cancelled = cancelled || cupsCancelAnswered(answer);
    }
    if (!connection.answered())
        return false;
    // Settled only by the server's own word that the job has ended.
    if (cancelled && !(unended = cupsUnendedJobs(connection)))
        return connection.answered();
    QList<CupsGivenUpJobs::Job> settled;
    for (const CupsGivenUpJobs::Job &job : remembered) {
        if (!cupsFind(*unended, job))
            settled.append(job);
    }
    givenUp.forget(settled);
    return true;
}

// The jobs given up on at one server, asked after again while no call does:
// an idle till makes no call, and a server that went on meanwhile keeps such
// a job open for more documents until its own time for them runs out, and
// then prints it. Once nothing has asked the server about them for
// idleSettleMs, one ask goes on a thread of its own within a call's limit,
// and so on until none is remembered. The window's thread only keeps the
// time; the close stops the asking.
class CupsIdleSettle {
public:
    // That of `server`. Never destroyed: its asks may outlive everything else.
    static CupsIdleSettle &of(const QByteArray &server)
    {
        static std::mutex serversMutex;
        static auto *servers = new QHash<QByteArray, CupsIdleSettle *>;
        const std::lock_guard lock(serversMutex);
        CupsIdleSettle *&settle = (*servers)[server];
        if (!settle)
            settle = new CupsIdleSettle(server);
        return *settle;
    }

    // A call to the server has ended, on any thread: while it left jobs
    // remembered, asking goes on.
    void callEnded(int timeoutMs)
    {
        m_timeoutMs = timeoutMs;
        keepAsking();
    }

    // The close: nothing is asked from now on.
    void stop() { m_stopped = true; }

private:
    explicit CupsIdleSettle(const QByteArray &server) : m_server(server), m_givenUp(CupsGivenUpJobs::of(server)) {}

    void keepAsking()
    {
        QCoreApplication *app = m_stopped ? nullptr : QCoreApplication::instance();
        if (app && m_givenUp.count() > 0)
            QMetaObject::invokeMethod(
                app, [this] { arm(); }, Qt::QueuedConnection);
    }

    // On the application's thread from here on.
    void arm()
    {
        if (m_stopped || m_asking || m_givenUp.count() == 0)
            return;
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { due(); });
        }
        if (!m_timer->isActive())
            m_timer->start(CupsPrintingService::idleSettleMs);
    }

    void due()
    {
        if (m_stopped || m_asking || m_givenUp.count() == 0)
            return;
        // A call asked meanwhile: the quiet is counted from then.
        const auto sinceAsked =
            std::chrono::duration_cast<std::chrono::milliseconds>(CupsClock::now() - m_givenUp.lastAsked());
        if (sinceAsked.count() < CupsPrintingService::idleSettleMs)
            return m_timer->start(int(CupsPrintingService::idleSettleMs - sinceAsked.count()));
        ask();
    }

    void ask()
    {
        m_asking = true;
        CupsCallsUnderWay::all().started(true);
        try {
            std::thread([this, deadline = cupsDeadline(m_timeoutMs)] {
                {
                    CupsConnection connection(m_server, deadline);
                    if (connection.http())
                        cupsCancelGivenUp(connection, m_givenUp);
                }
                m_asking = false;
                keepAsking();
                CupsCallsUnderWay::all().ended(true);
            }).detach();
        } catch (const std::system_error &) {
            // Asked again after the next quiet.
            m_asking = false;
            CupsCallsUnderWay::all().ended(true);
            arm();
        }
    }

    const QByteArray m_server;
    CupsGivenUpJobs &m_givenUp;
    std::atomic<int> m_timeoutMs{CupsPrintingService::answerTimeoutMs};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_asking{false};
    QPointer<QTimer> m_timer;
};

// What became of a job given up on that a call cancelled itself.
enum class CupsCancelled {
    // The server says it was cancelled or aborted: nothing of it prints.
    Unprinted,
    // The server says it has ended otherwise, or has gone.
    Ended,
    // Not known to have ended: remembered for the next call.
    Remembered
};

// The state the server gives for job `id`; not-found when it has gone; nothing
// when no answer came.
std::optional<ipp_jstate_t> cupsJobState(CupsConnection &connection, int id)
{
    ipp_t *request = cupsJobRequest(IPP_OP_GET_JOB_ATTRIBUTES, id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    const CupsAnswer answer = connection.ask(request, "/");
    if (!answer)
        return std::nullopt;
    if (ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND)
        return IPP_JSTATE_COMPLETED;
    if (!cupsSucceeded(answer))
        return std::nullopt;
    ipp_attribute_t *state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
    return state ? std::optional(ipp_jstate_t(ippGetInteger(state, 0))) : std::nullopt;
}

// A job given up on, cancelled over a connection of its own with a limit of
// its own: the call's connection may still wait on a request the server has not
// answered, behind which a cancellation would wait in vain. Once the cancel is
// answered the job's state is read again: a job the server still holds or
// waits to print, like one whose cancel went unanswered, is remembered for the
// next call that the server answers.
CupsCancelled cupsCancelAlone(const QByteArray &server, CupsGivenUpJobs &givenUp, const CupsGivenUpJobs::Job &job)
{
    CupsConnection connection(server, cupsDeadline(CupsPrintingService::cancelTimeoutMs));
    if (connection.http() && cupsCancelAnswered(connection.ask(cupsJobRequest(IPP_OP_CANCEL_JOB, job.id), "/jobs/"))) {
        const std::optional<ipp_jstate_t> state = cupsJobState(connection, job.id);
        if (state && *state >= IPP_JSTATE_CANCELED)
            return *state == IPP_JSTATE_COMPLETED ? CupsCancelled::Ended : CupsCancelled::Unprinted;
    }
    givenUp.remember(job);
    return CupsCancelled::Remembered;
}

// Whether the server answers one small request over the call's connection.
// cupsGetDests2 makes several, and after one left unanswered it opens another
// connection and asks again, past the limit.
bool cupsServerAnswers(CupsConnection &connection)
{
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    connection.ask(request, "/");
    return connection.answered();
}

Result<QList<PrinterInfo>> cupsListPrinters(const QByteArray &server, CupsClock::time_point deadline,
                                            CupsGivenUpJobs &givenUp)
{
    CupsConnection connection(server, deadline);
    // No server is an empty list, as no printers are.
    if (!connection.http())
        return QList<PrinterInfo>();
    if (!cupsCancelGivenUp(connection, givenUp) || !cupsServerAnswers(connection))
        return Result<QList<PrinterInfo>>::failure(PrintingService::unansweredError());

    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    const ipp_status_t status = cupsLastError();
    // A server that stops answering may leave a short list: the list it had stays.
    if (connection.timeIsUp()) {
        cupsFreeDests(count, dests);
        return Result<QList<PrinterInfo>>::failure(PrintingService::unansweredError());
    }
    // Only a real failure is an error.
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND
        && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return Result<QList<PrinterInfo>>::failure(QString::fromUtf8(cupsLastErrorString()));
    }

    QList<PrinterInfo> printers;
    printers.reserve(count);
    for (int i = 0; i < count; ++i) {
        cups_dest_t *d = &dests[i];
        if (d->instance)
            continue; // instances are option sets of a printer, not printers
        PrinterInfo p;
        p.name = QString::fromUtf8(d->name);
        p.url = cupsOption(d, "device-uri");
        p.model = cupsOption(d, "printer-make-and-model");
        p.location = cupsOption(d, "printer-location");
        p.comment = cupsOption(d, "printer-info");
        p.isDefault = d->is_default != 0;
        // 5 is "stopped"; a queue that does not accept jobs cannot print either.
        p.isAvailable = cupsOption(d, "printer-state") != QLatin1String("5")
                        && cupsOption(d, "printer-is-accepting-jobs") != QLatin1String("false");
        printers.append(p);
    }
    cupsFreeDests(count, dests);
    return printers;
}

// `decision` is taken once the job's close is answered: a print that finds
// the window told of its failure cancels the job instead.
Status cupsPrintPdf(const QByteArray &server, CupsClock::time_point deadline, CupsGivenUpJobs &givenUp,
                    CupsCallDecision &decision, const QString &printerName, const QByteArray &pdf,
                    const QString &jobName, const QPageSize &pageSize)
{
    if (printerName.isEmpty())
        return Status::failure(QStringLiteral("no printer named"));
    if (pdf.isEmpty())
        return Status::failure(QStringLiteral("empty document"));

    const QByteArray printer = printerName.toUtf8();
    QString cleaned = safeFileName(jobName);
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("Tindrel");
    const QByteArray title = cleaned.toUtf8();

    CupsConnection connection(server, deadline);
    if (!connection.http())
        return Status::failure(QStringLiteral("no print service: ") + QString::fromUtf8(cupsLastErrorString()));
    http_t *http = connection.http();
    // Nothing new is sent before the jobs given up on are cancelled.
    if (!cupsCancelGivenUp(connection, givenUp))
        return Status::failure(PrintingService::unansweredError());

    // Every request goes over this call's own connection, within its time:
    // the job is created here rather than by cupsCreateJob, which looks the
    // queue up again and, when that look-up fails, asks the default
    // connection, which waits minutes and then sends the job after all.
    const QByteArray resource = "/printers/" + printer;
    char printerUri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof(printerUri), "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.constData());

    // The job's own mark: a job whose number never comes back is still told
    // from every other, of this or any program, whatever their titles.
    CupsGivenUpJobs::Job job{printer, 0, title, QUuid::createUuid().toByteArray(QUuid::Id128)};
    ipp_t *create = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    ippAddString(create, IPP_TAG_JOB, IPP_TAG_NAME, CupsPrintingService::markAttribute, nullptr, job.mark.constData());
    if (pageSize.isValid() && pageSize.id() != QPageSize::Custom) {
        const QByteArray media = pageSize.key().toUtf8();
        cups_option_t *options = nullptr;
        const int numOptions = cupsAddOption("media", media.constData(), 0, &options);
        cupsEncodeOptions2(create, numOptions, options, IPP_TAG_OPERATION);
        cupsEncodeOptions2(create, numOptions, options, IPP_TAG_JOB);
        cupsFreeOptions(numOptions, options);
    }
    const CupsAnswer created = connection.ask(create, resource.constData());
    if (!connection.answered()) {
        // Sent and not answered: the server may have created the job all the same.
        if (connection.sent())
            givenUp.remember(job);
        return Status::failure(PrintingService::unansweredError());
    }
    if (!cupsSucceeded(created))
        return Status::failure(connection.failure());
    job.id = ippGetInteger(ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER), 0);
    if (job.id <= 0) {
        givenUp.remember(job);
        return Status::failure(QStringLiteral("the print service gave no job number"));
    }

    // A job created but not closed in time is cancelled: the scheduler never
    // prints it later. Only when the server says the cancelled job has ended
    // does the window hear that the document was not printed.
    auto cancelled = [&](const QString &message) {
        const CupsCancelled outcome = cupsCancelAlone(server, givenUp, job);
        if (PrintingService::mayStillPrint(message) && outcome == CupsCancelled::Unprinted)
            return Status::failure(PrintingService::unansweredError());
        return Status::failure(message);
    };

    // The document goes as one that more may follow, so that the job stays
    // open: a scheduler that takes the whole document and stops before it
    // answers still holds the job unprinted when it goes on, until the
    // cancellation comes. Only a job closed in time prints.
    ipp_t *send = ippNewRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 0);
    const bool started = connection.startWithDocument(send, resource.constData());
    ippDelete(send);
    if (!started)
        return cancelled(connection.timeIsUp() ? PrintingService::unansweredError() : connection.failure());
    // Large documents go in pieces; the scheduler reads them as they come.
    // Nothing more is sent once the time is up: the unfinished document is
    // dropped with the connection, and the job cancelled.
    constexpr qsizetype chunk = 64 * 1024;
    for (qsizetype offset = 0; offset < pdf.size(); offset += chunk) {
        if (connection.timeIsUp())
            return cancelled(PrintingService::unansweredError());
        const qsizetype length = std::min(chunk, pdf.size() - offset);
        if (cupsWriteRequestData(http, pdf.constData() + offset, size_t(length)) != HTTP_STATUS_CONTINUE)
            return cancelled(PrintingService::unansweredError());
    }
    // From its end on, the server may hold the document to print.
    if (connection.timeIsUp() || !decision.documentGoesWhole())
        return cancelled(PrintingService::unansweredError());
    const CupsAnswer documented = connection.finishDocument(resource.constData());
    if (!connection.answered() || connection.timeIsUp())
        return cancelled(PrintingService::unansweredMayPrintError());
    if (!cupsSucceeded(documented))
        return cancelled(connection.failure());

    // Closed, the job prints. A close that is not answered in time may still
    // have reached the scheduler, so the job is cancelled.
    ipp_t *closing = ippNewRequest(IPP_OP_CLOSE_JOB);
    ippAddString(closing, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddInteger(closing, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(closing, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const CupsAnswer closed = connection.ask(closing, resource.constData());
    if (!connection.answered() || connection.timeIsUp())
        return cancelled(PrintingService::unansweredMayPrintError());
    if (!cupsSucceeded(closed))
        return cancelled(connection.failure());
    // The window heard of a failure meanwhile.
    if (!decision.takeForCall())
        return cancelled(PrintingService::unansweredMayPrintError());
    return {};
}

} // namespace

CupsPrintingService::CupsPrintingService(QByteArray server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs), m_givenUp(&CupsGivenUpJobs::of(m_server))
{
}

qsizetype CupsPrintingService::jobsGivenUp() const
{
    return m_givenUp->count();
}

Result<QList<PrinterInfo>> CupsPrintingService::listPrinters()
{
    const auto listed = cupsListPrinters(m_server, cupsDeadline(m_timeoutMs), *m_givenUp);
    CupsIdleSettle::of(m_server).callEnded(m_timeoutMs);
    return listed;
}

Status CupsPrintingService::printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                     const QPageSize &pageSize)
{
    CupsCallDecision decision;
    const Status printed =
        cupsPrintPdf(m_server, cupsDeadline(m_timeoutMs), *m_givenUp, decision, printerName, pdf, jobName, pageSize);
    CupsIdleSettle::of(m_server).callEnded(m_timeoutMs);
    return printed;
}

void CupsPrintingService::listPrintersAsync(QObject *context, Listed listed)
{
    // The deadline is the window's: set here, before the call's thread starts.
    const CupsClock::time_point deadline = cupsDeadline(m_timeoutMs);
    cupsCallAway<Result<QList<PrinterInfo>>>(
        context, deadline, false,
        [server = m_server, deadline, givenUp = m_givenUp, timeoutMs = m_timeoutMs](CupsCallDecision &) {
            const auto outcome = cupsListPrinters(server, deadline, *givenUp);
            CupsIdleSettle::of(server).callEnded(timeoutMs);
            return outcome;
        },
        std::move(listed));
}

void CupsPrintingService::printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                        const QPageSize &pageSize, QObject *context, Printed printed)
{
    const CupsClock::time_point deadline = cupsDeadline(m_timeoutMs);
    cupsCallAway<Status>(
        context, deadline, true,
        [server = m_server, deadline, givenUp = m_givenUp, timeoutMs = m_timeoutMs, printerName, pdf, jobName,
         pageSize](CupsCallDecision &decision) {
            const Status outcome =
                cupsPrintPdf(server, deadline, *givenUp, decision, printerName, pdf, jobName, pageSize);
            CupsIdleSettle::of(server).callEnded(timeoutMs);
            return outcome;
        },
        std::move(printed));
}

bool CupsPrintingService::settleAtClose()
{
    const CupsClock::time_point deadline = cupsDeadline(m_timeoutMs);
    // The close asks itself, once, within its own limit.
    CupsIdleSettle::of(m_server).stop();
    const bool ended = CupsCallsUnderWay::all().noneBy(deadline);
    // What a service stopped now still holds can print when it goes on.
    if (m_givenUp->count() > 0) {
        CupsConnection connection(m_server, deadline);
        if (connection.http())
            cupsCancelGivenUp(connection, *m_givenUp);
    }
    return ended;
}
