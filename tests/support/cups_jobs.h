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

    // The scheduler holds a document that it will print (the test queue holds
    // its jobs rather than printing them): neither cancelled nor empty.
    bool wouldPrint() const { return sizeKb > 0 && state < IPP_JSTATE_CANCELED; }
};

// Every job the queue has seen, oldest first; asked over `http` (the
// scheduler CUPS_SERVER names when it is the default).
inline QList<Job> queueJobs(const QString &queue, http_t *http = CUPS_HTTP_DEFAULT)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<Job> out;
    for (int i = 0; i < count; ++i)
        out.append({jobs[i].id, QString::fromUtf8(jobs[i].title), jobs[i].creation_time, jobs[i].state,
                    jobs[i].size});
    cupsFreeJobs(count, jobs);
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
