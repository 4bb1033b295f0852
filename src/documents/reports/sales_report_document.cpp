/*
 * Lays out the turned-page sales reports, one for all the given lines and one split per user, as a
 * PagedDocument built with PagedLayout. The body holds business and title blocks, then the period,
 * an item table, a totals table and a collections table, and ends with either a signature row or a
 * grand total. The item table makes each line's row only when asked for it, and its column
 * fractions come from measured text rather than from laid-out cells. A shared LineTally counts
 * each line once it has been measured for the widths and then for its row. The build and write
 * functions lay out first, then turn the result into PDF bytes or a file.
 */
#include "documents/reports/sales_report_document.h"

#include "core/sales_records/sales_report.h"
#include "documents/layout/inline_row.h"
#include "documents/reports/report_texts.h"

#include <QFontMetricsF>
#include <QPen>

#include <algorithm>
#include <memory>

using namespace Layout;
namespace Texts = ReportTexts;
using SalesReport::SalesReportTotals;
using SalesReportDocument::LineProgress;

namespace {

// The base point size: the Arabic headings use it as it is, the figures and English headings use
// 10, and the titles use multiples of it.
constexpr double base = 12;
// Used for the header frame and the footer texts.
const QColor grey(158, 158, 158);

// Gives no padding and leaves the wrapping at TextStyle's own default.
TextStyle style(double size, Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    return s;
}

// The same turned page setup serves both reports; PagedLayout takes its content width from it.
PageSetup landscape()
{
    PageSetup setup;
    setup.turned = true;
    return setup;
}

// The overall report's cells keep 5 points at their sides; the per-user
// report's on all four sides.
struct TableForm {
    // The item table's column widths add these sides to every measured text, so the same form must
    // reach both itemFractions and row.
    Padding padding{5, 0, 5, 0};
};

Cell cell(const QString &value, Qt::Alignment align, double size, bool bold, Wrap wrap, const TableForm &form)
{
    TextStyle s = style(size, align, bold);
    s.padding = form.padding;
    s.wrap = wrap;
    return Cell{text(value, s)};
}

enum class RowKind {
    ArabicHeading,  // bold at the base size
    EnglishHeading, // smaller
    Figures,        // smaller, never broken but for the item name
};

// Headings wrap between words only; figures, dates and payment methods never;
// the item name anywhere.
QList<Cell> row(const QStringList &values, const QList<Qt::Alignment> &align, RowKind kind, const TableForm &form,
                int wrapColumn = -1)
{
    // Only the Arabic heading row is bold and at the base size; the English heading row and the
    // figures are at 10 points.
    const bool heading = kind == RowKind::ArabicHeading;
    QList<Cell> cells;
    for (qsizetype c = 0; c < values.size(); ++c) {
        // Example with wrapColumn 3 on a Figures row: column 3 wraps anywhere and every other
        // column never. The default of -1 matches no column, so figure rows of the totals and
        // collections tables never break at all.
        const Wrap wrap = kind != RowKind::Figures ? Wrap::BetweenWords
                          : c == wrapColumn        ? Wrap::Anywhere
                                                   : Wrap::Never;
        // A row longer than its alignments centres the extra cells.
        cells << cell(values[c], align.value(c, Qt::AlignHCenter), heading ? base : 10, heading, wrap, form);
    }
    return cells;
}

// The period of `lines` as the body and the page header show it.
BlockPtr periodRow(const QList<SalesModel> &lines, const QList<InlineRow::Part> &lead = {})
{
    // 13.2 points, the same size as the biller texts passed as `lead`.
    const double size = base * 1.1;
    // A space's gap between the texts: where the row is full, spreading leaves none.
    const InlineRow::Part between{nullptr, wordGap(size)};
    QList<InlineRow::Part> parts;
    // Each lead part is followed by that gap, so the biller texts keep a space before the Start
    // label.
    for (const InlineRow::Part &part : lead)
        parts << part << between;
    // Start date and its Arabic label, a 50-point gap, then end date and its label in bold.
    parts << InlineRow::Part{labelledValue(Texts::reportStartEnglish, SalesReport::startDate(lines), style(size))}
          << between << InlineRow::Part{text(Texts::startArabic, style(size))} << InlineRow::Part{nullptr, 50}
          << InlineRow::Part{labelledValue(Texts::reportEndEnglish, SalesReport::endDate(lines),
                                           style(size, Qt::AlignLeft, true))}
          << between << InlineRow::Part{text(Texts::endArabic, style(size, Qt::AlignLeft, true))};
    return std::make_shared<InlineRow>(parts, InlineRow::Mode::Spread);
}

// The English title at 18 points, a 20-point gap, then the Arabic title at 19.2 points, centred as
// one row.
BlockPtr titleRow(const QString &english)
{
    return std::make_shared<InlineRow>(
        QList<InlineRow::Part>{{text(english, style(base * 1.5, Qt::AlignLeft, true))},
                               {nullptr, 20},
                               {text(Texts::reportTitleArabic, style(base * 1.6, Qt::AlignLeft, true))}},
        InlineRow::Mode::Centre);
}

// The items column, index 3 in the headings, is the only column that may break anywhere and the
// one named to fitColumns.
constexpr int itemColumn = 3;

// The widest word of `text` as `metrics` measure it.
double widestWord(const QString &text, const QFontMetricsF &metrics)
{
    // Splits at single spaces only and skips empty words; an empty text gives 0.
    double widest = 0;
    for (const QStringView word : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word.toString()));
    return widest;
}

// The columns shared out as every table's are (Layout::fitColumns), but
// measured from the texts (one shaping each) rather than by laying out every
// cell twice: a report runs to many thousand rows.
// `rowCount` rows, row r's texts from `rowAt` (the two heading rows first).
QList<double> itemFractions(int rowCount, const std::function<QStringList(int)> &rowAt, double width,
                            const TableForm &form)
{
    // A little over the measure, as the kit allows, for the shaping of the laid-out cell.
    constexpr double slack = 1;
    // Row 0, the Arabic headings, is measured bold at the base size and every later row at 10
    // points, as row() draws them.
    const QFontMetricsF heading(pageFont(base, true), measureDevice());
    const QFontMetricsF body(pageFont(10), measureDevice());
    // One need for each of the ten columns; any extra texts in a row are not measured.
    QList<ColumnNeed> needs(10);
    for (int r = 0; r < rowCount; ++r) {
        const QFontMetricsF &metrics = r == 0 ? heading : body;
        // The heading rows wrap between words, so their least width is their widest word; figures
        // never break, so their least is their full width.
        const bool wraps = r < 2;
        const QStringList texts = rowAt(r);
        for (qsizetype c = 0; c < texts.size() && c < needs.size(); ++c) {
            // A stored name's breaks part words, as in its cell; on one line it is at its widest.
            const QString shown = oneLine(texts[c]);
            const double natural = metrics.horizontalAdvance(shown);
            needs[c].natural = std::max(needs[c].natural, natural);
            // The item column, which may break anywhere, is given its widest word as its least
            // width.
            const double least = wraps || c == itemColumn ? widestWord(shown, metrics) : natural;
            needs[c].minimum = std::max(needs[c].minimum, least);
        }
    }
    // Padding and slack are added after the maximum is taken, so each column gets them once.
    for (ColumnNeed &n : needs) {
        n.natural += form.padding.left + form.padding.right + slack;
        n.minimum += form.padding.left + form.padding.right + slack;
    }
    QList<double> fractions;
    // Widths come back in points and are stored as fractions of `width`. Example: 80 points of an
    // 800-point width gives 0.1.
    for (double w : fitColumns(needs, width, ColumnFit{itemColumn, {}}))
        fractions << w / width;
    return fractions;
}

// The lines laid out so far, told to a LineProgress from the start. A line
// is measured twice, for the column widths and for its row's height, and
// counts half after each; told every `step` lines and at the end, so that a
// long report does not flood the window with news.
class LineTally {
public:
    // Example: 10,000 lines give a step of 50, about 200 calls in all; 150 lines give 0, raised to
    // 1, so a call after every line. Tells 0 out of the count at once.
    LineTally(int lineCount, LineProgress progress)
        : m_lineCount(lineCount), m_step(std::max(1, lineCount / 200)), m_progress(std::move(progress))
    {
        tell(0);
    }
    void halfDone()
    {
        // Without a callback nothing is counted. Otherwise the odd halves return, so only a line's
        // second measure can lead to a call.
        if (!m_progress || ++m_halves % 2 != 0)
            return;
        const int done = m_halves / 2;
        // The last line is always told, even when the count is no multiple of the step.
        if (done % m_step == 0 || done == m_lineCount)
            tell(done);
    }

private:
    void tell(int done) const
    {
        if (m_progress)
            m_progress(done, m_lineCount);
    }

    int m_lineCount;
    int m_step;
    int m_halves = 0;
    LineProgress m_progress;
};

// The two heading rows are kept; a line's row is made from the line each
// time the table measures or paints it, so that a report of many thousand
// lines holds no more than a page of cells.
PagedTable itemTable(const QList<SalesModel> &lines, double width, const TableForm &form,
                     const std::shared_ptr<LineTally> &tally)
{
    // Static, so the makeRow lambda can use it without capturing it. Serial and date are centred,
    // the payment method is left-aligned and the rest are right-aligned.
    static const QList<Qt::Alignment> align{Qt::AlignHCenter, Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignRight,
                                            Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight,   Qt::AlignRight,
                                            Qt::AlignRight,   Qt::AlignRight};
    // Listed in the same column order as the texts SalesReport::itemCells gives, and matched to
    // them by position.
    const QList<QStringList> headings{
        {Texts::serialArabic, Texts::methodArabic, Texts::dateArabic, Texts::itemsArabic, Texts::priceArabic,
         Texts::quantityArabic, Texts::discountArabic, Texts::vatArabic, Texts::amountArabic, Texts::profitArabic},
        {Texts::serialEnglish, Texts::methodEnglish, Texts::dateEnglish, Texts::itemsEnglish, Texts::priceEnglish,
         Texts::quantityEnglish, Texts::discountShort, Texts::vatEnglish, Texts::amountEnglish, Texts::profitEnglish}};
    PagedTable t;
    // Headings wrap between words whatever wrapColumn says; it only counts for figure rows.
    t.rows << row(headings[0], align, RowKind::ArabicHeading, form, itemColumn)
           << row(headings[1], align, RowKind::EnglishHeading, form, itemColumn);
    t.madeRowCount = int(lines.size());
    // Captures `lines` and `form` by value, so the table can still make rows after itemTable
    // returns. Serials start at 1.
    t.makeRow = [lines, form](int i) {
        return row(SalesReport::itemCells(lines[i], i + 1), align, RowKind::Figures, form, itemColumn);
    };
    // The second half of a line's count, made when the table measures its row; the shared pointer
    // keeps the tally alive with the table.
    t.rowMeasured = [tally](int) { tally->halfDone(); };
    t.headingRows = 1;
    t.leadingRows = 2;
    t.fractions = itemFractions(
        int(lines.size()) + 2,
        [&](int r) {
            if (r < 2)
                return headings[r];
            // The first half of the line's count.
            tally->halfDone();
            return SalesReport::itemCells(lines[r - 2], r - 1);
        },
        width, form);
    return t;
}

// Eight columns: its label, the number of lines in the items column, then the summed figures, with
// the quantity to two places.
PagedTable totalTable(const SalesReportTotals &t, qsizetype lineCount, const TableForm &form)
{
    const QList<Qt::Alignment> align{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                     Qt::AlignRight,   Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight};
    PagedTable table;
    table.rows << row({QString(), Texts::itemsArabic, Texts::priceArabic, Texts::quantityArabic, Texts::discountArabic,
                       Texts::vatArabic, Texts::amountArabic, Texts::netProfitArabic},
                      align, RowKind::ArabicHeading, form)
               << row({Texts::totalArabic, Texts::itemsEnglish, Texts::priceEnglish, Texts::quantityEnglish,
                       Texts::discountShort, Texts::vatEnglish, Texts::netAmountEnglish, Texts::netProfitEnglish},
                      align, RowKind::EnglishHeading, form)
               << row({Texts::totalEnglish, QString::number(lineCount), SalesReport::money(t.price()),
                       SalesReport::quantity(t.quantity, 2), SalesReport::money(t.discount), SalesReport::money(t.vat),
                       SalesReport::money(t.total), SalesReport::money(t.profit)},
                      align, RowKind::Figures, form);
    table.headingRows = 1;
    table.leadingRows = 2;
    return table;
}

// Six centred columns, with the currency in the first cell of the figure row.
PagedTable collectionTable(const SalesReportTotals &t, const QString &currency, const TableForm &form)
{
    const QList<Qt::Alignment> align(6, Qt::AlignHCenter);
    PagedTable table;
    table.rows << row({Texts::collectionsArabic, Texts::cashArabic, Texts::creditArabic, Texts::accountArabic,
                       Texts::cardArabic, Texts::sumArabic},
                      align, RowKind::ArabicHeading, form)
               << row({Texts::collectionsEnglish, Texts::cashEnglish, Texts::creditEnglish, Texts::accountEnglish,
                       Texts::cardEnglish, Texts::totalEnglish},
                      align, RowKind::EnglishHeading, form)
               << row({currency, SalesReport::money(t.cash), SalesReport::money(t.credit),
                       SalesReport::money(t.account), SalesReport::money(t.card), SalesReport::money(t.total)},
                      align, RowKind::Figures, form);
    table.headingRows = 1;
    table.leadingRows = 2;
    return table;
}

// Name at 24 points bold and type at 18 points; null when both are empty.
BlockPtr businessBlock(const ReportContext &c)
{
    QList<BlockPtr> rows;
    if (!c.businessName.isEmpty())
        rows << text(c.businessName, style(base * 2.0, Qt::AlignHCenter, true));
    if (!c.businessType.isEmpty())
        rows << text(c.businessType, style(base * 1.5, Qt::AlignHCenter));
    return rows.isEmpty() ? nullptr : column(rows);
}

BlockPtr closingRow(const ReportContext &c)
{
    QList<BlockPtr> left{gap(10)};
    const QList<std::pair<QString, QString>> contacts{
        {Texts::contactNumber, c.contactNumber}, {Texts::email, c.businessEmail}, {Texts::website, c.businessWebsite}};
    // Trimmed: a stored break at a value's start would part it from its label.
    for (const auto &[label, value] : contacts) {
        // Empty contacts are left out, leaving no label without a value.
        if (!value.isEmpty())
            left << text(label + value.trimmed(), style(base * 1.3));
    }
    if (!c.businessTaxNumber.isEmpty())
        left << text(Texts::taxNumber + c.businessTaxNumber.trimmed(), style(base * 1.2));

    TextStyle forLine = style(base, Qt::AlignRight);
    // Two millimetres above the "For" line and four below it, converted to points.
    forLine.padding = Padding{0, 2 * pointsPerMm, 0, 4 * pointsPerMm};
    const BlockPtr right = column({gap(10), text(Texts::signedFor + c.businessName.trimmed(), forLine), gap(10),
                                   text(Texts::signatoryArabic, style(base * 1.1, Qt::AlignRight)),
                                   text(Texts::signatoryEnglish, style(base, Qt::AlignRight))});
    // Contacts on the left half and signature texts on the right half of one borderless row.
    return table({0.5, 0.5}, {{Cell{column(left)}, Cell{right}}});
}

BlockPtr footer(const ReportContext &c, int page, int pages)
{
    TextStyle greyText = style(base);
    greyText.color = grey;
    // Grey and held to one line, so a long footer text cannot push the page number down.
    greyText.maxLines = 1;
    QList<BlockPtr> rows{std::make_shared<InlineRow>(
        QList<InlineRow::Part>{
            {text(c.footerText2, greyText)},
            {text(Texts::page + QString::number(page) + Texts::pageOf + QString::number(pages), greyText)}},
        InlineRow::Mode::Spread)};
    if (!c.businessAddress.isEmpty()) {
        QString address = c.businessAddress;
        // One pass: three spaces become two.
        address.replace(QStringLiteral("  "), QStringLiteral(" "));
        // Printed beneath the page line only when an address is stored, at 15.6 points.
        rows << text(address, style(base * 1.3, Qt::AlignHCenter));
    }
    return column(rows);
}

} // namespace

namespace SalesReportDocument {

Result<PagedDocument> layOut(const QList<SalesModel> &lines, const ReportContext &c, const LineProgress &progress)
{
    // An empty list fails before anything is laid out.
    if (lines.isEmpty())
        return Result<PagedDocument>::failure(QStringLiteral("The report has no sales."));
    // Made first, so the caller is told 0 out of the line count before any measuring.
    const auto tally = std::make_shared<LineTally>(int(lines.size()), progress);
    // One set of totals serves both the totals table and the collections table.
    const SalesReportTotals totals = SalesReport::salesReportTotals(lines);
    const TableForm form;

    PagedLayout doc(landscape());
    // The content width of the turned page; the item column fractions are measured against it.
    const double width = doc.contentWidth();
    const BlockPtr period = periodRow(lines);
    // The header and the body share the same period block; the header ignores the page numbers.
    doc.setHeader([period](int, int) { return framed(period, QPen(grey, 0.5), Padding{}, 10 * pointsPerMm); });
    // Captures the context by value, so the footer can be made for every page after layOut
    // returns.
    doc.setFooter([c](int page, int pages) { return footer(c, page, pages); });
    doc.addBlock(businessBlock(c));
    doc.addSpace(10);
    doc.addTitle(titleRow(Texts::reportTitleEnglish));
    doc.addSpace(15);
    doc.addTitle(period);
    doc.addSpace(5);
    doc.addTable(itemTable(lines, width, form, tally));
    doc.addSpace(10);
    doc.addTable(totalTable(totals, lines.size(), form));
    doc.addSpace(10);
    doc.addTable(collectionTable(totals, c.currency, form));
    doc.addBlock(closingRow(c), Texts::signedFor + c.businessName, 2);
    return doc.layOut();
}

Result<PagedDocument> layOutPerUser(const QList<SalesModel> &lines, const ReportContext &c,
                                    const LineProgress &progress)
{
    if (lines.isEmpty())
        return Result<PagedDocument>::failure(QStringLiteral("The report has no sales."));
    TableForm form;
    // Unlike the overall report, padding on all four sides; it reaches itemFractions through the
    // same form.
    form.padding = Padding{5, 5, 5, 5};

    PagedLayout doc(landscape());
    const double width = doc.contentWidth();
    // Here the title is the header of each page rather than a block in the body.
    doc.setHeader([](int, int) { return titleRow(Texts::userReportTitleEnglish); }, true);
    const QList<SalesReport::Section> sections = SalesReport::userSections(lines, c.users);
    int sectionLines = 0;
    for (const SalesReport::Section &section : sections)
        sectionLines += int(section.lines.size());
    // Counts the lines of the sections, which are what the item tables measure, so the tally ends
    // at the total it was made with.
    const auto tally = std::make_shared<LineTally>(sectionLines, progress);
    // The sum of the section totals, printed as the grand total.
    qint64 grand = 0;
    for (const SalesReport::Section &section : sections) {
        const SalesReportTotals totals = SalesReport::salesReportTotals(section.lines);
        const double size = base * 1.1;
        doc.addSpace(15);
        // Each section's period row is led by the biller name and the Arabic biller label.
        doc.addTitle(periodRow(section.lines, {{labelledValue(Texts::billerEnglish, section.name, style(size))},
                                               {text(Texts::billerArabic, style(size))}}));
        doc.addSpace(5);
        doc.addTable(itemTable(section.lines, width, form, tally));
        doc.addSpace(10);
        doc.addTable(totalTable(totals, section.lines.size(), form));
        doc.addSpace(10);
        doc.addTable(collectionTable(totals, c.currency, form));
        grand += totals.total;
    }
    doc.addSpace(20);
    // Grand total and footer text between dotted rules; this report has no business block and no
    // signature row.
    doc.addBlock(column({dottedRule(1),
                         text(Texts::grandTotal + c.currency + QLatin1Char(' ') + SalesReport::money(grand),
                              style(base, Qt::AlignHCenter, true)),
                         dottedRule(1), gap(5), text(c.footerText2, style(9, Qt::AlignHCenter))}));
    return doc.layOut();
}

Result<QByteArray> buildPdf(const QList<SalesModel> &lines, const ReportContext &context, const PageProgress &progress,
                            const LineProgress &lineProgress)
{
    // The line progress runs while laying out; the page progress only while the PDF is written.
    const Result<PagedDocument> doc = layOut(lines, context, lineProgress);
    if (!doc)
        return Result<QByteArray>::failure(doc.error());
    return doc->toPdf(Texts::reportTitleEnglish, progress);
}

Result<QByteArray> buildUserPdf(const QList<SalesModel> &lines, const ReportContext &context,
                                const PageProgress &progress, const LineProgress &lineProgress)
{
    const Result<PagedDocument> doc = layOutPerUser(lines, context, lineProgress);
    if (!doc)
        return Result<QByteArray>::failure(doc.error());
    return doc->toPdf(Texts::userReportTitleEnglish, progress);
}

Status writePdf(const QString &path, const QList<SalesModel> &lines, const ReportContext &context,
                const PageProgress &progress, const LineProgress &lineProgress)
{
    // Lays out the same way as buildPdf but writes to `path` and returns only a Status.
    const Result<PagedDocument> doc = layOut(lines, context, lineProgress);
    if (!doc)
        return Status::failure(doc.error());
    return doc->writePdfFile(path, Texts::reportTitleEnglish, progress);
}

Status writeUserPdf(const QString &path, const QList<SalesModel> &lines, const ReportContext &context,
                    const PageProgress &progress, const LineProgress &lineProgress)
{
    // As writePdf, for the per-user report.
    const Result<PagedDocument> doc = layOutPerUser(lines, context, lineProgress);
    if (!doc)
        return Status::failure(doc.error());
    return doc->writePdfFile(path, Texts::userReportTitleEnglish, progress);
}

} // namespace SalesReportDocument
