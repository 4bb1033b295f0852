#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"
#include "documents/layout/paged_layout.h"
#include "documents/receipt/receipt_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The A4 tax invoice of one sale, in English and Arabic, on as many A4 pages
// as its lines need: the business and the customer, the title and number
// row, the item table (its Arabic heading row repeated on every page it
// continues on), the totals table and the signature, with a boxed number row
// heading every page after the first and a footer with "Page x of y" and the
// business's contacts on every page.
//
// It reads of the context the business texts, headerLogoPath, countryCode
// (the QR symbol only for exactly "966") and footerText2; the page settings
// of the context are the 80 mm receipt's and are not used. Values shown once
// come from the first line. A header logo that cannot be read is left out.

// What one item row shows besides its price, quantity and rate. Each line
// uses its own tax mode here (unlike the totals, which follow the first line).
struct A4LineFigures {
    double discount = 0; // price x rate/100 x quantity
    double tax = 0;
    double amount = 0; // after discount, tax included
};
A4LineFigures a4LineFigures(double price, double quantity, double discountRate, double taxRate, bool taxInclusive);

// The print job name of the sales screen's A4 invoice: "Invoice_" and the
// invoice number, cleaned for use as a name ("" when nothing is left).
QString a4InvoiceJobName(const QString &invoiceNo);

// The laid-out pages (for previews and pictures). Fails without lines.
Result<Layout::PagedDocument> layOutA4Invoice(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context);
Result<Layout::PagedDocument> layOutA4Invoice(const QList<SalesModel> &lines, const ReceiptContext &context);

// The PDF bytes: A4 pages of 595.28 x 841.89 points, compressed, with the
// "For <seller>" line as an outline entry. Fails without lines.
Result<QByteArray> buildA4InvoicePdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context);
Result<QByteArray> buildA4InvoicePdf(const QList<SalesModel> &lines, const ReceiptContext &context);
