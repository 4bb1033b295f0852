/*
 * Builds kitchen order tickets from a sale's lines, either as one plain ticket or as one ticket
 * per category. It also makes the texts, job name, copy count and printer lookup that printing a
 * ticket needs. The plain ticket takes its total from SaleMoney::saleFigures. The category tickets
 * sum SaleMoney line figures per group and round each group's sum once to cents.
 */
#include "core/printing/kitchen_ticket_rules.h"

#include "core/catalogue/number_text.h"
#include "core/sales/sale_money.h"
#include "core/utilities/safe_file_name.h"

#include <algorithm>

namespace KitchenTicketRules {

namespace {

void takeHeader(KitchenTicket &ticket, const ReceiptPrintModel &line)
{
    // This is called for every line of a category, so the header values of the group's last line
    // win.
    ticket.salesDate = line.salesDate;
    ticket.invoiceNo = line.invoiceNo;
    ticket.paymentMethod = line.paymentMethod;
    ticket.salesTokenNumber = line.salesTokenNumber;
}

bool isTaxInclusive(const ReceiptPrintModel &line)
{
    return SaleMoney::isTaxInclusive(line.taxInclusive);
}

} // namespace

double lineTotal(const ReceiptPrintModel &line, bool taxInclusive)
{
    // This is the bill figure of SaleMoney::lineFigures for the line's price, quantity, discount
    // rate and tax rate.
    return SaleMoney::lineFigures(line.price, line.itemQty, line.discountRate, line.taxRate, taxInclusive).bill;
}

Result<KitchenTicket> plainTicket(const QList<ReceiptPrintModel> &lines)
{
    // The first line is needed for the header, so an empty sale fails.
    if (lines.isEmpty())
        return Result<KitchenTicket>::failure(QStringLiteral("the sale has no lines for the kitchen"));
    KitchenTicket ticket;
    takeHeader(ticket, lines.first());
    // The sale's own total, as its receipt prints it.
    ticket.total = SaleMoney::fromCents(SaleMoney::saleFigures(lines).total);
    ticket.lines = lines;
    return ticket;
}

QList<KitchenTicket> categoryTickets(const QList<ReceiptPrintModel> &lines)
{
    QList<KitchenTicket> tickets;
    QList<double> sums;
    for (const ReceiptPrintModel &line : lines) {
        // Categories found so far are searched linearly and compared exactly. Every ticket made
        // here has its category set, so dereferencing it is defined.
        auto it = std::find_if(tickets.begin(), tickets.end(),
                               [&](const KitchenTicket &t) { return *t.category == line.category; });
        if (it == tickets.end()) {
            KitchenTicket fresh;
            fresh.category = line.category;
            tickets.append(fresh);
            // sums runs parallel to tickets: index i of one belongs to index i of the other.
            sums.append(0.0);
            // The iterator is taken again after append, because appending can invalidate iterators
            // into the list.
            it = tickets.end() - 1;
        }
        takeHeader(*it, line);
        // The iterator's distance from the start gives the matching sum. Each line adds its
        // unrounded total in its own tax mode.
        sums[it - tickets.begin()] += lineTotal(line, isTaxInclusive(line));
        it->lines.append(line);
    }
    // Each category's lines are added up unrounded and rounded once, as the
    // sale's total is.
    for (qsizetype i = 0; i < tickets.size(); ++i)
        tickets[i].total = SaleMoney::fromCents(SaleMoney::cents(sums.at(i)));
    return tickets;
}

QString quantityText(double quantity)
{
    // The text is fixed to 3 decimals, then zeros are stripped only after a point, so "100" keeps
    // its zeros. For example "2.500" becomes "2.5" and "3.000" becomes "3".
    QString text = fixedText(quantity, 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // -0.0004 rounds to nothing: no sign on a zero.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString itemQuantityText(double quantity)
{
    return quantityText(quantity) + QStringLiteral("  x ");
}

QString totalText(const QString &currency, double total)
{
    // With an empty currency the text starts with a space, for example " 12.50".
    return currency + QLatin1Char(' ') + fixedText(total, 2);
}

QString jobName(const KitchenTicket &ticket)
{
    // The category is used when set, so plain tickets, which have none, are named by invoice
    // number.
    return safeFileName(QStringLiteral("Tindrel_Kot_") + ticket.category.value_or(ticket.invoiceNo),
                        QStringLiteral(".pdf"));
}

// For example 0 or -3 becomes 1 copy, and 500 becomes 99.
int copiesToPrint(qint64 kotPrintCopies)
{
    // A stored count is small; anything absurd is capped rather than queued for hours.
    return int(std::clamp<qint64>(kotPrintCopies, 1, 99));
}

bool ticketsSetUp(qint64 kotPrintCopies, const QString &kotPrinterName)
{
    // Both conditions are needed: a copy count of 0 turns tickets off even with a printer named.
    return kotPrintCopies > 0 && !kotPrinterName.isEmpty();
}

Result<PrinterInfo> kitchenPrinter(const GlobalPrinters &printers)
{
    using R = Result<PrinterInfo>;
    // The stored index is used as it is; no lookup by name happens here.
    const int index = printers.kotPrinterIndex;
    // A negative index is reported with the stored printer name.
    if (index < 0)
        return R::failure(QStringLiteral("kitchen printer \"%1\" is not installed").arg(printers.kotPrinterName));
    if (index >= printers.kotPrinterList.size())
        return R::failure(QStringLiteral("kitchen printer index %1 is outside the list of %2")
                              .arg(index)
                              .arg(printers.kotPrinterList.size()));
    return printers.kotPrinterList.at(index);
}

} // namespace KitchenTicketRules
