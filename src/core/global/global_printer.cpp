/*
 * Resets the single printer state and finds a printer in a list by its name, ignoring letter case.
 */
#include "core/global/global_printer.h"

void GlobalPrinters::resetToDefaults()
{
    // Each list is emptied together with its index going to -1, so no index is left pointing into
    // an emptied list.
    printerList.clear();
    kotPrinterList.clear();
    receiptPrinterName.clear();
    is80mmPrinter = false;
    receiptPrinterIndex = -1;
    kotPrinterName.clear();
    kotPrinterIndex = -1;
    listingFailed = false;
    // One signal after every field is reset, so screens redraw only from the defaults.
    notifyChanged();
}

GlobalPrinters &globalPrinters()
{
    static GlobalPrinters instance;
    return instance;
}

int findPrinterByName(const QList<PrinterInfo> &printers, const QString &name)
{
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < printers.size(); ++i) {
        // When two names differ only in case, the first one wins.
        if (printers.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
