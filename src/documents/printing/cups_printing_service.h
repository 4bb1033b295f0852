#pragma once

#include "documents/printing/printing_service.h"

#include <QByteArray>

// The printers of the local CUPS server (or of the one CUPS_SERVER names).
// Each call has a connection of its own that gives up once the server has left
// it unanswered for the service's time limit, where libcups alone would wait
// minutes on a stopped server. The asynchronous calls run on a thread each,
// which nothing waits for: the window goes on meanwhile, a call unanswered at
// the limit fails on the window's side whatever libcups still tries, and the
// application ends without waiting for a call that never returns.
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
