/*
 * Holds the receipt printing rules that need no window: toast texts, the copy count, the job and
 * share file names, and the printer choice. loadLastPrint reads the "last_print" text into
 * AppData's sale area and notifies it only for a non-empty list. receiptPrinter resolves the
 * chosen printer by its stored name first and by index otherwise.
 */
#include "core/printing/receipt_print_rules.h"

#include <QCoreApplication>

#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/safe_file_name.h"

#include <algorithm>

namespace ReceiptPrintRules {

QString printerNotConnectedText()
{
    return QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE");
}

QString noPrinterChosenText()
{
    return QCoreApplication::translate("ReceiptPrintRules",
                                       "NO RECEIPT PRINTER CHOSEN: CHOOSE ONE IN SETTINGS, THEN PRINTER");
}

// For example 0 becomes 1 copy, and 250 becomes 99.
int copiesToPrint(qint64 receiptPrintCopies)
{
    // A stored count is small; anything absurd is capped rather than queued for hours.
    return int(std::clamp<qint64>(receiptPrintCopies, 1, 99));
}

QString jobName(const QString &invoiceNo)
{
    return safeFileName(QStringLiteral("Tindrel_Invoice_") + invoiceNo);
}

QString shareFileName(const ReceiptPrintModel &firstLine)
{
    // Only the part before the first space is kept; a date text without a space is kept whole.
    const QString date = firstLine.salesDate.section(QLatin1Char(' '), 0, 0);
    return safeFileName(QStringLiteral("Sales_Invoice_") + date + QLatin1Char('_') + firstLine.invoiceNo,
                        QStringLiteral(".pdf"));
}

Result<QList<ReceiptPrintModel>> loadLastPrint()
{
    using R = Result<QList<ReceiptPrintModel>>;
    // StoreKeys::lastPrint is a Latin-1 character string, converted here to a QString key.
    const auto stored = SharedPreferencesHelper::getString(QString::fromLatin1(StoreKeys::lastPrint));
    if (!stored)
        return R::failure(stored.error());
    // An absent key fails without touching AppData.
    if (!stored->has_value())
        return R::failure(QStringLiteral("no last sale stored"));
    auto lines = ReceiptPrintModel::listFromText(*stored);
    if (!lines)
        return R::failure(lines.error());
    // An empty list also fails, so AppData keeps the last non-empty list that was read.
    if (lines->isEmpty())
        return R::failure(QStringLiteral("the last sale has no lines"));
    appData().sale.lastPrint = *lines;
    appData().sale.notifyChanged();
    return lines;
}

Result<PrinterInfo> receiptPrinter(const GlobalPrinters &printers)
{
    using R = Result<PrinterInfo>;
    int index = printers.receiptPrinterIndex;
    // A stored name overrides the index: it is looked up in printerList, and if it is not found
    // the lookup fails even when the stored index is in range.
    if (!printers.receiptPrinterName.isEmpty()) {
        index = findPrinterByName(printers.printerList, printers.receiptPrinterName);
        if (index < 0)
            return R::failure(
                QStringLiteral("receipt printer \"%1\" is not installed").arg(printers.receiptPrinterName));
    }
    // With no name and a negative index, no printer has been chosen.
    if (index < 0)
        return R::failure(QStringLiteral("no receipt printer chosen"));
    // An index past the end of the list fails instead of being read.
    if (index >= printers.printerList.size())
        return R::failure(QStringLiteral("receipt printer index %1 is outside the list of %2")
                              .arg(index)
                              .arg(printers.printerList.size()));
    return printers.printerList.at(index);
}

bool receiptPrinterChosen(const GlobalPrinters &printers)
{
    // This does not check that the printer is in the current list.
    return !printers.receiptPrinterName.isEmpty() || printers.receiptPrinterIndex >= 0;
}

} // namespace ReceiptPrintRules
