#pragma once

#include "core/global/global_printer.h"
#include "core/utilities/result.h"

#include <QList>

// Finds the saved receipt and kitchen-ticket printers among the printers the
// system lists, as the home screen does at every start. Positions are always
// found by name, never trusted from the store: printers come and go, and a
// stale position would print on the wrong one.
namespace PrinterLookup {

// The whole lookup: GlobalPrinters::printerList := `listed`, then
// setPrinterIndex().
Status getAvailablePrinter(const QList<PrinterInfo> &listed);

// getSavedPrinter(), then the receipt printer's position in printerList is
// found by its name without regard to case (-1 when it is not listed). Its
// name and paper flag stay whatever they are.
Status setPrinterIndex();

// The printers listed for the kitchen-printer lookup: kotPrinterList :=
// `listed`, and the running kitchen printer (when one is named) is found in
// it again, so that a listing that answers after the lookup still counts.
void setKotPrinterList(const QList<PrinterInfo> &listed);

// Copies "printer_index", "printer_name" and "printer80mm" (false when absent)
// into GlobalPrinters when index and name are both stored; otherwise the three
// fields keep their values. Then, when "selected_kot_printer_name" is stored
// and GlobalPrinters::kotPrinterName is not "", kotPrinterIndex := the
// position of that name in kotPrinterList (-1 when it is not listed).
//
// A key that cannot be read leaves the fields it would have set as they are
// and is reported; the rest of the lookup still runs.
Status getSavedPrinter();

} // namespace PrinterLookup
