/*
 * Builds the A4 sales invoice as a paged document from a sale's stored lines, for either of two
 * line types through shared templates. invoiceData turns the lines into one InvoiceData: the
 * values of each line, the totals from InvoiceTotals, the customer and invoice fields of the first
 * line, and the tax QR payload. layOut then sets a framed invoice-number header and a grey
 * contacts footer, adds the logo, the parties, the titles, the item and totals tables and a
 * closing row, and build encodes the pages as a PDF. Small Block classes put texts at the edges,
 * draw rules and pin fixed-width blocks to one side.
 */
#include "documents/invoice/a4_invoice.h"

#include "core/sales/receipt_totals.h"
#include "core/sales/sale_money.h"
#include "core/sales/tax_qr.h"
#include "core/utilities/safe_file_name.h"
#include "documents/invoice/a4_invoice_texts.h"
#include "documents/layout/inline_row.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

using namespace Layout;

namespace {

constexpr double invoiceBase = 12;
// Wider logos are scaled down to this width, in points.
constexpr double invoiceLogoMaxWidth = 200;
constexpr double invoiceQrSide = 60;
// The customer block's greatest width; half the content width is used when that is smaller.
constexpr double customerWidth = 250;
const QColor invoiceGrey(0x9E, 0x9E, 0x9E);

// Table cells keep 5 points clear at their left and right.
const Padding invoiceCellPadding{5, 0, 5, 0};

TextStyle invoiceStyle(double size, Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    return s;
}

// A text at the left end and one at the right end; the left one gets what
// the right one leaves.
class EdgeTexts final : public Block {
public:
    EdgeTexts(BlockPtr left, BlockPtr right) : m_left(std::move(left)), m_right(std::move(right)) {}
    double height(double width) const override
    {
        const auto [lw, rw] = widths(width);
        return std::max(m_left->height(lw), m_right->height(rw));
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const auto [lw, rw] = widths(box.width());
        m_left->paint(painter, QRectF(box.left(), box.top(), lw, m_left->height(lw)));
        // The right part sits flush against the right edge; both parts start at the top, so the
        // shorter one is not centred.
        m_right->paint(painter, QRectF(box.right() - rw, box.top(), rw, m_right->height(rw)));
    }

private:
    std::pair<double, double> widths(double width) const
    {
        // Example: a 480-point width and a right text 70 points wide give rw 71 and a left width
        // of 480 - 71 - 10 = 399; a right text wider than the box takes all of it and leaves the
        // left part 0.
        const double rw = std::min(width, m_right->naturalWidth() + 1);
        return {std::max(0.0, width - rw - 10), rw};
    }
    BlockPtr m_left;
    BlockPtr m_right;
};

// A solid line across the width, in the middle of a band.
class SolidRule final : public Block {
public:
    SolidRule(double band, double thickness, QColor colour) : m_band(band), m_thickness(thickness), m_colour(colour) {}
    // The band is the whole height at any width; the line sits halfway down, 8 points into a
    // 16-point band.
    double height(double) const override { return m_band; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        painter.save();
        painter.setPen(QPen(m_colour, m_thickness));
        const double y = box.top() + box.height() / 2;
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        painter.restore();
    }

private:
    double m_band;
    double m_thickness;
    QColor m_colour;
};

// A block of a fixed width at one edge of whatever width it gets.
class AtEdge final : public Block {
public:
    AtEdge(BlockPtr inner, double width, bool right) : m_inner(std::move(inner)), m_width(width), m_right(right) {}
    // Height is measured at the clamped width that paint also uses, so the two agree.
    double height(double width) const override { return m_inner->height(std::min(width, m_width)); }
    double naturalWidth() const override { return m_width; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const double w = std::min(box.width(), m_width);
        const double x = m_right ? box.right() - w : box.left();
        m_inner->paint(painter, QRectF(x, box.top(), w, m_inner->height(w)));
    }
    // Breaks are asked of the inner block at the same clamped width, so they match its painted
    // lines.
    double pageBreakAt(double width, double y) const override
    {
        return m_inner->pageBreakAt(std::min(width, m_width), y);
    }

private:
    BlockPtr m_inner;
    double m_width;
    bool m_right;
};

// The business logo at the left margin, 200 points wide at most, never
// enlarged (one pixel is one point). Nothing when it cannot be read.
BlockPtr invoiceLogo(const QString &path)
{
    // An empty path, an unreadable file or bytes that do not decode each give nullptr, and layOut
    // then adds no logo.
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QImage picture = QImage::fromData(file.readAll());
    if (picture.isNull())
        return nullptr;
    QSizeF size = picture.size();
    // Example: a 400 x 100 picture becomes 200 x 50, while a 150 x 60 one keeps its size.
    if (size.width() > invoiceLogoMaxWidth)
        size = QSizeF(invoiceLogoMaxWidth, size.height() * invoiceLogoMaxWidth / size.width());
    return std::make_shared<AtEdge>(image(picture, size), size.width(), false);
}

// The values shown once per document, and every line's row, whatever the
// kind of the stored lines.
struct InvoiceLine {
    QString item;
    double price = 0;
    double quantity = 0;
    double discountRate = 0;
    double taxRate = 0;
    // Already reduced to a bool by SaleMoney::isTaxInclusive from the stored value.
    bool taxInclusive = false;
};

// Everything the invoice prints; the third-party flag and the customer and invoice fields come
// from the first line only, while the totals cover all lines.
struct InvoiceData {
    QList<InvoiceLine> lines;
    InvoiceTotals totals;
    // Bytes of the tax QR code, which is only drawn for country code 966.
    QByteArray qrPayload;
    // When set, the customer stands as the seller in the QR payload and the signature, and the
    // customer block is left out.
    bool thirdParty = false;
    QString customerName, customerAddress, contact, customerTaxNo;
    QString invoiceNo, salesDate, paymentMethod;
};

template <typename Line>
Result<InvoiceData> invoiceData(const QList<Line> &lines, const ReceiptContext &c)
{
    // Totals come first; if they fail, no data is built.
    const Result<InvoiceTotals> totals = InvoiceTotals::fromLines(lines);
    if (!totals)
        return Result<InvoiceData>::failure(totals.error());
    InvoiceData d;
    d.totals = *totals;
    for (const Line &l : lines)
        d.lines.append(InvoiceLine{l.item, l.price, l.itemQty, l.discountRate, l.taxRate,
                                   SaleMoney::isTaxInclusive(l.taxInclusive)});
    // Needs at least one line; invoice-wide fields are read from the first line only, so differing
    // values on later lines are ignored.
    const Line &first = lines.first();
    d.thirdParty = first.thirdPartyInvoice;
    d.customerName = first.customerName;
    d.customerAddress = first.customerAddress;
    d.contact = first.contact;
    d.customerTaxNo = first.customerTaxNo;
    d.invoiceNo = first.invoiceNo;
    d.salesDate = first.salesDate;
    d.paymentMethod = first.paymentMethod;
    // The seller on one line, as the receipt of the sale encodes it.
    d.qrPayload = taxQrPayload(oneLine(d.thirdParty ? first.customerName : c.businessName),
                               d.thirdParty ? first.customerTaxNo : c.businessTaxNumber, first.salesDate,
                               ReceiptText::money(d.totals.total), ReceiptText::money(d.totals.vat));
    return d;
}

// Two equal columns: the business on the left, and the QR code and customer block stacked on the
// right.
BlockPtr partiesRow(const InvoiceData &d, const ReceiptContext &c, double width)
{
    QList<BlockPtr> business{text(c.businessName, invoiceStyle(invoiceBase * 1.1, Qt::AlignLeft, true)),
                             text(c.businessType, invoiceStyle(invoiceBase * 0.9)), gap(5)};
    // Trimmed: a stored break at a number's start would part it from its label.
    if (!c.businessTaxNumber.isEmpty())
        business << text(A4InvoiceTexts::vatNumber + c.businessTaxNumber.trimmed(), invoiceStyle(invoiceBase * 0.8));
    // The VAT and CR lines each appear only when their number is stored.
    if (!c.businessCrNumber.isEmpty())
        business << text(A4InvoiceTexts::crNumber + c.businessCrNumber.trimmed(), invoiceStyle(invoiceBase * 0.8));

    QList<BlockPtr> right;
    // The country code is compared as text; only 966 gets the 60-point QR code, pinned to the
    // right edge.
    if (c.countryCode == QLatin1String("966"))
        right << std::make_shared<AtEdge>(qrCode(d.qrPayload, invoiceQrSide), invoiceQrSide, true);
    if (!d.thirdParty) {
        QList<BlockPtr> customer;
        // The 10-point gaps frame the customer lines only when a name is present; empty fields are
        // skipped, so a customer with nothing stored adds no block.
        const bool named = !d.customerName.isEmpty();
        if (named)
            customer << gap(10);
        for (const QString &value : {d.customerName, d.customerAddress, d.contact, d.customerTaxNo}) {
            if (!value.isEmpty())
                customer << text(value, invoiceStyle(invoiceBase * 0.8, Qt::AlignRight));
        }
        if (named)
            customer << gap(10);
        if (!customer.isEmpty())
            right << std::make_shared<AtEdge>(column(customer), std::min(customerWidth, width / 2), true);
    }
    // An empty right side still needs a cell, so a zero-height gap fills it.
    Cell rightCell{right.isEmpty() ? gap(0) : column(right), true};
    return table({0.5, 0.5}, {{Cell{column(business), true}, rightCell}});
}

// Used both in the title and in every page header; the nullptr part is an empty 50-point space
// between the number pair and the date pair.
BlockPtr numberRow(const InvoiceData &d)
{
    const double size = invoiceBase * 0.8;
    return std::make_shared<InlineRow>(
        QList<InlineRow::Part>{
            {labelledValue(A4InvoiceTexts::invoiceNumberEnglish, d.invoiceNo, invoiceStyle(size, Qt::AlignLeft, true))},
            {text(A4InvoiceTexts::invoiceNumberArabic, invoiceStyle(size, Qt::AlignLeft, true))},
            {nullptr, 50},
            {labelledValue(A4InvoiceTexts::dateEnglish, d.salesDate, invoiceStyle(size))},
            {text(A4InvoiceTexts::dateArabic, invoiceStyle(size))}},
        InlineRow::Mode::Spread);
}

// English title at 14.4 points and Arabic at 15.6, with an empty 20-point part between them,
// centred as a group.
BlockPtr invoiceTitleRow()
{
    return std::make_shared<InlineRow>(
        QList<InlineRow::Part>{
            {text(A4InvoiceTexts::titleEnglish, invoiceStyle(invoiceBase * 1.2, Qt::AlignLeft, true))},
            {nullptr, 20},
            {text(A4InvoiceTexts::titleArabic, invoiceStyle(invoiceBase * 1.3, Qt::AlignLeft, true))}},
        InlineRow::Mode::Centre);
}

Cell invoiceCell(const QString &value, Qt::Alignment align, double size, bool bold, Wrap wrap)
{
    TextStyle s = invoiceStyle(size, align, bold);
    s.padding = invoiceCellPadding;
    s.wrap = wrap;
    return Cell{text(value, s)};
}

PagedTable invoiceItemTable(const InvoiceData &d)
{
    const QList<Qt::Alignment> align{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                     Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    const QStringList arabic{A4InvoiceTexts::serialArabic,   A4InvoiceTexts::itemsArabic,
                             A4InvoiceTexts::priceArabic,    A4InvoiceTexts::quantityArabic,
                             A4InvoiceTexts::discountArabic, A4InvoiceTexts::vatRateArabic,
                             A4InvoiceTexts::vatArabic,      A4InvoiceTexts::amountArabic};
    const QStringList english{A4InvoiceTexts::serialEnglish,   A4InvoiceTexts::itemsEnglish,
                              A4InvoiceTexts::priceEnglish,    A4InvoiceTexts::quantityEnglish,
                              A4InvoiceTexts::discountEnglish, A4InvoiceTexts::vatRateEnglish,
                              A4InvoiceTexts::vatEnglish,      A4InvoiceTexts::amountEnglish};
    constexpr int itemColumn = 1;
    // Headings wrap between words only; a line's figures never, its item name anywhere.
    auto row = [&](const QStringList &values, double size, bool bold, bool figures = false) {
        QList<Cell> cells;
        for (qsizetype c = 0; c < values.size(); ++c) {
            const Wrap wrap = !figures ? Wrap::BetweenWords : c == itemColumn ? Wrap::Anywhere : Wrap::Never;
            cells << invoiceCell(values[c], align[c], size, bold, wrap);
        }
        return cells;
    };
    PagedTable t;
    t.wrapColumn = itemColumn;
    // The Arabic heading row is bold at 12 points and the English one plain at 9.6.
    t.rows << row(arabic, invoiceBase, true) << row(english, invoiceBase * 0.8, false);
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        const InvoiceLine &l = d.lines[i];
        // Discount, tax and amount come from SaleMoney; the amount is its bill figure.
        const A4LineFigures f = a4LineFigures(l.price, l.quantity, l.discountRate, l.taxRate, l.taxInclusive);
        // Serial numbers count from 1, so the third line shows 3; the tax rate goes through the
        // money format like the amounts.
        t.rows << row({QString::number(i + 1), l.item, ReceiptText::money(l.price), ReceiptText::quantity(l.quantity),
                       ReceiptText::money(f.discount), ReceiptText::money(l.taxRate), ReceiptText::money(f.tax),
                       ReceiptText::money(f.amount)},
                      invoiceBase * 0.8, false, true);
    }
    // Only the Arabic heading row repeats on continued pages; both heading rows are leading rows.
    t.headingRows = 1;
    t.leadingRows = 2;
    return t;
}

PagedTable invoiceTotalsTable(const InvoiceData &d)
{
    // Seven columns; every cell of this table is bold at 12 points.
    const QList<Qt::Alignment> align{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                     Qt::AlignRight,   Qt::AlignRight,   Qt::AlignRight};
    auto row = [&](const QStringList &values, bool figures = false) {
        QList<Cell> cells;
        for (qsizetype c = 0; c < values.size(); ++c)
            cells << invoiceCell(values[c], align[c], invoiceBase, true,
                                 figures && c > 0 ? Wrap::Never : Wrap::BetweenWords);
        return cells;
    };
    const InvoiceTotals &t = d.totals;
    PagedTable table;
    table.rows << row({QString(), A4InvoiceTexts::itemsArabic, A4InvoiceTexts::priceArabic,
                       A4InvoiceTexts::quantityArabic, A4InvoiceTexts::discountArabic, A4InvoiceTexts::vatArabic,
                       A4InvoiceTexts::amountArabic})
               << row({A4InvoiceTexts::totalArabic, A4InvoiceTexts::itemsEnglish, A4InvoiceTexts::priceEnglish,
                       A4InvoiceTexts::quantityEnglish, A4InvoiceTexts::discountEnglish, A4InvoiceTexts::vatEnglish,
                       A4InvoiceTexts::netAmountEnglish})
               << row({A4InvoiceTexts::totalEnglish, QString::number(d.lines.size()), ReceiptText::money(t.subtotal()),
                       ReceiptText::money(t.count), ReceiptText::money(t.discount), ReceiptText::money(t.vat),
                       ReceiptText::money(t.total)},
                      true);
    table.headingRows = 1;
    table.leadingRows = 2;
    return table;
}

// Without a stored break at either end, which would part it from its label.
QString sellerName(const InvoiceData &d, const ReceiptContext &c)
{
    return (d.thirdParty ? d.customerName : c.businessName).trimmed();
}

// Payment method on the left in capitals; the signature on the right names the seller, which is
// the customer on a third-party invoice.
BlockPtr invoiceClosingRow(const InvoiceData &d, const ReceiptContext &c)
{
    const BlockPtr payment = text(A4InvoiceTexts::paymentMethod + d.paymentMethod.toUpper(), invoiceStyle(invoiceBase));
    TextStyle forLine = invoiceStyle(invoiceBase, Qt::AlignRight);
    // Padding runs left, top, right and bottom: 2 mm above the "For" line and 4 mm below it.
    forLine.padding = Padding{0, 2 * pointsPerMm, 0, 4 * pointsPerMm};
    const BlockPtr signature =
        column({text(A4InvoiceTexts::signedFor + sellerName(d, c), forLine), gap(15),
                text(A4InvoiceTexts::signatoryArabic, invoiceStyle(invoiceBase * 1.1, Qt::AlignRight)),
                text(A4InvoiceTexts::signatoryEnglish, invoiceStyle(invoiceBase, Qt::AlignRight))});
    return table({0.5, 0.5}, {{Cell{payment, true}, Cell{signature, true}}});
}

BlockPtr invoiceFooter(const ReceiptContext &c, int page, int pages)
{
    TextStyle left = invoiceStyle(invoiceBase);
    left.color = invoiceGrey;
    // Each of the footer text and the page number is held to a single line.
    left.maxLines = 1;
    TextStyle right = invoiceStyle(invoiceBase, Qt::AlignRight);
    right.color = invoiceGrey;
    right.maxLines = 1;
    const QString pageText =
        A4InvoiceTexts::page + QString::number(page) + A4InvoiceTexts::pageOf + QString::number(pages);
    const double small = invoiceBase * 0.8;
    // One line of contacts, a space's width apart at least: a trailing space
    // would stand at the wrong end of an Arabic address, and the address
    // would run into the number.
    const double between = wordGap(small);
    QList<InlineRow::Part> contacts;
    // Empty contacts are skipped and a gap goes only between shown parts, so an address and an
    // email alone give address, gap, email.
    for (const QString &part : {c.businessAddress, c.contactNumber, c.businessEmail, c.businessWebsite}) {
        const QString shown = oneLine(part).trimmed();
        if (shown.isEmpty())
            continue;
        if (!contacts.isEmpty())
            contacts << InlineRow::Part{nullptr, between};
        contacts << InlineRow::Part{text(shown, invoiceStyle(small))};
    }
    QList<BlockPtr> rows{std::make_shared<EdgeTexts>(text(c.footerText2, left), text(pageText, right)),
                         std::make_shared<SolidRule>(16, 1, invoiceGrey)};
    if (!contacts.isEmpty())
        rows << std::make_shared<InlineRow>(contacts, InlineRow::Mode::Centre);
    // With no contacts the footer is only the page line and the rule.
    return column(rows);
}

BlockPtr pageHeader(const InvoiceData &d)
{
    // The number row framed by a 0.5-point grey line, with 4 points of padding at the sides and 2
    // at top and bottom.
    return framed(numberRow(d), QPen(invoiceGrey, 0.5), Padding{4, 2, 4, 2}, 10 * pointsPerMm);
}

template <typename Line>
Result<PagedDocument> layOut(const QList<Line> &lines, const ReceiptContext &c)
{
    const Result<InvoiceData> data = invoiceData(lines, c);
    if (!data)
        return Result<PagedDocument>::failure(data.error());
    const InvoiceData &d = *data;

    // The content width is read once and given to partiesRow to size the customer block.
    PagedLayout doc;
    const double width = doc.contentWidth();
    // Both callbacks capture d and c by value, so they do not rely on this function's locals.
    doc.setHeader([d](int, int) { return pageHeader(d); });
    doc.setFooter([c](int page, int pages) { return invoiceFooter(c, page, pages); });
    if (BlockPtr logo = invoiceLogo(c.headerLogoPath))
        doc.addBlock(logo);
    doc.addBlock(partiesRow(d, c, width));
    doc.addSpace(10);
    // The title and the number row form one title block; the number row appears again in each page
    // header.
    doc.addTitle(column({invoiceTitleRow(), numberRow(d)}));
    doc.addSpace(5);
    doc.addTable(invoiceItemTable(d));
    doc.addSpace(10);
    doc.addTable(invoiceTotalsTable(d));
    doc.addSpace(5);
    // The outline entry is the same "For" text that invoiceClosingRow prints.
    doc.addBlock(invoiceClosingRow(d, c), A4InvoiceTexts::signedFor + sellerName(d, c), 2);
    return doc.layOut();
}

template <typename Line>
Result<QByteArray> build(const QList<Line> &lines, const ReceiptContext &c)
{
    const Result<PagedDocument> doc = layOut(lines, c);
    if (!doc)
        return Result<QByteArray>::failure(doc.error());
    return doc->toPdf(A4InvoiceTexts::titleEnglish);
}

} // namespace

// Keeps only the discount, tax and bill of SaleMoney's line figures, with the bill as the amount.
A4LineFigures a4LineFigures(double price, double quantity, double discountRate, double taxRate, bool taxInclusive)
{
    const SaleMoney::LineFigures money = SaleMoney::lineFigures(price, quantity, discountRate, taxRate, taxInclusive);
    A4LineFigures f;
    f.discount = money.discount;
    f.tax = money.tax;
    f.amount = money.bill;
    return f;
}

// "Invoice_" plus the invoice number, passed through safeFileName.
QString a4InvoiceJobName(const QString &invoiceNo)
{
    return safeFileName(QStringLiteral("Invoice_") + invoiceNo);
}

// Each entry point has one overload per line type, and all of them go to the same templates.
Result<PagedDocument> layOutA4Invoice(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context)
{
    return layOut(lines, context);
}

Result<PagedDocument> layOutA4Invoice(const QList<SalesModel> &lines, const ReceiptContext &context)
{
    return layOut(lines, context);
}

Result<QByteArray> buildA4InvoicePdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &context)
{
    return build(lines, context);
}

Result<QByteArray> buildA4InvoicePdf(const QList<SalesModel> &lines, const ReceiptContext &context)
{
    return build(lines, context);
}
