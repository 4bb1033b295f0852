#pragma once

#include "documents/printing/printing_service.h"

// The printers of the local CUPS server (or of the one CUPS_SERVER names).
class CupsPrintingService final : public PrintingService {
public:
    Result<QList<PrinterInfo>> listPrinters() override;
    Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                    const QPageSize &pageSize) override;
};
