/*
 * Lays out a receipt or invoice on a paper roll and renders it as a PDF or an image. The page
 * holds, in order: the seller (the business, or the customer on a third-party invoice), bill-to
 * details, the title and sale details, one row per line, the totals, a total box, a tax QR code
 * for country code 966, a token and the footers. Totals come from InvoiceTotals over the same
 * lines. The item columns start from the page settings' widths and change when the figures need
 * it. A failed totals calculation, logo or QR payload fails the whole document; nothing is drawn
 * in its place.
 */
#include "documents/receipt/receipt_document.h"

#include "core/global/global_values.h"
#include "core/sales/receipt_totals.h"
#include "core/sales/tax_qr.h"
#include "core/settings/printer_selection.h"
#include "documents/layout/layout_kit.h"
#include "documents/layout/roll_page.h"
#include "documents/receipt/receipt_texts.h"

#include <QFile>

using namespace Layout;

namespace {

// The logo's bounds in points; a larger picture is scaled down to fit inside both.
constexpr double logoMaxWidth = 200;
constexpr double logoMaxHeight = 200;
constexpr double qrSide = 75;

QString singleSpaced(QString text)
{
    // Each pair of spaces becomes one, in a single pass: three spaces leave two, and four leave
    // two.
    return text.replace(QStringLiteral("  "), QStringLiteral(" "));
}

TextStyle centred(double size, bool bold = false, double fixedHeight = -1, int maxLines = 0)
{
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.align = Qt::AlignHCenter;
    style.fixedHeight = fixedHeight;
    style.maxLines = maxLines;
    return style;
}

TextStyle aligned(double size, Qt::Alignment align, Padding padding, bool bold = false)
{
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.align = align;
    style.padding = padding;
    return style;
}

Result<BlockPtr> logoBlock(const QString &path)
{
    QFile file(path);
    // A logo file that cannot be opened or decoded fails the whole receipt; the receipt is not
    // printed without it.
    if (!file.open(QIODevice::ReadOnly))
        return Result<BlockPtr>::failure(QStringLiteral("The header logo cannot be read."));
    const QImage picture = QImage::fromData(file.readAll());
    if (picture.isNull())
        return Result<BlockPtr>::failure(QStringLiteral("The header logo is not a picture."));
    // One pixel is one point; only ever made smaller, keeping its proportions.
    QSizeF size = picture.size();
    // For example, 400×100 becomes 200×50; 100×400 skips this step and becomes 50×200 below;
    // 300×600 becomes 200×400 here and then 100×200.
    if (size.width() > logoMaxWidth)
        size = QSizeF(logoMaxWidth, size.height() * logoMaxWidth / size.width());
    if (size.height() > logoMaxHeight)
        size = QSizeF(size.width() * logoMaxHeight / size.height(), logoMaxHeight);
    return image(picture, size);
}

void addSellerBlock(QList<BlockPtr> &body, const ReceiptPrintModel &first, const ReceiptContext &c)
{
    // On a third-party invoice the customer is the seller, so its name, its address (at most one
    // line) and its contact head the page. The CR number row below still comes from the business.
    if (first.thirdPartyInvoice) {
        body << text(first.customerName, centred(9, true, 12))
             << text(singleSpaced(first.customerAddress), centred(9, true, 12, 1))
             << text(first.contact, centred(9, false, 12));
        if (!first.customerTaxNo.isEmpty())
            body << centredRow({{ReceiptTexts::vatNumberEnglish, 9},
                                {first.customerTaxNo, 12},
                                {ReceiptTexts::customerVatNumberArabic, 9}},
                               12);
    } else {
        body << text(c.businessName, centred(14.4, true, 15, 1)) << text(c.businessType, centred(12, true))
             << text(singleSpaced(c.businessAddress), centred(9, false, 12))
             << text(c.contactNumber, centred(12, false, 12)) << text(c.businessEmail, centred(9))
             << text(c.businessWebsite, centred(9));
        // The business tax number is trimmed and followed by a space before the Arabic label.
        if (!c.businessTaxNumber.isEmpty())
            body << centredRow({{ReceiptTexts::vatNumberEnglish, 9},
                                {c.businessTaxNumber.trimmed() + QLatin1Char(' '), 9},
                                {ReceiptTexts::vatNumberArabic, 9}},
                               12);
    }
    if (!c.businessCrNumber.isEmpty())
        body << centredRow(
            {{ReceiptTexts::crNumberEnglish, 9}, {c.businessCrNumber, 9}, {ReceiptTexts::crNumberArabic, 9}}, 12);
}

void addBillTo(QList<BlockPtr> &body, const ReceiptPrintModel &first)
{
    // On a third-party invoice the customer was already printed as the seller, so there is no
    // bill-to section.
    if (first.thirdPartyInvoice)
        return;
    if (!first.customerName.isEmpty())
        body << centredRow({{ReceiptTexts::billToEnglish, 9}, {first.customerName, 9}, {ReceiptTexts::billToArabic, 9}},
                           12);
    if (!first.customerAddress.isEmpty())
        body << text(first.customerAddress, centred(9, false, 12));
    if (!first.contact.isEmpty())
        body << text(first.contact, centred(9, false, 12));
    if (!first.customerTaxNo.isEmpty())
        body << centredRow(
            {{ReceiptTexts::vatNumberEnglish, 9}, {first.customerTaxNo, 9}, {ReceiptTexts::customerVatNumberArabic, 9}},
            12);
    // The gap depends only on the name: address or contact rows shown without a name get no gap
    // after them.
    if (!first.customerName.isEmpty())
        body << gap(10);
}

void addSaleDetails(QList<BlockPtr> &body, const ReceiptPrintModel &first, double base)
{
    // Each English label carries its value at one edge, and the Arabic label goes to the other
    // edge.
    body << edgeRow(ReceiptTexts::dateEnglish + first.salesDate, ReceiptTexts::dateArabic, base, 15);
    if (!first.billerName.isEmpty())
        body << edgeRow(ReceiptTexts::billerEnglish + first.billerName, ReceiptTexts::billerArabic, base, 15);
    body << edgeRow(ReceiptTexts::invoiceNumberEnglish + first.invoiceNo, ReceiptTexts::invoiceNumberArabic, base, 15)
         << edgeRow(ReceiptTexts::paymentMethodEnglish + first.paymentMethod, ReceiptTexts::paymentMethodArabic, base);
}

QList<QList<Cell>> itemHeaderRows(double base)
{
    // There are two heading rows, Arabic above English, in the same column order as the figure
    // cells. The fourth heading sits over the line number, and headings may wrap between words.
    const Padding pad{4, -2, 4, -2};
    TextStyle heading = aligned(base, Qt::AlignRight, pad);
    heading.wrap = Wrap::BetweenWords;
    auto cell = [&](const QString &label) { return Cell{text(label, heading)}; };
    return {{cell(ReceiptTexts::amountArabic), cell(ReceiptTexts::quantityArabic), cell(ReceiptTexts::priceArabic),
             cell(ReceiptTexts::itemArabic)},
            {cell(ReceiptTexts::amountEnglish), cell(ReceiptTexts::quantityEnglish), cell(ReceiptTexts::priceEnglish),
             cell(ReceiptTexts::itemEnglish)}};
}

// The four item cells, shrunk together when the margins leave less room than they need.
QList<double> itemCellWidths(const ReceiptPageSettings &page, double contentWidth)
{
    // The page settings hold millimetres; pointsPerMm converts them to points.
    QList<double> widths{page.amountColumnWidth * pointsPerMm, page.quantityColumnWidth * pointsPerMm,
                         page.priceColumnWidth * pointsPerMm, page.numberColumnWidth * pointsPerMm};
    double sum = 0;
    for (double w : widths)
        sum += w;
    // For example, widths that sum to 80 points in a 60-point content width are each multiplied by
    // 0.75. The sum > 0 test means all-zero widths are never divided by zero.
    if (sum > contentWidth && sum > 0) {
        for (double &w : widths)
            w *= contentWidth / sum;
    }
    return widths;
}

// A line's name on its own line, its figures below it: amount, quantity, price, number.
struct ItemCells {
    BlockPtr name;
    QList<Cell> figures;
};

// The amount is price times quantity, worked out here. `number` is the 1-based position that
// receiptBody passes in.
ItemCells itemCells(const ReceiptPrintModel &line, int number, double base)
{
    const Padding cellPad{4, -3, 4, -3};
    TextStyle figure = aligned(base, Qt::AlignRight, cellPad);
    // Figures and the number never wrap; the item name above them may.
    figure.wrap = Wrap::Never;
    TextStyle numberStyle = aligned(base, Qt::AlignRight, Padding{4, -3, 5, -3});
    numberStyle.wrap = Wrap::Never;
    return {text(line.item, aligned(base, Qt::AlignRight, cellPad)),
            {Cell{text(ReceiptText::money(line.price * line.itemQty), figure)},
             Cell{text(ReceiptText::quantity(line.itemQty), figure)},
             Cell{text(ReceiptText::money(line.price), figure)}, Cell{text(QString::number(number), numberStyle)}}};
}

BlockPtr itemRow(const ItemCells &cells, const QList<double> &widths)
{
    QList<BlockPtr> figures;
    for (const Cell &c : cells.figures)
        figures << c.content;
    // The name fills the whole content width, and the figures follow in a fixed-width row beneath
    // it.
    return column({cells.name, fixedRow(figures, widths)});
}

// The heading over the item cells and the cells' widths: the page settings'
// widths, unless a figure needs more room than they give it.
struct ItemColumns {
    BlockPtr header;
    QList<double> widths;
};

ItemColumns itemColumns(const QList<ItemCells> &items, double base, const ReceiptPageSettings &page,
                        double contentWidth)
{
    const QList<QList<Cell>> header = itemHeaderRows(base);
    const QList<double> preset = itemCellWidths(page, contentWidth);
    // The heading rows and every line's figures are measured together, so one set of widths serves
    // the heading and all the rows.
    QList<QList<Cell>> all = header;
    for (const ItemCells &item : items)
        all << item.figures;
    const QList<double> widths = columnWidths(all, contentWidth, ColumnFit{-1, preset});
    // These default heading fractions are kept only while the measured widths equal the preset
    // widths.
    QList<double> fractions{0.28, 0.26, 0.26, 0.20};
    if (widths != preset) {
        // The heading follows the cells; its last column reaches the edge as before.
        double used = 0;
        // For example, with 300 points of content and widths of 90, 80, 80 and 60, the fractions
        // become 0.30, 0.267 and 0.267, and the last column takes the rest, about 0.167. The last
        // fraction is held at 0 if the others already add up to more than 1.
        for (qsizetype c = 0; c + 1 < widths.size(); ++c) {
            fractions[c] = widths[c] / contentWidth;
            used += fractions[c];
        }
        fractions.last() = std::max(0.0, 1 - used);
    }
    return {table(fractions, header, TableStyle{true, false}), widths};
}

// Fractions of `width` for `rows`: the design's, unless a figure needs more room.
QList<double> fitted(const QList<QList<Cell>> &rows, const QList<double> &design, double width)
{
    QList<double> preferred;
    for (double f : design)
        preferred << f * width;
    // For example, a design of 0.37 and 0.63 over 200 points prefers 74 and 126 points; the result
    // is given back as fractions of `width`.
    return columnFractions(rows, width, ColumnFit{-1, preferred});
}

BlockPtr totalsTable(const InvoiceTotals &t, double base, double width)
{
    const Padding valuePad{4, -3, 13, -3};
    const Padding labelPad{4, -3, 4, -3};
    TextStyle figure = aligned(base, Qt::AlignRight, valuePad);
    figure.wrap = Wrap::Never;
    TextStyle english = aligned(base, Qt::AlignLeft, labelPad);
    english.wrap = Wrap::BetweenWords;
    TextStyle arabic = aligned(base, Qt::AlignRight, labelPad);
    arabic.wrap = Wrap::BetweenWords;
    QList<QList<Cell>> rows;
    auto row = [&](const QString &value, const QString &englishLabel, const QString &arabicLabel, bool top = false) {
        rows.append({Cell{text(value, figure), top}, Cell{text(englishLabel, english), top},
                     Cell{text(arabicLabel, arabic), top}});
    };
    row(ReceiptText::money(t.count), ReceiptTexts::countEnglish, ReceiptTexts::countArabic);
    row(ReceiptText::money(t.subtotal()), ReceiptTexts::subtotalEnglish, ReceiptTexts::subtotalArabic);
    // The discount and VAT rows appear only when their amounts are positive. The VAT row's English
    // label carries the rate, and its cells are marked with the top flag.
    if (t.discount > 0)
        row(ReceiptText::money(t.discount), ReceiptTexts::discountEnglish, ReceiptTexts::discountArabic);
    row(ReceiptText::money(t.net), ReceiptTexts::netEnglish, ReceiptTexts::netArabic);
    if (t.vat > 0)
        row(ReceiptText::money(t.vat), ReceiptText::vatLabel(t.vatRate), ReceiptTexts::vatArabic, true);
    // The three design fractions add up to 1, with the value column first.
    return table(fitted(rows, {33.0 / 99, 30.0 / 99, 36.0 / 99}, width), rows);
}

BlockPtr totalBox(const InvoiceTotals &t, const ReceiptContext &c, double width)
{
    const double base = c.page.baseFontSize;
    const double v = c.page.totalLabelVerticalPadding;
    const Padding labelPad{4, v, 4, v};
    TextStyle amount = aligned(16, Qt::AlignHCenter, Padding{2, 0, 2, 0}, true);
    amount.wrap = Wrap::Never;
    TextStyle label = aligned(base, Qt::AlignRight, labelPad);
    label.wrap = Wrap::BetweenWords;
    const BlockPtr english = text(ReceiptTexts::totalEnglish, label);
    const BlockPtr arabic = text(ReceiptTexts::totalArabic + c.currency, label);
    const BlockPtr labels = table({1.0}, {{Cell{english}}, {Cell{arabic, false, true}}});
    const QList<QList<Cell>> rows{{Cell{text(ReceiptText::money(t.total), amount)}, Cell{labels}}};
    // The inner table fills whatever it gets, so the labels are measured by their texts.
    const QList<QList<Cell>> measured{{rows[0][0], Cell{column({english, arabic})}}};
    // The amount takes 37% and the labels 63%, unless measuring the amount or a label calls for
    // more room.
    return table(fitted(measured, {0.37, 0.63}, width), rows, TableStyle{true, true});
}

// The whole page body, laid out for the content width.
Result<BlockPtr> receiptBody(const QList<ReceiptPrintModel> &lines, const ReceiptContext &c, double contentWidth)
{
    // The totals are worked out first, so a failure there stops the body before any layout.
    // lines.first() below needs at least one line.
    const Result<InvoiceTotals> totals = InvoiceTotals::fromLines(lines);
    if (!totals)
        return Result<BlockPtr>::failure(totals.error());
    const ReceiptPrintModel &first = lines.first();
    const double base = c.page.baseFontSize;

    QList<BlockPtr> body;
    // An empty logo path leaves the logo out; a path that is set but cannot be loaded fails the
    // receipt.
    if (!c.headerLogoPath.isEmpty()) {
        Result<BlockPtr> logo = logoBlock(c.headerLogoPath);
        if (!logo)
            return logo;
        body << *logo;
    }
    addSellerBlock(body, first, c);
    addBillTo(body, first);
    TextStyle arabicTitle = centred(16, true);
    arabicTitle.padding = Padding{4, 0, 4, 0};
    TextStyle englishTitle = centred(12, true);
    englishTitle.padding = Padding{4, 0, 4, 0};
    body << text(ReceiptTexts::titleArabic, arabicTitle) << text(ReceiptTexts::titleEnglish, englishTitle) << gap(5);
    addSaleDetails(body, first, base);
    QList<ItemCells> items;
    items.reserve(lines.size());
    // Lines are numbered from 1 in list order.
    for (qsizetype i = 0; i < lines.size(); ++i)
        items << itemCells(lines[i], int(i + 1), base);
    // Every line's cells are built before the columns, because the widths depend on all the
    // figures.
    const ItemColumns columns = itemColumns(items, base, c.page, contentWidth);
    body << columns.header << gap(3);
    for (const ItemCells &item : items)
        body << itemRow(item, columns.widths);
    body << dottedRule(3) << totalsTable(*totals, base, contentWidth) << gap(3) << totalBox(*totals, c, contentWidth)
         << gap(10);
    // The tax QR code is built only for country code 966 and is drawn qrSide points square. A
    // failed payload fails the receipt.
    if (c.countryCode == QLatin1String("966")) {
        const Result<QByteArray> payload = receiptQrPayload(lines, c);
        if (!payload)
            return Result<BlockPtr>::failure(payload.error());
        body << qrCode(*payload, qrSide);
    }
    body << gap(5);
    // The context's tokenNumber only decides whether the token is shown; the printed number is the
    // first line's salesTokenNumber.
    if (c.tokenNumber >= 1)
        body << text(ReceiptTexts::token + QString::number(first.salesTokenNumber), centred(18));
    body << text(c.footerText1, centred(base)) << text(c.footerText2, centred(base));
    return column(body);
}

RollMargins marginsOf(const ReceiptPageSettings &page)
{
    return RollMargins{page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
}

} // namespace

ReceiptPageSettings ReceiptPageSettings::forPrint(double storedLeft, double storedTop, double storedRight,
                                                  double storedBottom)
{
    using PrinterSelection::heldMargin;
    // Each stored margin goes through heldMargin and is added to a fixed base of 1, 2, 8 and 20
    // for left, top, right and bottom. The other page fields keep their default values.
    ReceiptPageSettings s;
    s.marginLeft = 1 + heldMargin(storedLeft);
    s.marginTop = 2 + heldMargin(storedTop);
    s.marginRight = 8 + heldMargin(storedRight);
    s.marginBottom = 20 + heldMargin(storedBottom);
    return s;
}

ReceiptPageSettings ReceiptPageSettings::forShare()
{
    // Margins, a 10-point base font and column widths in millimetres are all fixed here, whatever
    // the stored settings hold.
    ReceiptPageSettings page;
    page.marginLeft = 5.0;
    page.marginRight = 5.0;
    page.marginTop = 10.0;
    page.marginBottom = 10.0;
    page.baseFontSize = 10.0;
    page.amountColumnWidth = 20.44;
    page.quantityColumnWidth = 17.42;
    page.priceColumnWidth = 17.42;
    page.numberColumnWidth = 13.4;
    return page;
}

ReceiptContext ReceiptContext::fromAppData()
{
    // The business fields are copied from appData() when this is called, so later changes to the
    // settings do not reach a context that already exists.
    const AppData &app = appData();
    ReceiptContext c;
    c.businessName = app.business.businessName;
    c.businessType = app.business.businessType;
    c.businessAddress = app.business.businessAddress;
    c.contactNumber = app.business.contactNumber;
    c.businessEmail = app.business.businessEmail;
    c.businessWebsite = app.business.businessWebsite;
    c.businessTaxNumber = app.business.businessTaxNumber;
    c.businessCrNumber = app.business.businessCrNumber;
    c.headerLogoPath = app.business.headerLogoPath;
    c.countryCode = app.business.countryCode;
    c.currency = app.business.currency;
    c.footerText1 = app.business.footerText1;
    c.footerText2 = app.business.footerText2;
    c.tokenNumber = app.business.tokenNumber;
    c.page = ReceiptPageSettings::forPrint(app.business.marginLeft, app.business.marginTop, app.business.marginRight,
                                           app.business.marginBottom);
    return c;
}

Result<QByteArray> receiptQrPayload(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context)
{
    // The totals are recalculated from the same lines as the printed body, so the QR total and VAT
    // match the printed figures.
    const Result<InvoiceTotals> totals = InvoiceTotals::fromLines(lines);
    if (!totals)
        return Result<QByteArray>::failure(totals.error());
    const ReceiptPrintModel &first = lines.first();
    const bool customerSells = first.thirdPartyInvoice;
    // The seller as the page prints it, on one line: the stored breaks are no part of the name.
    return taxQrPayload(oneLine(customerSells ? first.customerName : context.businessName),
                        customerSells ? first.customerTaxNo : context.businessTaxNumber, first.salesDate,
                        ReceiptText::money(totals->total), ReceiptText::money(totals->vat));
}

Result<QByteArray> buildReceiptPdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context)
{
    // Laying out text needs a GUI application; without one, both the PDF and the image fail before
    // any layout.
    if (!canLayOutText())
        return Result<QByteArray>::failure(QStringLiteral("Documents need a GUI application."));
    const RollMargins margins = marginsOf(context.page);
    // The body is laid out for the roll's width minus the margins, and the same margins are passed
    // to the page writer.
    Result<BlockPtr> body = receiptBody(lines, context, rollContentWidth(margins));
    if (!body)
        return Result<QByteArray>::failure(body.error());
    return rollPagePdf(*body, margins, ReceiptTexts::titleEnglish);
}

Result<QImage> renderReceiptImage(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context, int dpi)
{
    if (!canLayOutText())
        return Result<QImage>::failure(QStringLiteral("Documents need a GUI application."));
    // A dpi of zero or below is refused before any layout.
    if (dpi <= 0)
        return Result<QImage>::failure(QStringLiteral("The resolution must be above 0."));
    const RollMargins margins = marginsOf(context.page);
    Result<BlockPtr> body = receiptBody(lines, context, rollContentWidth(margins));
    if (!body)
        return Result<QImage>::failure(body.error());
    return rollPageImage(*body, margins, dpi);
}
