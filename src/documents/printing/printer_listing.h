#pragma once

#include "core/global/global_printer.h"
#include "core/utilities/result.h"
#include "documents/printing/printing_service.h"

#include <QList>

#include <functional>

class QObject;

// Every listing of the printers that the application makes goes through here.
// A listing that succeeds gives the kitchen-ticket printers their list
// (PrinterLookup::setKotPrinterList), whichever screen asked for it; whether
// the last one failed is kept (GlobalPrinters::listingFailed). A print due
// while the last listing failed or found none has the printers listed again
// first, off the window's thread, so that a start that met a silent service
// does not keep the tickets from printing once it answers.
namespace PrinterListing {

// Lists the printers through the service in use; `listed` hears the outcome
// while `context` lives, after the kitchen printers have taken a success.
void list(QObject *context, PrintingService::Listed listed);

// For a print on a printer of `printers` (the kitchen's list or the
// receipt's): `ready` hears success at once, unless the last listing failed or
// found none. Then the printers are listed again first (a listing already
// under way is waited for, and one listing serves every print due meanwhile);
// a success also finds the receipt printer in the new list
// (PrinterLookup::getAvailablePrinter), and `ready` hears whether it
// succeeded, and why not, while `context` lives. The wait is the listing's,
// which the service ends at its own limit.
void whenListed(QObject *context, const QList<PrinterInfo> &printers, std::function<void(const Status &)> ready);

} // namespace PrinterListing
