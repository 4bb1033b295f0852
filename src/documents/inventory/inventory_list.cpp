/*
 * Builds the bilingual inventory list as a paged A4 document. layOut sets a boxed date header and
 * a grey footer with the page numbers, then adds the business block, the paired titles, the date
 * line, the product table, the totals table and the signature block in that order; buildPdf
 * encodes the result. Each table is a list of rows of styled text cells with two heading rows, and
 * only the item column may break anywhere. Every text size is a multiple of the base: the Arabic
 * headings use the base, English headings and figures 0.8 of it.
 */
#include "documents/inventory/inventory_list.h"

#include "documents/inventory/inventory_list_texts.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace InventoryListDocument {

namespace {

using namespace Layout;
namespace Texts = InventoryListTexts;

constexpr double base = 12.0;
constexpr double cellPadding = 5.0;
const QColor grey(0x9E, 0x9E, 0x9E);

// The date line of the body and of the later pages' header. The Arabic label
// is embedded right to left so its colon stays at its own end.
QString dateLine(const QString &dateTime)
{
    // U+202B opens a right-to-left embedding and U+202C closes it; the English label comes before
    // the date and the Arabic one after a space.
    return Texts::dateEnglish + dateTime + QStringLiteral(" ") + QChar(0x202B) + Texts::dateArabic + QChar(0x202C);
}

TextStyle style(double size, bool bold, Qt::Alignment align, Padding padding = {})
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    s.padding = padding;
    return s;
}

// One line in grey: a text at the left edge and one at the right edge.
class GreyEdgeRow final : public Block {
public:
    GreyEdgeRow(const QString &left, const QString &right, double size)
        : m_left(oneLine(left)), m_right(oneLine(right)), m_font(pageFont(size))
    {
    }

    // The width plays no part: the row is always one font line high.
    double height(double) const override { return QFontMetricsF(m_font, measureDevice()).height(); }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        painter.save();
        painter.setFont(m_font);
        painter.setPen(grey);
        const QFontMetricsF metrics(m_font, measureDevice());
        const double rightWidth = metrics.horizontalAdvance(m_right);
        // The page number keeps its room; a long footer text is cut short before it.
        const double leftWidth = std::max(0.0, box.width() - rightWidth - 12);
        const QString left = metrics.elidedText(m_left, Qt::ElideRight, leftWidth);
        painter.drawText(QRectF(box.left(), box.top(), leftWidth, box.height()),
                         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, left);
        // AlignAbsolute keeps left and right from being swapped under a right-to-left layout
        // direction.
        painter.drawText(box, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, m_right);
        painter.restore();
    }

private:
    QString m_left;
    QString m_right;
    QFont m_font;
};

Cell cell(const QString &content, double size, bool bold, Qt::Alignment align, Wrap wrap)
{
    TextStyle s = style(size, bold, align, {cellPadding, cellPadding, cellPadding, cellPadding});
    s.wrap = wrap;
    return Cell{text(content, s)};
}

// The product table's item names wrap; every other cell below the headings
// is a figure or a date and never does.
constexpr int itemColumn = 1;

enum class RowKind {
    ArabicHeading,  // bold at the base size
    EnglishHeading, // smaller
    Figures,        // smaller, never broken but for the item name
};

// Headings wrap between words only; the item name wraps anywhere.
QList<Cell> tableRow(const QStringList &texts, const QList<Qt::Alignment> &aligns, RowKind kind, int wrapColumn = -1)
{
    // Only Arabic heading rows are bold and at 12 points; English headings and figures are at 0.8
    // x 12 = 9.6 points.
    const bool bold = kind == RowKind::ArabicHeading;
    QList<Cell> row;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Example with wrapColumn 1: in a Figures row column 1 wraps anywhere and columns 0 and 2
        // to 7 never; with the default -1 no column matches, so every cell of a figures row stays
        // unbroken.
        const Wrap wrap = kind != RowKind::Figures ? Wrap::BetweenWords
                          : i == wrapColumn        ? Wrap::Anywhere
                                                   : Wrap::Never;
        row.append(cell(texts.at(i), bold ? base : 0.8 * base, bold, aligns.value(i, Qt::AlignRight), wrap));
    }
    return row;
}

PagedTable solidTable(QList<QList<Cell>> rows, int wrapColumn = -1)
{
    PagedTable table;
    table.rows = std::move(rows);
    table.wrapColumn = wrapColumn;
    // The first row, the Arabic headings, is the one repeated on continued pages; leadingRows
    // covers both heading rows.
    table.headingRows = 1;
    table.leadingRows = 2;
    table.borderPen = QPen(Qt::black, 1.0);
    table.borderPen.setJoinStyle(Qt::MiterJoin);
    return table;
}

PagedTable productTable(const InventoryList::Data &data)
{
    const QList<Qt::Alignment> aligns{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                      Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    QList<QList<Cell>> rows;
    rows.append(tableRow({Texts::serialArabic, Texts::itemsArabic, Texts::expiryDateArabic, Texts::stockArabic,
                          Texts::priceArabic, Texts::costArabic, Texts::vatRateArabic, Texts::profitArabic},
                         aligns, RowKind::ArabicHeading));
    rows.append(tableRow({Texts::serialEnglish, Texts::itemsEnglish, Texts::expiryDateEnglish, Texts::stockEnglish,
                          Texts::priceEnglish, Texts::costEnglish, Texts::vatRateEnglish, Texts::profitEnglish},
                         aligns, RowKind::EnglishHeading));
    // Products keep the order of data.rows; with no rows the table is only its two heading rows.
    for (const InventoryList::Row &r : data.rows)
        rows.append(tableRow({r.number, r.item, r.expiryDate, r.stock, r.price, r.cost, r.taxRate, r.profit}, aligns,
                             RowKind::Figures, itemColumn));
    return solidTable(std::move(rows), itemColumn);
}

PagedTable totalsTable(const InventoryList::Data &data)
{
    // Five columns; the first holds the total labels and the second the item count, both centred.
    const QList<Qt::Alignment> aligns{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                      Qt::AlignRight};
    const InventoryList::Totals &t = data.totals;
    QList<QList<Cell>> rows;
    // The Arabic total label stands in the English heading row and the English one in the figures
    // row, so the first column reads empty, Arabic label, TOTAL from top to bottom.
    rows.append(tableRow({QString(), Texts::itemsArabic, Texts::priceArabic, Texts::costArabic, Texts::profitArabic},
                         aligns, RowKind::ArabicHeading));
    rows.append(tableRow(
        {Texts::totalArabic, Texts::itemsEnglish, Texts::priceEnglish, Texts::costEnglish, Texts::profitEnglish},
        aligns, RowKind::EnglishHeading));
    rows.append(tableRow({Texts::totalEnglish, t.items, t.price, t.cost, t.profit}, aligns, RowKind::Figures));
    return solidTable(std::move(rows));
}

// The two titles side by side, 20 points apart, centred as a pair.
BlockPtr titleLine(double width)
{
    const BlockPtr english = text(Texts::titleEnglish, style(1.7 * base, true, Qt::AlignLeft, {}));
    const BlockPtr arabic = text(Texts::titleArabic, style(1.8 * base, true, Qt::AlignLeft, {}));
    const double englishWidth = english->naturalWidth() + 1;
    const double arabicWidth = arabic->naturalWidth() + 1;
    // Example: 480 points of width and titles 150 and 110 wide (plus 1 each) give a start of (480
    // - 151 - 20 - 111) / 2 = 99; titles wider than the width give a start of 0.
    const double start = std::max(0.0, (width - englishWidth - 20 - arabicWidth) / 2);
    // The two empty gaps take the leading offset and the 20-point space between the titles.
    return fixedRow({gap(0), english, gap(0), arabic}, {start, englishWidth, 20, arabicWidth});
}

BlockPtr businessBlock(const InventoryList::Business &b)
{
    const TextStyle line = style(1.1 * base, false, Qt::AlignLeft);
    // A 10-point gap parts the contact lines from the VAT line; the tax number is trimmed so a
    // stored break cannot part it from its label.
    return column({text(b.name, style(1.2 * base, true, Qt::AlignLeft)), text(b.type, line), text(b.address, line),
                   text(b.contactNumber, line), text(b.email, line), text(b.website, line), gap(10),
                   text(Texts::vatNumber + b.taxNumber.trimmed(), line)});
}

} // namespace

Layout::PageSetup pageSetup()
{
    Layout::PageSetup setup;
    setup.size = Layout::a4PageSize();
    const double cm = 10 * Layout::pointsPerMm;
    // QMarginsF takes left, top, right and bottom, so only the bottom margin is 1 cm.
    setup.margins = QMarginsF(2 * cm, 2 * cm, 2 * cm, 1 * cm);
    return setup;
}

Result<Layout::PagedDocument> layOut(const InventoryList::Data &data)
{
    Layout::ensureFonts();
    const double cm = 10 * Layout::pointsPerMm;
    PagedLayout doc(pageSetup());
    const QString moment = dateLine(data.dateTime);

    // One header block is built once and given back for every page, whatever the page numbers.
    const BlockPtr header =
        framed(text(moment, style(1.1 * base, false, Qt::AlignRight, {4, 2, 4, 2})), QPen(grey, 0.5), {}, 1 * cm);
    doc.setHeader([header](int, int) { return header; });
    // The text is captured by value, so the footer callback does not reach back into data.
    const QString footerText = data.business.footerText2;
    doc.setFooter([footerText, cm](int page, int pages) {
        return column(
            {std::make_shared<GreyEdgeRow>(footerText, Texts::pageOfPages.arg(page).arg(pages), base), gap(1 * cm)});
    });

    doc.addBlock(businessBlock(data.business));
    doc.addSpace(10);
    doc.addTitle(titleLine(doc.contentWidth()));
    doc.addSpace(15);
    doc.addTitle(text(moment, style(1.1 * base, false, Qt::AlignRight)));
    doc.addSpace(5);
    doc.addTable(productTable(data));
    doc.addSpace(20);
    doc.addTable(totalsTable(data));

    // A stored break at the name's start would part it from its label.
    const QString signedFor = Texts::signedFor + data.business.name.trimmed();
    // The 14-point "For" line has 2 mm above it and 4 mm below (padding runs left, top, right,
    // bottom), then a 20-point gap before the two signatory lines.
    const BlockPtr signature = column(
        {gap(10),
         text(signedFor, style(14, false, Qt::AlignRight, {0, 2 * Layout::pointsPerMm, 0, 4 * Layout::pointsPerMm})),
         gap(20), text(Texts::signatoryArabic, style(1.1 * base, false, Qt::AlignRight)),
         text(Texts::signatoryEnglish, style(base, false, Qt::AlignRight))});
    doc.addBlock(signature, signedFor, 2);
    return doc.layOut();
}

Result<QByteArray> buildPdf(const InventoryList::Data &data)
{
    // A layout failure is passed on unchanged and no PDF is made.
    const Result<Layout::PagedDocument> laidOut = layOut(data);
    if (!laidOut)
        return Result<QByteArray>::failure(laidOut.error());
    return laidOut->toPdf(Texts::titleEnglish);
}

} // namespace InventoryListDocument
