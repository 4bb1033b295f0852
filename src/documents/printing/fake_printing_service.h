#pragma once

#include "core/utilities/safe_file_name.h"
#include "documents/printing/printing_service.h"

#include <QDateTime>
#include <QStringList>

// A printing service for tests: lists the printers it is given, or fails when
// told to, and counts how often it was asked. Every print request is recorded,
// refused ones too (with accepted false). It answers at once; the asynchronous
// calls hand the answer back in the next turn of the event loop.
class FakePrintingService final : public PrintingService {
public:
    struct Job {
        QString printerName;
        QString jobName;
        QPageSize pageSize;
        QByteArray pdf;
        QDateTime time;
        bool accepted = true;
    };

    QList<PrinterInfo> printers;
    bool failListing = false;
    int listings = 0;

    QList<Job> jobs;
    // Refuse every print request with this message ("" prints).
    QString failPrinting;
    // Refuse only the request with this position among all requests (0 = the first); -1 for none.
    int failJobAt = -1;
    // What that refusal says ("" for a plain refusal).
    QString failJobAtWith;
    // Queues removed since the printers were listed: every request to one is refused.
    QStringList goneQueues;

    Result<QList<PrinterInfo>> listPrinters() override
    {
        ++listings;
        if (failListing)
            return Result<QList<PrinterInfo>>::failure(QStringLiteral("no printing service"));
        return printers;
    }

    Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                    const QPageSize &pageSize) override
    {
        Job job{printerName, safeFileName(jobName), pageSize, pdf, QDateTime::currentDateTimeUtc(), true};
        const bool refuse = !failPrinting.isEmpty() || failJobAt == jobs.size() || goneQueues.contains(printerName);
        job.accepted = !refuse;
        jobs.append(job);
        if (refuse && failPrinting.isEmpty() && failJobAt == jobs.size() - 1 && !failJobAtWith.isEmpty())
            return Status::failure(failJobAtWith);
        if (refuse)
            return Status::failure(failPrinting.isEmpty() ? QStringLiteral("print job refused") : failPrinting);
        return {};
    }

    // The jobs that were accepted.
    QList<Job> acceptedJobs() const
    {
        QList<Job> out;
        for (const Job &j : jobs)
            if (j.accepted)
                out.append(j);
        return out;
    }

    static PrinterInfo printer(const QString &name, bool available = true)
    {
        PrinterInfo p;
        p.name = name;
        p.isAvailable = available;
        return p;
    }
};
