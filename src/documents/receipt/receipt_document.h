#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// What differs between the jobs that build the one 80 mm receipt page.
// Margins and item cell widths in millimetres, the rest in points.
struct ReceiptPageSettings {
    double marginLeft = 1.0;
    double marginTop = 2.0;
    double marginRight = 8.0;
    double marginBottom = 20.0;
    double baseFontSize = 9.0;
    double amountColumnWidth = 17.64;
    double quantityColumnWidth = 16.38;
    double priceColumnWidth = 16.38;
    double numberColumnWidth = 12.6;
    double totalLabelVerticalPadding = 0.0;

    // The sales screen's print: the fixed margins plus the stored ones, each
    // held to what the settings take (0 to 20 mm).
    static ReceiptPageSettings forPrint(double storedLeft, double storedTop, double storedRight, double storedBottom);
    // The share's page: fixed margins, larger type and wider item columns than the print's.
    static ReceiptPageSettings forShare();
};

// Everything the receipt reads besides its lines: the business, the
// settings of the moment and the page settings of the calling job.
struct ReceiptContext {
    QString businessName;
    QString businessType;
    QString businessAddress;
    QString contactNumber;
    QString businessEmail;
    QString businessWebsite;
    QString businessTaxNumber;
    QString businessCrNumber;
    QString headerLogoPath; // "" for none
    QString countryCode;    // the QR symbol only for exactly "966"
    QString currency;
    QString footerText1;
    QString footerText2;
    qint64 tokenNumber = 0; // below 1: no token line
    ReceiptPageSettings page;

    // The current AppData values, with the print's page settings.
    static ReceiptContext fromAppData();
};

// The QR text of a sale: seller and VAT number from the business, or from
// the first line's customer for a third-party invoice, the seller's name on
// one line (Layout::oneLine) as the receipt prints it. Fails without lines.
Result<QByteArray> receiptQrPayload(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context);

// The PDF bytes of the 80 mm receipt: one page 226.77 points wide, as high
// as its content. Fails without lines and on a logo that cannot be read.
Result<QByteArray> buildReceiptPdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context);

// The same page painted into an image at `dpi` (for previews and screenshots).
Result<QImage> renderReceiptImage(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context, int dpi);
