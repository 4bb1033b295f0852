#include "documents/printing/cups_printing_service.h"

#include "core/utilities/safe_file_name.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <memory>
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
    CupsConnection(const QByteArray &server, int timeoutMs)
        : m_deadline(CupsClock::now() + std::chrono::milliseconds(timeoutMs))
    {
        // Sets the server of this thread's calls only.
        if (!server.isEmpty())
            cupsSetServer(server.constData());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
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

    // Why the last request failed.
    QString failure() const
    {
        if (m_timedOut)
            return QStringLiteral("the print service did not answer in time");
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

// Runs `call` on a thread of its own and gives its outcome to `done` on this
// thread, while `context` lives; a call unanswered `patienceMs` from now is
// given `unanswered` instead, and its late outcome is dropped. The call's
// connection gives up at the same moment, but libcups may still try more
// (a last reconnection, a look-up of a queue it did not find on a connection
// of its own, which waits a minute): the thread ends then, unwaited for.
template <typename Outcome>
void cupsCallAway(QObject *context, int patienceMs, std::function<Outcome()> call,
                  std::function<void(const Outcome &)> done, const Outcome &unanswered)
{
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(const Outcome &)> done;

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
    auto waiting = std::make_shared<Waiting>(Waiting{context, std::move(done)});
    QObject *replies = cupsReplies();
    QTimer::singleShot(patienceMs, replies, [waiting, unanswered] { waiting->answer(unanswered); });
    try {
        std::thread([waiting, replies, call = std::move(call)]() mutable {
            Outcome outcome = call();
            QMetaObject::invokeMethod(
                replies, [waiting = std::move(waiting), outcome = std::move(outcome)] { waiting->answer(outcome); },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error &e) {
        const Outcome failed = Outcome::failure(QString::fromLocal8Bit(e.what()));
        QMetaObject::invokeMethod(
            replies, [waiting, failed] { waiting->answer(failed); }, Qt::QueuedConnection);
    }
}

} // namespace

CupsPrintingService::CupsPrintingService(QByteArray server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{
}

Result<QList<PrinterInfo>> CupsPrintingService::listPrinters()
{
    const CupsConnection connection(m_server, m_timeoutMs);
    // No server is an empty list, as no printers are.
    if (!connection.http())
        return QList<PrinterInfo>();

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

Status CupsPrintingService::printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                     const QPageSize &pageSize)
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

    const CupsConnection connection(m_server, m_timeoutMs);
    if (!connection.http())
        return Status::failure(QStringLiteral("no print service: ") + connection.failure());
    http_t *http = connection.http();

    int numOptions = 0;
    cups_option_t *options = nullptr;
    QByteArray media;
    if (pageSize.isValid() && pageSize.id() != QPageSize::Custom) {
        media = pageSize.key().toUtf8();
        numOptions = cupsAddOption("media", media.constData(), numOptions, &options);
    }

    const int jobId = cupsCreateJob(http, printer.constData(), title.constData(), numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (jobId <= 0)
        return Status::failure(connection.failure());

    auto cancel = [&](const QString &message) {
        cupsCancelJob2(http, printer.constData(), jobId, 0);
        return Status::failure(message);
    };

    if (cupsStartDocument(http, printer.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        return cancel(connection.failure());
    }
    // Large documents go in pieces; the scheduler reads them as they come.
    constexpr qsizetype chunk = 64 * 1024;
    for (qsizetype offset = 0; offset < pdf.size(); offset += chunk) {
        const qsizetype length = std::min(chunk, pdf.size() - offset);
        if (cupsWriteRequestData(http, pdf.constData() + offset, size_t(length)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http, printer.constData());
            return cancel(connection.failure());
        }
    }
    if (cupsFinishDocument(http, printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE || connection.timedOut())
        return Status::failure(connection.failure());
    return {};
}

void CupsPrintingService::listPrintersAsync(QObject *context, Listed listed)
{
    const QByteArray server = m_server;
    const int timeoutMs = m_timeoutMs;
    cupsCallAway<Result<QList<PrinterInfo>>>(
        context, timeoutMs, [server, timeoutMs] { return CupsPrintingService(server, timeoutMs).listPrinters(); },
        std::move(listed),
        Result<QList<PrinterInfo>>::failure(QStringLiteral("the print service did not answer in time")));
}

void CupsPrintingService::printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                        const QPageSize &pageSize, QObject *context, Printed printed)
{
    const QByteArray server = m_server;
    const int timeoutMs = m_timeoutMs;
    cupsCallAway<Status>(
        context, timeoutMs,
        [server, timeoutMs, printerName, pdf, jobName, pageSize] {
            return CupsPrintingService(server, timeoutMs).printPdf(printerName, pdf, jobName, pageSize);
        },
        std::move(printed), Status::failure(QStringLiteral("the print service did not answer in time")));
}
