/*
 * Picks the printing service in use and provides the base asynchronous calls. These run the
 * blocking call at once on the caller's thread and queue only the delivery of its outcome to the
 * event loop of context. The two unanswered errors are recognised by exact string comparison, so a
 * caller must pass them on unchanged.
 */
#include "documents/printing/printing_service.h"

#include "documents/printing/cups_printing_service.h"
#include "documents/printing/print_seams.h"

#include <QObject>

PrintingService &PrintingService::instance()
{
    static CupsPrintingService cups;
    PrintingService *installed = PrintSeams::current().printing;
    return installed ? *installed : cups;
}

QString PrintingService::unansweredError()
{
    return QStringLiteral("the print service did not answer in time");
}

QString PrintingService::unansweredMayPrintError()
{
    return QStringLiteral("the print service did not answer in time; it may hold the job");
}

bool PrintingService::isUnanswered(const QString &error)
{
    return error == unansweredError() || mayStillPrint(error);
}

bool PrintingService::mayStillPrint(const QString &error)
{
    return error == unansweredMayPrintError();
}

void PrintingService::listPrintersAsync(QObject *context, Listed listed)
{
    // The capture runs listPrinters() right now; only the call to listed waits for the event loop.
    QMetaObject::invokeMethod(
        context, [outcome = listPrinters(), listed = std::move(listed)] { listed(outcome); }, Qt::QueuedConnection);
}

void PrintingService::printPdfAsync(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                                    const QPageSize &pageSize, QObject *context, Printed printed)
{
    QMetaObject::invokeMethod(
        context,
        [outcome = printPdf(printerName, pdf, jobName, pageSize), printed = std::move(printed)] { printed(outcome); },
        Qt::QueuedConnection);
}
