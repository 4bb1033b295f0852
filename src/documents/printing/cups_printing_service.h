#pragma once

#include "documents/printing/printing_service.h"

#include <QByteArray>

// The printers of the local CUPS server (or of the one CUPS_SERVER names).
// Each call has a connection of its own, and every request of the call goes
// over it (never over libcups' default connection), with one deadline: the
// service's time limit from the call's start. Each wait gives up at the
// deadline, where libcups alone would wait minutes on a stopped server; once
// it has passed nothing more is sent (the job is not created, no more of the
// document is written), and a job created but not finished is cancelled over
// the same connection, so that a print reported as failed never comes out
// later. The asynchronous calls run on a thread each, which nothing waits for
// and which ends within about two seconds of the limit: the window goes on
// meanwhile, a call unanswered at the limit fails on the window's side, and
// the application ends without waiting for it.
class CupsPrintingService final : public PrintingService {
public:
    // How long one call (the listing, or one job sent) may wait for the server.
    // A local scheduler answers in milliseconds; one that is slow to start still
    // answers well within it.
    static constexpr int answerTimeoutMs = 4000;

    // `server` as CUPS_SERVER takes it ("host:port" or a socket path), for this
    // service's calls only; empty: the one libcups finds.
    explicit CupsPrintingService(QByteArray server = {}, int timeoutMs = answerTimeoutMs);

    Result<QList<PrinterInfo>> listPrinters() override;
    Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                    const QPageSize &pageSize) override;
    void listPrintersAsync(QObject *context, Listed listed) override;
    void printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                       const QPageSize &pageSize, QObject *context, Printed printed) override;

private:
    QByteArray m_server;
    int m_timeoutMs;
};
