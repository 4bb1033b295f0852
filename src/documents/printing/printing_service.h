#pragma once

#include "global/global_printer.h"
#include "utilities/result.h"

#include <QList>

// The machine's printers as the application reaches them. Production talks to
// CUPS; tests install a recording fake.
class PrintingService {
public:
    virtual ~PrintingService() = default;

    // The installed printers: name, address, location, default and available flags.
    virtual Result<QList<PrinterInfo>> listPrinters() = 0;

    // The service in use (CUPS unless another one was installed).
    static PrintingService &instance();
    // Installs a service (not owned); nullptr goes back to CUPS.
    static void setInstance(PrintingService *service);
};

// The printers of the local CUPS server.
class CupsPrintingService final : public PrintingService {
public:
    Result<QList<PrinterInfo>> listPrinters() override;
};
