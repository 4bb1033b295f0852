#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

// The totals every sale document prints, worked out from the lines of one
// sale by SaleMoney, so that they are the checkout's to the cent. The tax
// mode and the rate in the tax label come from the first line alone; each
// line's tax uses its own rate. The amounts are whole cents.
struct InvoiceTotals {
    double net = 0.0;      // discounted amounts; tax included only in tax-inclusive mode
    double total = 0.0;    // the amount to pay, tax included
    double count = 0.0;    // sum of the quantities
    double discount = 0.0; // sum of the discounts
    double vat = 0.0;      // sum of the tax
    bool taxInclusive = false;
    double vatRate = 0.0; // the first line's rate, for the label

    // What the lines cost before discount: price x quantity over the lines.
    double subtotal() const { return net + discount; }

    // An empty list fails: there is no first line to decide the mode.
    static Result<InvoiceTotals> fromLines(const QList<ReceiptPrintModel> &lines);
    static Result<InvoiceTotals> fromLines(const QList<SalesModel> &lines);
};

namespace ReceiptText {

// An amount or a count as printed: 2 decimals, C locale.
QString money(double value);
// A line's quantity as printed: 3 decimals.
QString quantity(double value);
// "VAT (15)": the rate with no decimals.
QString vatLabel(double rate);

} // namespace ReceiptText
