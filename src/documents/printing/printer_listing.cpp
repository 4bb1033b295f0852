/*
 * Sends every printer listing through one callback, which records its outcome in the global
 * printers and then answers the prints that were waiting for a fresh listing. A count of listings
 * in flight lets whenListed start a listing only when none is under way. Waiters collect in a list
 * that the next listing to end empties at once, whether it succeeded or failed. Both live in
 * function-local statics that only the window's thread touches.
 */
#include "documents/printing/printer_listing.h"

#include "core/settings/printer_lookup.h"
#include "core/utilities/debug_log.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace {

struct ListingWaiter {
    QPointer<QObject> context;
    std::function<void(const Status &)> ready;
};

// Window's thread only.
struct ListingsUnderWay {
    int count = 0;
    QList<ListingWaiter> waiting;
};

ListingsUnderWay &listingsUnderWay()
{
    static ListingsUnderWay state;
    return state;
}

void answerListingWaiters(const Status &outcome)
{
    // The list is taken out before any waiter is called, so a waiter that asks again is kept for
    // the next listing instead of being answered from this pass.
    const QList<ListingWaiter> waiting = std::exchange(listingsUnderWay().waiting, {});
    for (const ListingWaiter &waiter : waiting)
        if (waiter.context)
            waiter.ready(outcome);
}

void takeListing(const Result<QList<PrinterInfo>> &outcome)
{
    GlobalPrinters &printers = globalPrinters();
    if (!outcome) {
        DebugLog::write(QStringLiteral("Printers not listed: ") + outcome.error());
        printers.listingFailed = true;
        printers.notifyChanged();
        return;
    }
    printers.listingFailed = false;
    PrinterLookup::setKotPrinterList(*outcome);
}

} // namespace

void PrinterListing::list(QObject *context, PrintingService::Listed listed)
{
    ++listingsUnderWay().count;
    // The outcome is taken even when the asker has gone meanwhile.
    PrintingService::instance().listPrintersAsync(
        QCoreApplication::instance(),
        [asker = QPointer<QObject>(context), listed = std::move(listed)](const Result<QList<PrinterInfo>> &outcome) {
            // The count drops before the waiters are answered, so a waiter that calls whenListed
            // again finds no listing under way and starts a new one.
            --listingsUnderWay().count;
            takeListing(outcome);
            if (asker && listed)
                listed(outcome);
            if (listingsUnderWay().waiting.isEmpty())
                return;
            if (!outcome)
                return answerListingWaiters(Status::failure(outcome.error()));
            // The receipt printer is found in the same list as the kitchen's.
            if (const Status found = PrinterLookup::getAvailablePrinter(*outcome); !found)
                DebugLog::write(QStringLiteral("Printer lookup: ") + found.error());
            answerListingWaiters({});
        });
}

void PrinterListing::whenListed(QObject *context, const QList<PrinterInfo> &printers,
                                std::function<void(const Status &)> ready)
{
    // Example: the first listing at start failed, so listingFailed is true, and the print waits
    // for a new listing even though printers still holds the old entries.
    if (!globalPrinters().listingFailed && !printers.isEmpty())
        return ready({});
    listingsUnderWay().waiting.append({context, std::move(ready)});
    if (listingsUnderWay().count == 0)
        list(nullptr, {});
}
