#pragma once

// What the tests that print on the tests' own CUPS scheduler share: a small
// stand-in PDF and the jobs a queue has seen, read back from the scheduler.

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cups/cups.h>

#include <algorithm>
#include <ctime>

namespace CupsJobs {

// One 80 x 120 mm page with `text` on it.
inline QByteArray standInPdf(const QString &text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 200), text);
    painter.end();
    return bytes;
}

struct Job {
    int id = 0;
    QString title;
    time_t created = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    // The documents' size in kilobytes: 0 for a job that never got one.
    int sizeKb = 0;
    // Still open for more documents: the scheduler prints it only once its
    // sender closes it.
    bool open = false;

    // The scheduler holds a document that it will print (the test queue holds
    // its jobs rather than printing them): neither cancelled, empty nor open.
    bool wouldPrint() const { return sizeKb > 0 && state < IPP_JSTATE_CANCELED && !open; }
};

// Every job the queue has seen, oldest first; asked over `http` (the
// scheduler CUPS_SERVER names when it is the default).
inline QList<Job> queueJobs(const QString &queue, http_t *http = CUPS_HTTP_DEFAULT)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    const char *const wanted[] = {"job-id",    "job-name",     "time-at-creation",
                                  "job-state", "job-k-octets", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, wanted);
    ipp_t *answer = cupsDoRequest(http, request, "/");
    QList<Job> out;
    Job job;
    for (ipp_attribute_t *attr = answer ? ippFirstAttribute(answer) : nullptr;; attr = ippNextAttribute(answer)) {
        if (!attr || ippGetGroupTag(attr) != IPP_TAG_JOB || !ippGetName(attr)) {
            if (job.id > 0)
                out.append(job);
            job = {};
            if (!attr)
                break;
            continue;
        }
        const QByteArray name = ippGetName(attr);
        if (name == "job-id")
            job.id = ippGetInteger(attr, 0);
        else if (name == "job-name")
            job.title = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        else if (name == "time-at-creation")
            job.created = ippGetInteger(attr, 0);
        else if (name == "job-state")
            job.state = ipp_jstate_t(ippGetInteger(attr, 0));
        else if (name == "job-k-octets")
            job.sizeKb = ippGetInteger(attr, 0);
        else if (name == "job-state-reasons")
            for (int i = 0; i < ippGetCount(attr); ++i)
                job.open = job.open || QByteArray(ippGetString(attr, i, nullptr)) == "job-incoming";
    }
    ippDelete(answer);
    std::sort(out.begin(), out.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return out;
}

inline QList<Job> jobsAfter(const QString &queue, int lastId, http_t *http = CUPS_HTTP_DEFAULT)
{
    QList<Job> out;
    for (const Job &job : queueJobs(queue, http))
        if (job.id > lastId)
            out.append(job);
    return out;
}

inline int lastJobId(const QString &queue, http_t *http = CUPS_HTTP_DEFAULT)
{
    const QList<Job> jobs = queueJobs(queue, http);
    return jobs.isEmpty() ? 0 : jobs.last().id;
}

} // namespace CupsJobs
