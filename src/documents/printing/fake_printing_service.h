#pragma once

#include "printing/printing_service.h"

// A printing service for tests: lists the printers it is given, or fails when
// told to, and counts how often it was asked.
class FakePrintingService final : public PrintingService {
public:
    QList<PrinterInfo> printers;
    bool failListing = false;
    int listings = 0;

    Result<QList<PrinterInfo>> listPrinters() override
    {
        ++listings;
        if (failListing)
            return Result<QList<PrinterInfo>>::failure(QStringLiteral("no printing service"));
        return printers;
    }

    static PrinterInfo printer(const QString &name, bool available = true)
    {
        PrinterInfo p;
        p.name = name;
        p.isAvailable = available;
        return p;
    }
};
