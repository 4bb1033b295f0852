#include "printing/printing_service.h"

#include <cups/cups.h>

namespace {
PrintingService *g_installed = nullptr;

QString option(cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}
}

PrintingService &PrintingService::instance()
{
    static CupsPrintingService cups;
    return g_installed ? *g_installed : cups;
}

void PrintingService::setInstance(PrintingService *service)
{
    g_installed = service;
}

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
