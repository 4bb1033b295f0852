#pragma once

#include "core/global/global_printer.h"
#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

#include <optional>

// One kitchen order ticket as it will be printed: the sale's header values,
// the lines it lists and their total. A per-category ticket also names its
// category.
struct KitchenTicket {
    std::optional<QString> category; // set on per-category tickets only
    QString salesDate;
    QString invoiceNo;
    QString paymentMethod;
    qint64 salesTokenNumber = 0;
    QList<ReceiptPrintModel> lines;
    double total = 0.0;
};

// The rules of the kitchen order tickets that need no window.
namespace KitchenTicketRules {

// The plain ticket waits this long before it builds its document.
inline constexpr int buildDelayMs = 250;
// Each category's ticket waits this long before it is built.
inline constexpr int categoryDelayMs = 100;
// Each print request is followed by this pause, the last one too.
inline constexpr int copyGapMs = 100;

// What one line adds to a ticket's total: the discounted amount, with its own
// tax added in tax-exclusive mode.
double lineTotal(const ReceiptPrintModel &line, bool taxInclusive);

// The one ticket listing every line; header values and tax mode from the
// first line, and the sale's total as its receipt prints it. Fails without
// lines.
Result<KitchenTicket> plainTicket(const QList<ReceiptPrintModel> &lines);

// One ticket per category text (compared exactly; "" is a category too), in
// the order the categories first occur, each with its lines in sale order.
// Each line is totalled in its own tax mode; the header values are the last
// line's of the group. No lines, no tickets.
QList<KitchenTicket> categoryTickets(const QList<ReceiptPrintModel> &lines);

// A quantity as the kitchen reads it: up to 3 decimals, halves away from
// zero, trailing zeros and a bare point dropped ("2", "0.4", "1.255").
QString quantityText(double quantity);
// The start of an item row: the quantity and "  x ".
QString itemQuantityText(double quantity);

// The currency, a space and the total with 2 decimals (a leading space when
// there is no currency).
QString totalText(const QString &currency, double total);

// "Tindrel_Kot_" with the invoice number (plain) or the category, and ".pdf",
// cleaned for use as a job name.
QString jobName(const KitchenTicket &ticket);

// At least one copy, whatever the setting says.
int copiesToPrint(qint64 kotPrintCopies);

// Whether kitchen tickets are set up: copies above 0 and a printer named.
bool ticketsSetUp(qint64 kotPrintCopies, const QString &kotPrinterName);

// The kitchen printer: kotPrinterList at kotPrinterIndex, checked against the
// list. Failures say why.
Result<PrinterInfo> kitchenPrinter(const GlobalPrinters &printers);

} // namespace KitchenTicketRules
