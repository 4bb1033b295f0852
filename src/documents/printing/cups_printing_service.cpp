#include "documents/printing/cups_printing_service.h"

#include "core/utilities/safe_file_name.h"
#include "documents/printing/cups_given_up_jobs.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace {

using CupsClock = std::chrono::steady_clock;

// libcups asks whether to go on waiting at this interval.
constexpr double cupsWaitSliceSeconds = 0.25;

QString cupsOption(cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// One call's connection to the server, given up at its deadline.
class CupsConnection {
public:
    CupsConnection(const QByteArray &server, CupsClock::time_point deadline) : m_deadline(deadline)
    {
        // Sets the server of this thread's calls only: libcups' default
        // connection of this thread would go there too, but no call uses it.
        if (!server.isEmpty())
            cupsSetServer(server.constData());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CupsClock::now());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<qint64>(1, left.count())), nullptr);
        if (m_http)
            httpSetTimeout(m_http, cupsWaitSliceSeconds, &CupsConnection::keepWaiting, this);
    }
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;
    ~CupsConnection()
    {
        if (m_http)
            httpClose(m_http);
    }

    http_t *http() const { return m_http; }
    bool timedOut() const { return m_timedOut; }
    // The call's time is up: nothing more may be sent over this connection.
    bool timeIsUp()
    {
        if (CupsClock::now() >= m_deadline)
            m_timedOut = true;
        return m_timedOut;
    }

    // Why the last request failed.
    QString failure() const
    {
        if (m_timedOut)
            return PrintingService::unansweredError();
        return QString::fromUtf8(cupsLastErrorString());
    }

private:
    static int keepWaiting(http_t *, void *self)
    {
        auto *connection = static_cast<CupsConnection *>(self);
        if (CupsClock::now() < connection->m_deadline)
            return 1;
        connection->m_timedOut = true;
        return 0;
    }

    CupsClock::time_point m_deadline;
    http_t *m_http = nullptr;
    bool m_timedOut = false;
};

// Never deleted: a call's thread may hand back its outcome at any time, even
// while the application is taken down.
QObject *cupsReplies()
{
    static auto *replies = new QObject;
    return replies;
}

// Who has the last word on one call: the call's thread, which takes it
// before it answers (a print just before it reports success), or the window's
// side, which takes it when the call's time is up. Whichever comes second
// gives way: a late answer is dropped, and a print that finds the time up
// when it would succeed cancels its job instead.
class CupsCallDecision {
public:
    bool takeForCall() { return take(Taker::Call); }
    bool takeForTimeout() { return take(Taker::Timeout); }

private:
    enum class Taker {
        Nobody,
        Call,
        Timeout
    };
    bool take(Taker taker)
    {
        Taker expected = Taker::Nobody;
        return m_taken.compare_exchange_strong(expected, taker) || expected == taker;
    }
    std::atomic<Taker> m_taken{Taker::Nobody};
};

// Runs `call` on a thread of its own and gives its outcome to `done` on this
// thread, while `context` lives; a call whose time is up (`deadline`) before
// it has taken the last word is given `unanswered` instead, and its late
// outcome is dropped. The call itself keeps the same deadline in each of its
// steps over its own connection (it sends nothing once the time is up, and
// cancels a job it could not finish), so its thread ends soon after,
// unwaited for.
template <typename Outcome>
void cupsCallAway(QObject *context, CupsClock::time_point deadline, std::function<Outcome(CupsCallDecision &)> call,
                  std::function<void(const Outcome &)> done, const Outcome &unanswered)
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
                       replies, [waiting, unanswered] {
                           if (waiting->decision.takeForTimeout())
                               waiting->answer(unanswered);
                       });
    try {
        std::thread([waiting, replies, call = std::move(call)]() mutable {
            Outcome outcome = call(waiting->decision);
            if (!waiting->decision.takeForCall())
                return; // the window was told the time is up
            QMetaObject::invokeMethod(
                replies, [waiting = std::move(waiting), outcome = std::move(outcome)] { waiting->answer(outcome); },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error &e) {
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
// or gone already.
bool cupsCancelSettled(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_POSSIBLE
           || status == IPP_STATUS_ERROR_NOT_FOUND;
}

struct CupsListedJob {
    int id = 0;
    QByteArray mark;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// This user's jobs that have not ended, on every queue, with their marks.
std::optional<QList<CupsListedJob>> cupsUnendedJobs(CupsConnection &connection)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    const char *const wanted[] = {"job-id", "job-state", CupsPrintingService::markAttribute};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *answer = cupsDoRequest(connection.http(), request, "/");
    if (!answer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(answer);
        return std::nullopt;
    }
    QList<CupsListedJob> jobs;
    CupsListedJob job;
    // The jobs come one after the other, each a group of its attributes.
    for (ipp_attribute_t *attr = ippFirstAttribute(answer);; attr = ippNextAttribute(answer)) {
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
    ippDelete(answer);
    return jobs;
}

// Before a call sends anything new, over its own connection: every job given
// up on earlier that the server still holds or waits to print is cancelled;
// those found cancelled, ended or not there are forgotten. Only jobs of this
// service's own calls are touched: by their number, or by their request's
// mark. False when the server did not answer within the call's time.
bool cupsCancelGivenUp(CupsConnection &connection, CupsGivenUpJobs &givenUp)
{
    const QList<CupsGivenUpJobs::Job> remembered = givenUp.all();
    if (remembered.isEmpty())
        return true;
    if (connection.timeIsUp())
        return false;
    const std::optional<QList<CupsListedJob>> unended = cupsUnendedJobs(connection);
    if (connection.timeIsUp())
        return false;
    // A server that answers with an error is asked again by the next call.
    if (!unended)
        return true;

    QList<CupsGivenUpJobs::Job> settled;
    bool answered = true;
    for (const CupsGivenUpJobs::Job &job : remembered) {
        const auto listed = std::find_if(unended->begin(), unended->end(), [&job](const CupsListedJob &l) {
            return job.id > 0 ? l.id == job.id : !job.mark.isEmpty() && l.mark == job.mark;
        });
        if (listed != unended->end() && cupsJobWaits(listed->state)) {
            if (!connection.timeIsUp())
                cupsCancelJob2(connection.http(), job.printer.constData(), listed->id, 0);
            if (connection.timeIsUp()) {
                answered = false;
                break;
            }
            // A refusal is final; a request that did not get through is asked again.
            const ipp_status_t status = cupsLastError();
            if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
                continue;
        }
        settled.append(job);
    }
    givenUp.forget(settled);
    return answered;
}

// A job given up on, cancelled over a connection of its own with a limit of
// its own: the call's connection may still wait on a request the server has not
// answered, behind which a cancellation would wait in vain. Left unanswered,
// the job is remembered for the next call that the server answers.
void cupsCancelAlone(const QByteArray &server, CupsGivenUpJobs &givenUp, const CupsGivenUpJobs::Job &job)
{
    CupsConnection connection(server, cupsDeadline(CupsPrintingService::cancelTimeoutMs));
    if (connection.http()) {
        cupsCancelJob2(connection.http(), job.printer.constData(), job.id, 0);
        if (!connection.timedOut() && cupsCancelSettled(cupsLastError()))
            return;
    }
    givenUp.remember(job);
}

// Whether the server answers one small request over the call's connection.
// cupsGetDests2 makes several, and after one left unanswered it opens another
// connection and asks again, past the limit.
bool cupsServerAnswers(CupsConnection &connection)
{
    if (connection.timeIsUp())
        return false;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ippDelete(cupsDoRequest(connection.http(), request, "/"));
    return !connection.timeIsUp();
}

Result<QList<PrinterInfo>> cupsListPrinters(const QByteArray &server, CupsClock::time_point deadline,
                                            CupsGivenUpJobs &givenUp)
{
    CupsConnection connection(server, deadline);
    // No server is an empty list, as no printers are.
    if (!connection.http())
        return QList<PrinterInfo>();
    if (!cupsCancelGivenUp(connection, givenUp) || !cupsServerAnswers(connection))
        return Result<QList<PrinterInfo>>::failure(connection.failure());

    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    const ipp_status_t status = cupsLastError();
    // A server that stops answering may leave a short list: the list it had stays.
    if (connection.timedOut()) {
        cupsFreeDests(count, dests);
        return Result<QList<PrinterInfo>>::failure(connection.failure());
    }
    // Only a real failure is an error.
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND
        && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return Result<QList<PrinterInfo>>::failure(connection.failure());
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

// `decision`, when there is one, is taken just before a success is reported:
// a print that finds the window told of its failure cancels the job instead.
Status cupsPrintPdf(const QByteArray &server, CupsClock::time_point deadline, CupsGivenUpJobs &givenUp,
                    CupsCallDecision *decision, const QString &printerName, const QByteArray &pdf,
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
        return Status::failure(QStringLiteral("no print service: ") + connection.failure());
    http_t *http = connection.http();
    // Nothing new is sent before the jobs given up on are cancelled.
    if (!cupsCancelGivenUp(connection, givenUp))
        return Status::failure(connection.failure());

    // Every request goes over this call's own connection, within its time:
    // the job is created here rather than by cupsCreateJob, which looks the
    // queue up again and, when that look-up fails, asks the default
    // connection, which waits minutes and then sends the job after all.
    const QByteArray resource = "/printers/" + printer;
    char printerUri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof(printerUri), "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.constData());

    if (connection.timeIsUp())
        return Status::failure(connection.failure());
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
    ipp_t *created = cupsDoRequest(http, create, resource.constData());
    const ipp_status_t createStatus = cupsLastError();
    job.id = created ? ippGetInteger(ippFindAttribute(created, "job-id", IPP_TAG_INTEGER), 0) : 0;
    ippDelete(created);

    // A job that was created but will not be finished in time is cancelled:
    // the scheduler never prints it later.
    auto cancelled = [&](const QString &message) {
        cupsCancelAlone(server, givenUp, job);
        return Status::failure(message);
    };
    if (job.id <= 0) {
        // No answer: the server may have created the job all the same.
        if (!created || connection.timedOut())
            givenUp.remember(job);
        return Status::failure(connection.failure());
    }
    if (connection.timeIsUp() || createStatus > IPP_STATUS_OK_EVENTS_COMPLETE)
        return cancelled(connection.failure());

    // The document goes as one that more may follow, so that the job stays
    // open: a scheduler that takes the whole document and stops before it
    // answers still holds the job unprinted when it goes on, until the
    // cancellation comes. Only a job closed in time prints.
    if (cupsStartDocument(http, printer.constData(), job.id, title.constData(), CUPS_FORMAT_PDF, 0)
        != HTTP_STATUS_CONTINUE) {
        return cancelled(connection.failure());
    }
    // Large documents go in pieces; the scheduler reads them as they come.
    // Nothing more is sent once the time is up: the unfinished document is
    // dropped with the connection, and the job cancelled.
    constexpr qsizetype chunk = 64 * 1024;
    for (qsizetype offset = 0; offset < pdf.size(); offset += chunk) {
        if (connection.timeIsUp())
            return cancelled(connection.failure());
        const qsizetype length = std::min(chunk, pdf.size() - offset);
        if (cupsWriteRequestData(http, pdf.constData() + offset, size_t(length)) != HTTP_STATUS_CONTINUE)
            return cancelled(connection.failure());
    }
    if (connection.timeIsUp())
        return cancelled(connection.failure());
    if (cupsFinishDocument(http, printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE || connection.timeIsUp())
        return cancelled(connection.failure());
    // From here on the window hears this call's own outcome, not its limit's.
    if (decision && !decision->takeForCall())
        return cancelled(PrintingService::unansweredError());
    // Closed, the job prints. A close that is not answered in time may still
    // have reached the scheduler, so the job is cancelled.
    if (connection.timeIsUp())
        return cancelled(connection.failure());
    ipp_t *closing = ippNewRequest(IPP_OP_CLOSE_JOB);
    ippAddString(closing, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddInteger(closing, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(closing, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, closing, resource.constData()));
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE || connection.timeIsUp())
        return cancelled(connection.failure());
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
    return cupsListPrinters(m_server, cupsDeadline(m_timeoutMs), *m_givenUp);
}

Status CupsPrintingService::printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                     const QPageSize &pageSize)
{
    return cupsPrintPdf(m_server, cupsDeadline(m_timeoutMs), *m_givenUp, nullptr, printerName, pdf, jobName, pageSize);
}

void CupsPrintingService::listPrintersAsync(QObject *context, Listed listed)
{
    // The deadline is the window's: set here, before the call's thread starts.
    const CupsClock::time_point deadline = cupsDeadline(m_timeoutMs);
    cupsCallAway<Result<QList<PrinterInfo>>>(
        context, deadline,
        [server = m_server, deadline, givenUp = m_givenUp](CupsCallDecision &) {
            return cupsListPrinters(server, deadline, *givenUp);
        },
        std::move(listed), Result<QList<PrinterInfo>>::failure(PrintingService::unansweredError()));
}

void CupsPrintingService::printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                        const QPageSize &pageSize, QObject *context, Printed printed)
{
    const CupsClock::time_point deadline = cupsDeadline(m_timeoutMs);
    cupsCallAway<Status>(
        context, deadline,
        [server = m_server, deadline, givenUp = m_givenUp, printerName, pdf, jobName,
         pageSize](CupsCallDecision &decision) {
            return cupsPrintPdf(server, deadline, *givenUp, &decision, printerName, pdf, jobName, pageSize);
        },
        std::move(printed), Status::failure(PrintingService::unansweredError()));
}
