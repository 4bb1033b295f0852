#pragma once

#include "core/global/global_printer.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QString>

#include <functional>

class QObject;

// The machine's printers as the application reaches them. Production talks to
// CUPS; tests install a recording fake.
class PrintingService {
public:
    using Listed = std::function<void(const Result<QList<PrinterInfo>> &)>;
    using Printed = std::function<void(const Status &)>;

    virtual ~PrintingService() = default;

    // The installed printers: name, address, location, default and available flags.
    virtual Result<QList<PrinterInfo>> listPrinters() = 0;

    // Sends a finished PDF document to the queue `printerName` as one job.
    // The job name is cleaned of path and control characters first. A page
    // size with a standard id is asked for as the job's media; a custom size
    // (the 80 mm roll, whose height follows its content) leaves the paper to
    // the document's own pages. Returns once the scheduler has the whole job.
    virtual Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                            const QPageSize &pageSize) = 0;

    // The same two without waiting on the caller's thread, which the window's
    // code always uses: the outcome comes back to the calling thread later (never
    // before the call returns), and only while `context` lives. This one asks at
    // once and answers in the next turn of the event loop; the CUPS service asks
    // from a thread of its own and fails a call left unanswered too long.
    virtual void listPrintersAsync(QObject *context, Listed listed);
    virtual void printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                               const QPageSize &pageSize, QObject *context, Printed printed);

    // The service in use: CUPS unless PrintSeams names another one.
    static PrintingService &instance();

    // At the close, once no print job is under way: the calls still on their
    // way are given one limit to end, and the jobs given up on that the service
    // still holds are cancelled within it. False when a call had not ended by
    // then: the process may end without it.
    virtual bool settleAtClose() { return true; }

    // The failure of a call that the service left unanswered: before its
    // document was whole (nothing of it can print), or after (the service may
    // hold the job and print it yet). Both are unanswered.
    static QString unansweredError();
    static QString unansweredMayPrintError();
    static bool isUnanswered(const QString &error);
    static bool mayStillPrint(const QString &error);
};
