#include "documents/printing/cups_printing_service.h"

#include "core/utilities/safe_file_name.h"

#include <cups/cups.h>

#include <algorithm>

namespace {
QString option(cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}
} // namespace

Result<QList<PrinterInfo>> CupsPrintingService::listPrinters()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const ipp_status_t status = cupsLastError();
    // No server (or no printers) is an empty list; only a real failure is an error.
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND
        && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return Result<QList<PrinterInfo>>::failure(QString::fromUtf8(cupsLastErrorString()));
    }

    QList<PrinterInfo> printers;
    printers.reserve(count);
    for (int i = 0; i < count; ++i) {
        cups_dest_t *d = &dests[i];
        if (d->instance)
            continue; // instances are option sets of a printer, not printers
        PrinterInfo p;
        p.name = QString::fromUtf8(d->name);
        p.url = option(d, "device-uri");
        p.model = option(d, "printer-make-and-model");
        p.location = option(d, "printer-location");
        p.comment = option(d, "printer-info");
        p.isDefault = d->is_default != 0;
        // 5 is "stopped"; a queue that does not accept jobs cannot print either.
        p.isAvailable = option(d, "printer-state") != QLatin1String("5")
                        && option(d, "printer-is-accepting-jobs") != QLatin1String("false");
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

    int numOptions = 0;
    cups_option_t *options = nullptr;
    QByteArray media;
    if (pageSize.isValid() && pageSize.id() != QPageSize::Custom) {
        media = pageSize.key().toUtf8();
        numOptions = cupsAddOption("media", media.constData(), numOptions, &options);
    }

    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (jobId <= 0)
        return Status::failure(QString::fromUtf8(cupsLastErrorString()));

    auto cancel = [&](const QString &message) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), jobId, 0);
        return Status::failure(message);
    };

    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        return cancel(QString::fromUtf8(cupsLastErrorString()));
    }
    // Large documents go in pieces; the scheduler reads them as they come.
    constexpr qsizetype chunk = 64 * 1024;
    for (qsizetype offset = 0; offset < pdf.size(); offset += chunk) {
        const qsizetype length = std::min(chunk, pdf.size() - offset);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + offset, size_t(length)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
            return cancel(QString::fromUtf8(cupsLastErrorString()));
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return Status::failure(QString::fromUtf8(cupsLastErrorString()));
    return {};
}
