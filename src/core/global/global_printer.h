#pragma once

#include "core/global/app_data_area.h"

#include <QList>
#include <QString>

// One printer as the printing service lists it.
struct PrinterInfo {
    QString name;
    QString url;
    QString model;
    QString location;
    QString comment;
    bool isDefault = false;
    bool isAvailable = false;

    bool operator==(const PrinterInfo &) const = default;
};

// The printer state: the system printers and the chosen receipt and
// kitchen-ticket printers. One instance for the whole run, UI thread only;
// an area of the shared state like those of AppData.
class GlobalPrinters : public AppDataArea {
public:
    GlobalPrinters(const GlobalPrinters &) = delete;
    GlobalPrinters &operator=(const GlobalPrinters &) = delete;

    // Printers for receipts, invoices and reports.
    QList<PrinterInfo> printerList;
    // Printers searched for the kitchen-ticket printer.
    QList<PrinterInfo> kotPrinterList;
    QString receiptPrinterName;
    // true for an 80 mm roll, false for A4.
    bool is80mmPrinter = false;
    // Position in printerList, -1 for none.
    int receiptPrinterIndex = -1;
    // "" for none.
    QString kotPrinterName;
    // Position in kotPrinterList, -1 for none.
    int kotPrinterIndex = -1;
    // The last listing of the printers failed (the service did not answer):
    // the lists are those of an earlier one, or none.
    bool listingFailed = false;

    void resetToDefaults();

private:
    GlobalPrinters() = default;
    friend GlobalPrinters &globalPrinters();
};

// The one GlobalPrinters, created on the first call.
GlobalPrinters &globalPrinters();

// Position of the printer of that name, compared without regard to letter
// case; -1 when none has it. An empty name means no printer chosen and finds none.
int findPrinterByName(const QList<PrinterInfo> &printers, const QString &name);
