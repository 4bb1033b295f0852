#pragma once

#include "core/catalogue/inventory_list_data.h"
#include "core/utilities/result.h"
#include "documents/printing/receipt_job.h"

#include <QByteArray>
#include <QDateTime>

#include <functional>

class PrintingService;

// What tests put in place of what the document jobs build with, print on and
// read the time from. An empty member means the default; tests put their own
// in place and call reset() when they are done.
struct PrintSeams {
    using InventoryPdfBuilder = std::function<Result<QByteArray>(const InventoryList::Data &)>;
    using Clock = std::function<QDateTime()>;

    // The receipt PDF; empty: built from the receipt settings.
    ReceiptJob::PdfBuilder receiptPdf;
    // The inventory list PDF; empty: InventoryListDocument::buildPdf.
    InventoryPdfBuilder inventoryPdf;
    // The time of the inventory export; empty: the local time now.
    Clock inventoryClock;
    // The printers (not owned); nullptr: CUPS.
    PrintingService *printing = nullptr;
    // What a receipt job hands on: the kitchen tickets after it and the A4
    // invoice in its place. Empty: KitchenTicketJob and A4InvoiceJob.
    ReceiptJob::KitchenTickets kitchenTickets;
    ReceiptJob::A4Invoice a4Invoice;

    // Every member back to its default.
    void reset();

    static PrintSeams &current();
};
