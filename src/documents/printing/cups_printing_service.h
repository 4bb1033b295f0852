#pragma once

#include "documents/printing/printing_service.h"

#include <QByteArray>

class CupsGivenUpJobs;

// The printers of the local CUPS server (or of the one CUPS_SERVER names).
// Each call has a connection of its own, and every request of the call goes
// over it (never over libcups' default connection), with one deadline: the
// service's time limit from the call's start. Every step ends by it, whether
// the server is silent, answers a byte at a time or sends without end: at the
// deadline the connection's socket is shut down from outside the call, and
// nothing more is sent. A step counts as done only when its own answer came:
// a request the server read and left unanswered (the connection closed, or no
// answer by the deadline) is a failure, never a print. The document goes as
// one that more may follow and the job is closed last, so that a server that
// took the whole document but stopped before answering does not print it when
// it goes on. A job created but not closed in time is cancelled over a
// connection of its own, with a limit of its own (the call's connection may
// still wait on a request the server has not answered), and its state is read
// again: only a job the server says has ended is settled. One whose cancel
// went unanswered, that the server still holds, or whose number never came
// back, is remembered for its server (CupsGivenUpJobs): the next call that the
// server answers first cancels it if it is still held or waiting; while no
// call comes the service asks the server on its own (idleSettleMs), so that
// an idle till settles it too; and the close cancels what is left
// (settleAtClose). Each job request carries a mark of its own,
// by which a job whose number never came back is told from every other. The
// asynchronous calls run on a thread each, which nothing waits for and which
// ends soon after the limit: the window goes on meanwhile and hears of a call
// unanswered at the limit at once, with what is known (nothing can print
// before the document is whole; after, the server may print it yet).
class CupsPrintingService final : public PrintingService {
public:
    // How long one call (the listing, or one job sent) may wait for the server.
    // A local scheduler answers in milliseconds; one that is slow to start still
    // answers well within it.
    static constexpr int answerTimeoutMs = 4000;
    // How long the cancellation of a job given up on may wait for the server.
    static constexpr int cancelTimeoutMs = 1000;
    // While jobs given up on are remembered and no call has asked the server
    // about them for this long, the service asks it on its own, within a
    // call's limit, on a thread of its own; and again after each such ask.
    static constexpr int idleSettleMs = 20000;
    // The job attribute that carries each job request's own mark.
    static constexpr const char *markAttribute = "tindrel-request-mark";

    // `server` as CUPS_SERVER takes it ("host:port" or a socket path), for this
    // service's calls only; empty: the one libcups finds.
    explicit CupsPrintingService(QByteArray server = {}, int timeoutMs = answerTimeoutMs);

    Result<QList<PrinterInfo>> listPrinters() override;
    Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                    const QPageSize &pageSize) override;
    void listPrintersAsync(QObject *context, Listed listed) override;
    void printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                       const QPageSize &pageSize, QObject *context, Printed printed) override;

    // Also ends the asking on its own, after waiting for an ask under way.
    bool settleAtClose() override;

    // How many jobs given up on wait to be settled at this server.
    qsizetype jobsGivenUp() const;

private:
    QByteArray m_server;
    int m_timeoutMs;
    CupsGivenUpJobs *m_givenUp;
};
