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
#include <climits>
#include <ctime>
#include <iterator>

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
    // None until the scheduler gives it: a job not found never reads as waiting.
    ipp_jstate_t state = ipp_jstate_t(0);
    // The documents' size in kilobytes: 0 for a job that never got one.
    int sizeKb = 0;
    // Still open for more documents: the scheduler holds it, and prints it
    // only once its sender closes it, or once its own time for more
    // documents has run out (a job it let go so still says "job-incoming").
    bool open = false;

    // The scheduler holds a document that it will print (the test queue holds
    // its jobs rather than printing them): neither cancelled, empty nor open.
    bool wouldPrint() const { return sizeKb > 0 && state < IPP_JSTATE_CANCELED && !open; }
};

// The job attributes that the tests read.
inline constexpr const char *jobAttributes[] = {"job-id",    "job-name",     "time-at-creation",
                                                "job-state", "job-k-octets", "job-state-reasons"};
inline constexpr int jobAttributeCount = int(std::size(jobAttributes));

// The jobs in `answer`, each a group of its attributes.
inline QList<Job> jobsIn(ipp_t *answer)
{
    QList<Job> out;
    Job job;
    for (ipp_attribute_t *attr = answer ? ippFirstAttribute(answer) : nullptr;; attr = ippNextAttribute(answer)) {
        if (!attr || ippGetGroupTag(attr) != IPP_TAG_JOB || !ippGetName(attr)) {
            job.open = job.open && job.state == IPP_JSTATE_HELD;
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
    return out;
}

// Job `id` asked for by itself, which has the scheduler read back all it
// keeps of a job that has ended.
inline Job jobById(int id, http_t *http = CUPS_HTTP_DEFAULT)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", jobAttributeCount, nullptr,
                  jobAttributes);
    ipp_t *answer = cupsDoRequest(http, request, "/");
    const QList<Job> jobs = jobsIn(answer);
    ippDelete(answer);
    return jobs.isEmpty() ? Job{} : jobs.first();
}

// Every job the queue has seen, oldest first; asked over `http` (the
// scheduler CUPS_SERVER names when it is the default). A job that has ended
// is listed without its name once the scheduler has put it away, a second
// or so after it ended: the jobs from `namedFrom` on are then asked for by
// themselves.
inline QList<Job> queueJobs(const QString &queue, http_t *http = CUPS_HTTP_DEFAULT, int namedFrom = INT_MAX)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", jobAttributeCount, nullptr,
                  jobAttributes);
    ipp_t *answer = cupsDoRequest(http, request, "/");
    QList<Job> out = jobsIn(answer);
    ippDelete(answer);
    for (Job &job : out) {
        if (job.id >= namedFrom && job.title.isEmpty()) {
            if (const Job whole = jobById(job.id, http); whole.id == job.id)
                job = whole;
        }
    }
    std::sort(out.begin(), out.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return out;
}

inline QList<Job> jobsAfter(const QString &queue, int lastId, http_t *http = CUPS_HTTP_DEFAULT)
{
    QList<Job> out;
    for (const Job &job : queueJobs(queue, http, lastId + 1))
        if (job.id > lastId)
            out.append(job);
    return out;
}

// The one job titled `title` among `jobs`; one of id 0 when there is none.
inline Job titled(const QList<Job> &jobs, const QString &title)
{
    const auto job = std::find_if(jobs.begin(), jobs.end(), [&title](const Job &j) { return j.title == title; });
    return job == jobs.end() ? Job{} : *job;
}

inline int lastJobId(const QString &queue, http_t *http = CUPS_HTTP_DEFAULT)
{
    const QList<Job> jobs = queueJobs(queue, http);
    return jobs.isEmpty() ? 0 : jobs.last().id;
}

} // namespace CupsJobs
