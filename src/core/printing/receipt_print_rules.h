#pragma once

#include "core/global/global_printer.h"
#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

// The rules of printing and sharing the last sale's receipt that need no window.
namespace ReceiptPrintRules {

// The sales screen's print job waits this long before it builds the document.
inline constexpr int buildDelayMs = 250;
// Each copy is followed by this pause, the last one too.
inline constexpr int copyGapMs = 2000;

// The toast for a receipt printer that the last listing marked as not available.
QString printerNotConnectedText();
// The toast for a print asked for before any receipt printer was chosen: where to choose one.
QString noPrinterChosenText();

// At least one copy, whatever the setting says.
int copiesToPrint(qint64 receiptPrintCopies);

// "Tindrel_Invoice_" and the invoice number, cleaned for use as a job name.
QString jobName(const QString &invoiceNo);

// "Sales_Invoice_", the sale's date up to its first space, "_", the invoice
// number and ".pdf", cleaned for use as a file name.
QString shareFileName(const ReceiptPrintModel &firstLine);

// Reads "last_print" and replaces AppData::lastPrint with its lines. An
// absent key, a text that is not a list of sale lines and an empty list are
// failures; AppData::lastPrint then keeps the last list that was read.
Result<QList<ReceiptPrintModel>> loadLastPrint();

// The receipt printer: looked up by its stored name in the last listing, as
// the home screen chose it; without a name, the stored index, checked
// against the list. Failures say why (no printer chosen, not in the list).
Result<PrinterInfo> receiptPrinter(const GlobalPrinters &printers);

// A receipt printer has been chosen (by name or position), installed or not.
// Until then the paper setting means nothing: it reads as A4 by default.
bool receiptPrinterChosen(const GlobalPrinters &printers);

} // namespace ReceiptPrintRules
